// A browser without storage (IndexedDB switched off, as some private modes do): the
// game still plays and says once, on the page, that progress will not be kept.
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const S = require('./support');

describe('without storage', { timeout: 600000 }, () => {
  let server, profile, browser;

  before(async () => {
    ({ server, profile, browser } = await S.openBrowser());
  });

  after(async () => {
    await S.closeBrowser({ server, profile, browser });
  });

  it('plays on and says once that progress will not be kept', async () => {
    const page = await browser.newPage();
    const errors = S.collectErrors(page);
    const notices = [];
    page.on('console', (m) => { if (/progress will not be kept/i.test(m.text())) notices.push(m.text()); });
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', { get: () => undefined, configurable: true });
    });
    await S.emulate(page, S.PHONE);
    await page.goto(server.url);
    await S.waitForState(page, (s) => s.scene === 'Menu' && s.frames > 0, 'the menu');
    await page.waitForSelector('#toast:not([hidden])');
    assert.match(await page.$eval('#toast', (t) => t.textContent), /progress will not be kept/i);

    const play = await S.waitForWidget(page, 'Play');
    await page.touchscreen.tap(play.x, play.y);
    await S.waitForState(page, (s) => s.scene === 'Game1' && typeof s.x === 'number', 'level 1');
    // Progress changes at the level's start; the game saves and keeps quiet about it.
    await S.waitForState(page, (st) => st.store.Coines === 0 && !st.unsaved, 'the level start written out');
    await S.waitFrames(page, 10);
    assert.equal(notices.length, 1, `said once: ${JSON.stringify(notices)}`);
    assert.deepEqual(errors, []);
  });
});

// A copy of the progress held in localStorage when the page last closed goes back into
// the save folder at the next start only when the game's own store would load it: the
// page asks the game, so the two cannot come to disagree about the file's format.
describe('a progress copy held when the page last closed', { timeout: 600000 }, () => {
  let server, profile, browser;

  before(async () => {
    ({ server, profile, browser } = await S.openBrowser());
  });

  after(async () => {
    await S.closeBrowser({ server, profile, browser });
  });

  // A progress file as the game writes it, and what the game then holds.
  const good = fs.readFileSync(path.join(S.REPO, 'tests', 'fuzz', 'seeds', 'store', 'progress.save'), 'latin1');
  const values = { CurLevel: 3, Level1: 1, Score: 1250.5, Name: 'run' };
  const withHeader = (payload, version = 1) =>
    `MIRAGE-STORE ${version} ${zlib.crc32(Buffer.from(payload, 'latin1')).toString(16).padStart(8, '0')} ${payload.length}\n${payload}`;
  const payload = good.slice(good.indexOf('\n') + 1);

  const cases = [
    { what: 'the file as the game writes it', bytes: good, loads: true },
    { what: 'its checksum in capital hex digits, which the store reads too',
      bytes: good.replace(/^(MIRAGE-STORE 1 )([0-9a-f]{8})/, (m, head, crc) => head + crc.toUpperCase()), loads: true },
    { what: 'one byte of it changed', bytes: good.replace('"run"', '"ran"'), loads: false },
    { what: 'a format version the game cannot read', bytes: withHeader(payload, 2), loads: false },
    { what: 'a header whose checksum and length hold, over JSON that is not an object', bytes: withHeader('[1, 2]\n'), loads: false },
  ];
  for (const c of cases) {
    it(`${c.loads ? 'brings back' : 'drops'} ${c.what}`, async () => {
      // A context of its own: storage as on a first visit.
      const context = await browser.createBrowserContext();
      const page = S.patient(await context.newPage());
      const errors = S.collectErrors(page);
      const said = [];
      page.on('console', (m) => said.push(m.text()));
      await page.goto(server.url);
      await S.waitForState(page, (s) => s.scene === 'Menu' && s.frames > 0, 'the menu');
      // Once more, until IndexedDB has all of the first visit's progress and nothing is held.
      await page.reload();
      const first = await S.waitForState(page, (s) => s.scene === 'Menu' && s.frames > 0, 'the menu again');
      await page.waitForFunction(() => localStorage.length === 0);
      // Put in place as the next page starts, after the page going away has held its own.
      await page.evaluateOnNewDocument((bytes) =>
        localStorage.setItem('mirage-held-progress', JSON.stringify({ generation: 99, bytes })), c.bytes);
      await page.reload();
      const s = await S.waitForState(page, (st) => st.scene === 'Menu' && st.frames > 0, 'the menu after the reload');
      if (c.loads) {
        for (const [key, value] of Object.entries(values)) assert.equal(s.store[key], value, `${key} comes back`);
      } else {
        assert.deepEqual(s.store, first.store, 'the progress stays as it was');
        // Not put in the file's place either, where the store would find it damaged.
        assert.deepEqual(said.filter((t) => /damaged|unreadable/.test(t)), []);
      }
      // Brought back and copied to IndexedDB, or dropped: either way no longer held.
      await page.waitForFunction(() => localStorage.length === 0);
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
});
