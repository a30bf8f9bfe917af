// On a phone held sideways: the back gesture stays in the game from a level and from the
// screens below the main menu; a reload in the middle of a level offers CONTINUE on the
// menu, which returns to the level (at its checkpoint once one was reached; the hero's
// part, with the weapon, is tests/game/continue_button_test.cpp).
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const S = require('./support');

const onMenu = (st) => st.scene === 'Menu' && st.frames > 0;
const inLevel1 = (st) => st.scene === 'Game1' && typeof st.x === 'number' && st.timeScale === 1;
// Where level 1's hero starts on its map (32 map pixels a unit).
const MAP = JSON.parse(require('node:fs').readFileSync(require('node:path').join(S.REPO, 'content/levels/Game1.tmj'), 'utf8'));
const HERO_AT = MAP.layers.flatMap((l) => l.objects || []).find((o) => o.name === 'PlayerObject').x;

// The store's file (runtime/store/StoreFile.cpp): a header with the CRC-32 and length of
// the JSON that follows. Every value a float but these.
const INTS = new Set(['LayerWeight']);
const CRC = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function progressFile(values) {
  const typed = {};
  for (const [k, v] of Object.entries(values)) typed[k] = { [typeof v === 'string' ? 'string' : INTS.has(k) ? 'int' : 'float']: v };
  const payload = JSON.stringify(typed) + '\n';
  let c = 0xffffffff;
  for (const ch of Buffer.from(payload, 'latin1')) c = CRC[(c ^ ch) & 0xff] ^ (c >>> 8);
  const crc = ((c ^ 0xffffffff) >>> 0).toString(16).padStart(8, '0');
  return `MIRAGE-STORE 1 ${crc} ${payload.length}\n${payload}`;
}

describe('back and reload', { timeout: 1200000 }, () => {
  let opened, page, errors;

  async function tap(name) {
    const w = await S.waitForWidget(page, name);
    await page.touchscreen.tap(w.x, w.y);
  }

  // Puts progress in place the way a page closing in the middle of a write leaves it (a
  // held copy, runtime/platform/web/pre.js), from another page of the site, not the game's.
  async function leaveProgress(values) {
    await page.goto('about:blank');  // the game is gone, and what it held on the way with it
    const helper = await opened.browser.newPage();
    await helper.goto(new URL('manifest.webmanifest', opened.server.url).href);
    await helper.evaluate((bytes) => localStorage.setItem('mirage-held-progress',
      JSON.stringify({ generation: 1000, bytes })), progressFile(values));
    await helper.close();
    await page.goto(opened.server.url);
  }

  before(async () => {
    opened = await S.openBrowser();
    page = await opened.browser.newPage();
    errors = S.collectErrors(page);
    await S.emulate(page, S.PHONE);
    await page.goto('about:blank');
    await page.goto(opened.server.url);
    await S.waitForState(page, onMenu, 'the menu');
  });
  after(async () => { await S.closeBrowser(opened); });

  it('two back gestures in a level stay in the game', async () => {
    await tap('Play');
    await S.waitForState(page, inLevel1, 'level 1 in play');
    await S.waitFrames(page, 30);  // the camera's start restores the time scale: after it
    const url = page.url();
    await page.goBack({ waitUntil: [] }).catch(() => {});
    await S.waitForState(page, (st) => st.timeScale === 0, 'the level paused by the first back gesture');
    await page.goBack({ waitUntil: [] }).catch(() => {});
    const st = await S.waitFrames(page, 30);
    assert.equal(page.url(), url, 'still on the page');
    assert.equal(st.scene, 'Game1');
    assert.equal(st.timeScale, 0, 'the second one neither leaves nor resumes');
    await tap('Resume Button');
    await S.waitForState(page, (s) => s.timeScale === 1, 'the level resumed');
  });

  it('a back gesture on a screen below the main menu goes back to it', async () => {
    await page.reload();
    await S.waitForState(page, onMenu, 'the menu after a reload');
    await tap('Levels');
    await S.waitForState(page, (st) => st.scene === 'LevelSelect', 'the level select');
    await page.goBack({ waitUntil: [] }).catch(() => {});
    await S.waitForState(page, onMenu, 'the menu again');
    assert.notEqual(page.url(), 'about:blank');
  });

  it('a reload mid-level offers CONTINUE, which starts the level again while no checkpoint stands', async () => {
    await tap('Play');
    const start = await S.waitForState(page, inLevel1, 'level 1 in play');
    assert.equal(start.store['resume.level'], 'Game1');
    await page.reload();
    await S.waitForState(page, onMenu, 'the menu after the reload');
    await tap('Continue');
    const back = await S.waitForState(page, inLevel1, 'level 1 again');
    assert.equal(back.store['resume.checkpoint'], 0);
    assert.ok(Math.abs(back.x - start.x) < 1, `from the level's start (${back.x}, began at ${start.x})`);
  });

  it('after a checkpoint, CONTINUE returns to it', async () => {
    // As the level's first checkpoint (content/levels/Game1.tmj) leaves the progress.
    const checkpoint = (5248 - HERO_AT) / 32 + (await S.state(page)).x - 4;
    await leaveProgress({ ...(await S.state(page)).store, 'resume.checkpoint': 1, xposition: checkpoint, yposition: 0, LayerWeight: 1 });
    await S.waitForState(page, onMenu, 'the menu');
    await tap('Continue');
    const back = await S.waitForState(page, (st) => inLevel1(st) && st.store.adson === 0, 'level 1 from its checkpoint');
    assert.ok(Math.abs(back.x - checkpoint) < 1, `at the checkpoint (${back.x}, kept ${checkpoint})`);
    assert.equal(back.store.LayerWeight, 1, 'the weapon held there is kept');
    assert.equal(back.store['resume.checkpoint'], 1);
    // Leaving the level for the menu takes CONTINUE away.
    await page.goBack({ waitUntil: [] }).catch(() => {});
    await S.waitForState(page, (st) => st.timeScale === 0, 'paused');
    await tap('Pause Menu Button');
    const menu = await S.waitForState(page, onMenu, 'the menu');
    assert.equal(menu.store['resume.level'], '');
    await S.waitFrames(page, 5);
    assert.equal((await S.state(page)).widgets.some((w) => w.id === 'Continue'), false);
    assert.deepEqual(errors, []);
  });
});
