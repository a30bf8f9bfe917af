// Before main(): the progress folder is an IndexedDB-backed folder (IDBFS), filled from
// IndexedDB before the game first reads it. Module.mirageKeepProgress() copies it back;
// the game calls it after every write-out of its progress (runtime/platform/WebPlatform.cpp).
// Where IndexedDB is unavailable (some private modes, a full quota) the game plays on
// with progress in memory and says so once.
//
// A copy to IndexedDB takes a while, and a reload or a closed tab ends the page before
// it is done. So when the page goes away (Module.mirageHoldProgress(), from the page's
// pagehide), the progress file also goes into localStorage, which writes at once: a held
// copy with a generation number. Until it is gone, every write-out renews it, so it is
// never older than the folder. A copy to IndexedDB that started after the held copy's
// generation and succeeded removes it. A held copy still there at the next start holds
// what IndexedDB missed: it goes back into the folder before the game reads it.
//
// The file's path and what makes a good progress file are the module's: asked of it
// (runtime/platform/WebPlatform.cpp), never written here.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var file = UTF8ToString(Module._mirage_progress_file());
  var folder = file.slice(0, file.lastIndexOf('/'));
  var kept = true;
  function notKept(why) {
    if (!kept) return;
    kept = false;
    err('progress will not be kept: ' + why);
  }
  function reason(e) {
    return e && e.message ? e.message : String(e);
  }
  var heldKey = 'mirage-held-progress';
  FS.mkdir(folder);
  // IDBFS stops the whole module when the browser has no IndexedDB at all: ask first.
  var hasIndexedDB = false;
  try {
    hasIndexedDB = typeof indexedDB !== 'undefined' && !!indexedDB;
  } catch (e) {}
  if (!hasIndexedDB) {
    notKept('this browser keeps no data for this page');
    return;
  }
  try {
    FS.mount(IDBFS, {}, folder);
  } catch (e) {
    notKept(reason(e));
    return;
  }
  addRunDependency('mirage-save-folder');
  try {
    FS.syncfs(true, function (e) {
      if (e) notKept(reason(e));
      // Once the module's constructors have run: the store's own reader judges the copy.
      else addOnPreMain(bringBackHeld);
      removeRunDependency('mirage-save-folder');
    });
  } catch (e) {
    notKept(reason(e));
    removeRunDependency('mirage-save-folder');
  }

  // Bytes as a string of char codes 0-255, the form localStorage keeps.
  function bytesToText(bytes) {
    var parts = [];
    for (var i = 0; i < bytes.length; i += 8192)
      parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + 8192)));
    return parts.join('');
  }
  function textToBytes(text) {
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return bytes;
  }
  function sameBytes(a, b) {
    if (a.length !== b.length) return false;
    for (var i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }
  function readFile(path) {
    try {
      return FS.readFile(path);
    } catch (e) {
      return null;
    }
  }

  // Whether the store would load the bytes as its progress file.
  function isProgressFile(bytes) {
    var at = Module._malloc(Math.max(1, bytes.length));
    try {
      HEAPU8.set(bytes, at);
      return Module._mirage_is_progress_file(at, bytes.length) === 1;
    } finally {
      Module._free(at);
    }
  }

  var storage = null;
  try {
    storage = window.localStorage;
    storage.getItem(heldKey);
  } catch (e) {
    storage = null; // no localStorage: nothing is held, as before
  }
  function readHeld() {
    if (!storage) return null;
    try {
      var held = JSON.parse(storage.getItem(heldKey));
      if (held && typeof held.generation === 'number' && typeof held.bytes === 'string') return held;
    } catch (e) {}
    return null;
  }
  function dropHeld() {
    holding = false;
    try {
      storage.removeItem(heldKey);
    } catch (e) {}
  }

  var generation = 0; // of the newest held copy this page made or found
  var holding = false; // a held copy of this page's progress is in localStorage
  var written = 0, synced = 0; // write-outs so far; those a finished copy to IndexedDB covers

  function hold() {
    var bytes = storage && readFile(file);
    if (!bytes) return;
    try {
      storage.setItem(heldKey, JSON.stringify({ generation: generation + 1, bytes: bytesToText(bytes) }));
      generation += 1;
      holding = true;
    } catch (e) {
      // localStorage full or refused: the copy to IndexedDB is all there is, as before.
    }
  }

  // The store's own way (runtime/store/Store.cpp): the new file as a temp file, renamed
  // over the old one; a good old file becomes the backup, an unreadable one is kept
  // beside it under a free name and the backup stays.
  function writeBack(bytes, current) {
    var tmp = file + '.tmp';
    var aside = null;
    if (current && isProgressFile(current)) {
      aside = file + '.bak';
    } else if (current) {
      for (var n = 0; n < 1000 && !aside; ++n) {
        var name = file + '.unreadable' + (n > 0 ? '.' + n : '');
        if (!FS.analyzePath(name).exists) aside = name;
      }
      if (!aside) throw new Error("no free name to keep the unreadable file '" + file + "'");
    }
    FS.writeFile(tmp, bytes);
    try {
      if (aside) FS.rename(file, aside);
      FS.rename(tmp, file);
    } catch (e) {
      try {
        FS.unlink(tmp);
      } catch (e2) {}
      throw e;
    }
  }

  function bringBackHeld() {
    var held = readHeld();
    if (!held) return;
    generation = Math.max(generation, held.generation);
    var bytes = textToBytes(held.bytes);
    var current = readFile(file);
    // IndexedDB has it after all, or the copy is damaged: the folder stays as it is.
    if ((current && sameBytes(current, bytes)) || !isProgressFile(bytes)) {
      dropHeld();
      return;
    }
    try {
      writeBack(bytes, current);
    } catch (e) {
      // The held copy stays for the next start; the game reads the folder as it is.
      err("could not bring back the progress kept when the page last closed: " + reason(e));
      return;
    }
    holding = true;
    written += 1;
    sync();
  }

  // Another page of the game took over (web/one-game.js): from now on it alone writes,
  // so nothing of this page's reaches IndexedDB or the held copy any more.
  var retired = false;
  // Callbacks waiting for every write-out so far to be in IndexedDB.
  var settledWaiters = [];
  function settle() {
    if (copying || (kept && !retired && synced < written)) return;
    var waiters = settledWaiters;
    settledWaiters = [];
    waiters.forEach(function (f) { f(); });
  }

  // One copy at a time; a request during a copy makes one more copy afterwards.
  var copying = false, again = false;
  function sync() {
    if (!kept || retired) return;
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    var startGeneration = generation, startWritten = written;
    try {
      FS.syncfs(false, function (e) {
        copying = false;
        if (e) {
          notKept(reason(e));
          settle();
          return;
        }
        synced = Math.max(synced, startWritten);
        if (holding) {
          var held = readHeld();
          if (!held || held.generation <= startGeneration) dropHeld();
        }
        if (again) {
          again = false;
          sync();
        }
        settle();
      });
    } catch (e) {
      copying = false;
      notKept(reason(e));
      settle();
    }
  }

  Module.mirageKeepProgress = function () {
    if (!kept || retired) return;
    written += 1;
    if (holding) hold();
    sync();
  };

  // The page is going away; the game has just written out its progress.
  Module.mirageHoldProgress = function () {
    if (!kept || retired || written === synced) return; // IndexedDB has every write-out already
    hold();
    if (holding) sync();
  };

  // A promise of every write-out so far being in IndexedDB (or of there being nowhere to
  // keep it), for a page handing the game over to another.
  Module.mirageProgressSettled = function () {
    return new Promise(function (done) {
      settledWaiters.push(done);
      settle();
    });
  };

  // This page's game has stopped for another page's: it writes nothing more.
  Module.mirageRetire = function () {
    retired = true;
    if (holding) dropHeld();
  };
});
