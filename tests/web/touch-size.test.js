// Every control a finger presses is at least 44 CSS pixels (about 7 mm) tall on phones
// from 640 x 360 up, held sideways and upright, as the game lays it out on the screen
// (its state's widgets): the main menu and its sound panel, the level select, and over a
// level the pause and death screens.
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const S = require('./support');

const MIN_CSS_PIXELS = 44;
const PHONES = [
  { name: '640x360', viewport: { ...S.PHONE, width: 640, height: 360, deviceScaleFactor: 2 }, level: true },
  { name: '844x390', viewport: S.PHONE, level: true },
  // Upright a level waits behind the turn-your-phone hint: its screens are not for fingers.
  { name: '412x915 upright', viewport: { ...S.PHONE, width: 412, height: 915, deviceScaleFactor: 2.625, isLandscape: false }, level: false },
];

describe('controls a finger tall', { timeout: 1200000 }, () => {
  let opened;
  before(async () => { opened = await S.openBrowser(); });
  after(async () => { await S.closeBrowser(opened); });

  for (const phone of PHONES) {
    it(`on a ${phone.name} phone`, async (t) => {
      // One game per browser: this phone's page goes before the next one's comes.
      const page = await opened.browser.newPage();
      t.after(() => page.close());
      const errors = S.collectErrors(page);
      await S.emulate(page, phone.viewport);
      const dpr = phone.viewport.deviceScaleFactor;
      const short = [];
      // Every widget on the screen now, once the screen has settled (panels slide in).
      async function measure(screenName, settled) {
        await S.waitForWidget(page, settled);
        const st = await S.state(page);
        for (const w of st.widgets) {
          const height = w.rect[3] / dpr;
          if (height < MIN_CSS_PIXELS - 0.5) short.push(`${screenName}: ${w.id} ${height.toFixed(1)}`);
        }
        return st.widgets.length;
      }
      const tap = async (name) => { const w = await S.waitForWidget(page, name); await page.touchscreen.tap(w.x, w.y); };

      await page.goto(opened.server.url);
      await S.waitForState(page, (st) => st.scene === 'Menu' && st.frames > 0, 'the menu');
      assert.ok(await measure('main menu', 'Quit') >= 5);
      await tap('Sound');
      await measure('sound panel', 'Mute Switch');
      await tap('Close');
      await tap('Levels');
      await S.waitForState(page, (st) => st.scene === 'LevelSelect', 'the level select');
      await measure('level select', 'Back');
      if (phone.level) {
        await tap('Back');
        await S.waitForState(page, (st) => st.scene === 'Menu', 'the menu again');
        await tap('Play');
        await S.waitForState(page, (st) => st.scene === 'Game1' && typeof st.x === 'number' && st.timeScale === 1, 'level 1');
        await S.waitFrames(page, 30);
        await page.goBack({ waitUntil: [] }).catch(() => {});
        await measure('pause screen', 'Resume Button');
        await tap('Resume Button');
        const fingers = new S.Fingers(await page.createCDPSession());
        await fingers.press(1, await S.waitForWidget(page, 'Right Button'));
        await S.waitForState(page, (st) => (st.widgets || []).some((w) => w.id === 'Continue Button'), 'the death screen',
          { frames: 1200 });
        await fingers.releaseAll();
        await measure('death screen', 'Continue Button');
      }
      assert.deepEqual(short, [], `controls under ${MIN_CSS_PIXELS} CSS pixels tall`);
      assert.deepEqual(errors, []);
    });
  }
});
