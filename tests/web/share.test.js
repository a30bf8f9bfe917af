// Shared runs: a link whose fragment carries a run (#run=z. and the run deflated, or #run=
// and it plain, in base64url) opened in a fresh browser offers the run's level, time and
// player with RACE and WATCH, clears the fragment, and refuses with a plain message a run
// this version cannot play or a link that cannot be read; the fragment is never markup.
//
// RACE starting the level with the run as its ghost needs the game's runs (mirage_race_run
// and the ghost): that case passes once they are in the build.
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const S = require('./support');

// Level 1's pinned run: this build's simulation and content, 4119 steps to the flag.
const RUN = fs.readFileSync(path.join(S.REPO, 'tests', 'runs', 'Game1.run'), 'utf8');
// The simulation this build plays: the pinned runs are its.
const SIMULATION = /^simulation (\d+)$/m.exec(RUN)[1];
const b64url = (buf) => Buffer.from(buf).toString('base64url');
const deflated = (text) => 'z.' + b64url(zlib.deflateRawSync(Buffer.from(text)));
const plain = (text) => b64url(Buffer.from(text));

const panelText = (page) => page.$eval('#page-panel', (p) => p.textContent);

describe('shared runs', { timeout: 900000 }, () => {
  let server, profile, browser;

  before(async () => {
    ({ server, profile, browser } = await S.openBrowser());
  });

  after(async () => {
    await S.closeBrowser({ server, profile, browser });
  });

  // A browser context of its own (storage as on a first visit), opened at the link.
  async function openLink(fragment) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const errors = S.collectErrors(page);
    await S.emulate(page, S.DESKTOP);
    await page.goto(`${server.url}#run=${fragment}`);
    await S.waitForState(page, (s) => s.scene === 'Menu' && s.frames > 0, 'the menu');
    await page.waitForSelector('#page-panel[data-kind="run"]:not([hidden])');
    return { context, page, errors };
  }

  for (const [how, pack] of [['deflated', deflated], ['plain', plain]]) {
    it(`offers RACE and WATCH for a ${how} link, and a reload does not open it again`, async () => {
      const { context, page, errors } = await openLink(pack(RUN));
      const text = await panelText(page);
      assert.match(text, /Level 1/);
      assert.match(text, /Time 1:22\.38/);
      assert.match(text, /Player unnamed/);
      assert.ok(await page.$('#run-race'), 'RACE');
      assert.ok(await page.$('#run-watch'), 'WATCH');
      assert.equal(await page.evaluate(() => location.hash), '');
      await page.reload();
      await S.waitForState(page, (s) => s.scene === 'Menu' && s.frames > 0, 'the menu after a reload');
      await S.waitFrames(page, 30);
      assert.equal(await page.$eval('#page-panel', (p) => p.hidden), true);
      assert.deepEqual(errors, []);
      await context.close();
    });
  }

  const refused = [
    { what: 'a run of another simulation version', fragment: deflated(RUN.replace(/^simulation \d+$/m, 'simulation 99')),
      says: new RegExp(`cannot be played here.*another version of the game \\(simulation 99; this one plays ${SIMULATION}\\)`) },
    { what: 'a run of other level content', fragment: deflated(RUN.replace(/^content [0-9a-f]{16}$/m, 'content 0123456789abcdef')),
      says: /cannot be played here.*other content of Game1/ },
    { what: 'text that is no run', fragment: plain('hello'), says: /This run cannot be read.*line 1/ },
    { what: 'characters outside base64url', fragment: 'z.ab$cd', says: /This link cannot be read.*base64url/ },
    { what: 'bytes that do not unpack', fragment: 'z.' + b64url(Buffer.from([0xff, 0xff, 0xff, 0xff])), says: /does not unpack/ },
    { what: 'more than 96 KiB unpacked', fragment: deflated('x'.repeat(200 * 1024)), says: /more than 96 KiB/ },
  ];
  for (const c of refused) {
    it(`refuses ${c.what} with a message, and nothing plays`, async () => {
      const { context, page, errors } = await openLink(c.fragment);
      assert.match((await panelText(page)).replace(/\s+/g, ' '), c.says);
      assert.equal(await page.$('#run-race'), null);
      assert.equal(await page.$('#run-watch'), null);
      await S.waitFrames(page, 10);
      assert.equal((await S.state(page)).scene, 'Menu');
      assert.deepEqual(errors, []);
      await context.close();
    });
  }

  it('shows a player name as text, never as markup', async () => {
    const name = '<img src=x onerror="window.pwned=1">';
    const { context, page, errors } = await openLink(deflated(RUN.replace('player ""', `player ${JSON.stringify(name)}`)));
    assert.match(await panelText(page), /Player <img src=x onerror="window\.pwned=1">/);
    assert.equal(await page.$('#page-panel img'), null);
    assert.equal(await page.evaluate(() => window.pwned), undefined);
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('makes a link of a shared run that opens it elsewhere', async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await S.emulate(page, S.DESKTOP);
    await page.goto(server.url);
    await S.waitForState(page, (s) => s.scene === 'Menu' && s.frames > 0, 'the menu');
    // What SHARE on the result screen hands the page (app/WebPage.cpp, mirage::page::shareRun).
    await page.evaluate((run) => window.Module.mirageShareRun(run), RUN);
    await page.waitForSelector('#page-panel[data-kind="share"]:not([hidden]) #share-link');
    const link = await page.$eval('#share-link', (t) => t.value);
    assert.ok(link.startsWith(server.url + '#run=z.'), link);
    await context.close();
    const opened = await openLink(link.slice(link.indexOf('#run=') + 5));
    assert.match(await panelText(opened.page), /Time 1:22\.38/);
    assert.deepEqual(opened.errors, []);
    await opened.context.close();
  });

  // Needs the game's runs in the build (mirage_race_run, the ghost).
  it('RACE starts the level with the shared run as its ghost', async () => {
    const { context, page, errors } = await openLink(deflated(RUN));
    await page.click('#run-race');
    // The panel goes when the game takes the run, or says why it did not.
    await page.waitForFunction(() => {
      const p = document.getElementById('page-panel');
      return p.hidden || !p.querySelector('#run-race');
    });
    assert.equal(await page.$eval('#page-panel', (p) => p.hidden), true, await panelText(page));
    await S.waitForState(page, (s) => s.scene === 'Game1' && typeof s.x === 'number' && s.ghost === true,
      'level 1 with the ghost');
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('a dropped run file offers the same', async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await S.emulate(page, S.DESKTOP);
    await page.goto(server.url);
    await S.waitForState(page, (s) => s.scene === 'Menu' && s.frames > 0, 'the menu');
    await page.evaluate((run) => {
      const data = new DataTransfer();
      data.items.add(new File([run], 'Game1.run', { type: 'text/plain' }));
      window.dispatchEvent(new DragEvent('drop', { dataTransfer: data, cancelable: true }));
    }, RUN);
    await page.waitForSelector('#page-panel[data-kind="run"]:not([hidden]) #run-race');
    assert.match(await panelText(page), /Level 1/);
    await context.close();
  });
});
