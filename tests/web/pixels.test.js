// How many pixels the game draws in a browser: on a phone at three device pixels per CSS
// pixel the canvas holds one pixel per CSS pixel, taps still land on the buttons, the
// page scales the picture up nearest-neighbour, and FULL RESOLUTION brings every device
// pixel back; a still screen (the pause screen) is drawn once and then left alone.
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const S = require('./support');

const dpr = S.PHONE.deviceScaleFactor;

// The share of the screenshot's dpr x dpr blocks (on the device pixel grid) whose pixels
// are all one colour, over the blocks that are not one colour with all their neighbours.
function wholeBlocks(png) {
  const { width, height, channels, px } = png;
  const colour = (x, y) => { const i = (y * width + x) * channels; return (px[i] << 16) | (px[i + 1] << 8) | px[i + 2]; };
  let whole = 0, edges = 0;
  for (let by = 0; by + dpr <= height; by += dpr) {
    for (let bx = 0; bx + dpr <= width; bx += dpr) {
      // Across a pair of blocks side by side: a flat area says nothing either way.
      const first = colour(bx, by);
      let same = true, flat = true;
      for (let y = by; y < by + dpr; y++) {
        for (let x = bx; x < Math.min(width, bx + 2 * dpr); x++) {
          if (colour(x, y) !== first) { flat = false; if (x < bx + dpr) same = false; }
        }
      }
      if (flat) continue;
      edges++;
      whole += same;
    }
  }
  return whole / edges;
}

describe('pixels on a phone', { timeout: 600000 }, () => {
  let server, profile, browser, page, errors;
  const canvasSize = () => page.$eval('#canvas', (c) => [c.width, c.height]);
  const tap = (p) => page.touchscreen.tap(p.x, p.y);

  before(async () => {
    ({ server, profile, browser } = await S.openBrowser());
    page = await browser.newPage();
    errors = S.collectErrors(page);
    await S.emulate(page, S.PHONE);
    await page.goto(server.url);
    await S.waitForState(page, (s) => s.scene === 'Menu' && s.frames > 0, 'the menu');
  });

  after(async () => {
    await S.closeBrowser({ server, profile, browser });
  });

  it('draws one pixel per CSS pixel, scaled up nearest-neighbour, and taps land on the buttons', async () => {
    await page.waitForFunction((w, h) => { const c = document.getElementById('canvas'); return c.width === w && c.height === h; },
      {}, S.PHONE.width, S.PHONE.height).catch(async () => assert.fail(`canvas ${await canvasSize()}`));
    const s = await S.waitFrames(page, 5);
    assert.deepEqual(s.screen, [S.PHONE.width * dpr, S.PHONE.height * dpr], 'the game\'s screen is every device pixel');
    assert.deepEqual(s.drawn, [S.PHONE.width, S.PHONE.height]);
    const auto = wholeBlocks(await S.gameShot(page));
    assert.ok(auto > 0.99, `the picture is made of whole ${dpr} x ${dpr} blocks (${(auto * 100).toFixed(1)} % of them)`);

    // The settings button, then the switch on the settings screen: both where the game
    // says it drew them (its layers zoom to a finger's size).
    await tap(await S.waitForWidget(page, 'Settings'));
    await S.waitFrames(page, 10);
    await tap(await S.waitForWidget(page, 'Full Resolution'));
    await S.waitForState(page, (st) => st.store['settings.resolution'] === 1, 'FULL RESOLUTION switched on', { frames: 120 });
    await page.waitForFunction((w, h) => { const c = document.getElementById('canvas'); return c.width === w && c.height === h; },
      {}, S.PHONE.width * dpr, S.PHONE.height * dpr).catch(async () => assert.fail(`full: canvas ${await canvasSize()}`));
    const full = await S.waitFrames(page, 5);
    assert.deepEqual(full.screen, s.screen, 'the game\'s screen stays as it was');
    assert.deepEqual(full.drawn, full.screen);
    const fine = wholeBlocks(await S.gameShot(page));
    assert.ok(fine < auto, `every device pixel drawn: fewer whole blocks (${(fine * 100).toFixed(1)} %)`);

    await tap(await S.waitForWidget(page, 'Full Resolution'));
    await S.waitForState(page, (st) => st.store['settings.resolution'] === 0, 'FULL RESOLUTION switched off', { frames: 120 });
    await page.waitForFunction((w) => document.getElementById('canvas').width === w, {}, S.PHONE.width);
    await tap(await S.waitForWidget(page, 'Settings Back'));
    await S.waitFrames(page, 10);
    assert.deepEqual(errors, []);
  });

  it('a still pause screen is drawn once while frames go on', async () => {
    await tap(await S.waitForWidget(page, 'Play'));
    await S.waitForState(page, (s) => s.scene === 'Game1' && typeof s.x === 'number', 'level 1');
    await S.waitFrames(page, 30);
    // A finger of its own, put down and lifted, as on the level's controls.
    const fingers = new S.Fingers(await page.createCDPSession());
    const touch = async (p) => { await fingers.press(1, p); await S.waitFrames(page, 2); await fingers.release(1); };
    await touch(await S.waitForWidget(page, 'Pause Button'));
    await S.waitForState(page, (s) => s.timeScale === 0, 'the pause screen');
    // The button's pressed look and the screen's fade settle within these frames.
    const settled = await S.waitFrames(page, 60);
    const later = await S.waitFrames(page, 60);
    assert.ok(later.frames >= settled.frames + 60, 'frames went on');
    assert.equal(later.framesDrawn, settled.framesDrawn, 'no frame was drawn again');
    assert.ok(later.framesDrawn > 0);

    // Any change draws again: the resume button's press.
    await touch(await S.waitForWidget(page, 'Resume Button'));
    const resumed = await S.waitForState(page, (s) => s.timeScale === 1, 'the level resumed');
    assert.ok(resumed.framesDrawn > later.framesDrawn, 'the picture changed and was drawn');
  });
});
