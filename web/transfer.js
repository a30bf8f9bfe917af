// What the page does with files and links of the game: the progress exported (a download
// and a short code to copy), a progress file to import (chosen, dropped or pasted as a
// code), a run shared as a link (#run=...) and a shared run opened (from such a link or a
// dropped .run file) to race or watch. The game judges every file and run itself
// (app/WebPage.cpp); this page only moves text, and shows what the game says with
// textContent, never as markup. docs/progress-transfer.md describes the formats.
'use strict';

(function () {
  const Module = window.Module;
  // A run file is some kilobytes; nothing larger is taken from a link or a drop.
  const MAX_RUN_BYTES = 96 * 1024;
  // As the game's own limit on a progress file (runtime/store/TransferFile.h).
  const MAX_PROGRESS_BYTES = 4 * 1024 * 1024;
  // A code longer than this is no short code to copy: the file is the way then.
  const MAX_CODE_CHARS = 2000;
  // Compressed with CompressionStream('deflate-raw'); plain base64url has no prefix.
  const DEFLATED = 'z.';

  let ready = false;
  let sharedRun = null;  // a run taken from the link, until the game runs

  // ---------------------------------------------------------------- text packing

  function toBase64Url(bytes) {
    let binary = '';
    for (let i = 0; i < bytes.length; i += 8192) binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  function fromBase64Url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text)) throw new Error('it holds characters that base64url has not');
    const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/') + '='.repeat((4 - (text.length % 4)) % 4));
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  async function readCapped(stream, cap) {
    const reader = stream.getReader();
    const parts = [];
    let total = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      total += value.length;
      if (total > cap) {
        reader.cancel().catch(() => {});
        throw new Error(`it unpacks to more than ${cap / 1024} KiB`);
      }
      parts.push(value);
    }
    const out = new Uint8Array(total);
    let at = 0;
    for (const p of parts) { out.set(p, at); at += p.length; }
    return out;
  }

  function decodeText(bytes) {
    try {
      return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
    } catch (e) {
      throw new Error('it is not text');
    }
  }

  // Text as a link's fragment or a code: deflated where the browser can, plain otherwise.
  async function pack(text) {
    const bytes = new TextEncoder().encode(text);
    if (typeof CompressionStream !== 'function') return toBase64Url(bytes);
    const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw'));
    return DEFLATED + toBase64Url(await readCapped(stream, Infinity));
  }

  // Back to text, at most `cap` bytes of it; throws with what is wrong.
  async function unpack(packed, cap) {
    const deflated = packed.startsWith(DEFLATED);
    let bytes;
    try {
      bytes = fromBase64Url(deflated ? packed.slice(DEFLATED.length) : packed);
    } catch (e) {
      throw new Error(/base64url/.test(e.message) ? e.message : 'it is not whole base64url');
    }
    if (!deflated) {
      if (bytes.length > cap) throw new Error(`it is more than ${cap / 1024} KiB`);
      return decodeText(bytes);
    }
    if (typeof DecompressionStream !== 'function') throw new Error('this browser cannot unpack a compressed one');
    try {
      const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
      return decodeText(await readCapped(stream, cap));
    } catch (e) {
      throw new Error(/KiB|not text/.test(e.message) ? e.message : 'it is damaged (it does not unpack)');
    }
  }

  // ---------------------------------------------------------------- the game's functions

  // Calls the game's `name` with `text` as bytes and their length (and any further
  // strings); its answer as text.
  function callWithText(name, text, ...strings) {
    const held = [];
    const put = (s) => {
      const size = Module.lengthBytesUTF8(s) + 1;
      const at = Module._malloc(size);
      Module.stringToUTF8(s, at, size);
      held.push(at);
      return { at, length: size - 1 };
    };
    try {
      const t = put(text);
      const rest = strings.map((s) => put(s).at);
      return Module.UTF8ToString(Module['_' + name](t.at, t.length, ...rest));
    } finally {
      for (const at of held) Module._free(at);
    }
  }

  // A function another part of the game provides; its error text, or why it is missing.
  function callRunFunction(name, text) {
    if (typeof Module['_' + name] !== 'function') return 'this version of the game cannot do that';
    return Module.ccall(name, 'string', ['string'], [text]);
  }

  // ---------------------------------------------------------------- the panel

  const panel = document.createElement('div');
  panel.id = 'page-panel';
  panel.hidden = true;
  panel.setAttribute('role', 'dialog');
  // The page's own keys, typing and selecting stay in the panel: the game would take them.
  for (const type of ['keydown', 'keyup', 'keypress', 'pointerdown', 'pointerup', 'mousedown', 'mouseup', 'touchstart', 'touchend', 'touchmove', 'selectstart', 'contextmenu', 'wheel']) {
    panel.addEventListener(type, (e) => e.stopPropagation());
  }

  // Shows `title`, lines of text, optional elements and buttons ({label, id, act}).
  function showPanel(kind, title, lines, buttons, extra = []) {
    panel.replaceChildren();
    panel.dataset.kind = kind;
    const h = document.createElement('h2');
    h.textContent = title;
    panel.append(h);
    for (const line of lines) {
      const p = document.createElement('p');
      p.textContent = line;
      panel.append(p);
    }
    panel.append(...extra);
    const row = document.createElement('div');
    row.className = 'buttons';
    for (const b of buttons) {
      const el = document.createElement('button');
      el.type = 'button';
      el.id = b.id;
      el.textContent = b.label;
      el.addEventListener('click', b.act);
      row.append(el);
    }
    panel.append(row);
    panel.hidden = false;
    const first = panel.querySelector('button');
    if (first) first.focus();
  }

  function hidePanel() {
    panel.hidden = true;
    panel.replaceChildren();
    document.getElementById('canvas').focus();
  }

  const closeButton = { label: 'Close', id: 'panel-close', act: hidePanel };

  function say(kind, title, line) {
    showPanel(kind, title, [line], [closeButton]);
  }

  // ---------------------------------------------------------------- export

  function download(name, text) {
    const url = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  function copyButton(id, text) {
    return {
      label: 'Copy', id, act: (e) => {
        const button = e.currentTarget;
        navigator.clipboard.writeText(text)
          .then(() => { button.textContent = 'Copied'; })
          .catch(() => { button.textContent = 'Select it and copy'; });
      },
    };
  }

  function selectable(id, text) {
    const box = document.createElement('textarea');
    box.id = id;
    box.readOnly = true;
    box.rows = 3;
    box.value = text;
    box.addEventListener('focus', () => box.select());
    return box;
  }

  // The game's EXPORT: the file to download, and the store alone as a code where short.
  Module.mirageOfferDownload = (name, text, storeOnly) => {
    download(name, text);
    pack(storeOnly).then((code) => {
      const lines = [`Downloaded ${name}: open it on the other device with IMPORT.`];
      if (code.length > MAX_CODE_CHARS) {
        showPanel('export', 'Progress exported', lines, [closeButton]);
        return;
      }
      lines.push('Or copy this code and paste it at IMPORT there (levels and scores, no runs):');
      showPanel('export', 'Progress exported', lines, [copyButton('export-copy', code), closeButton],
        [selectable('export-code', code)]);
    });
  };

  // ---------------------------------------------------------------- import

  function giveProgress(text, from) {
    hidePanel();
    // The game's own panel now shows what it holds, or why it was refused.
    callWithText('mirage_give_progress', text, from);
  }

  function readFile(file, cap) {
    if (file.size > cap) return Promise.reject(new Error(`'${file.name}' is larger than ${cap / 1024} KiB`));
    return file.text();
  }

  function giveProgressFile(file) {
    readFile(file, MAX_PROGRESS_BYTES)
      .then((text) => giveProgress(text, `'${file.name}'`))
      .catch((e) => say('import', 'Not imported', `${e.message}; nothing was changed.`));
  }

  // The game's IMPORT: a file to choose, or a code to paste.
  Module.mirageAskForProgress = () => {
    const picker = document.createElement('input');
    picker.type = 'file';
    picker.id = 'import-file';
    picker.accept = '.json,application/json';
    picker.addEventListener('change', () => { if (picker.files[0]) giveProgressFile(picker.files[0]); });
    const code = document.createElement('textarea');
    code.id = 'import-code';
    code.rows = 3;
    code.placeholder = 'or paste a code here';
    showPanel('import', 'Import progress', ['Choose an exported progress file, drop one on the page, or paste a code.'], [
      { label: 'Use the code', id: 'import-use-code', act: () => {
        const text = code.value.trim();
        unpack(text, MAX_PROGRESS_BYTES)
          .then((file) => giveProgress(file, 'the code'))
          .catch((e) => say('import', 'Not imported', `The code cannot be read: ${e.message}; nothing was changed.`));
      } },
      { label: 'Cancel', id: 'import-cancel', act: hidePanel },
    ], [picker, code]);
  };

  // ---------------------------------------------------------------- shared runs

  function linkFor(packed) {
    return new URL('#run=' + packed, location.href.split('#')[0]).href;
  }

  // SHARE on the result screen: the link on the phone's share sheet, or on the clipboard,
  // and on the page to copy by hand in any case.
  Module.mirageShareRun = (text) => {
    pack(text).then((packed) => {
      const link = linkFor(packed);
      const shown = () => showPanel('share', 'Share this run', ['A link that opens this run to race or watch:'],
        [copyButton('share-copy', link), closeButton], [selectable('share-link', link)]);
      if (typeof navigator.share === 'function') {
        navigator.share({ title: 'Mirage Run', text: 'Race my run', url: link }).catch(() => {}).finally(shown);
      } else {
        shown();
        navigator.clipboard.writeText(link).catch(() => {});
      }
    });
  };

  // What a shared run holds, with RACE and WATCH, or why it cannot be played here. Its
  // level's files are downloaded first: the check compares them with the run's digest.
  async function offerRun(text) {
    const scene = /^scene (\S+)\s*$/m.exec(text);
    if (scene && window.mirageDownloads && window.mirageDownloads.needsOf(scene[1]).length) {
      try {
        await window.mirageDownloads.scene(scene[1]);
      } catch (e) {
        say('run', 'This run cannot be played now', `Its level could not be downloaded (${e.message}).`);
        return;
      }
    }
    const about = JSON.parse(callWithText('mirage_describe_run', text));
    if (about.error) {
      say('run', 'This run cannot be read', about.error);
      return;
    }
    if (about.refused) {
      say('run', 'This run cannot be played here', `Its run of level ${about.level} was ${about.refused}.`);
      return;
    }
    const act = (name) => () => {
      const error = callRunFunction(name, text);
      if (error) say('run', 'This run cannot be played here', error);
      else hidePanel();
    };
    showPanel('run', 'A shared run', [
      `Level ${about.level}`,
      about.time ? `Time ${about.time}` : 'It did not reach the goal flag.',
      `Player ${about.player || 'unnamed'}`,
    ], [
      { label: 'Race', id: 'run-race', act: act('mirage_race_run') },
      { label: 'Watch', id: 'run-watch', act: act('mirage_watch_run') },
      closeButton,
    ]);
  }

  async function openPackedRun(packed) {
    let text;
    try {
      text = await unpack(packed, MAX_RUN_BYTES);
    } catch (e) {
      say('run', 'This link cannot be read', `Its run cannot be read: ${e.message}.`);
      return;
    }
    offerRun(text);
  }

  // The link's run is read at once and the fragment cleared, so a reload does not open it
  // again; it is offered once the game runs.
  (function takeFragment() {
    const m = /^#run=(.*)$/s.exec(location.hash);
    if (!m) return;
    sharedRun = m[1];
    history.replaceState(history.state, '', location.pathname + location.search);
  })();

  // ---------------------------------------------------------------- dropped files

  window.addEventListener('dragover', (e) => { e.preventDefault(); });
  window.addEventListener('drop', (e) => {
    e.preventDefault();
    const file = e.dataTransfer && e.dataTransfer.files[0];
    if (!file || !ready) return;
    if (/\.run$/i.test(file.name)) {
      readFile(file, MAX_RUN_BYTES).then(offerRun)
        .catch((err) => say('run', 'This run cannot be read', err.message));
    } else {
      giveProgressFile(file);
    }
  });

  // ---------------------------------------------------------------- start

  document.body.append(panel);
  Module.postRun = Module.postRun || [];
  Module.postRun.push(() => {
    ready = true;
    if (sharedRun !== null) openPackedRun(sharedRun);
    sharedRun = null;
  });
})();
