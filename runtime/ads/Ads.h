// The advertising layer the game talks to: banners, interstitials, rewarded videos and
// the network's start-up. Every callback arrives on the game thread, in the ads stage of
// a frame, never inside the call that asked for it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace rt {

class World;

// Banner sizes are in the network's units: pixels of a screen 720 pixels high.
struct AdSize {
    int width = 0;
    int height = 0;
};
enum class AdPosition { Top, Bottom };
// A request carries targeting options; the game asks with none.
struct AdRequest {};
enum class ShowResult { Failed, Skipped, Finished };

// The ad unit identifiers of the publisher's account (content/ads.json).
struct AdUnits {
    std::string banner;
    std::string interstitial;
};

class BannerAd {
public:
    virtual ~BannerAd() = default;
    // Shows itself once loaded; a failed load is not retried.
    virtual void load(const AdRequest& request) = 0;
    virtual void hide() = 0;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void load(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    // Shows it over the game when loaded (and uses it up); otherwise nothing.
    virtual void show() = 0;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual void initialize(std::function<void()> done) = 0;
    virtual const AdUnits& units() const = 0;
    virtual std::shared_ptr<BannerAd> createBanner(std::string_view unit, AdSize size, AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> createInterstitial(std::string_view unit) = 0;
    // Rewarded videos load by themselves, one at a time.
    virtual bool isRewardedReady() const = 0;
    // `done` always gets one result; Failed when no video was ready.
    virtual void showRewarded(std::string_view placement, std::function<void(ShowResult)> done) = 0;
};

// The world's ad provider: the test provider (TestAdProvider.h), or in the browser build
// the page's own ads through the Ad Placement API when the page provides it
// (AdPlacementApi.h, docs/web-ads.md). A real network's provider implements AdNetwork and
// takes its place in addAdSystems.
AdNetwork& ads(World& world);

// Makes this build's ad systems at start-up (addRuntimeSystems): the test provider
// everywhere, and in the browser build the Ad Placement API beside it.
void addAdSystems(World& world);

}  // namespace rt
