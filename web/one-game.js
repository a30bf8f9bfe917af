// One game per browser. Every tab and window of the site shares one progress in
// IndexedDB, and each game holds its own copy in memory: two at once would each write
// theirs over the other's. So only one page plays. The page that holds the Web Lock
// "mirage-run" plays; a page opened while another holds it starts no game, says the game
// is open elsewhere and offers to play here. Taking over asks the playing page (over a
// BroadcastChannel) to write its progress out, wait until IndexedDB has it, stop and let
// the lock go; the new page's game then starts and reads that progress. The page that
// was taken over says so and can take the game back the same way.
//
// Without Web Locks the pages find each other over the BroadcastChannel alone; with
// neither, every page plays, as before.
'use strict';

window.MirageOneGame = (function () {
  const LOCK = 'mirage-run';
  const TAKE_BACK = 'mirage-take-over';   // sessionStorage: this page was told to take over on load
  // A playing page that is frozen in the background cannot answer: after this long the
  // lock is taken from it (it stops the moment it runs again).
  const STEAL_AFTER_MS = 5000;
  // Without Web Locks: how long a starting page listens for a playing one.
  const ANSWER_MS = 400;

  const channel = 'BroadcastChannel' in window ? new BroadcastChannel(LOCK) : null;
  const locks = navigator.locks && typeof navigator.locks.request === 'function' ? navigator.locks : null;
  const panel = document.getElementById('elsewhere');
  const panelText = document.getElementById('elsewhere-text');
  const panelButton = document.getElementById('elsewhere-play');

  let playing = false;
  let hooks = null;          // { start(), stop(): Promise } from the page
  let letGo = null;          // resolves the held lock's promise
  let state = 'starting';    // starting | playing | elsewhere | taking-over | taken-over

  function show(kind) {
    state = kind;
    document.documentElement.dataset.oneGame = kind;
    if (kind === 'playing') {
      panel.hidden = true;
      return;
    }
    const texts = {
      elsewhere: 'Mirage Run is already open in another tab or window. Playing here stops it there; ' +
        'its progress is saved first.',
      'taking-over': 'Saving the game in the other tab…',
      'taken-over': 'Mirage Run is now playing in another tab or window. Your progress was saved ' +
        'and goes on there.',
    };
    panelText.textContent = texts[kind];
    panelButton.hidden = kind === 'taking-over';
    panel.hidden = false;
  }

  function begin() {
    if (playing) return;
    playing = true;
    show('playing');
    hooks.start();
  }

  // Another page asked for the game: save, stop, then let it go.
  async function handOver() {
    if (!playing) return;
    playing = false;
    try {
      await hooks.stop();
    } finally {
      show('taken-over');
      if (letGo) letGo();
      letGo = null;
      if (channel) channel.postMessage({ type: 'released' });
    }
  }

  // The lock was taken without asking (this page did not answer in time): stop at once.
  function robbed() {
    if (!playing) return;
    playing = false;
    hooks.stop({ saved: false });
    show('taken-over');
  }

  function holdLock() {
    return new Promise((resolve) => { letGo = resolve; });
  }

  function takeOver() {
    show('taking-over');
    if (channel) channel.postMessage({ type: 'take-over' });
    if (locks) {
      // Whichever comes first, the lock let go or taken; a later grant goes back at once.
      let granted = false;
      const grant = () => {
        if (granted) return undefined;
        granted = true;
        begin();
        return holdLock();
      };
      locks.request(LOCK, grant).catch(robbed);
      setTimeout(() => { if (!granted) locks.request(LOCK, { steal: true }, grant).catch(robbed); }, STEAL_AFTER_MS);
    }
    // Without locks the playing page's 'released' starts this one (below).
  }

  // ------------------------------------------------------------------ messages

  if (channel) {
    channel.onmessage = (e) => {
      const m = e.data || {};
      if (m.type === 'take-over') handOver();
      else if (m.type === 'who' && playing) channel.postMessage({ type: 'here' });
      else if (m.type === 'here' && state === 'starting') show('elsewhere');
      else if (m.type === 'released' && state === 'taking-over' && !locks) begin();
    };
  }

  panelButton.addEventListener('click', () => {
    // A page that played once has an old copy of the progress in memory: it starts
    // afresh from what the other page saved.
    if (state === 'taken-over') {
      sessionStorage.setItem(TAKE_BACK, '1');
      location.reload();
      return;
    }
    takeOver();
  });

  // ------------------------------------------------------------------ start

  // hooks.start(): start the game; hooks.stop({saved}): write progress out (unless
  // saved is false), wait until it is kept, stop the game; resolves when done.
  function start(pageHooks) {
    hooks = pageHooks;
    let told = false;
    try {
      told = sessionStorage.getItem(TAKE_BACK) === '1';
      sessionStorage.removeItem(TAKE_BACK);
    } catch (e) { /* no session storage: ask as usual */ }
    if (locks) {
      locks.request(LOCK, { ifAvailable: true }, (lock) => {
        if (!lock) {
          if (told) takeOver();
          else show('elsewhere');
          return undefined;
        }
        begin();
        return holdLock();
      }).catch(robbed);
    } else if (channel) {
      channel.postMessage({ type: 'who' });
      setTimeout(() => {
        if (state !== 'starting') {
          if (told && state === 'elsewhere') takeOver();
          return;
        }
        begin();
      }, ANSWER_MS);
    } else {
      begin();
    }
  }

  return { start, state: () => state };
})();
