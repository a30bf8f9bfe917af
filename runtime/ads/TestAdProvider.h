// The test ad provider: a network of our own that behaves like a real one's test mode. Ads load
// after a delay, the banner and the full-screen ads are drawn plainly marked "Test ad",
// the interstitial closes with its button and the rewarded video counts down with a
// skip button. Time is real frame time, so ads keep loading and playing while the game
// is paused; tests set a fixed time per frame instead.
//
// Settings come from content/ads.json:
//   {"bannerUnit": "...", "interstitialUnit": "...", "initSeconds": 0.2,
//    "bannerLoadSeconds": 1, "interstitialLoadSeconds": 2, "rewardedLoadSeconds": 3,
//    "rewardedSeconds": 5, "fill": true, "rewardedFails": false}
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/ads/Ads.h"
#include "runtime/core/World.h"
#include "runtime/render/Painter.h"

namespace rt {

struct TestAdProviderSettings {
    AdUnits units;
    double initSeconds = 0.2;
    double bannerLoadSeconds = 1;
    double interstitialLoadSeconds = 2;
    double rewardedLoadSeconds = 3;
    double rewardedSeconds = 5;  // how long a video plays before it has earned its reward
    bool fill = true;            // false: no ad ever loads (an empty ad inventory)
    bool rewardedFails = false;  // every video fails as it starts
};

class TestAdProvider : public System, public AdNetwork {
public:
    explicit TestAdProvider(World& world);

    // Reads the settings (defaults in a world without content) and starts loading a
    // rewarded video. A missing or broken ads.json is reported when the game first
    // uses the ads, so a world that shows none is not told about it.
    void start() override;
    // Ads: timers, the video's countdown and callbacks; draw: over everything else,
    // where a picture is drawn.
    void run(Stage stage) override;

    const TestAdProviderSettings& settings() const {
        reportSettings();
        return settings_;
    }
    // Replaces the settings and starts loading a rewarded video afresh.
    void setSettings(TestAdProviderSettings settings);
    // Every frame then counts as `seconds` of time (tests); by default the time between
    // frames is measured.
    void setFrameTime(double seconds) { frameTime_ = seconds; }

    void initialize(std::function<void()> done) override;
    const AdUnits& units() const override { return settings().units; }
    std::shared_ptr<BannerAd> createBanner(std::string_view unit, AdSize size, AdPosition position) override;
    std::shared_ptr<InterstitialAd> createInterstitial(std::string_view unit) override;
    bool isRewardedReady() const override;
    void showRewarded(std::string_view placement, std::function<void(ShowResult)> done) override;

    // Over everything else, after the interface layers.
    void draw(Painter& painter) const;
    // A press at screen pixels (y down): true when the ads took it. A full-screen ad
    // takes every press; its close or skip button ends it.
    bool handlePointer(float x, float y);

    // What stands now, and where (for world().screen()), for the window and tests.
    int shownBanners() const;
    bool interstitialShown() const { return interstitialShown_; }
    bool videoPlaying() const { return video_.has_value(); }
    RectF closeButton() const;
    RectF skipButton() const;

private:
    class Banner;
    class Interstitial;
    struct Timer {
        double left;
        std::function<void()> fire;
    };
    struct Video {
        double left;
        std::function<void(ShowResult)> done;
    };

    void readSettings();
    void reportSettings() const;
    void after(double seconds, std::function<void()> fire);
    void loadRewarded();
    void endVideo(ShowResult result);
    void framePass();
    double frameSeconds();
    RectF bannerRect(const Banner& banner) const;
    float unitScale() const;

    World& world_;
    TestAdProviderSettings settings_;
    mutable std::string settingsProblem_;  // reported at the first use, then cleared
    std::vector<std::shared_ptr<Banner>> banners_;
    std::vector<Timer> timers_;
    std::vector<std::function<void()>> callbacks_;
    bool rewardedReady_ = false;
    int rewardedLoad_ = 0;  // numbers rewarded loads so a superseded one is ignored
    std::optional<Video> video_;
    bool interstitialShown_ = false;
    double frameTime_ = 0;
    std::optional<std::chrono::steady_clock::time_point> lastFrame_;
};

}  // namespace rt
