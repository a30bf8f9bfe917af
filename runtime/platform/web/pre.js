// Before main(): the progress folder is an IndexedDB-backed folder (IDBFS), filled from
// IndexedDB before the game first reads it. Module.mirageKeepProgress() copies it back;
// the game calls it after every write-out of its progress (runtime/platform/WebPlatform.cpp,
// which names the same folder). Where IndexedDB is unavailable (some private modes, a
// full quota) the game plays on with progress in memory and says so once.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var folder = '/save';
  var kept = true;
  function notKept(why) {
    if (!kept) return;
    kept = false;
    err('progress will not be kept: ' + why);
  }
  function reason(e) {
    return e && e.message ? e.message : String(e);
  }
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
      removeRunDependency('mirage-save-folder');
    });
  } catch (e) {
    notKept(reason(e));
    removeRunDependency('mirage-save-folder');
  }

  // One copy at a time; a request during a copy makes one more copy afterwards.
  var copying = false, again = false;
  Module.mirageKeepProgress = function () {
    if (!kept) return;
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    try {
      FS.syncfs(false, function (e) {
        copying = false;
        if (e) notKept(reason(e));
        else if (again) {
          again = false;
          Module.mirageKeepProgress();
        }
      });
    } catch (e) {
      copying = false;
      notKept(reason(e));
    }
  };
});
