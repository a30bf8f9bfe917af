// Progress taken to another browser: EXPORT on one profile downloads the file (and offers
// a code), IMPORT on a fresh one reads it, shows what it holds and, once confirmed, the
// progress is there and lasts a reload; a damaged file changes nothing.
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const S = require('./support');

const MENU = 'scenes/Menu.json';

// A progress file as the game writes it (docs/progress-store.md), with levels 2 and 3 open
// and a best score of 700.
function progressFile(values) {
  const payload = '{\n' + Object.entries(values).map(([k, v]) => `  "${k}": {"float": ${v.toFixed(1)}}`).join(',\n') + '\n}\n';
  const crc = zlib.crc32(Buffer.from(payload)).toString(16).padStart(8, '0');
  return `MIRAGE-STORE 1 ${crc} ${Buffer.byteLength(payload)}\n${payload}`;
}

// The object name of the menu's widget `id`: the game reports its widgets by name.
function nameOf(id) {
  const find = (objects) => {
    for (const o of objects || []) {
      if (o.id === id) return o.name;
      const deeper = find(o.children);
      if (deeper) return deeper;
    }
    return null;
  };
  return find(S.loadScene(MENU).objects);
}

// Where the game drew the widget (its layers zoom to a finger's size), once it stands still.
async function tap(page, id) {
  const p = await S.waitForWidget(page, nameOf(id));
  await page.touchscreen.tap(p.x, p.y);
}

const showing = (layer) => (s) => Array.isArray(s.layers) && s.layers.includes(layer);

// A page of its own storage (a first visit) on the title menu.
async function freshPage(browser, server, setUp) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = S.collectErrors(page);
  await S.emulate(page, S.PHONE);
  if (setUp) await setUp(page);
  await page.goto(server.url);
  await S.waitForState(page, (s) => s.scene === 'Menu' && s.frames > 0, 'the menu');
  return { context, page, errors };
}

async function openProgressScreen(page) {
  await tap(page, 'btn_settings');
  await S.waitForState(page, showing('Settings Screen'), 'the settings screen');
  await tap(page, 'progress_open');
  await S.waitForState(page, showing('Progress Screen'), 'the PROGRESS screen');
}

// IMPORT, then the file chosen in the page's panel.
async function chooseFile(page, file) {
  await tap(page, 'progress_import');
  await page.waitForSelector('#page-panel[data-kind="import"]:not([hidden]) #import-file');
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#import-file')]);
  await chooser.accept([file]);
}

describe('progress taken to another browser', { timeout: 900000 }, () => {
  let server, profile, browser, downloads, exported, code;

  before(async () => {
    ({ server, profile, browser } = await S.openBrowser());
    downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'mirage-web-downloads-'));
  });

  after(async () => {
    await S.closeBrowser({ server, profile, browser });
    fs.rmSync(downloads, { recursive: true, force: true });
  });

  it('exports the progress as a downloaded file and a code', async () => {
    const held = progressFile({ Level2: 1, Level3: 1, bestScoor1: 700 });
    // The progress comes in as a copy held from an earlier visit (web/README-dev.md).
    const { context, page, errors } = await freshPage(browser, server, (p) => p.evaluateOnNewDocument((bytes) => {
      if (!sessionStorage.getItem('seeded')) {
        sessionStorage.setItem('seeded', '1');
        localStorage.setItem('mirage-held-progress', JSON.stringify({ generation: 1, bytes }));
      }
    }, held));
    await S.waitForState(page, (s) => s.store.Level3 === 1 && s.store.bestScoor1 === 700, 'the progress loaded');
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, browserContextId: context.id });
    await openProgressScreen(page);
    await tap(page, 'progress_export');
    await page.waitForSelector('#page-panel[data-kind="export"]:not([hidden]) #export-code');
    code = await page.$eval('#export-code', (t) => t.value);
    assert.match(code, /^(z\.)?[A-Za-z0-9_-]+$/);
    // The download lands once the browser has written it whole (no partial name left).
    for (;;) {
      const done = fs.readdirSync(downloads).filter((n) => /^mirage-progress-\d{8}-\d{6}\.json$/.test(n));
      if (done.length === 1 && !fs.readdirSync(downloads).some((n) => n.endsWith('.crdownload'))) {
        exported = path.join(downloads, done[0]);
        break;
      }
      await S.waitFrames(page, 5);
    }
    const file = JSON.parse(fs.readFileSync(exported, 'utf8'));
    assert.equal(file.format, 'mirage-progress');
    assert.equal(file.version, 1);
    assert.deepEqual(file.store.Level3, { float: 1 });
    assert.match(file.digest, /^crc32:[0-9a-f]{8}$/);
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('imports it on a fresh profile once confirmed, and the progress lasts a reload', async () => {
    assert.ok(exported, 'the export above made a file');
    const { context, page, errors } = await freshPage(browser, server);
    const before = await S.state(page);
    assert.equal(before.store.Level3, undefined);
    await openProgressScreen(page);
    await chooseFile(page, exported);
    await S.waitForState(page, (s) => s.transfer.waiting && showing('Import Screen')(s), 'the file\'s panel');
    await tap(page, 'import_yes');
    await S.waitForState(page, (s) => s.store.Level3 === 1 && s.store.bestScoor1 === 700 && !s.unsaved,
      'the progress imported and written out');
    await page.reload();
    const s = await S.waitForState(page, (st) => st.scene === 'Menu' && st.frames > 0, 'the menu after a reload');
    assert.equal(s.store.Level2, 1);
    assert.equal(s.store.Level3, 1);
    assert.equal(s.store.bestScoor1, 700);
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('imports the pasted code', async () => {
    assert.ok(code, 'the export above offered a code');
    const { context, page, errors } = await freshPage(browser, server);
    await openProgressScreen(page);
    await tap(page, 'progress_import');
    await page.waitForSelector('#page-panel[data-kind="import"]:not([hidden]) #import-code');
    await page.$eval('#import-code', (t, c) => { t.value = c; }, code);
    await page.click('#import-use-code');
    await S.waitForState(page, (s) => s.transfer.waiting && showing('Import Screen')(s), 'the code\'s panel');
    await tap(page, 'import_yes');
    await S.waitForState(page, (s) => s.store.Level3 === 1 && s.store.bestScoor1 === 700, 'the code imported');
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('refuses a damaged file and changes nothing', async () => {
    assert.ok(exported, 'the export above made a file');
    const damaged = path.join(downloads, 'damaged.json');
    fs.writeFileSync(damaged, fs.readFileSync(exported, 'utf8').replace('"float": 700.0', '"float": 7000.0'));
    const { context, page, errors } = await freshPage(browser, server);
    const before = await S.state(page);
    await openProgressScreen(page);
    await chooseFile(page, damaged);
    const s = await S.waitForState(page, (st) => st.transfer.filesGiven === 1, 'the file judged');
    assert.match(s.transfer.refusal, /'damaged\.json' is damaged: its check \(digest\) does not match/);
    assert.equal(s.transfer.waiting, false);
    assert.ok(showing('Progress Screen')(s) && !showing('Import Screen')(s), `layers ${s.layers}`);
    await S.waitFrames(page, 10);
    assert.deepEqual((await S.state(page)).store, before.store);
    assert.deepEqual(errors, []);
    await context.close();
  });
});
