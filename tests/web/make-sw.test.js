// web/make-sw.py on small sites of its own: what the offline worker lists, when its
// version changes, and what it says about a folder that is no build.
'use strict';

const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { REPO } = require('./support');

const MAKE_SW = path.join(REPO, 'web', 'make-sw.py');

function site(files) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'mirage-make-sw-'));
  for (const [rel, text] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(dir, rel)), { recursive: true });
    fs.writeFileSync(path.join(dir, rel), text);
  }
  return dir;
}

function run(dir) {
  const r = spawnSync('python3', [MAKE_SW, dir], { encoding: 'utf8' });
  return { status: r.status, stderr: r.stderr };
}

// The worker's file list and version, read back the way the browser would run it.
function worker(dir) {
  const text = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8');
  const VERSION = /^const VERSION = "(.*)";$/m.exec(text)[1];
  const FILES = JSON.parse(/^const FILES = (\[[\s\S]*?\]);$/m.exec(text)[1].replace(/,\n\]/, '\n]'));
  return { VERSION, FILES, text };
}

describe('make-sw.py', () => {
  it('lists every file of the site and the page, but not itself nor the build helpers', () => {
    const dir = site({ 'mirage.js': 'js', 'mirage.wasm': 'w', 'mirage.data': 'd', 'levels/extra.data': 'x', 'notes.md': 'n' });
    assert.equal(run(dir).status, 0);
    const { FILES } = worker(dir);
    for (const want of ['./', 'index.html', 'page.js', 'page.css', 'manifest.webmanifest', 'icons/icon-192.png',
      'mirage.js', 'mirage.wasm', 'mirage.data', 'levels/extra.data']) {
      assert.ok(FILES.includes(want), `${want} is cached`);
    }
    for (const never of ['sw.js', 'notes.md', 'make-sw.py', 'README-dev.md']) {
      assert.ok(!FILES.includes(never), `${never} is not cached`);
    }
    for (const helper of ['make-sw.py', 'README-dev.md']) {
      assert.ok(!fs.existsSync(path.join(dir, helper)), `${helper} stays out of the site`);
    }
    fs.rmSync(dir, { recursive: true });
  });

  it('keeps its version while nothing changes and makes a new one when any file does', () => {
    const dir = site({ 'mirage.js': 'js', 'mirage.wasm': 'w' });
    run(dir);
    const first = worker(dir);
    run(dir);
    assert.equal(worker(dir).text, first.text, 'the same site gives the same bytes');
    const cases = [
      ['a changed file', () => fs.writeFileSync(path.join(dir, 'mirage.wasm'), 'w2')],
      ['a new file', () => fs.writeFileSync(path.join(dir, 'levels.data'), 'l')],
      ['a renamed file', () => fs.renameSync(path.join(dir, 'levels.data'), path.join(dir, 'levels2.data'))],
    ];
    const seen = new Set([first.VERSION]);
    for (const [what, change] of cases) {
      change();
      run(dir);
      const v = worker(dir).VERSION;
      assert.ok(!seen.has(v), `${what} makes a new version`);
      seen.add(v);
    }
    fs.rmSync(dir, { recursive: true });
  });

  it('refuses a folder without the game, naming it', () => {
    const dir = site({ 'index.html': 'x' });
    const r = run(dir);
    assert.notEqual(r.status, 0);
    assert.match(r.stderr, new RegExp(`${dir.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')} has no mirage\\.js`));
    assert.ok(!fs.existsSync(path.join(dir, 'sw.js')), 'and writes nothing');
    fs.rmSync(dir, { recursive: true });
  });
});
