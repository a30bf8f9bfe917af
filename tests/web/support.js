// Shared pieces of the browser tests: a static server for the built site, headless
// Chromium with a fresh profile, the game's own screen layout, and screenshot pixels.
'use strict';

const fs = require('node:fs');
const fsp = require('node:fs/promises');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const puppeteer = require('puppeteer-core');

const REPO = path.resolve(__dirname, '..', '..');
const SITE = path.resolve(process.env.MIRAGE_WEB_SITE || path.join(REPO, 'build-web', 'site'));

// Debian's Chromium, found on PATH (CHROMIUM names another one).
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const p = path.join(dir, 'chromium');
    if (dir && fs.existsSync(p)) return p;
  }
  throw new Error('chromium is not installed (scripts/setup installs it)');
}

// A phone held sideways (CSS pixels, at three device pixels each) and a desktop window.
const PHONE = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
const DESKTOP = { width: 1280, height: 720, deviceScaleFactor: 1, isMobile: false, hasTouch: false };
const PHONE_UA = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
  'Chrome/124.0.0.0 Mobile Safari/537.36';

// How long any one wait may take before the page counts as hung. Waits end on the
// game's own state and frame counts or on the page's; this is only a safety net, never a
// guess at how fast the machine is, so a slow or busy one makes the tests slower, no more.
const HUNG_MS = 240000;

// ------------------------------------------------------------------ the static server

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.data': 'application/octet-stream',
  '.pack': 'application/octet-stream',
};

// The compressed copies beside a site's files (scripts/web-compress), best first.
const COPIES = [['.br', 'br'], ['.gz', 'gzip']];
const isCopy = (file) => COPIES.some(([suffix]) => file.endsWith(suffix));

// Serves the site folder on 127.0.0.1 at a free port, like any static server would, at
// `/` or under a folder `base` ("/games/mirage/"); `stop` takes the network away for the
// offline test. As scripts/web-serve does, a file goes out as its .br or .gz copy when
// the browser takes that encoding, with Content-Encoding and Vary: Accept-Encoding.
async function startServer(root = SITE, base = '/') {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    if (!url.pathname.startsWith(base)) { res.writeHead(404).end('not found'); return; }
    let rel = '/' + decodeURIComponent(url.pathname.slice(base.length));
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.join(root, path.normalize(rel));
    if (!file.startsWith(root + path.sep)) { res.writeHead(403).end(); return; }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) { res.writeHead(404).end('not found'); return; }
      const takes = String(req.headers['accept-encoding'] || '').split(',').map((c) => c.trim().split(';')[0]);
      const copy = COPIES.find(([suffix, coding]) => takes.includes(coding) && fs.existsSync(file + suffix));
      const sent = copy ? file + copy[0] : file;
      const headers = {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Content-Length': fs.statSync(sent).size,
        'Cache-Control': 'no-cache',
        Vary: 'Accept-Encoding',
      };
      if (copy) headers['Content-Encoding'] = copy[1];
      res.writeHead(200, headers);
      fs.createReadStream(sent).pipe(res);
    });
  });
  server.keepAliveTimeout = 1000;
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  const url = `http://127.0.0.1:${server.address().port}${base}`;
  return {
    url,
    stop: () => new Promise((ok) => { server.closeAllConnections(); server.close(ok); }),
  };
}

// ------------------------------------------------------------------ the browser

async function launch(userDataDir) {
  return puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    userDataDir,
    args: [
      '--no-sandbox',
      '--autoplay-policy=user-gesture-required',
      '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader',
      '--disable-background-timer-throttling',
      '--disable-renderer-backgrounding',
      '--disable-backgrounding-occluded-windows',
    ],
  });
}

async function freshProfile() {
  return fsp.mkdtemp(path.join(os.tmpdir(), 'mirage-web-profile-'));
}

// Console errors and uncaught exceptions of a page, as text.
function collectErrors(page) {
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push('console: ' + m.text()); });
  page.on('pageerror', (e) => errors.push('exception: ' + (e.message || e)));
  page.on('requestfailed', (r) => {
    // A navigation away cancels what was still loading; that is no fault of the page.
    if (r.failure() && r.failure().errorText !== 'net::ERR_ABORTED') errors.push(`request: ${r.url()} ${r.failure().errorText}`);
  });
  return errors;
}

// What the page went through that can pause a level (the page hidden, focus lost,
// fullscreen left, the back gesture, a rotation), each with the game's frame count then:
// a wait that fails prints it, so a pause nobody asked for shows where it came from.
async function traceFocus(page) {
  await page.evaluateOnNewDocument(() => {
    const seen = [];
    window.mirageFocusTrace = seen;
    const note = (what) => {
      let frames = null;
      try { frames = window.mirageState ? window.mirageState().frames : null; } catch (e) { /* not ready */ }
      seen.push(`${what}@${frames}`);
      if (seen.length > 40) seen.shift();
    };
    document.addEventListener('visibilitychange', () => note(document.hidden ? 'hidden' : 'visible'));
    document.addEventListener('fullscreenchange', () => note(document.fullscreenElement ? 'fullscreen' : 'fullscreen left'));
    for (const type of ['focus', 'blur', 'popstate', 'pagehide']) window.addEventListener(type, () => note(type));
    window.addEventListener('resize', () => note(`resize ${innerWidth}x${innerHeight}`));
  });
}

// Puppeteer's own waits (navigation, selectors, functions) get the same safety net.
function patient(page) {
  page.setDefaultTimeout(HUNG_MS);
  page.setDefaultNavigationTimeout(HUNG_MS);
  return page;
}

// The page as the device, traced as above, patient as above.
async function emulate(page, device) {
  patient(page);
  await traceFocus(page);
  await page.setViewport(device);
  await page.setUserAgent(device.isMobile ? PHONE_UA : (await page.browser().userAgent()).replace('Headless', ''));
}

async function state(page) {
  return page.evaluate(() => (window.mirageState ? window.mirageState() : null));
}

// Polls the state probe until `pred(state)` holds. Given `frames`, it fails once the
// game has run that many frames without it (its own count: a slower machine's slower
// game gets as many); in any case after HUNG_MS. The failure gives the last state seen
// and what the page went through that pauses a level.
async function waitForState(page, pred, what, { frames } = {}) {
  const end = Date.now() + HUNG_MS;
  let first, last;
  for (;;) {
    last = await state(page);
    if (last && pred(last)) return last;
    if (first === undefined && last && typeof last.frames === 'number') first = last.frames;
    const spent = frames !== undefined && first !== undefined && last.frames - first >= frames;
    if (spent || Date.now() > end) {
      const trace = await page.evaluate(() => window.mirageFocusTrace || []).catch(() => []);
      throw new Error(`no ${what} ${spent ? `in ${frames} game frames` : `in ${HUNG_MS / 1000} s (hung?)`}; ` +
        `last state ${JSON.stringify(last)}; the page went through: ${trace.join(', ') || 'nothing that pauses'}`);
    }
    await new Promise((r) => setTimeout(r, 50));
  }
}

async function waitFrames(page, n) {
  const start = (await state(page)).frames;
  return waitForState(page, (s) => s.frames >= start + n, `${n} more frames`);
}

// ------------------------------------------------------------------ the game's layout

// Widgets are placed by the scene files' UiRect settings (docs/interface-layers.md):
// reference pixels, y up, a layer `referenceHeight` (default 1080) high. These functions
// follow the same rule to find where a widget is laid out, in CSS pixels from the top
// left. They leave out the zoom that makes a layer's controls a finger tall on a small
// phone (runtime/ui/TouchZoom.h): to touch what a player would touch, ask the game
// (onScreenWidget, waitForWidget).
function loadScene(rel) {
  return JSON.parse(fs.readFileSync(path.join(REPO, 'content', rel), 'utf8'));
}

function findPath(objects, id, trail = []) {
  for (const o of objects || []) {
    const here = [...trail, o];
    if (o.id === id) return here;
    const deeper = findPath(o.children, id, here);
    if (deeper) return deeper;
  }
  return null;
}

function widgetRect(scene, id, screen) {
  const chain = findPath(scene.objects, id);
  if (!chain) throw new Error(`no object "${id}" in the scene`);
  const layerIndex = chain.findIndex((o) => (o.components || []).some((c) => c.class === 'Canvas'));
  if (layerIndex < 0) throw new Error(`"${id}" is not inside an interface layer`);
  const layer = chain[layerIndex].components.find((c) => c.class === 'Canvas');
  const k = screen.height / (layer.referenceHeight || 1080);
  // In reference pixels, origin bottom left.
  let rect = { x: 0, y: 0, w: screen.width / k, h: screen.height / k };
  for (const o of chain.slice(layerIndex + 1)) {
    const ui = (o.components || []).find((c) => c.class === 'UiRect');
    if (!ui) continue;  // takes the parent's rectangle
    const aMin = ui.anchorMin || [0.5, 0.5];
    const aMax = ui.anchorMax || [0.5, 0.5];
    const pivot = ui.pivot || [0.5, 0.5];
    const pos = ui.position || [0, 0];
    const size = ui.size || [100, 100];
    const own = o.position || [0, 0];
    const next = {};
    for (const [axis, lo, len, i] of [['x', 'x', 'w', 0], ['y', 'y', 'h', 1]]) {
      const span = (aMax[i] - aMin[i]) * rect[len];
      const length = span + size[i];
      const anchor = rect[lo] + rect[len] * (aMin[i] + (aMax[i] - aMin[i]) * pivot[i]);
      const at = anchor + pos[i] + own[i];
      next[axis] = at - pivot[i] * length;
      next[len] = length;
    }
    rect = next;
  }
  return { left: rect.x * k, top: screen.height - (rect.y + rect.h) * k, width: rect.w * k, height: rect.h * k };
}

function widgetCentre(sceneFile, id, screen) {
  const r = widgetRect(loadScene(sceneFile), id, screen);
  return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
}

// A widget a finger can press now, by its object's name, as the game itself lays it out
// (its state's `widgets`, in canvas pixels): the centre and size in CSS pixels, or null.
async function onScreenWidget(page, name) {
  const [st, dpr] = await page.evaluate(() => [window.mirageState(), window.devicePixelRatio]);
  const w = ((st && st.widgets) || []).find((x) => x.id === name);
  if (!w) return null;
  const [x, y, width, height] = w.rect.map((v) => v / dpr);
  return { x: x + width / 2, y: y + height / 2, width, height };
}

// Waits until the widget is there and has stopped moving (panels slide in), then the
// point to touch.
async function waitForWidget(page, name) {
  const rectOf = (st) => { const w = (st.widgets || []).find((x) => x.id === name); return w && w.rect.join(); };
  let last = null, since = 0;
  await waitForState(page, (st) => {
    const now = rectOf(st);
    if (!now || now !== last) { last = now; since = st.frames; return false; }
    return st.frames - since >= 5;
  }, `the widget "${name}" standing still`);
  return onScreenWidget(page, name);
}

// ------------------------------------------------------------------ touches

// Fingers through the DevTools protocol, so two can be down at once (each keeps its id).
// A touchStart names every finger down (the new one among them); a touchEnd names the
// fingers it lifts: Chromium ends those and keeps the others down.
class Fingers {
  constructor(cdp) {
    this.cdp = cdp;
    this.down = new Map();
  }
  static point(id, p) {
    return { x: p.x, y: p.y, id, radiusX: 4, radiusY: 4, force: 1 };
  }
  async press(id, p) {
    this.down.set(id, p);
    const touchPoints = [...this.down].map(([i, q]) => Fingers.point(i, q));
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints });
  }
  // Lifts the fingers named; the others stay down.
  async release(...ids) {
    const touchPoints = ids.filter((id) => this.down.has(id)).map((id) => Fingers.point(id, this.down.get(id)));
    for (const id of ids) this.down.delete(id);
    if (touchPoints.length) await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints });
  }
  async releaseAll() {
    await this.release(...this.down.keys());
  }
}

// ------------------------------------------------------------------ pixels

// Decodes the 8-bit RGB/RGBA PNGs Chromium writes for screenshots.
function decodePng(buf) {
  let pos = 8;
  let width = 0, height = 0, channels = 4;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const type = buf.toString('latin1', pos + 4, pos + 8);
    const body = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || ![2, 6].includes(body[9]) || body[12] !== 0) throw new Error('unexpected PNG kind');
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') idat.push(body);
    else if (type === 'IEND') break;
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const px = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? px[y * stride + i - channels] : 0;
      const b = y > 0 ? px[(y - 1) * stride + i] : 0;
      const c = i >= channels && y > 0 ? px[(y - 1) * stride + i - channels] : 0;
      let v = src[i];
      if (f === 1) v += a;
      else if (f === 2) v += b;
      else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      px[y * stride + i] = v & 255;
    }
  }
  return { width, height, channels, px };
}

// A screenshot of what the player sees once the loading screen has faded out (its
// gradient alone would pass for a drawn frame).
async function gameShot(page) {
  await page.waitForFunction(() => getComputedStyle(document.getElementById('loader')).opacity === '0');
  return decodePng(await page.screenshot({ type: 'png' }));
}

// How many distinct colours a screenshot holds (sampled): a blank or one-colour canvas
// has one or two, the menu has hundreds.
function colourCount(png, step = 7) {
  const seen = new Set();
  const { width, height, channels, px } = png;
  for (let y = 0; y < height; y += step) {
    for (let x = 0; x < width; x += step) {
      const i = (y * width + x) * channels;
      seen.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
    }
  }
  return seen.size;
}

// ------------------------------------------------------------------ figures

function percentile(sorted, p) {
  if (!sorted.length) return NaN;
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

function gzipSizes(root = SITE) {
  const out = [];
  const walk = (dir) => {
    for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
      const full = path.join(dir, e.name);
      if (e.isDirectory()) walk(full);
      else if (!isCopy(e.name)) {
        const data = fs.readFileSync(full);
        out.push({ file: path.relative(root, full), bytes: data.length, gzip: zlib.gzipSync(data, { level: 9 }).length });
      }
    }
  };
  walk(root);
  return out.sort((a, b) => b.bytes - a.bytes);
}

const MiB = 1048576;
const mib = (n) => (n / MiB).toFixed(2) + ' MiB';

// A suite's own server (the site, or the site under `base`), fresh profile and browser.
async function openBrowser(root = SITE, base = '/') {
  const opened = { server: await startServer(root, base) };
  try {
    opened.profile = await freshProfile();
    opened.browser = await launch(opened.profile);
    return opened;
  } catch (e) {
    await closeBrowser(opened);
    throw e;
  }
}

// Closes what openBrowser gave, profile and all.
async function closeBrowser({ server, profile, browser }) {
  if (browser) await browser.close();
  if (server) await server.stop();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
}

module.exports = {
  REPO, SITE, PHONE, DESKTOP,
  startServer, launch, freshProfile, openBrowser, closeBrowser, collectErrors, patient, emulate,
  state, waitForState, waitFrames,
  widgetRect, widgetCentre, loadScene, onScreenWidget, waitForWidget,
  Fingers, decodePng, gameShot, colourCount, percentile, gzipSizes, mib,
};
