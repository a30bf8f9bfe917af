// A browser without storage (IndexedDB switched off, as some private modes do): the
// game still plays and says once, on the page, that progress will not be kept.
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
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

    const screen = { width: S.PHONE.width, height: S.PHONE.height };
    const play = S.widgetCentre('scenes/Menu.json', 'btn_play', screen);
    await page.touchscreen.tap(play.x, play.y);
    await S.waitForState(page, (s) => s.scene === 'Game1' && typeof s.x === 'number', 'level 1');
    // Progress changes at the level's start; the game saves and keeps quiet about it.
    await S.waitForState(page, (st) => st.store.Coines === 0 && !st.unsaved, 'the level start written out');
    await S.waitFrames(page, 10);
    assert.equal(notices.length, 1, `said once: ${JSON.stringify(notices)}`);
    assert.deepEqual(errors, []);
  });
});
