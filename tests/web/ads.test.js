// The game's ads through a page's Ad Placement API (tests/web/ad-placement-fake.js plays
// the API): the banner is the page's element while the menu shows, and the rewarded
// continue of the death screen pauses and silences the game during the ad, continues
// the level when the ad was watched, not when it was closed early or none was there, and
// the game always runs again once the break is done.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const S = require('./support');

const FAKE = fs.readFileSync(path.join(__dirname, 'ad-placement-fake.js'), 'utf8');
const onDeathScreen = (st) => st.scene === 'Game1' && (st.widgets || []).some((w) => w.id === 'Continue Button');

describe('ads through the Ad Placement API', { timeout: 900000 }, () => {
  let opened, page, errors, fingers;

  const log = () => page.evaluate(() => window.fakeAdPlacement.log.slice());
  const waitLog = (entry) => page.waitForFunction((e) => window.fakeAdPlacement.log.includes(e), { polling: 50 }, entry);
  // The page's own animation frames, which go on while the game's are stopped.
  const pageFrames = (n) => page.evaluate((n) => new Promise((done) => {
    let left = n;
    const next = () => (--left <= 0 ? done() : requestAnimationFrame(next));
    requestAnimationFrame(next);
  }), n);
  const tap = async (name) => { const w = await S.waitForWidget(page, name); await page.touchscreen.tap(w.x, w.y); };

  before(async () => {
    opened = await S.openBrowser();
    page = await opened.browser.newPage();
    errors = S.collectErrors(page);
    await S.emulate(page, S.PHONE);
    await page.evaluateOnNewDocument(FAKE);
    fingers = new S.Fingers(await page.createCDPSession());
    await page.goto(opened.server.url);
    await S.waitForState(page, (st) => st.scene === 'Menu' && st.frames > 0, 'the menu');
  });
  after(async () => { await S.closeBrowser(opened); });

  it("shows the page's banner on the menu and hides it in a level", async () => {
    await page.waitForFunction(() => !document.getElementById('ad-banner').hidden, { polling: 50 });
    assert.ok((await log()).includes('adConfig'), 'the API was configured');
    await tap('Play');
    await S.waitForState(page, (st) => st.scene === 'Game1' && typeof st.x === 'number' && st.timeScale === 1, 'level 1');
    await page.waitForFunction(() => document.getElementById('ad-banner').hidden, { polling: 50 });
  });

  it('the rewarded continue: a watched ad continues the level, a dismissed or missing one does not', async () => {
    // Into the first pit, to the death screen.
    await fingers.press(1, await S.waitForWidget(page, 'Right Button'));
    await S.waitForState(page, onDeathScreen, 'the death screen', { frames: 1200 });
    await fingers.releaseAll();

    for (const c of [
      { next: 'none', shows: false, continues: false },
      { next: 'dismiss', shows: true, continues: false },
      { next: 'view', shows: true, continues: true },
    ]) {
      await page.evaluate((next) => { window.fakeAdPlacement.next = next; window.fakeAdPlacement.log.length = 0; }, c.next);
      await tap('Continue Button');
      if (c.shows) {
        await waitLog('beforeAd');
        const during = await S.state(page);
        await pageFrames(10);
        const later = await S.state(page);
        assert.equal(later.frames, during.frames, `${c.next}: the game stands still during the ad`);
        assert.equal(later.audio, 'suspended', `${c.next}: and is silent`);
        await page.evaluate(() => window.fakeAdPlacement.finish());
      }
      await waitLog(c.next === 'none' ? 'adBreakDone notReady' : `adBreakDone ${c.next === 'view' ? 'viewed' : 'dismissed'}`);
      const after = await S.state(page);
      // The break is over: the game's frames run again whatever the outcome.
      await S.waitForState(page, (st) => st.frames > after.frames + 5, `${c.next}: the game running again`);
      if (c.continues) {
        const back = await S.waitForState(page, (st) => st.scene === 'Game1' && st.timeScale === 1 && !onDeathScreen(st) &&
          typeof st.x === 'number' && st.x > -20, 'the level continued');
        assert.equal(back.store.adson, 0, 'from the checkpoint');
      } else {
        await S.waitFrames(page, 10);
        const st = await S.state(page);
        assert.ok(onDeathScreen(st), `${c.next}: the death screen stays`);
        assert.equal(st.timeScale, 0);
      }
      assert.deepEqual((await log()).filter((e) => e.startsWith('adBreak ')), ['adBreak reward rewardedVideo'], c.next);
    }
    assert.deepEqual(errors, []);
  });
});
