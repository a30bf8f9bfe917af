// What the game downloads and when: the bytes before the first menu frame of a cold visit
// (asserted: a size), the menu's time on a slow phone's network (printed, never
// asserted), every level's content after one visit with the network gone, a level's
// packs asked for by its loading screen, and a download that fails.
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const S = require('./support');

const MENU_BYTES = 1.5 * 1048576;  // transferred before the first menu frame, compressed as served
const CONTENT = path.join(S.REPO, 'build-web', 'content');

const sha = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

async function freshPage(browser, { noWorker = false } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await S.emulate(page, S.DESKTOP);
  // Without its offline worker a page has only the network, as a first visit that goes
  // offline before the worker has cached anything.
  if (noWorker) await page.evaluateOnNewDocument(() => { delete Navigator.prototype.serviceWorker; });
  return { context, page };
}

const menu = (page) => S.waitForState(page, (s) => s.scene === 'Menu' && s.frames > 0, 'the first menu frame');

async function clickPlay(page) {
  const play = S.widgetCentre('scenes/Menu.json', 'btn_play', S.DESKTOP);
  await page.mouse.click(play.x, play.y);
}

const packState = (page, name) => page.evaluate((n) => window.mirageDownloads.packs().find((p) => p.name === n).state, name);

describe('downloads', { timeout: 900000 }, () => {
  let server, profile, browser;

  before(async () => {
    ({ server, profile, browser } = await S.openBrowser());
  });

  after(async () => {
    await S.closeBrowser({ server, profile, browser });
  });

  it('a cold visit transfers at most 1.5 MiB before the first menu frame', async () => {
    const { context, page } = await freshPage(browser);
    try {
      const cdp = await page.createCDPSession();
      await cdp.send('Network.enable');
      const files = new Map();
      let menuUp = false;
      let before = 0;
      // Header names as the server spelt them, looked up in lower case.
      cdp.on('Network.responseReceived', (e) => files.set(e.requestId, {
        url: e.response.url,
        headers: Object.fromEntries(Object.entries(e.response.headers).map(([k, v]) => [k.toLowerCase(), v])),
      }));
      cdp.on('Network.loadingFinished', (e) => {
        if (menuUp) return;
        before += e.encodedDataLength;
        const r = files.get(e.requestId);
        if (r) r.bytes = e.encodedDataLength;
      });
      await page.goto(server.url);
      await menu(page);
      menuUp = true;
      for (const r of files.values()) {
        console.log(`  ${new URL(r.url).pathname}: ${r.bytes} bytes, ${r.headers['content-encoding'] || 'not compressed'}`);
      }
      console.log(`cold visit: ${before} bytes (${S.mib(before)}) before the first menu frame (budget ${S.mib(MENU_BYTES)})`);
      assert.ok(before <= MENU_BYTES, `${before} bytes before the menu`);
      const wasm = [...files.values()].find((r) => r.url.endsWith('/mirage.wasm'));
      assert.equal(wasm.headers['content-type'], 'application/wasm');
      assert.ok(wasm.headers['content-encoding'], 'the game comes compressed');
      assert.equal(wasm.headers.vary, 'Accept-Encoding');
    } finally {
      await context.close();
    }
  });

  it('prints the first menu frame\'s time at 4x CPU, 12 Mbit/s and 150 ms', async () => {
    const { context, page } = await freshPage(browser);
    try {
      const cdp = await page.createCDPSession();
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', {
        offline: false, latency: 150, downloadThroughput: 12e6 / 8, uploadThroughput: 12e6 / 8,
      });
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
      await page.goto(server.url);
      await menu(page);
      const ms = await page.evaluate(() => performance.now());
      console.log(`first menu frame at 4x CPU, 12 Mbit/s, 150 ms: ${(ms / 1000).toFixed(2)} s after the navigation started`);
    } finally {
      await context.close();
    }
  });

  it('a level\'s packs come when its loading screen asks, which waits for them', async () => {
    const { context, page } = await freshPage(browser, { noWorker: true });
    try {
      let release;
      const held = new Promise((ok) => { release = ok; });
      await page.setRequestInterception(true);
      page.on('request', (r) => {
        if (r.url().endsWith('/content/scene-Game1.pack')) held.then(() => r.continue());
        else r.continue();
      });
      await page.goto(server.url);
      await menu(page);
      assert.equal(await packState(page, 'scene-Game1'), 'idle', 'no level is downloaded for the menu');
      await clickPlay(page);
      await page.waitForFunction(() => window.mirageDownloads.packs().find((p) => p.name === 'scene-Game1').state === 'coming');
      // The game keeps drawing its loading screen while the pack is held back.
      await S.waitFrames(page, 30);
      const waiting = await S.state(page);
      assert.equal(waiting.scene, 'Menu', 'the level waits for its files');
      release();
      await S.waitForState(page, (s) => s.scene === 'Game1' && typeof s.x === 'number', 'level 1 once its pack is here');
      assert.equal(await packState(page, 'scene-Game1'), 'here');
    } finally {
      await context.close();
    }
  });

  it('a level that cannot be downloaded says so and goes back to the menu with progress kept', async () => {
    const { context, page } = await freshPage(browser, { noWorker: true });
    try {
      let offline = true;
      await page.setRequestInterception(true);
      page.on('request', (r) => {
        if (offline && r.url().endsWith('/content/scene-Game1.pack')) r.abort('internetdisconnected');
        else r.continue();
      });
      await page.goto(server.url);
      const first = await menu(page);
      await clickPlay(page);
      await page.waitForFunction(() => !document.getElementById('toast').hidden);
      const text = await page.$eval('#toast', (t) => t.textContent);
      assert.match(text, /Level 1 could not be downloaded/);
      assert.match(text, /progress is kept/);
      const back = await S.waitForState(page, (s) => s.scene === 'Menu' && s.frames > 0, 'the menu again');
      assert.deepEqual(back.store, first.store, 'nothing of the progress changed');
      // Once the network is back, PLAY tries again.
      offline = false;
      await S.waitFrames(page, 10);
      await clickPlay(page);
      await S.waitForState(page, (s) => s.scene === 'Game1' && typeof s.x === 'number', 'level 1 on the second try');
    } finally {
      await context.close();
    }
  });

  it('after one visit every level\'s content is there offline, byte for byte', async () => {
    const own = await S.startServer();
    const { context, page } = await freshPage(browser);
    const warnings = [];
    page.on('console', (m) => {
      if (/missing|cannot be loaded|could not be downloaded/i.test(m.text())) warnings.push(m.text());
    });
    try {
      await page.goto(own.url);
      await menu(page);
      // The offline worker's background fetch, as it reports it.
      for (;;) {
        const o = await page.evaluate(() => window.mirageDownloads.offline());
        if (o && o.total > 0 && o.have === o.total) break;
        assert.ok(!o || !o.failed, 'the background fetch failed');
        await new Promise((r) => setTimeout(r, 100));
      }
      await own.stop();
      await page.reload();
      await menu(page);
      const levels = await page.evaluate(() => window.mirageDownloads.scenes().filter((s) => /^Game\d+$/.test(s)));
      assert.equal(levels.length, 14);
      for (const scene of levels) {
        await page.waitForFunction((s) => Module.mirageContent.need(s) === 2, {}, scene);
        const file = `levels/${scene}.tmj`;
        const got = await page.evaluate((f) => Array.from(FS.readFile('/content/' + f)), file);
        assert.equal(sha(Buffer.from(got)), sha(fs.readFileSync(path.join(CONTENT, file))), `${file} as built`);
      }
      await clickPlay(page);
      await S.waitForState(page, (s) => s.scene === 'Game1' && typeof s.x === 'number', 'level 1 offline');
      await S.waitFrames(page, 30);
      assert.deepEqual(warnings, []);
    } finally {
      await context.close();
      await own.stop().catch(() => {});
    }
  });
});
