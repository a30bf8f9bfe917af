// A new build on the server replaces the offline copy whole: the player's next visit
// installs the new files under a new cache name and the old cache is gone.
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const S = require('./support');

// The game's caches on this page: name -> whether its mirage.js holds `marker`.
async function offlineCopies(page, marker) {
  return page.evaluate(async (marker) => {
    const reg = await navigator.serviceWorker.ready;
    const out = {};
    for (const name of await caches.keys()) {
      if (!name.startsWith('mirage-run:' + reg.scope)) continue;
      const js = await (await caches.open(name)).match('mirage.js');
      out[name.slice(name.lastIndexOf(':') + 1)] = js ? (await js.text()).includes(marker) : null;
    }
    return out;
  }, marker);
}

function versionOf(site) {
  return /const VERSION = "([0-9a-f]+)"/.exec(fs.readFileSync(path.join(site, 'sw.js'), 'utf8'))[1];
}

describe('a new build', { timeout: 600000 }, () => {
  let site, server, profile, browser;

  before(async () => {
    site = fs.mkdtempSync(path.join(os.tmpdir(), 'mirage-web-site-'));
    fs.cpSync(S.SITE, site, { recursive: true });
    server = await S.startServer(site);
    profile = await S.freshProfile();
    browser = await S.launch(profile);
  });

  after(async () => {
    if (browser) await browser.close();
    if (server) await server.stop();
    for (const dir of [profile, site]) if (dir) fs.rmSync(dir, { recursive: true, force: true });
  });

  it('replaces the offline copy under a new cache name', async () => {
    const page = await browser.newPage();
    const errors = S.collectErrors(page);
    await S.emulate(page, S.PHONE);
    await page.goto(server.url);
    await S.waitForState(page, (s) => s.scene === 'Menu' && s.frames > 0, 'the menu');
    const marker = '/* build ' + Date.now() + ' */';
    const first = versionOf(site);
    await page.waitForFunction(async (v) => (await caches.keys()).some((n) => n.endsWith(':' + v)), {}, first);
    assert.deepEqual(await offlineCopies(page, marker), { [first]: false });

    // The next build: one file changed, the worker written again as the build does.
    fs.appendFileSync(path.join(site, 'mirage.js'), '\n' + marker + '\n');
    execFileSync('python3', [path.join(S.REPO, 'web', 'make-sw.py'), site], { stdio: 'ignore' });
    // The compressed copies the server sends are made again last, as scripts/web does.
    execFileSync(path.join(S.REPO, 'scripts', 'web-compress'), [site], { stdio: 'ignore' });
    const second = versionOf(site);
    assert.notEqual(second, first, 'a changed file makes a new version');

    await page.reload();
    await S.waitForState(page, (s) => s.scene === 'Menu' && s.frames > 0, 'the menu after the update');
    await page.waitForFunction(async (a, b) => {
      const names = await caches.keys();
      return names.some((n) => n.endsWith(':' + b)) && !names.some((n) => n.endsWith(':' + a));
    }, {}, first, second);
    assert.deepEqual(await offlineCopies(page, marker), { [second]: true }, 'only the new build is kept, with its files');
    assert.deepEqual(errors, []);
  });
});
