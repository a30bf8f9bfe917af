// The page around the game: loading bar, first-gesture duties (sound, fullscreen,
// landscape), pausing when the player looks away, the back gesture, safe areas, offline
// support and the state probe. The game itself lives in mirage.js / mirage.wasm, loaded
// once this page may play (one-game.js). An upright phone is the game's own to handle: it
// lays out its menus for it and shows its turn-your-phone hint over a level.
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const loader = document.getElementById('loader');
  const loaderFill = document.getElementById('loader-fill');
  const loaderText = document.getElementById('loader-text');
  const toast = document.getElementById('toast');
  const safeProbe = document.getElementById('safe-area-probe');

  let ready = false;          // the game's exported functions can be called
  let pageFocus = true;       // what the game was last told about focus
  let stoppedHere = false;    // another page plays the game now: this one calls it no more
  // An extra history entry catches the back gesture; after a reload the browser may
  // still be on the one an earlier visit added.
  let backArmed = !!(history.state && history.state.mirage === 'back-catcher');
  let storageToastShown = false;

  const isTouchDevice = () => navigator.maxTouchPoints > 0 || 'ontouchstart' in window;

  function call(name, ...args) {
    const fn = ready && Module['_' + name];
    if (typeof fn === 'function') return fn(...args);
    return undefined;
  }

  // ---------------------------------------------------------------- focus

  // Every reason to pause (hidden page, leaving fullscreen) goes through the game's one
  // focus-loss path, which pauses a level and saves progress.
  function tellFocus() {
    if (!ready) return;
    const want = !document.hidden;
    if (want === pageFocus) return;
    pageFocus = want;
    call('mirage_focus', want ? 1 : 0);
  }

  // A moment's focus loss: pauses the level but leaves the game ready for the next tap.
  function blink() {
    call('mirage_focus', 0);
    if (pageFocus) call('mirage_focus', 1);
  }

  document.addEventListener('visibilitychange', () => {
    tellFocus();
    if (document.hidden) call('mirage_sync_store');
  });
  window.addEventListener('pagehide', () => {
    call('mirage_focus', 0);
    pageFocus = false;
    call('mirage_sync_store');
    // The copy to IndexedDB may not finish before the page is gone: hold one that cannot miss.
    if (ready && typeof Module.mirageHoldProgress === 'function') Module.mirageHoldProgress();
  });
  window.addEventListener('pageshow', (e) => { if (e.persisted) tellFocus(); });

  // ---------------------------------------------------------------- safe areas

  function sendSafeArea() {
    const s = getComputedStyle(safeProbe);
    const px = (v) => parseFloat(v) || 0;
    call('mirage_set_safe_area', px(s.paddingLeft), px(s.paddingTop), px(s.paddingRight), px(s.paddingBottom));
  }

  function onResize() {
    sendSafeArea();
    // Rotations settle env(safe-area-inset-*) a frame after the resize event.
    requestAnimationFrame(sendSafeArea);
  }
  window.addEventListener('resize', onResize);
  window.addEventListener('orientationchange', onResize);
  if (screen.orientation) screen.orientation.addEventListener('change', onResize);

  // ---------------------------------------------------------------- gestures

  function audioContext() {
    return (Module.SDL2 && Module.SDL2.audioContext) || null;
  }

  // Browsers start sound, fullscreen and orientation locks only inside a user gesture
  // (a key, a click, or the end of a touch).
  let fullscreenPending = false;
  function onGesture() {
    const ctx = audioContext();
    if (ctx && ctx.state !== 'running') ctx.resume().catch(() => {});

    armBack();

    // A phone plays full screen and sideways; every tap asks again after the player left
    // fullscreen. A desktop window stays as the player made it (F11 is the game's own).
    // One tap sends several gesture events; the first one's request uses up the gesture.
    const el = document.documentElement;
    if (isTouchDevice() && !document.fullscreenElement && !fullscreenPending && el.requestFullscreen) {
      fullscreenPending = true;
      el.requestFullscreen({ navigationUI: 'hide' })
        .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
        .catch(() => {})
        .finally(() => { fullscreenPending = false; });
    }
  }
  for (const type of ['pointerup', 'touchend', 'mousedown', 'keydown']) {
    window.addEventListener(type, onGesture, { capture: true, passive: true });
  }

  function armBack() {
    if (backArmed) return;
    history.pushState({ mirage: 'back-catcher' }, '');
    backArmed = true;
  }

  // The back gesture returns to the entry below our extra one. The game takes it as a
  // phone's back key (a level pauses, a screen below the main menu goes back) and the
  // entry is put back at once, so the next one is caught too; on the main menu it
  // leaves the page.
  window.addEventListener('popstate', () => {
    if (!backArmed) return;
    backArmed = false;
    if (call('mirage_back') === 1) armBack();
    else history.back();
  });

  // Escape in fullscreen is the browser's: it leaves fullscreen and the game never sees
  // the key, so leaving fullscreen pauses a level as Escape does.
  document.addEventListener('fullscreenchange', () => {
    if (!document.fullscreenElement) blink();
  });

  // Nothing the browser does with a long press, a double tap or a pinch belongs in a game.
  for (const type of ['contextmenu', 'selectstart', 'dragstart', 'gesturestart', 'dblclick']) {
    document.addEventListener(type, (e) => e.preventDefault());
  }
  document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });

  // ---------------------------------------------------------------- loading

  function showProgress(fraction, text) {
    const pct = Math.max(0, Math.min(100, Math.round(fraction * 100)));
    loaderFill.style.width = pct + '%';
    loader.setAttribute('aria-valuenow', String(pct));
    if (text !== undefined) loaderText.textContent = text;
  }

  let depsTotal = 0;
  let bytesKnown = false;     // the data package reports bytes: a finer bar than files
  let stopped = false;        // the game aborted: its message stays up
  function setStatus(text) {
    if (stopped) return;
    if (!text) {
      showProgress(1, '');
      loader.classList.add('done');
      return;
    }
    // The data packager reports "Downloading data... (done/total)" in bytes.
    const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text);
    if (m && Number(m[2]) > 0) {
      bytesKnown = true;
      const mb = (n) => (Number(n) / 1048576).toFixed(1);
      showProgress(Number(m[1]) / Number(m[2]), `Loading… ${mb(m[1])} / ${mb(m[2])} MB`);
    } else if (/error|abort/i.test(text)) {
      loaderText.textContent = text;
    }
  }

  function showToast(text) {
    toast.textContent = text;
    toast.hidden = false;
    setTimeout(() => { toast.hidden = true; }, 6000);
  }

  function watchLog(text) {
    if (!storageToastShown && /progress will not be kept/i.test(text)) {
      storageToastShown = true;
      showToast('Progress will not be kept on this device (storage is unavailable).');
    }
  }

  const base = new URL('.', document.baseURI).href;

  window.Module = {
    canvas,
    arguments: ['--content', '/content'],
    locateFile: (path) => new URL(path, base).href,
    print: (text) => { watchLog(text); console.log(text); },
    printErr: (text) => { watchLog(text); console.warn(text); },
    setStatus,
    monitorRunDependencies(left) {
      depsTotal = Math.max(depsTotal, left);
      if (left > 0 && !bytesKnown) showProgress((depsTotal - left) / (depsTotal + 1), 'Loading…');
    },
    // After main(): the game is set up and starts focused.
    postRun: [() => {
      // Taken over while it loaded: it has written nothing yet, and never will.
      if (stoppedHere) {
        ready = true;
        stopGame({ saved: false });
        return;
      }
      ready = true;
      pageFocus = true;
      tellFocus();
      sendSafeArea();
      registerOffline();
    }],
    onAbort(what) {
      stopped = true;
      loader.classList.remove('done');
      loaderText.textContent = 'The game stopped: ' + what;
    },
  };

  // ---------------------------------------------------------------- state probe

  // A plain object for tests and curious players; the game serialises only when asked.
  window.mirageState = function () {
    const ctx = audioContext();
    const audio = ctx ? ctx.state : 'none';
    if (!ready || typeof Module._mirage_state_json !== 'function') return { scene: null, audio };
    const text = Module.UTF8ToString(Module._mirage_state_json());
    const state = JSON.parse(text);
    state.audio = audio;
    state.upright = call('mirage_upright') === 1;
    return state;
  };

  // ---------------------------------------------------------------- offline

  // Relative, so the game can be served from any folder of any static server. Registered
  // once the game runs, so filling the offline cache never competes with the first load.
  function registerOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('offline cache unavailable:', e.message));
  }

  // ---------------------------------------------------------------- one game per browser

  function startGame() {
    const script = document.createElement('script');
    script.src = 'mirage.js';
    script.async = true;
    document.body.appendChild(script);
  }

  // Another page takes the game over: progress written out and in IndexedDB first
  // (unless it was taken without asking), then no frame, sound or write more.
  async function stopGame({ saved = true } = {}) {
    stoppedHere = true;
    if (!ready) return;
    if (saved) {
      call('mirage_focus', 0);
      call('mirage_sync_store');
      if (typeof Module.mirageProgressSettled === 'function') await Module.mirageProgressSettled();
    }
    if (typeof Module.mirageRetire === 'function') Module.mirageRetire();
    if (typeof Module.pauseMainLoop === 'function') Module.pauseMainLoop();
    const ctx = audioContext();
    if (ctx) ctx.suspend().catch(() => {});
    ready = false;
  }

  window.MirageOneGame.start({ start: startGame, stop: stopGame });
})();
