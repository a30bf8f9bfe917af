// The web build's figures on an emulated phone (scripts/bench --web): 844 x 390 at three
// device pixels per CSS pixel, touch, the processor slowed 4x (DevTools' throttling), and
// for each level 20 s of real touch play (the right arrow held, a jump every 1.5 s):
// game frames per second, the page's frame times and the longest frame after the level's
// first second; then the pause screen's share of a processor core (CDP
// Performance.getMetrics). Figures for reading, never asserted.
//   node bench.js [--levels 1,13] [--seconds 20] [--throttle 4]
// MIRAGE_WEB_SITE names another built site (an older build, to compare).
'use strict';

const S = require('./support');

function option(name, fallback) {
  const i = process.argv.indexOf('--' + name);
  return i > 0 && process.argv[i + 1] ? process.argv[i + 1] : fallback;
}
const LEVELS = option('levels', '1,13').split(',').map(Number);
const SECONDS = Number(option('seconds', '20'));
const THROTTLE = Number(option('throttle', '4'));

const screen = { width: S.PHONE.width, height: S.PHONE.height };
const at = (id) => S.widgetCentre('frames/Level.json', id, screen);
const pause = (ms) => new Promise((r) => setTimeout(r, ms));

// Every animation frame's time, from a loop of the page's own beside the game's.
function recordFrames() {
  window.__frameTimes = [];
  const step = (t) => { window.__frameTimes.push(t); requestAnimationFrame(step); };
  requestAnimationFrame(step);
}

// The game starts in the level (its command line's --scene).
function startIn(scene) {
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: (m) => {
      module = m;
      if (m && Array.isArray(m.arguments) && !m.arguments.includes('--scene')) {
        m.arguments.push('--scene', scene);
      }
    },
  });
}

async function level(browser, server, n) {
  const page = await browser.newPage();
  await S.emulate(page, S.PHONE);
  await page.evaluateOnNewDocument(startIn, `Game${n}`);
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  await page.goto(server.url);
  await S.waitForState(page, (s) => s.scene === `Game${n}` && typeof s.x === 'number', `level ${n}`);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: THROTTLE });
  await page.evaluate(recordFrames);
  await S.waitFrames(page, 10);
  const fingers = new S.Fingers(cdp);
  const begin = await S.state(page);
  const t0 = await page.evaluate(() => performance.now());
  await fingers.press(1, at('btn_right'));
  const endAt = Date.now() + SECONDS * 1000;
  while (Date.now() < endAt) {
    await fingers.press(2, at('btn_jump'));
    await pause(150);
    await fingers.release(2);
    await pause(1350);
  }
  await fingers.releaseAll();
  const t1 = await page.evaluate(() => performance.now());
  const end = await S.state(page);
  const times = await page.evaluate((a, b) => window.__frameTimes.filter((t) => t >= a && t <= b), t0 + 1000, t1);
  const iv = [];
  for (let i = 1; i < times.length; i++) iv.push({ at: times[i - 1] - t0, ms: times[i] - times[i - 1] });
  const sorted = iv.map((f) => f.ms).sort((a, b) => a - b);
  const longest = iv.reduce((a, b) => (b.ms > a.ms ? b : a), { ms: 0, at: 0 });
  const secs = (t1 - t0) / 1000;
  const canvas = await page.$eval('#canvas', (c) => `${c.width}x${c.height}`);
  const over = iv.filter((f) => f.ms > 100).map((f) => `${f.ms.toFixed(0)} ms at ${(f.at / 1000).toFixed(1)} s`);
  console.log(`level ${n}, canvas ${canvas}, ${secs.toFixed(1)} s of play (x ${begin.x.toFixed(1)} to ${end.x.toFixed(1)}): ` +
    `${((end.frames - begin.frames) / secs).toFixed(1)} game frames/s, page frame p50 ${S.percentile(sorted, 50).toFixed(1)} ms, ` +
    `p99 ${S.percentile(sorted, 99).toFixed(1)} ms, longest after the first second ${longest.ms.toFixed(0)} ms ` +
    `(at ${(longest.at / 1000).toFixed(1)} s); over 100 ms: ${over.length ? over.join(', ') : 'none'}`);

  // The pause screen, left alone.
  await page.touchscreen.tap(at('btn_pause').x, at('btn_pause').y);
  await S.waitForState(page, (s) => s.timeScale === 0, 'the pause screen');
  await S.waitFrames(page, 30);
  const metric = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    const get = (name) => (metrics.find((m) => m.name === name) || {}).value || 0;
    return { task: get('TaskDuration'), at: get('Timestamp') };
  };
  const a = await metric();
  await pause(5000);
  const b = await metric();
  console.log(`level ${n}, pause screen: ${(100 * (b.task - a.task) / (b.at - a.at)).toFixed(1)} % of a core ` +
    `(the page's main thread, ${THROTTLE}x slowed)`);
  await page.close();
}

(async () => {
  const opened = await S.openBrowser();
  try {
    const page = await opened.browser.newPage();
    const renderer = await page.evaluate(() => {
      const gl = document.createElement('canvas').getContext('webgl');
      const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
      return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : 'unknown';
    });
    await page.close();
    console.log(`site ${S.SITE}; WebGL renderer ${renderer}; ${S.PHONE.width} x ${S.PHONE.height} at ${S.PHONE.deviceScaleFactor}, ` +
      `touch, CPU ${THROTTLE}x slowed`);
    for (const n of LEVELS) await level(opened.browser, opened.server, n);
  } finally {
    await S.closeBrowser(opened);
  }
})().catch((e) => { console.error(e); process.exit(1); });
