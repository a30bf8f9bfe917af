// A phone held upright: the menus take taps (nothing of the page's lies over them), and a
// level shows one turn-your-phone hint, the game's own, over the paused level.
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const S = require('./support');

const UPRIGHT = { ...S.PHONE, width: 390, height: 844, isLandscape: false };
const onMenu = (st) => st.scene === 'Menu' && st.frames > 0;

describe('on a phone held upright', { timeout: 900000 }, () => {
  let opened, page, errors;

  // What lies under the point on the page: the canvas, or an element of the page's own.
  const topElement = (p) => page.evaluate(({ x, y }) => document.elementFromPoint(x, y).id, p);

  before(async () => {
    opened = await S.openBrowser();
    page = await opened.browser.newPage();
    errors = S.collectErrors(page);
    await S.emulate(page, UPRIGHT);
  });
  after(async () => { await S.closeBrowser(opened); });

  for (const c of [
    { button: 'Play', lands: (st) => st.scene === 'Game1' && typeof st.x === 'number' },
    { button: 'Levels', lands: (st) => st.scene === 'LevelSelect' },
  ]) {
    it(`a tap on ${c.button} works`, async () => {
      await page.goto(opened.server.url);
      await S.waitForState(page, onMenu, 'the menu');
      const w = await S.waitForWidget(page, c.button);
      assert.equal(await topElement(w), 'canvas', `nothing over ${c.button}`);
      await page.touchscreen.tap(w.x, w.y);
      await S.waitForState(page, c.lands, `where ${c.button} leads`);
    });
  }

  it("a level shows one hint, the game's, over the paused level", async () => {
    await page.goto(opened.server.url);
    await S.waitForState(page, onMenu, 'the menu');
    const play = await S.waitForWidget(page, 'Play');
    await page.touchscreen.tap(play.x, play.y);
    const st = await S.waitForState(page, (s) => s.scene === 'Game1' && s.turnHint && s.timeScale === 0,
      'level 1 paused under the hint');
    assert.equal(st.upright, true);
    const middle = { x: UPRIGHT.width / 2, y: UPRIGHT.height / 2 };
    assert.equal(await topElement(middle), 'canvas', 'the page adds no overlay of its own');
    const pageOverlays = await page.evaluate(() => [...document.body.children]
      .filter((e) => e.id !== 'canvas' && !e.hidden && getComputedStyle(e).visibility !== 'hidden' &&
        getComputedStyle(e).opacity !== '0' && e.getBoundingClientRect().height > 0 && getComputedStyle(e).pointerEvents !== 'none')
      .map((e) => e.id));
    assert.deepEqual(pageOverlays, [], 'nothing of the page is shown over the game');
    assert.deepEqual(errors, []);
  });
});
