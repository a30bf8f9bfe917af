// A player's first visit on a phone held sideways, in one fresh browser profile: the
// menu appears, a tap on PLAY starts level 1, two thumbs run and jump, sound starts;
// leaving fullscreen, turning the phone upright (under the game's hint) and the back
// gesture pause; progress
// outlives the tab and the browser; the browser would install it; and the game starts
// again with the network gone.
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const S = require('./support');

// Level 1 has begun: its player is there and it counts coins from nothing. (The player
// can be there before the count is reset; read then, the count kept from the last visit
// sends him looking for more coins than lie before the first pit.)
const inLevel1 = (st) => st.scene === 'Game1' && typeof st.x === 'number' && st.store.Coines === 0;

describe('on a phone', { timeout: 1200000 }, () => {
  let server, profile, browser, page, errors, cdp, fingers;

  async function openPage() {
    page = await browser.newPage();
    errors = S.collectErrors(page);
    await S.emulate(page, S.PHONE);
    cdp = await page.createCDPSession();
    fingers = new S.Fingers(cdp);
    await page.goto(server.url);
    await S.waitForState(page, (s) => s.scene === 'Menu' && s.frames > 0, 'the menu');
  }

  // Where the game itself has a widget now (its layers zoom for fingers).
  const at = (name) => S.waitForWidget(page, name);

  async function tap(p) {
    await page.touchscreen.tap(p.x, p.y);
  }

  before(async () => {
    ({ server, profile, browser } = await S.openBrowser());
  });

  after(async () => {
    await S.closeBrowser({ server, profile, browser });
  });

  it('loads without a console error and draws the menu', async () => {
    await openPage();
    await S.waitFrames(page, 10);
    const shot = await S.gameShot(page);
    assert.equal(shot.width, S.PHONE.width * S.PHONE.deviceScaleFactor, 'the screenshot is at device pixels');
    assert.ok(S.colourCount(shot) > 40, 'the menu is drawn, not a blank canvas');
    const canvas = await page.$eval('#canvas', (c) => ({
      w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight,
      rendering: getComputedStyle(c).imageRendering, touch: getComputedStyle(c).touchAction,
    }));
    assert.deepEqual([canvas.cssW, canvas.cssH], [S.PHONE.width, S.PHONE.height], 'the canvas fills the screen');
    assert.deepEqual([canvas.w, canvas.h], [S.PHONE.width, S.PHONE.height],
      'the canvas holds the pixels the art needs: one per CSS pixel at three device pixels each');
    assert.deepEqual((await S.state(page)).screen, [S.PHONE.width * 3, S.PHONE.height * 3], 'the game\'s screen is the device\'s pixels');
    assert.equal(canvas.rendering, 'pixelated');
    assert.equal(canvas.touch, 'none');
    // Nothing to scroll, zoom, select or pull to refresh.
    const doc = await page.evaluate(() => {
      const b = getComputedStyle(document.body);
      return {
        overscroll: b.overscrollBehaviorY, select: b.userSelect, touch: b.touchAction, overflow: b.overflow,
        viewport: document.querySelector('meta[name=viewport]').content,
      };
    });
    assert.deepEqual([doc.overscroll, doc.select, doc.touch, doc.overflow], ['none', 'none', 'none', 'hidden']);
    assert.match(doc.viewport, /user-scalable=no/);
    assert.match(doc.viewport, /maximum-scale=1\b/);
    assert.equal(await page.$eval('#loader', (l) => l.classList.contains('done')), true, 'the loading bar is gone');
    assert.deepEqual(errors, []);
  });

  it("passes the browser's safe-area insets to the game, in canvas pixels", async () => {
    // Headless Chromium has no notch: the insets are given to the element the page reads
    // them from, as env(safe-area-inset-*) would on a phone.
    const give = (css) => page.evaluate((css) => {
      document.getElementById('safe-area-probe').style.cssText = css;
      window.dispatchEvent(new Event('resize'));
    }, css);
    const dpr = S.PHONE.deviceScaleFactor;
    for (const [css, want] of [
      ['padding: 10px 20px 30px 44px', [44 * dpr, 10 * dpr, 20 * dpr, 30 * dpr]],   // top right bottom left
      ['padding: 0 0 21px 0', [0, 0, 0, 21 * dpr]],                                // a home-bar only
      ['', [0, 0, 0, 0]],                                                          // none again
    ]) {
      await give(css);
      await S.waitForState(page, (st) => JSON.stringify(st.safeArea) === JSON.stringify(want), `safe area ${want}`);
    }
  });

  it('a touch on PLAY starts level 1 and the sound', async () => {
    await tap(await at('Play'));
    const s = await S.waitForState(page, (st) => st.scene === 'Game1' && typeof st.x === 'number', 'level 1 with a player');
    assert.equal(s.timeScale, 1);
    await S.waitForState(page, (st) => st.audio === 'running', 'the audio context running');
  });

  // Each step waits for what it shows and lets go at once: a slow machine's frames are
  // longer in game time, and a player held running for a fixed count of them runs into
  // the first pit.
  it('holding the right arrow runs right, and a second finger on jump jumps while running', async () => {
    await S.waitFrames(page, 30);  // the player lands at the level start
    const start = await S.state(page);
    await fingers.press(1, await at('Right Button'));
    const running = await S.waitForState(page, (st) => st.x > start.x + 1, 'x growing while the arrow is held',
      { frames: 45 });

    await fingers.press(2, await at('Jump Button'));
    const top = await S.waitForState(page, (st) => st.y > running.y + 0.5 && st.x > running.x,
      'y rising with the second finger while still running', { frames: 60 });
    await fingers.release(2);
    // The first finger still holds the arrow after the second lifts.
    await S.waitForState(page, (st) => st.x > top.x, 'x growing after the jump', { frames: 20 });
    await fingers.releaseAll();
    assert.equal((await S.state(page)).timeScale, 1, 'the level plays on');
  });

  it('leaving fullscreen (Escape) pauses the level; the next tap goes fullscreen again', async () => {
    assert.equal(await page.evaluate(() => !!document.fullscreenElement), true, 'the tap on PLAY went fullscreen');
    assert.equal((await S.state(page)).timeScale, 1);
    await page.evaluate(() => document.exitFullscreen());
    await S.waitForState(page, (s) => s.timeScale === 0, 'the level paused by leaving fullscreen');
    await tap(await at('Resume Button'));
    await S.waitForState(page, (s) => s.timeScale === 1, 'the level resumed');
    await page.waitForFunction(() => !!document.fullscreenElement);
  });

  it("an upright phone shows the game's hint over the paused level; turning back removes it", async () => {
    assert.equal((await S.state(page)).timeScale, 1);
    await page.setViewport({ ...S.PHONE, width: S.PHONE.height, height: S.PHONE.width, isLandscape: false });
    await S.waitForState(page, (s) => s.timeScale === 0 && s.turnHint, 'the level paused under the hint');
    // The game's screen follows the rotation at the device's pixels both ways, and the
    // canvas at the pixels the game draws (a third of them each way at three per CSS pixel).
    const dpr = S.PHONE.deviceScaleFactor;
    const sizes = () => page.evaluate(() => {
      const c = document.getElementById('canvas');
      const st = window.mirageState();
      return { canvas: `${c.width}x${c.height}`, drawn: st.drawn.join('x'), screen: st.screen.join('x') };
    });
    const upright = { canvas: `${S.PHONE.height}x${S.PHONE.width}`, drawn: `${S.PHONE.height}x${S.PHONE.width}`,
      screen: `${S.PHONE.height * dpr}x${S.PHONE.width * dpr}` };
    await page.waitForFunction((want) => {
      const c = document.getElementById('canvas');
      const st = window.mirageState();
      return `${c.width}x${c.height}` === want.canvas && st.drawn.join('x') === want.drawn && st.screen.join('x') === want.screen;
    }, {}, upright).catch(async () => assert.fail(`upright: ${JSON.stringify(await sizes())}`));
    await page.setViewport(S.PHONE);
    await S.waitForState(page, (st) => !st.turnHint, 'the hint gone');
    const s = await S.waitFrames(page, 5);
    assert.deepEqual(await sizes(), { canvas: `${S.PHONE.width}x${S.PHONE.height}`, drawn: `${S.PHONE.width}x${S.PHONE.height}`,
      screen: `${S.PHONE.width * dpr}x${S.PHONE.height * dpr}` });
    assert.equal(s.timeScale, 0, 'the level waits for the player to resume');
    // The pause screen's resume button, touched like a player would.
    await tap(await at('Resume Button'));
    await S.waitForState(page, (st) => st.timeScale === 1, 'the level resumed');
  });

  it('the back gesture pauses the level', async () => {
    assert.equal((await S.state(page)).timeScale, 1);
    await page.goBack({ waitUntil: [] }).catch(() => {});
    await S.waitForState(page, (s) => s.timeScale === 0, 'the level paused by the back gesture');
    assert.equal((await S.state(page)).scene, 'Game1', 'still on the page, in the level');
    assert.deepEqual(errors, []);
  });

  let kept;
  // Runs right until one more coin is picked up and stops; the progress as it stands then.
  async function runForACoin() {
    const before = Number((await S.state(page)).store.Coines) || 0;
    await fingers.press(1, await at('Right Button'));
    await S.waitForState(page, (st) => Number(st.store.Coines) > before, 'a coin picked up', { frames: 600 });
    await fingers.releaseAll();
    // He slides a little after the arrow is let go, and may pick up one more.
    let last = await S.waitFrames(page, 10);
    for (;;) {
      const now = await S.waitFrames(page, 10);
      if (now.x === last.x) return now.store;
      last = now;
    }
  }

  it('progress survives a hidden and closed tab, a reload, a reload at once and a browser restart', async () => {
    // From the pause, the level again from its start, where coins lie on flat sand.
    await tap(await at('Restart Level Button'));
    await S.waitForState(page, (st) => st.timeScale === 1 && st.x < 0 && st.store.Coines === 0, 'level 1 restarted');
    kept = await runForACoin();
    // The player switches away (the page is hidden and saves at once), then closes the tab.
    const other = await browser.newPage();
    await other.bringToFront();
    await page.waitForFunction(() => document.hidden);
    await page.close();
    await other.close();
    await openPage();
    let s = await S.state(page);
    assert.deepEqual(s.store, kept, 'in a new tab');

    // Playing on, then a reload once the game has written the progress out (its save
    // delay has passed).
    await tap(await at('Play'));
    await S.waitForState(page, inLevel1, 'level 1 again');
    kept = await runForACoin();
    await S.waitForState(page, (st) => !st.unsaved, 'the progress written out');
    await page.reload();
    s = await S.waitForState(page, (st) => st.scene === 'Menu' && st.frames > 0, 'the menu after a reload');
    assert.deepEqual(s.store, kept, 'after a reload');

    // Playing on, then a reload at once, well inside the save delay.
    await tap(await at('Play'));
    await S.waitForState(page, inLevel1, 'level 1 once more');
    kept = await runForACoin();
    await page.reload();
    s = await S.waitForState(page, (st) => st.scene === 'Menu' && st.frames > 0, 'the menu after a reload at once');
    assert.deepEqual(s.store, kept, 'after a reload at once');
    // Once IndexedDB has it, the copy held for the reload is gone: none left to go stale.
    await page.waitForFunction(() => localStorage.length === 0);
    // A held copy that fails its checksum is dropped and never written over the progress.
    await page.evaluate(() => localStorage.setItem('mirage-held-progress',
      JSON.stringify({ generation: 99, bytes: 'MIRAGE-STORE 1 00000000 3\n{}\n' })));
    await page.reload();
    s = await S.waitForState(page, (st) => st.scene === 'Menu' && st.frames > 0, 'the menu past a damaged held copy');
    assert.deepEqual(s.store, kept, 'a damaged held copy changes nothing');
    await page.waitForFunction(() => localStorage.length === 0);

    await browser.close();
    browser = await S.launch(profile);
    await openPage();
    s = await S.state(page);
    assert.deepEqual(s.store, kept, 'after the browser restarts');
    assert.deepEqual(errors, []);
  });

  it('can be installed: the browser finds its manifest, icons and offline worker good enough', async () => {
    await page.evaluate(() => navigator.serviceWorker.ready);
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, [], 'the manifest parses cleanly');
    const data = JSON.parse(manifest.data);
    assert.equal(data.name, 'Mirage Run');
    assert.equal(data.display, 'fullscreen');
    assert.equal(data.orientation, 'landscape');
    const iconSizes = [];
    for (const icon of data.icons) {
      const res = await fetch(new URL(icon.src, manifest.url));
      const png = S.decodePng(Buffer.from(await res.arrayBuffer()));
      assert.equal(`${png.width}x${png.height}`, icon.sizes, `${icon.src} is as large as it says`);
      iconSizes.push(`${icon.sizes} ${icon.purpose}`);
    }
    assert.deepEqual(iconSizes.sort(), ['192x192 any', '512x512 any', '512x512 maskable']);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
  });

  it('with the network gone, a reload starts the game from the offline cache', async () => {
    const cached = await page.evaluate(async () => {
      const reg = await navigator.serviceWorker.ready;
      const names = await caches.keys();
      const mine = names.filter((n) => n.startsWith('mirage-run:' + reg.scope));
      const entries = mine.length ? (await (await caches.open(mine[0])).keys()).length : 0;
      return { caches: mine.length, entries, controlled: !!navigator.serviceWorker.controller };
    });
    assert.equal(cached.caches, 1, 'one cache for this build');
    assert.ok(cached.entries > 5, `the build's files are cached (${cached.entries})`);
    assert.ok(cached.controlled, 'the worker controls the page');

    await server.stop();
    server = { url: server.url, stop: async () => {} };
    await page.setOfflineMode(true);
    await page.reload();
    const s = await S.waitForState(page, (st) => st.scene === 'Menu' && st.frames > 0, 'the menu while offline');
    await S.waitFrames(page, 10);
    assert.ok(S.colourCount(await S.gameShot(page)) > 40, 'the menu is drawn offline');
    assert.deepEqual(s.store, kept, 'progress is there offline too');
  });
});
