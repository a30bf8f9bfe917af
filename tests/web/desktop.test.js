// The same page in a desktop browser window: mouse and keyboard, and the phone overlay
// only where the game itself would ask to turn the screen.
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const S = require('./support');

describe('in a desktop window', { timeout: 600000 }, () => {
  let server, profile, browser, page, errors;

  before(async () => {
    ({ server, profile, browser } = await S.openBrowser());
    page = await browser.newPage();
    errors = S.collectErrors(page);
    await S.emulate(page, S.DESKTOP);
    await page.goto(server.url);
    await S.waitForState(page, (s) => s.scene === 'Menu' && s.frames > 0, 'the menu');
  });

  after(async () => {
    await S.closeBrowser({ server, profile, browser });
  });

  it('draws the menu without a console error', async () => {
    await S.waitFrames(page, 10);
    assert.ok(S.colourCount(await S.gameShot(page)) > 40, 'the menu is drawn');
    const size = await page.$eval('#canvas', (c) => [c.width, c.height]);
    assert.deepEqual(size, [S.DESKTOP.width, S.DESKTOP.height]);
    assert.deepEqual(errors, []);
  });

  it('follows a change of the device pixel ratio alone (a window moved to another screen)', async () => {
    // The game's screen is the device's pixels; the canvas holds those it draws (every
    // one at a pixel per CSS pixel, half of them each way at two).
    const sizes = () => page.evaluate(() => {
      const c = document.getElementById('canvas');
      const st = window.mirageState();
      return { screen: st.screen.join('x'), canvas: `${c.width}x${c.height}` };
    });
    for (const ratio of [2, 1]) {
      await page.setViewport({ ...S.DESKTOP, deviceScaleFactor: ratio });
      const want = { screen: `${S.DESKTOP.width * ratio}x${S.DESKTOP.height * ratio}`, canvas: `${S.DESKTOP.width}x${S.DESKTOP.height}` };
      await page.waitForFunction((w) => {
        const c = document.getElementById('canvas');
        return window.mirageState().screen.join('x') === w.screen && `${c.width}x${c.height}` === w.canvas;
      }, {}, want).catch(async () => assert.fail(`at ${ratio}: ${JSON.stringify(await sizes())}, not ${JSON.stringify(want)}`));
    }
  });

  it('a click on PLAY starts level 1; the right arrow key runs; Escape pauses', async () => {
    const play = S.widgetCentre('scenes/Menu.json', 'btn_play', S.DESKTOP);
    await page.mouse.click(play.x, play.y);
    await S.waitForState(page, (s) => s.scene === 'Game1' && typeof s.x === 'number', 'level 1');
    await S.waitForState(page, (s) => s.audio === 'running', 'the audio context running');
    await S.waitFrames(page, 30);
    const start = await S.state(page);
    // Let go as soon as he runs: a slow machine's frames are longer in game time.
    await page.keyboard.down('ArrowRight');
    await S.waitForState(page, (s) => s.x > start.x + 1, 'x growing while the key is held', { frames: 45 });
    await page.keyboard.up('ArrowRight');
    await page.keyboard.press('Escape');
    await S.waitForState(page, (s) => s.timeScale === 0, 'the level paused by Escape');
    assert.deepEqual(errors, []);
  });

  it('shows how far the download has come while it loads', async () => {
    // A context of its own: nothing cached, no offline worker from the other tests.
    const context = await browser.createBrowserContext();
    const tab = S.patient(await context.newPage());
    const tabErrors = S.collectErrors(tab);
    await tab.setCacheEnabled(false);
    // About 3 MB/s: the game's data then takes a couple of seconds to arrive.
    await tab.emulateNetworkConditions({ download: 3e6, upload: 1e6, latency: 20 });
    await tab.evaluateOnNewDocument(() => {
      window.__progress = [];
      document.addEventListener('DOMContentLoaded', () => {
        const bar = document.getElementById('loader');
        new MutationObserver(() => window.__progress.push(Number(bar.getAttribute('aria-valuenow'))))
          .observe(bar, { attributes: true, attributeFilter: ['aria-valuenow'] });
      });
    });
    await tab.goto(server.url);
    await S.waitForState(tab, (s) => s.scene === 'Menu' && s.frames > 0, 'the menu');
    const seen = await tab.evaluate(() => window.__progress);
    assert.ok(seen.some((v) => v > 0 && v < 100), `the bar stood part way: ${seen.join(' ')}`);
    assert.deepEqual([...seen].sort((a, b) => a - b), seen, 'and only ever grew');
    assert.equal(seen[seen.length - 1], 100);
    assert.deepEqual(tabErrors, []);
    await context.close();
  });

  it('on the menu, going back leaves the page', async () => {
    // A browser context of its own: the suite's page plays the game in this one, and a
    // browser plays one game at a time (one-game.test.js).
    const context = await browser.createBrowserContext();
    const tab = S.patient(await context.newPage());
    await tab.goto('about:blank');
    await tab.goto(server.url);
    await S.waitForState(tab, (s) => s.scene === 'Menu' && s.frames > 0, 'the menu');
    await tab.mouse.click(5, 5);  // a click on nothing: the page may now catch the back gesture
    await tab.goBack().catch(() => {});
    await tab.waitForFunction(() => location.href === 'about:blank');
    await context.close();
  });

  it("the game's upright rule: a screen taller than wide, last touched or clicked; the page adds no overlay", async () => {
    const tall = { ...S.DESKTOP, width: 500, height: 900 };
    const upright = { ...S.PHONE, width: 390, height: 844, isLandscape: false };
    const square = { ...S.PHONE, width: 600, height: 600 };
    // From the level paused by Escape; a touch screen reloads the page, on the menu. Each
    // case's input comes once the game has its new screen.
    const cases = [
      { what: 'a tall window played on keys', viewport: tall, input: 'key', shown: false },
      { what: 'a tall window clicked (a mouse is the game\'s pointer too)', viewport: tall, input: 'click', shown: true },
      { what: 'a wide window', viewport: S.DESKTOP, input: 'click', shown: false },
      { what: 'an upright phone on keys', viewport: upright, input: 'key', shown: false },
      { what: 'an upright phone touched', viewport: upright, input: 'tap', shown: true },
      { what: 'a phone held sideways', viewport: S.PHONE, input: 'tap', shown: false },
      { what: 'a square touch screen touched', viewport: square, input: 'tap', shown: false },
    ];
    for (const c of cases) {
      await page.setViewport(c.viewport);
      await S.waitForState(page, (st) => st.frames > 0, `${c.what}: the game running`);
      const screen = `${c.viewport.width * c.viewport.deviceScaleFactor}x${c.viewport.height * c.viewport.deviceScaleFactor}`;
      await page.waitForFunction((want) => window.mirageState().screen.join('x') === want, {}, screen);
      await S.waitFrames(page, 3);
      // The top left corner: no button there on the menu nor on the pause screen.
      if (c.input === 'key') await page.keyboard.press('Shift');
      else if (c.input === 'click') await page.mouse.click(5, 5);
      else await page.touchscreen.tap(5, 5);
      const st = await S.waitFrames(page, 5);
      assert.equal(st.upright, c.shown, `${c.what}: ${c.shown ? '' : 'not '}upright`);
      assert.equal(await page.$('#turn'), null, `${c.what}: no overlay of the page's`);
    }
    assert.deepEqual(errors, []);
  });
});
