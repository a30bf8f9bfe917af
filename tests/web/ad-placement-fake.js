// A stand-in for a site's Ad Placement API: adConfig and adBreak with the callbacks the
// API documents, so the tests can play each outcome. window.fakeAdPlacement steers it:
// `next` is what the next break does ('view': the ad is watched to its end, 'dismiss':
// closed early, 'none': no ad to show); an ad stands until the test calls `finish()`;
// `log` lists what happened.
(function () {
  const control = { next: 'view', log: [], finish: null };
  window.fakeAdPlacement = control;
  const note = (what) => control.log.push(what);
  window.adConfig = (o) => {
    note('adConfig');
    if (o && o.onReady) setTimeout(o.onReady, 0);
  };
  window.adBreak = (p) => {
    note(`adBreak ${p.type} ${p.name}`);
    const outcome = control.next;
    const reward = p.type === 'reward';
    const done = (status) => {
      note(`adBreakDone ${status}`);
      if (p.adBreakDone) p.adBreakDone({ breakType: p.type, breakName: p.name, breakFormat: reward ? 'reward' : 'interstitial', breakStatus: status });
    };
    if (outcome === 'none') {
      setTimeout(() => done(reward ? 'notReady' : 'frequencyCapped'), 0);
      return;
    }
    const play = () => {
      note('beforeAd');
      if (p.beforeAd) p.beforeAd();
      control.finish = () => {
        control.finish = null;
        if (reward) {
          note(outcome === 'view' ? 'adViewed' : 'adDismissed');
          if (outcome === 'view') p.adViewed();
          else p.adDismissed();
        }
        note('afterAd');
        if (p.afterAd) p.afterAd();
        done(outcome === 'dismiss' ? 'dismissed' : 'viewed');
      };
    };
    if (reward) setTimeout(() => p.beforeReward(() => { note('showAdFn'); play(); }), 0);
    else setTimeout(play, 0);
  };
})();
