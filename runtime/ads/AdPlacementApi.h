// The browser build's ads through the page's Ad Placement API (adConfig and adBreak, which
// a site defines with its ad tag; docs/web-ads.md), used when the page provides it:
//
//   interstitial  adBreak({type: 'next', ...}), shown when the game asks, once the API is
//                 ready (adConfig's onReady);
//   rewarded      adBreak({type: 'reward', ...}): beforeReward shows the video at once (the
//                 game's own button was the offer), adViewed is Finished, adDismissed
//                 Skipped, and a break done without either (none to show) Failed;
//   banner        the API has none: the page's element #ad-banner, which the site fills
//                 with a display ad unit of its own, is shown and hidden.
//
// Every break pauses the game's frames and silences its sound at beforeAd and brings them
// back at afterAd, and adBreakDone always ends the break, so a break without an ad (or one
// that never called afterAd) leaves nothing paused. The callbacks come from the page at
// any time; they are queued and handed to the game in the ads stage of the next frame.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "runtime/ads/Ads.h"
#include "runtime/core/World.h"

namespace rt {

class AdPlacementApi : public System, public AdNetwork {
public:
    explicit AdPlacementApi(World& world);
    ~AdPlacementApi() override;

    // Whether the page provides the API; asked once, at start.
    bool provided() const { return provided_; }
    // What the page reported about a break (or the API's start, break 0).
    enum class Event { Ready, Viewed, Dismissed, Done };
    // From the page's callbacks, at any time: queued for the next ads stage.
    static void report(int breakId, Event event);

    void start() override;
    void run(Stage stage) override;

    void initialize(std::function<void()> done) override;
    const AdUnits& units() const override;
    std::shared_ptr<BannerAd> createBanner(std::string_view unit, AdSize size, AdPosition position) override;
    std::shared_ptr<InterstitialAd> createInterstitial(std::string_view unit) override;
    bool isRewardedReady() const override { return ready_; }
    void showRewarded(std::string_view placement, std::function<void(ShowResult)> done) override;

private:
    class Banner;
    class Interstitial;
    struct Break {
        std::function<void(ShowResult)> done;  // rewarded: the result; an interstitial has none
        ShowResult result = ShowResult::Failed;
    };

    // Asks the page for a break of that kind and name; its callbacks end it.
    void startBreak(bool rewarded, std::string_view name, Break b);

    World& world_;
    bool provided_ = false;
    bool configured_ = false;
    bool ready_ = false;
    std::vector<std::function<void()>> waiting_;  // initialize() callbacks before onReady
    std::map<int, Break> breaks_;
    int nextBreak_ = 1;
};

}  // namespace rt
