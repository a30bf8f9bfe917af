// The game's content, downloaded in packs (scripts/web-packs): the menus' pack before
// the game starts, a scene's packs when the game first asks for that scene (its loading
// screen waits meanwhile), the music once a scene plays it. content/packs.json lists the
// packs, their files and what each scene waits for. The game asks through
// Module.mirageContent (runtime/platform/WebPlatform.cpp):
//   willCome(path)   a file of content/ not here yet that a scene's packs bring
//   need(scene)      2 when its files are here, -1 when they could not come (asking
//                    again tries again), else the fraction downloaded so far
//   arrivals()       grows whenever files have been written
// Set Module.mirageAllContent before this runs to have every pack in before main().
'use strict';

(function () {
  const base = new URL('.', document.baseURI).href;
  const packs = new Map();     // name -> { info, state: 'idle'|'coming'|'here'|'failed', got, promise }
  let manifest = null;
  let arrivals = 0;
  const coming = new Set();    // files of packs not here yet
  const listeners = [];        // (event) => void: 'failed' with the scene and reason, 'arrived'

  function tell(event) { for (const l of listeners) l(event); }

  // Reads a pack, counting its bytes as they come (a compressed response is counted as
  // the browser hands it over, decoded, against the pack's own size).
  async function download(pack) {
    const response = await fetch(new URL(pack.info.url, base).href);
    if (!response.ok) throw new Error(`${pack.info.url}: the server answered ${response.status}`);
    const bytes = new Uint8Array(pack.info.bytes);
    const reader = response.body.getReader();
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      if (pack.got + value.length > bytes.length) throw new Error(`${pack.info.url}: longer than this build's pack`);
      bytes.set(value, pack.got);
      pack.got += value.length;
      if (pack.onProgress) pack.onProgress();
    }
    if (pack.got !== bytes.length) throw new Error(`${pack.info.url}: cut short (${pack.got} of ${bytes.length} bytes)`);
    return bytes;
  }

  function install(pack, bytes) {
    let at = 0;
    for (const [path, size] of pack.info.files) {
      const full = '/content/' + path;
      FS.mkdirTree(full.slice(0, full.lastIndexOf('/')));
      FS.writeFile(full, bytes.subarray(at, at + size));
      at += size;
      coming.delete(path);
    }
    arrivals++;
  }

  // The file system exists once the game's module has started (its preRun); a pack
  // that came before then waits for it.
  let fileSystemReady;
  const fileSystem = new Promise((ok) => { fileSystemReady = ok; });

  function fetchPack(name) {
    const pack = packs.get(name);
    if (pack.state === 'here' || pack.state === 'coming') return pack.promise;
    pack.state = 'coming';
    pack.got = 0;
    pack.promise = download(pack).then(async (bytes) => {
      await fileSystem;
      install(pack, bytes);
      pack.state = 'here';
      tell({ type: 'arrived', pack: name });
    }, (e) => {
      pack.state = 'failed';
      pack.error = e;
      throw e;
    });
    pack.promise.catch(() => {});
    return pack.promise;
  }

  function needsOf(scene) {
    const s = manifest && manifest.scenes[scene];
    return s ? s.needs : [];
  }

  // Music is never waited for: asked for once the scene that plays it is here.
  function fetchMusic(scene) {
    const s = manifest && manifest.scenes[scene];
    for (const name of (s ? s.music : [])) {
      if (packs.get(name).state === 'idle' || packs.get(name).state === 'failed') fetchPack(name).catch(() => {});
    }
  }

  const asked = new Map();     // scene -> 'coming' | 'told' (its failure has been reported)

  function need(scene) {
    const names = needsOf(scene);
    const list = names.map((n) => packs.get(n));
    if (list.every((p) => p.state === 'here')) {
      asked.delete(scene);
      fetchMusic(scene);
      return 2;
    }
    const failed = list.find((p) => p.state === 'failed');
    if (failed && asked.get(scene) === 'coming') {
      // Reported once; the next need() starts the download again.
      asked.set(scene, 'told');
      tell({ type: 'failed', scene, error: failed.error });
      return -1;
    }
    if (!asked.has(scene) || asked.get(scene) === 'told') {
      asked.set(scene, 'coming');
      for (const n of names) fetchPack(n).catch(() => {});
    }
    const total = list.reduce((n, p) => n + p.info.bytes, 0);
    const got = list.reduce((n, p) => n + (p.state === 'here' ? p.info.bytes : p.got || 0), 0);
    return total > 0 ? Math.min(got / total, 0.999) : 0;
  }

  // What was downloaded so far, for the page and the tests.
  window.mirageDownloads = {
    on(listener) { listeners.push(listener); },
    packs: () => [...packs.values()].map((p) => ({ name: p.info.name, state: p.state, bytes: p.info.bytes })),
    scenes: () => (manifest ? Object.keys(manifest.scenes) : []),
    needsOf,
    // Every pack a scene needs, here: a shared run's level must be, to be checked.
    scene: (scene) => Promise.all(needsOf(scene).map(fetchPack)),
    // The offline cache's background fetch as its worker tells it: {have, total,
    // failed}, or null without a worker.
    async offline() {
      const registration = 'serviceWorker' in navigator && (await navigator.serviceWorker.getRegistration());
      const worker = registration && registration.active;
      if (!worker) return null;
      return new Promise((ok) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = (e) => ok(e.data);
        worker.postMessage({ type: 'offline-state' }, [channel.port2]);
      });
    },
  };

  // ------------------------------------------------------------------ before main()

  function status(text) { if (Module.setStatus) Module.setStatus(text); }

  async function first() {
    const response = await fetch(new URL('content/packs.json', base).href);
    if (!response.ok) throw new Error(`content/packs.json: the server answered ${response.status}`);
    manifest = await response.json();
    for (const info of manifest.packs) {
      packs.set(info.name, { info, state: 'idle', got: 0, promise: null });
      if (info.name !== manifest.first) for (const [path] of info.files) coming.add(path);
    }
    const start = Module.mirageAllContent ? [...packs.keys()] : [manifest.first];
    const total = start.reduce((n, name) => n + packs.get(name).info.bytes, 0);
    const progress = () => {
      const got = start.reduce((n, name) => n + (packs.get(name).got || 0), 0);
      // The words and numbers the page's loading bar reads.
      status(`Downloading data... (${got}/${total})`);
    };
    for (const name of start) packs.get(name).onProgress = progress;
    await Promise.all(start.map(fetchPack));
    for (const name of start) packs.get(name).onProgress = null;
  }

  // A scene that could not come is said in plain words; the game meanwhile goes back to
  // the screen that asked for it, and nothing of the player's progress is touched.
  listeners.push((e) => {
    if (e.type !== 'failed') return;
    const level = /^Game(\d+)$/.exec(e.scene);
    const what = level ? `Level ${level[1]}` : `"${e.scene}"`;
    const offline = navigator.onLine === false || e.error instanceof TypeError;
    const text = `${what} could not be downloaded${offline ? ': there is no connection' : ` (${e.error.message})`}. ` +
      'Your progress is kept; try again once you are online.';
    console.warn(text);
    const toast = document.getElementById('toast');
    if (!toast) return;
    toast.textContent = text;
    toast.hidden = false;
    clearTimeout(toast.mirageTimer);
    toast.mirageTimer = setTimeout(() => { toast.hidden = true; }, 8000);
  });

  const Module = window.Module = window.Module || {};
  // The manifest and the menus' pack are asked for at once, beside the game's code.
  const ready = first();
  ready.catch(() => {});
  Module.preRun = [].concat(Module.preRun || [], () => {
    fileSystemReady();
    Module.addRunDependency('content');
    ready.then(() => Module.removeRunDependency('content'), (e) => {
      const text = `the game's files could not be downloaded (${e.message}). Check the connection and reload the page.`;
      if (Module.onAbort) Module.onAbort(text);
      console.error(text);
    });
  });

  Module.mirageContent = {
    willCome: (path) => coming.has(path),
    need,
    arrivals: () => arrivals,
  };
})();
