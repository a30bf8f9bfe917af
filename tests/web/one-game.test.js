// Two tabs of one browser: the second says the game is open elsewhere and starts none of
// its own; taking over makes the first save and stop; each tab's change of a setting
// survives the other's. With Web Locks and, for browsers without, a BroadcastChannel.
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const S = require('./support');

const where = (page) => page.evaluate(() => document.documentElement.dataset.oneGame);
// Polled, not on animation frames: a tab in the background has none.
const waitWhere = (page, want) =>
  page.waitForFunction((w) => document.documentElement.dataset.oneGame === w, { polling: 100 }, want);
const onMenu = (st) => st.scene === 'Menu' && st.frames > 0;

// Each way pages find each other: the Web Lock, and a BroadcastChannel alone where a
// browser has no Web Locks.
const WAYS = [
  { what: 'with Web Locks', before: null },
  { what: 'over a BroadcastChannel alone', before: () => Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined }) },
];

for (const way of WAYS) describe(`one game per browser, ${way.what}`, { timeout: 900000 }, () => {
  let opened;
  const errors = [];

  async function openTab() {
    const page = await opened.browser.newPage();
    errors.push(S.collectErrors(page));
    await S.emulate(page, S.DESKTOP);
    if (way.before) await page.evaluateOnNewDocument(way.before);
    await page.goto(opened.server.url);
    return page;
  }

  async function click(page, name) {
    await page.bringToFront();
    const w = await S.waitForWidget(page, name);
    await page.mouse.click(w.x, w.y);
  }

  before(async () => { opened = await S.openBrowser(); });
  after(async () => { await S.closeBrowser(opened); });

  it('a second tab offers to take over; the first saves and stops; no change is lost', async () => {
    const a = await openTab();
    await S.waitForState(a, onMenu, 'the menu in the first tab');
    assert.equal(await where(a), 'playing');

    // The first tab turns the sound switch.
    const muteBefore = (await S.state(a)).store.Mute || 0;
    await click(a, 'Sound');
    await click(a, 'Mute Switch');
    const aState = await S.waitForState(a, (st) => (st.store.Mute || 0) !== muteBefore, 'the sound switch turned');

    // The second tab starts no game of its own and says why.
    const b = await openTab();
    await waitWhere(b, 'elsewhere');
    assert.match(await b.$eval('#elsewhere-text', (e) => e.textContent), /already open in another tab/);
    assert.equal((await S.state(b)).scene, null, 'no game runs in the second tab');

    await b.bringToFront();
    await b.click('#elsewhere-play');
    await waitWhere(a, 'taken-over');
    assert.equal(await a.$eval('#elsewhere', (e) => !e.hidden), true, 'the first tab says it was taken over');
    const bState = await S.waitForState(b, onMenu, 'the menu in the second tab');
    assert.equal(bState.store.Mute, aState.store.Mute, "the second tab's game has the first one's change");
    assert.equal((await S.state(a)).scene, null, 'the first tab calls its game no more');

    // The second tab changes a setting of its own.
    await click(b, 'Settings');
    await click(b, 'Hold To Fire');
    await S.waitForState(b, (st) => st.store['settings.holdToFire'] === 1, 'hold to fire switched on');

    // The first tab takes the game back: both changes are there.
    await a.bringToFront();
    await a.click('#elsewhere-play');
    await waitWhere(b, 'taken-over');
    const back = await S.waitForState(a, onMenu, 'the menu in the first tab again');
    assert.equal(back.store.Mute, aState.store.Mute, "the first tab's change");
    assert.equal(back.store['settings.holdToFire'], 1, "the second tab's change");
    assert.equal(await where(a), 'playing');
    assert.deepEqual(errors.flat(), []);
  });
});
