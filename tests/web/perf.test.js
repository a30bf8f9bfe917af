// Figures of the web build on an emulated phone, printed for people to read: how long the
// first menu frame takes, how much is downloaded, how evenly frames come during 20 s of
// level 1, and how large the game's memory grows. Timings are never asserted (they
// depend on the machine); the download budgets are, since they depend only on the build.
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const S = require('./support');

const MENU_BUDGET = 3 * 1048576;   // compressed, for the first menu frame
const GAME_BUDGET = 8 * 1048576;   // compressed, the whole game
const PLAY_SECONDS = 20;


// Every animation frame's time, from a loop of the page's own (it runs beside the game's).
function recordFrames() {
  window.__frameTimes = [];
  const step = (t) => {
    window.__frameTimes.push(t);
    if (window.__frameTimes.length < 100000) requestAnimationFrame(step);
  };
  requestAnimationFrame(step);
}

function intervals(times) {
  const out = [];
  for (let i = 1; i < times.length; i++) out.push(times[i] - times[i - 1]);
  return out.sort((a, b) => a - b);
}

describe('figures on a phone', { timeout: 600000 }, () => {
  let server, profile, browser, page;
  const lines = [];
  const say = (s) => { lines.push(s); console.log(s); };

  before(async () => {
    ({ server, profile, browser } = await S.openBrowser());
    page = await browser.newPage();
    await S.emulate(page, S.PHONE);
  });

  after(async () => {
    await S.closeBrowser({ server, profile, browser });
  });

  it('the first menu frame and what it downloads', async () => {
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    const urls = new Map();
    const done = [];
    cdp.on('Network.responseReceived', (e) => urls.set(e.requestId, e.response.url));
    cdp.on('Network.loadingFinished', (e) => done.push({ url: urls.get(e.requestId), bytes: e.encodedDataLength, at: Date.now() }));

    await page.goto(server.url);
    // Polled every 50 ms: the figure is at most that late.
    await S.waitForState(page, (s) => s.scene === 'Menu' && s.frames > 0, 'the menu');
    const firstFrameAt = Date.now();
    const loadMs = await page.evaluate(() => performance.now());
    say(`load to first menu frame: ${Math.round(loadMs)} ms from the start of navigation`);

    const gz = new Map(S.gzipSizes().map((f) => [f.file, f]));
    const fileOf = (url) => decodeURIComponent(new URL(url).pathname).replace(/^\//, '') || 'index.html';
    const sum = (list, key) => list.reduce((n, f) => n + ((gz.get(fileOf(f.url)) || {})[key] || 0), 0);
    const beforeMenu = done.filter((f) => f.at <= firstFrameAt);
    say(`first menu frame: ${beforeMenu.length} files, ${S.mib(beforeMenu.reduce((n, f) => n + f.bytes, 0))} transferred, ` +
      `${S.mib(sum(beforeMenu, 'gzip'))} gzip-compressed (budget ${S.mib(MENU_BUDGET)})`);
    assert.ok(sum(beforeMenu, 'gzip') <= MENU_BUDGET, 'the first menu frame fits its download budget');

    const all = [...gz.values()];
    const total = all.reduce((n, f) => n + f.gzip, 0);
    say(`whole site: ${all.length} files, ${S.mib(all.reduce((n, f) => n + f.bytes, 0))}, ${S.mib(total)} gzip-compressed (budget ${S.mib(GAME_BUDGET)})`);
    for (const f of all.slice(0, 6)) say(`  ${f.file}: ${S.mib(f.bytes)} (${S.mib(f.gzip)} gzip)`);
    assert.ok(total <= GAME_BUDGET, 'the whole game fits its download budget');
  });

  // A player's run: the right arrow held, a jump every second and a half.
  async function play(fingers, seconds) {
    const begin = await S.state(page);
    const t0 = await page.evaluate(() => performance.now());
    // Where the controls are, once: the run goes on where they were if he falls.
    const right = await S.waitForWidget(page, 'Right Button');
    const jump = await S.waitForWidget(page, 'Jump Button');
    await fingers.press(1, right);
    const endAt = Date.now() + seconds * 1000;
    while (Date.now() < endAt) {
      await fingers.press(2, jump);
      await new Promise((r) => setTimeout(r, 150));
      await fingers.release(2);
      await new Promise((r) => setTimeout(r, 1350));
    }
    await fingers.releaseAll();
    const t1 = await page.evaluate(() => performance.now());
    const end = await S.state(page);
    const times = await page.evaluate((a, b) => window.__frameTimes.filter((t) => t >= a && t <= b), t0, t1);
    const iv = intervals(times);
    const secs = (t1 - t0) / 1000;
    const px = await page.$eval('#canvas', (c) => `${c.width}x${c.height}`);
    say(`level 1 at ${px} canvas pixels, ${secs.toFixed(1)} s: ${end.frames - begin.frames} game frames ` +
      `(${((end.frames - begin.frames) / secs).toFixed(1)}/s), frame time p50 ${S.percentile(iv, 50).toFixed(1)} ms, ` +
      `p99 ${S.percentile(iv, 99).toFixed(1)} ms, longest ${iv[iv.length - 1].toFixed(1)} ms`);
    assert.ok(end.frames > begin.frames, 'the game ran');
  }

  it(`${PLAY_SECONDS} s of level 1 at the phone's pixels and at one pixel per CSS pixel: frame times, memory`, async () => {
    const renderer = await page.evaluate(() => {
      const gl = document.createElement('canvas').getContext('webgl');
      const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
      return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : 'unknown';
    });
    say(`WebGL renderer: ${renderer} (a software renderer makes frame time grow with the pixel count)`);
    const fingers = new S.Fingers(await page.createCDPSession());
    for (const deviceScaleFactor of [S.PHONE.deviceScaleFactor, 1]) {
      await page.setViewport({ ...S.PHONE, deviceScaleFactor });
      await page.goto(server.url);
      await S.waitForState(page, (s) => s.scene === 'Menu' && s.frames > 0, 'the menu');
      await page.evaluate(recordFrames);
      const playButton = await S.waitForWidget(page, 'Play');
      await page.touchscreen.tap(playButton.x, playButton.y);
      const loadStart = await page.evaluate(() => performance.now());
      await S.waitForState(page, (s) => s.scene === 'Game1' && typeof s.x === 'number', 'level 1');
      const loadEnd = await page.evaluate(() => performance.now());
      const loading = intervals(await page.evaluate((a, b) => window.__frameTimes.filter((t) => t >= a && t <= b), loadStart, loadEnd));
      say(`loading level 1 at ${deviceScaleFactor} device pixels per CSS pixel: ${Math.round(loadEnd - loadStart)} ms, ` +
        `longest frame ${loading.length ? loading[loading.length - 1].toFixed(1) : '-'} ms`);
      await play(fingers, PLAY_SECONDS);
    }

    const heap = await page.evaluate(() => ({
      wasm: window.Module && Module.HEAP8 ? Module.HEAP8.length : 0,
      js: performance.memory ? performance.memory.usedJSHeapSize : 0,
    }));
    say(`memory: wasm heap ${S.mib(heap.wasm)}, JavaScript heap ${S.mib(heap.js)}`);
  });
});
