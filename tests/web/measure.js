const S = require('./support');
(async () => {
  const o = await S.openBrowser();
  try {
    for (const dev of [{ ...S.PHONE, width: 640, height: 360 }, S.PHONE, { ...S.PHONE, width: 412, height: 915, isLandscape: false }]) {
      const p = await o.browser.newPage();
      await S.emulate(p, dev);
      await p.goto(o.server.url);
      await S.waitForState(p, (s) => s.scene === 'Menu' && s.frames > 0, 'menu');
      const shot = async (what) => { await S.waitFrames(p, 20); const st = await S.state(p); const dpr = dev.deviceScaleFactor; console.log(dev.width + 'x' + dev.height, what, st.widgets.map((w) => `${w.id}:${(w.rect[3] / dpr).toFixed(0)}@${(w.rect[1]/dpr).toFixed(0)}`).join(' ')); };
      const tap = async (n) => { const w = await S.waitForWidget(p, n); await p.touchscreen.tap(w.x, w.y); };
      await shot('menu');
      await tap('Settings'); await shot('settings'); await tap('Settings Back');
      await tap('Levels'); await S.waitForState(p, (s) => s.scene === 'LevelSelect', 'ls'); await shot('levels');
      await tap('Back'); await S.waitForState(p, (s) => s.scene === 'Menu', 'm');
      await tap('Play'); await S.waitForState(p, (s) => s.scene === 'Game1' && s.timeScale === 1, 'g'); await shot('hud');
      await p.goBack({ waitUntil: [] }).catch(() => {}); await shot('pause');
      await p.close();
    }
  } finally { await S.closeBrowser(o); }
})();
