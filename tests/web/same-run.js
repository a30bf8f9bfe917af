// One simulation on every build, checked two ways in every build given, the desktop ones as
// processes and the web one in headless Chromium:
//
// - the same run: each level's recorded run (tests/replays/GameN.txt) is played headless
//   and what the runs leave behind is compared byte for byte. A difference names the level,
//   the first frame whose state differs (found by running shorter stretches of the run) and
//   the first object and field that differ there.
// - the pinned runs: `--verify` plays each run file of tests/runs/ again, and each build
//   must reproduce its digests and outcome. A run that does not reproduce prints, per build,
//   the first second its state differs (or why else it does not). One pinned run with an
//   input changed must then fail alike in every build, at the same second, so that a build
//   whose verify cannot find a difference does not pass.
//
//   node same-run.js gcc=../../build/mirage clang=../../build-clang/mirage web=../../build-web/site
//
// The first build is the reference the others are held to. A build given as a folder is a
// web build (its mirage.js and mirage.wasm); any other is a desktop executable.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawn } = require('node:child_process');
const { REPO, startServer, launch, freshProfile } = require('./support');

// A safety net for one run, as support.js's HUNG_MS is for a wait: runs end on the game's
// own exit, this only stops a build that hangs.
const HUNG_MS = 240000;
const REPLAYS = path.join(REPO, 'tests', 'replays');
const RUNS = path.join(REPO, 'tests', 'runs');

// The level's state at its last recorded command: the run goes on until that frame has run.
function levels() {
  return fs.readdirSync(REPLAYS)
    .map((f) => /^Game(\d+)\.txt$/.exec(f))
    .filter(Boolean)
    .map((m) => {
      const file = path.join(REPLAYS, m[0]);
      const script = fs.readFileSync(file, 'utf8');
      let last = 0;
      for (const line of script.split('\n')) {
        const frame = /^\s*(\d+)\s/.exec(line.replace(/#.*/, ''));
        if (frame) last = Math.max(last, Number(frame[1]));
      }
      return { scene: `Game${m[1]}`, number: Number(m[1]), script, frames: last + 1 };
    })
    .sort((a, b) => a.number - b.number);
}

function runArguments(level, frames, input) {
  return ['--headless', '--scene', level.scene, '--input', input, '--frames', String(frames), '--dump', '-'];
}

// ------------------------------------------------------------------ the builds

// A build runs the game with a command line and files, each a name and its text: a desktop
// build finds them in a scratch folder it runs in, a web build in its file system's root
// (its working folder), so both print the same file names. It resolves with the exit code
// and what was printed; `run` and `verify` are what the comparisons ask of it.
function withRuns(build) {
  return {
    ...build,
    async run(level, frames) {
      const input = `${level.scene}.txt`;
      const r = await build.exec(runArguments(level, frames, input), [[input, level.script]]);
      if (r.code !== 0) {
        throw new Error(`${build.name}: ${level.scene} ended with ${r.how || `exit code ${r.code}`}: ${r.err.slice(-2000)}`);
      }
      return r.out;
    },
    // --verify's verdict: 0 it reproduces, 1 it does not, 2 a broken file; the message is its line.
    async verify(file, text) {
      const r = await build.exec(['--verify', file], [[file, text]]);
      if (r.how) throw new Error(`${build.name}: --verify ${file} ${r.how}: ${r.err.slice(-2000)}`);
      return { code: r.code, message: (r.code === 0 ? r.out : r.err).trim() };
    },
  };
}

function desktopBuild(name, exe) {
  return withRuns({
    name,
    exec(args, files) {
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'same-run-'));
      for (const [file, text] of files) fs.writeFileSync(path.join(dir, file), text);
      return new Promise((resolve, reject) => {
        const child = spawn(exe, args, { cwd: dir, stdio: ['ignore', 'pipe', 'pipe'] });
        const out = [], err = [];
        child.stdout.on('data', (d) => out.push(d));
        child.stderr.on('data', (d) => err.push(d));
        const timer = setTimeout(() => child.kill('SIGKILL'), HUNG_MS);
        child.on('error', reject);
        child.on('close', (code, signal) => {
          clearTimeout(timer);
          fs.rmSync(dir, { recursive: true, force: true });
          resolve({ code, how: signal ? `was stopped by ${signal}` : null,
                    out: Buffer.concat(out).toString('utf8'), err: Buffer.concat(err).toString('utf8') });
        });
      });
    },
    close: async () => {},
  });
}

// The web build's module in a page of its own per run: Module.arguments is its command
// line, the files go into its file system before main, and the run is over once main has
// returned (postRun) or the module stopped (onAbort).
async function webBuild(name, site) {
  const server = await startServer(path.resolve(site));
  const profile = await freshProfile();
  const browser = await launch(profile);
  const pageUrl = `${server.url}same-run.html`;
  return withRuns({
    name,
    async exec(args, files) {
      // A context of its own: no storage of an earlier run reaches this one.
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      let timer;
      try {
        await page.setRequestInterception(true);
        page.on('request', (r) => (r.url() === pageUrl
          ? r.respond({ status: 200, contentType: 'text/html', body: '<!doctype html><title>run</title><body>' })
          : r.continue()));
        const errors = [];
        page.on('pageerror', (e) => errors.push(String(e.message || e)));
        await page.goto(pageUrl);
        const run = page.evaluate((args, files) => new Promise((resolve) => {
          const out = [], err = [];
          let code = 0;
          const end = (how) => resolve({ out: out.join('\n') + '\n', err: err.join('\n'), code, how });
          window.Module = {
            arguments: args,
            preRun: [() => { for (const [file, text] of files) FS.writeFile(`/${file}`, text); }],
            print: (line) => out.push(line),
            printErr: (line) => err.push(line),
            // The module stays alive after main (no onExit): its exit code comes here.
            quit: (status, toThrow) => { code = status; throw toThrow; },
            onAbort: (what) => { code = -1; err.push(`abort: ${what}`); end('stopped'); },
            postRun: [() => end(null)],
          };
          // Every content pack in before main() (web/content.js), then the game.
          window.Module.mirageAllContent = true;
          const load = (src, then) => {
            const tag = document.createElement('script');
            tag.src = src;
            tag.onload = then;
            tag.onerror = () => { code = -1; err.push(`${src} did not load`); end('did not load'); };
            document.body.appendChild(tag);
          };
          load('content.js', () => load('mirage.js', () => {}));
        }), args, files);
        // The run blocks the page until main returns, so the safety net is out here.
        const hung = new Promise((resolve) => {
          timer = setTimeout(() => resolve({ how: `did not end in ${HUNG_MS / 1000} s`, err: '', code: -1 }), HUNG_MS);
        });
        run.catch(() => {});  // a hung run's page is closed under it; that is reported by the caller
        const r = await Promise.race([run, hung]);
        if (errors.length) r.err += ` ${errors.join('; ')}`;
        return r;
      } finally {
        clearTimeout(timer);
        await context.close();
      }
    },
    async close() {
      await browser.close();
      await server.stop();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  });
}

// ------------------------------------------------------------------ the comparison

// The first place two values differ, as a path into the dump with the object it is in.
function firstDifference(a, b, trail = '', object = null) {
  if (a === b) return null;
  if (typeof a !== typeof b || a === null || b === null || typeof a !== 'object' || Array.isArray(a) !== Array.isArray(b)) {
    return { path: trail || '(the whole dump)', object, a, b };
  }
  if (a && typeof a.name === 'string' && 'components' in a) object = a.id ? `"${a.name}", id "${a.id}"` : `"${a.name}"`;
  if (Array.isArray(a)) {
    for (let i = 0; i < Math.min(a.length, b.length); i++) {
      const d = firstDifference(a[i], b[i], `${trail}[${i}]`, object);
      if (d) return d;
    }
    return a.length === b.length ? null : { path: `${trail}.length`, object, a: a.length, b: b.length };
  }
  for (const key of new Set([...Object.keys(a), ...Object.keys(b)])) {
    if (!(key in a) || !(key in b)) return { path: `${trail}.${key}`, object, a: a[key], b: b[key] };
    const d = firstDifference(a[key], b[key], `${trail}.${key}`, object);
    if (d) return d;
  }
  return null;
}

// Systems one platform has and another does not: the browser's ads through the page's Ad
// Placement API (runtime/ads/AdPlacementApi.h) stand beside the test ads and hold no
// state of the simulation; a headless run never meets a page's ad.
const PLATFORM_SYSTEMS = new Set(['ad placement api']);

function withoutPlatformSystems(dump) {
  if (Array.isArray(dump.systems)) dump.systems = dump.systems.filter((s) => !PLATFORM_SYSTEMS.has(s.name));
  return dump;
}

function compare(textA, textB) {
  if (textA === textB) return null;
  const a = withoutPlatformSystems(JSON.parse(textA)), b = withoutPlatformSystems(JSON.parse(textB));
  if (JSON.stringify(a) === JSON.stringify(b)) return null;
  return firstDifference(a, b) ||
    { path: '(the same JSON written differently)', object: null, a: textA.length, b: textB.length };
}

// The smallest number of frames after which the two builds' states differ. A state that
// differs stays different in practice (the drift grows), so halving the range finds it.
async function firstDifferingFrame(level, ref, other) {
  let same = 0, differs = level.frames;
  while (differs - same > 1) {
    const mid = Math.floor((same + differs) / 2);
    const [a, b] = await Promise.all([ref.run(level, mid), other.run(level, mid)]);
    if (compare(a, b)) differs = mid;
    else same = mid;
  }
  const [a, b] = await Promise.all([ref.run(level, differs), other.run(level, differs)]);
  return { frames: differs, difference: compare(a, b) };
}

const show = (v) => { const s = JSON.stringify(v); return s === undefined ? 'nothing' : s.length > 200 ? s.slice(0, 200) + '...' : s; };

// Runs jobs with at most `width` at a time, in order of the list.
async function pool(jobs, width) {
  const results = new Array(jobs.length);
  let next = 0;
  await Promise.all(Array.from({ length: Math.min(width, jobs.length) }, async () => {
    while (next < jobs.length) {
      const i = next++;
      results[i] = await jobs[i]();
    }
  }));
  return results;
}

// Every level's recorded run in every build, compared with the first build's; the count of
// differences.
async function sameRuns(builds, width) {
  const all = levels();
  const started = Date.now();
  // Each build's runs go one after the other within a level, all levels side by side.
  const results = await pool(all.map((level) => async () => {
    const t = Date.now();
    const texts = [];
    for (const b of builds) texts.push(await b.run(level, level.frames));
    return { level, texts, seconds: (Date.now() - t) / 1000 };
  }), width);

  let failed = 0;
  for (const { level, texts, seconds } of results) {
    const differing = builds.slice(1).filter((b, i) => compare(texts[0], texts[i + 1]));
    const names = builds.map((b) => (differing.includes(b) ? `${b.name} DIFFERS` : b.name));
    console.log(`${level.scene.padEnd(7)} ${String(level.frames).padStart(5)} frames  ${names.join(' = ')}  (${seconds.toFixed(1)} s)`);
    for (const other of differing) {
      failed++;
      const { frames, difference: d } = await firstDifferingFrame(level, builds[0], other);
      console.log(`  ${level.scene}: ${builds[0].name} and ${other.name} first differ after ${frames} frame${frames === 1 ? '' : 's'} ` +
        `(${(frames / 60).toFixed(2)} s of play), at ${d.path}${d.object ? ` (object ${d.object})` : ''}:\n` +
        `    ${builds[0].name}: ${show(d.a)}\n    ${other.name}: ${show(d.b)}`);
    }
  }
  console.log(`${all.length} runs in ${builds.length} builds (${builds.map((b) => b.name).join(', ')}), ` +
    `${failed ? `${failed} difference(s)` : 'all the same'}, in ${((Date.now() - started) / 1000).toFixed(0)} s`);
  return failed;
}

// The pinned run files, in level order.
function pinnedRuns() {
  return fs.readdirSync(RUNS)
    .map((f) => /^Game(\d+)\.run$/.exec(f))
    .filter(Boolean)
    .map((m) => ({ file: m[0], number: Number(m[1]), text: fs.readFileSync(path.join(RUNS, m[0]), 'utf8') }))
    .sort((a, b) => a.number - b.number);
}

// Level 1's pinned run with a shot turned into a jump (as tests/check_verify.cmake makes
// it): its state differs from a second after on, so every build must say it does not
// reproduce, and at the same second.
function editedRun(runs) {
  const first = runs.find((r) => r.number === 1);
  const text = first.text.replace('\n1200 key B\n', '\n1200 key Space\n');
  if (text === first.text) throw new Error('Game1.run has no line "1200 key B" to change');
  return { file: 'edited.run', text, edited: true };
}

// --verify's verdict in a word or two: the first second that differs when it says one.
function verdict(v) {
  if (v.code === 0) return 'reproduces';
  const at = /first differs at (second \d+|the end) \(frame \d+\)/.exec(v.message);
  return at ? `differs at ${at[1]}` : `does not reproduce (exit ${v.code})`;
}

// Every pinned run verified in every build: each must reproduce in all of them with the
// same message, and the edited run must fail in all of them with the same message. The
// count of runs that did otherwise.
async function verifiedRuns(builds, width) {
  const runs = pinnedRuns();
  const started = Date.now();
  const all = [...runs, editedRun(runs)];
  const results = await pool(all.map((run) => async () => {
    const t = Date.now();
    const verdicts = [];
    for (const b of builds) verdicts.push(await b.verify(run.file, run.text));
    return { run, verdicts, seconds: (Date.now() - t) / 1000 };
  }), width);

  let failed = 0;
  for (const { run, verdicts, seconds } of results) {
    const wanted = run.edited ? 1 : 0;
    const agree = verdicts.every((v) => v.code === wanted && v.message === verdicts[0].message) &&
      (!run.edited || / first differs at /.test(verdicts[0].message));
    const digests = (/ reproduces its (\d+) state digests/.exec(verdicts[0].message) || [])[1];
    console.log(`${run.file.padEnd(10)} ${digests ? `${digests.padStart(3)} digests` : '           '}  ` +
      `${builds.map((b, i) => `${b.name} ${verdict(verdicts[i])}`).join(', ')}  (${seconds.toFixed(1)} s)`);
    if (run.edited) console.log(`  (level 1's run with the shot at frame 1200 made a jump: it must not reproduce)`);
    if (agree) continue;
    failed++;
    builds.forEach((b, i) => console.log(`  ${b.name}: exit ${verdicts[i].code}: ${verdicts[i].message}`));
  }
  console.log(`${runs.length} pinned runs and an edited one verified in ${builds.length} builds ` +
    `(${builds.map((b) => b.name).join(', ')}), ${failed ? `${failed} not as they should` : 'all as they should'}, ` +
    `in ${((Date.now() - started) / 1000).toFixed(0)} s`);
  return failed;
}

async function main() {
  const specs = process.argv.slice(2).map((a) => {
    const m = /^([^=]+)=(.+)$/.exec(a);
    if (!m) throw new Error(`a build is NAME=PATH, not "${a}"`);
    return { name: m[1], where: path.resolve(m[2]) };
  });
  if (specs.length < 2) throw new Error('give at least two builds: NAME=EXECUTABLE or NAME=WEB-SITE-FOLDER');
  const builds = [];
  try {
    for (const s of specs) {
      builds.push(fs.statSync(s.where).isDirectory() ? await webBuild(s.name, s.where) : desktopBuild(s.name, s.where));
    }
    const width = os.availableParallelism();
    const failed = await sameRuns(builds, width) + await verifiedRuns(builds, width);
    process.exitCode = failed ? 1 : 0;
  } finally {
    for (const b of builds) await b.close();
  }
}

main().catch((e) => { console.error(`same-run.js: ${e.stack || e}`); process.exitCode = 2; });
