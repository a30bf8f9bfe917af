// The site served from a folder of a web server rather than its root, as a player's own
// server or a game portal would: it loads, plays and works offline there too.
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const S = require('./support');

describe('served from a folder', { timeout: 600000 }, () => {
  let server, profile, browser;

  before(async () => {
    ({ server, profile, browser } = await S.openBrowser(S.SITE, '/games/mirage-run/'));
  });

  after(async () => {
    await S.closeBrowser({ server, profile, browser });
  });

  it('loads there, keeps its offline copy for that folder, and starts offline', async () => {
    const page = await browser.newPage();
    const errors = S.collectErrors(page);
    await S.emulate(page, S.PHONE);
    await page.goto(server.url);
    await S.waitForState(page, (s) => s.scene === 'Menu' && s.frames > 0, 'the menu');
    const scope = await page.evaluate(async () => (await navigator.serviceWorker.ready).scope);
    assert.equal(scope, server.url, "the offline worker's scope is the game's folder");
    await page.waitForFunction(() => !!navigator.serviceWorker.controller);
    assert.deepEqual(errors, []);

    await server.stop();
    await page.setOfflineMode(true);
    await page.reload();
    await S.waitForState(page, (s) => s.scene === 'Menu' && s.frames > 0, 'the menu while offline');
    assert.ok(S.colourCount(await S.gameShot(page)) > 40, 'the menu is drawn offline');
  });
});
