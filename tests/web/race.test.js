// The race in the browser, the whole path as the desktop's window test takes it
// (tests/scenarios/race_path_test.cpp): with the speedrun clock on, level 1 finished by
// its recorded run; the run checked in the page and kept in the IndexedDB folder, the
// result's NEW BEST, the best through a reload on the level select; the level again with
// the same input 20 frames late, against the ghost, a split behind; SHARE's link opened
// in a fresh browser offering RACE, which starts level 1 with the ghost; and the quick
// restart by the R key. The input plays through the page's test hook, mirage_play_level
// (web/README-dev.md), from the first frame of the level's run.
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const S = require('./support');

const SCREEN = { width: S.DESKTOP.width, height: S.DESKTOP.height };
const SLOWER = 20;  // frames the second run waits before playing the same input

// Level 1's recorded run, every command `frames` later: the hero waits, and reaches the
// flag a little later.
const RECORDED = fs.readFileSync(path.join(S.REPO, 'tests', 'replays', 'Game1.txt'), 'utf8');
function waiting(frames) {
  return RECORDED.split('\n').filter((l) => l.trim() && !l.startsWith('#'))
    .map((l) => l.replace(/^\d+/, (f) => String(Number(f) + frames))).join('\n') + '\n';
}
// The pinned run of the same input: this build's time for it, at seed 1.
const PINNED = fs.readFileSync(path.join(S.REPO, 'tests', 'runs', 'Game1.run'), 'utf8');
const stepsOf = (run) => Number(/^outcome finished steps (\d+) /m.exec(run)[1]);
const stepOf = (run) => Number(/^step (\S+)$/m.exec(run)[1]);
const contentOf = (run) => /^content ([0-9a-f]{16})$/m.exec(run)[1];

// As the game shows times (game/runs/LevelRuns.cpp formatSteps, SplitText.cpp formatSplit).
function formatSteps(steps, step) {
  const hundredths = Math.floor(steps * (Math.round(step * 1e6) / 1e6) * 100 + 1e-6);
  const two = (n) => String(n).padStart(2, '0');
  return `${Math.floor(hundredths / 6000)}:${two(Math.floor(hundredths / 100) % 60)}.${two(hundredths % 100)}`;
}
function formatSplit(behind, step) {
  let t = formatSteps(Math.abs(behind), step);
  if (t.startsWith('0:')) t = t.slice(t[2] === '0' ? 3 : 2);
  return (behind < 0 ? '-' : '+') + t;
}
// The clock's m:ss.cc in seconds.
const seconds = (t) => { const [m, s] = t.split(':'); return Number(m) * 60 + Number(s); };

// A progress file as the game writes it (docs/progress-store.md), of float keys.
function progressFile(values) {
  const payload = '{\n' + Object.entries(values).map(([k, v]) => `  "${k}": {"float": ${v.toFixed(1)}}`).join(',\n') + '\n}\n';
  const crc = zlib.crc32(Buffer.from(payload)).toString(16).padStart(8, '0');
  return `MIRAGE-STORE 1 ${crc} ${Buffer.byteLength(payload)}\n${payload}`;
}

const playLevel = (page, scene, script) =>
  page.evaluate((a, b) => window.Module.ccall('mirage_play_level', 'string', ['string', 'string'], [a, b]), scene, script);
const lastRun = (page) => page.evaluate(() => window.Module.ccall('mirage_last_run', 'string', [], []));
const text = (s, name) => (s.texts || {})[name];
const inLevel1 = (s) => s.scene === 'Game1' && typeof s.x === 'number';

// The result screen once the run's check is done, and a frame later, when the run line
// has followed it.
async function checkedResult(page) {
  await S.waitForState(page, (s) => s.scene === 'GameWin' && s.runsIdle && text(s, 'Run Time'),
    'the result screen with the run checked', { frames: 7200 });
  return S.waitFrames(page, 2);
}

// A file of the save folder as IndexedDB holds it (emscripten's IDBFS: a database named
// after the folder, a store of entries by path), as text; null while it has none.
function savedFile(page, file) {
  return page.evaluate((file) => new Promise((done) => {
    const open = indexedDB.open('/save');
    open.onerror = () => done(null);
    open.onsuccess = () => {
      const db = open.result;
      try {
        const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(file);
        get.onsuccess = () => { db.close(); done(get.result ? new TextDecoder().decode(get.result.contents) : null); };
        get.onerror = () => { db.close(); done(null); };
      } catch (e) {
        db.close();
        done(null);
      }
    };
  }), file);
}

describe('the race in the browser', { timeout: 1800000 }, () => {
  let server, profile, browser, page, errors, best, slower, link;

  before(async () => {
    ({ server, profile, browser } = await S.openBrowser());
    page = await browser.newPage();
    errors = S.collectErrors(page);
    await S.emulate(page, S.DESKTOP);
    // The speedrun clock switched on, as a progress held from an earlier visit comes back
    // at the start (web/README-dev.md); once, so later loads read the save folder.
    const held = progressFile({ 'settings.speedrunClock': 1 });
    await page.evaluateOnNewDocument((bytes) => {
      if (!sessionStorage.getItem('seeded')) {
        sessionStorage.setItem('seeded', '1');
        localStorage.setItem('mirage-held-progress', JSON.stringify({ generation: 1, bytes }));
      }
    }, held);
    await page.goto(server.url);
    await S.waitForState(page, (s) => s.scene === 'Menu' && s.frames > 0 && s.store['settings.speedrunClock'] === 1,
      'the menu with the speedrun clock on');
  });

  after(async () => {
    await S.closeBrowser({ server, profile, browser });
  });

  it('finishes level 1 by its recorded run: the clock, NEW BEST and the time, kept through a reload', async () => {
    assert.equal(await playLevel(page, 'Game1', waiting(0)), '');
    const playing = await S.waitForState(page, (s) => inLevel1(s) && text(s, 'Speedrun Clock Time'), 'the clock in level 1');
    assert.equal(playing.ghost, false, 'no best yet, no ghost');
    const won = await checkedResult(page);
    const run = await lastRun(page);
    assert.match(run, /^scene Game1$/m);
    assert.equal(contentOf(run), contentOf(PINNED), 'the digest of the level\'s content as this build plays it');
    best = stepsOf(run);
    // The same input as the pinned run's; another seed may move the flag by a step or two.
    assert.ok(Math.abs(best - stepsOf(PINNED)) <= 3, `${best} steps, the pinned run's ${stepsOf(PINNED)}`);
    assert.equal(text(won, 'Run Time'), `RUN ${formatSteps(best, stepOf(run))}  NEW BEST`);

    // Kept in the save folder's IndexedDB copy, the checked run itself; then a reload.
    const kept = `outcome finished steps ${best} `;
    for (let at = 0; !((await savedFile(page, '/save/runs/Game1.run')) || '').includes(kept); ++at) {
      if (at > 4800) assert.fail('the best run never reached IndexedDB');
      await new Promise((r) => setTimeout(r, 50));
    }
    await page.reload();
    await S.waitForState(page, (s) => s.scene === 'Menu' && s.frames > 0, 'the menu after the reload');
    const levels = S.widgetCentre('scenes/Menu.json', 'btn_levels', SCREEN);
    await page.mouse.click(levels.x, levels.y);
    const select = await S.waitForState(page, (s) => s.scene === 'LevelSelect' && text(s, 'Level 1 Best Time'),
      'the level select with level 1\'s best', { frames: 1200 });
    assert.equal(text(select, 'Level 1 Best Time'), `BEST ${formatSteps(best, stepOf(run))}`);
    assert.deepEqual(errors, []);
  });

  it('plays level 1 again 20 frames late: the ghost, a split behind, the result against the best', async () => {
    const step = stepOf(PINNED);
    // The first run's script left the hero's axis held right: let go of it at the start.
    assert.equal(await playLevel(page, 'Game1', '0 axis Horizontal 0\n' + waiting(SLOWER)), '');
    await S.waitForState(page, (s) => inLevel1(s) && s.ghost && s.ghostParts > 0, 'the ghost drawn in level 1',
      { frames: 1200 });
    const split = text(await S.waitForState(page, (s) => inLevel1(s) && text(s, 'Speedrun Split'),
      'a split at the first checkpoint', { frames: 7200 }), 'Speedrun Split');
    assert.match(split, /^\+/, 'behind the best');
    assert.ok(Math.abs(seconds(split.slice(1).includes(':') ? split.slice(1) : '0:' + split.slice(1)) - SLOWER / 60) < 0.1,
      `${split}: about the ${SLOWER} frames waited`);
    const won = await checkedResult(page);
    slower = await lastRun(page);
    const steps = stepsOf(slower);
    // Taken after a reload, when the level's map had not come at the start.
    assert.equal(contentOf(slower), contentOf(PINNED), 'the digest of the level\'s content as this build plays it');
    assert.ok(steps > best, `${steps} steps, slower than ${best}`);
    assert.equal(text(won, 'Run Time'),
      `RUN ${formatSteps(steps, step)}  BEST ${formatSteps(best, step)}  ${formatSplit(steps - best, step)}`);
    assert.ok((await savedFile(page, '/save/runs/Game1.run')).includes(`outcome finished steps ${best} `),
      'the best is unchanged');
    assert.deepEqual(errors, []);
  });

  it('SHARE makes a link of the run, which a fresh browser opens with RACE, and RACE races it', async () => {
    const share = S.widgetCentre('scenes/GameWin.json', 'btn_share', SCREEN);
    await page.mouse.click(share.x, share.y);
    await page.waitForSelector('#page-panel[data-kind="share"]:not([hidden]) #share-link');
    link = await page.$eval('#share-link', (t) => t.value);
    assert.ok(link.startsWith(server.url + '#run='), link);
    assert.match(text(await S.state(page), 'Share Message'), /LINK/);
    await page.click('#panel-close');

    const context = await browser.createBrowserContext();
    const tab = await context.newPage();
    const tabErrors = S.collectErrors(tab);
    await S.emulate(tab, S.DESKTOP);
    await tab.goto(link);
    await S.waitForState(tab, (s) => s.scene === 'Menu' && s.frames > 0, 'the menu at the link');
    await tab.waitForSelector('#page-panel[data-kind="run"]:not([hidden]) #run-race');
    const offered = await tab.$eval('#page-panel', (p) => p.textContent);
    assert.match(offered, /Level 1/);
    assert.ok(offered.includes(`Time ${formatSteps(stepsOf(slower), stepOf(slower))}`), offered);
    await tab.click('#run-race');
    await S.waitForState(tab, (s) => inLevel1(s) && s.ghost && s.ghostParts > 0, 'level 1 with the shared run\'s ghost',
      { frames: 1800 });
    assert.deepEqual(tabErrors, []);
    await context.close();
  });

  it('the R key restarts the level at once: a new run from the start, the clock at nought', async () => {
    // Standing for three seconds, then running right for four.
    assert.equal(await playLevel(page, 'Game1', '0 axis Horizontal 0\n180 axis Horizontal 1\n420 axis Horizontal 0\n'), '');
    const start = await S.waitForState(page, (s) => inLevel1(s) && text(s, 'Speedrun Clock Time') &&
      seconds(text(s, 'Speedrun Clock Time')) < 2.5, 'level 1 standing at its start', { frames: 1200 });
    const on = await S.waitForState(page, (s) => inLevel1(s) && s.x > start.x + 3, 'the hero well on', { frames: 600 });
    await page.keyboard.press('r');
    const clockThen = seconds(text(on, 'Speedrun Clock Time'));
    const again = await S.waitForState(page, (s) => inLevel1(s) && text(s, 'Speedrun Clock Time') &&
      seconds(text(s, 'Speedrun Clock Time')) < clockThen, 'the clock started again', { frames: 600 });
    assert.ok(Math.abs(again.x - start.x) < 0.5, `at the start: ${again.x}, not ${start.x}`);
    assert.ok(seconds(text(again, 'Speedrun Clock Time')) < 1, text(again, 'Speedrun Clock Time'));
    assert.deepEqual(errors, []);
  });
});
