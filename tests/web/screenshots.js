// Renders the web build's pictures in docs/screenshots (web-*.png) on emulated phones:
// the menu, level 1 with the touch controls, and the overlay of an upright phone.
//   node tests/web/screenshots.js      (scripts/test-web --screenshots, after a build)
// Pictures are taken at half the phones' device pixels and shrunk with pngquant, so the
// repository stays small.
'use strict';

const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const S = require('./support');

const OUT = path.join(S.REPO, 'docs', 'screenshots');
const PHONES = [
  { name: '19.5x9', viewport: S.PHONE },                                   // 844 x 390
  { name: '20x9', viewport: { ...S.PHONE, width: 800, height: 360, deviceScaleFactor: 3 } },
];

async function shoot(page, file) {
  const vp = page.viewport();
  const target = path.join(OUT, file);
  await page.screenshot({ path: target, clip: { x: 0, y: 0, width: vp.width, height: vp.height, scale: 0.5 } });
  // 98 and 99: pngquant kept the original (it would not have been smaller, or not good enough).
  const q = spawnSync('pngquant', ['--force', '--skip-if-larger', '--quality=70-95', '--output', target, target]);
  if (q.error || ![0, 98, 99].includes(q.status)) throw new Error(`pngquant failed on ${target}: ${q.error || q.stderr}`);
  console.log(`${path.relative(S.REPO, target)}: ${fs.statSync(target).size} bytes`);
}

async function main() {
  const server = await S.startServer();
  const profile = await S.freshProfile();
  const browser = await S.launch(profile);
  try {
    for (const phone of PHONES) {
      const page = await browser.newPage();
      await S.emulate(page, phone.viewport);
      await page.goto(server.url);
      await S.waitForState(page, (s) => s.scene === 'Menu' && s.frames > 0, 'the menu');
      await S.waitFrames(page, 60);  // the menu's panels have slid in
      await shoot(page, `web-menu-${phone.name}.png`);

      const play = await S.waitForWidget(page, 'Play');
      await page.touchscreen.tap(play.x, play.y);
      await S.waitForState(page, (s) => s.scene === 'Game1' && typeof s.x === 'number', 'level 1');
      const fingers = new S.Fingers(await page.createCDPSession());
      await fingers.press(1, await S.waitForWidget(page, 'Right Button'));
      await S.waitFrames(page, 90);
      await fingers.press(2, await S.waitForWidget(page, 'Jump Button'));
      await S.waitFrames(page, 12);
      await shoot(page, `web-game1-${phone.name}.png`);
      await fingers.releaseAll();

      if (phone === PHONES[0]) {
        await page.setViewport({ ...phone.viewport, width: phone.viewport.height, height: phone.viewport.width, isLandscape: false });
        await page.waitForSelector('#turn:not([hidden])');
        await new Promise((r) => setTimeout(r, 1200));  // the phone drawing has turned
        await shoot(page, 'web-upright.png');
      }
      await page.close();
    }
  } finally {
    await browser.close();
    await server.stop();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
