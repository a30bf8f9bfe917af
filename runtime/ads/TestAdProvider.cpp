/*
 * Serves simulated banners, interstitials and rewarded videos, drawn as plain panels, with
 * outcomes decided by settings. Loads are timers counted down in the ads stage; a timer that runs
 * out marks its ad loaded or not by the fill setting. Rewarded results go through a callback queue
 * that the same pass empties last, so showRewarded never answers inside its own call. Drawing and
 * pointer handling share the same rectangles, so a button is pressed where it is seen. The ads
 * keep a reference to the provider, which must outlive them.
 */
#include "runtime/ads/TestAdProvider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "runtime/content/Content.h"
#include "runtime/content/ContentJson.h"
#include "runtime/render/Drawing.h"

namespace rt {

class TestAdProvider::Banner : public BannerAd, public std::enable_shared_from_this<Banner> {
public:
    Banner(TestAdProvider& ads, AdSize size, AdPosition position) : ads_(ads), size(size), position(position) {}
    void load(const AdRequest&) override {
        // The timer keeps the banner alive until it fires, and fill is read at that moment, not
        // when the load was asked for.
        ads_.after(ads_.settings_.bannerLoadSeconds, [self = shared_from_this()] { self->loaded = self->ads_.settings_.fill; });
    }
    // Hiding is final: nothing clears the flag, the next ads pass drops the banner from the list,
    // and a load that ends later cannot show it.
    void hide() override { hidden = true; }
    bool shown() const { return loaded && !hidden; }

    TestAdProvider& ads_;
    AdSize size;
    AdPosition position;
    bool loaded = false;
    bool hidden = false;
};

class TestAdProvider::Interstitial : public InterstitialAd, public std::enable_shared_from_this<Interstitial> {
public:
    explicit Interstitial(TestAdProvider& ads) : ads_(ads) {}
    void load(const AdRequest&) override {
        ads_.after(ads_.settings_.interstitialLoadSeconds,
                   [self = shared_from_this()] { self->loaded_ = self->ads_.settings_.fill; });
    }
    bool isLoaded() const override { return loaded_; }
    void show() override {
        // One interstitial shows at a time across all objects; one refused for that reason stays
        // loaded and can be shown later.
        if (!loaded_ || ads_.interstitialShown_) return;
        loaded_ = false;
        ads_.interstitialShown_ = true;
    }

private:
    TestAdProvider& ads_;
    bool loaded_ = false;
};

TestAdProvider::TestAdProvider(World& world) : System("ads", {Stage::Ads, Stage::Draw}), world_(world) {}

void TestAdProvider::start() {
    if (world_.hasContent()) readSettings();
    // Comes after the settings are read, so the first rewarded load uses their delay.
    loadRewarded();
}

void TestAdProvider::run(Stage stage) {
    if (stage == Stage::Ads) framePass();
    else if (Painter* painter = world_.system<Drawing>().painter()) draw(*painter);
}

void TestAdProvider::readSettings() {
    std::string text, error;
    if (!world_.content().readText("ads.json", text, error)) {
        settingsProblem_ = "ads.json: " + error + "; the test ads use their defaults";
        return;
    }
    nlohmann::json j;
    Problems problems;
    if (!parseContentJson(text, "ads.json", j, problems)) {
        settingsProblem_ = problems.list()[0].text() + "; the test ads use their defaults";
        return;
    }
    try {
        // Read into a separate copy because a value of the wrong type throws; settings_ then keeps
        // all its defaults instead of a mixture. A missing key keeps its own default.
        TestAdProviderSettings s;
        s.units.banner = j.value("bannerUnit", s.units.banner);
        s.units.interstitial = j.value("interstitialUnit", s.units.interstitial);
        s.initSeconds = j.value("initSeconds", s.initSeconds);
        s.bannerLoadSeconds = j.value("bannerLoadSeconds", s.bannerLoadSeconds);
        s.interstitialLoadSeconds = j.value("interstitialLoadSeconds", s.interstitialLoadSeconds);
        s.rewardedLoadSeconds = j.value("rewardedLoadSeconds", s.rewardedLoadSeconds);
        s.rewardedSeconds = j.value("rewardedSeconds", s.rewardedSeconds);
        s.fill = j.value("fill", s.fill);
        s.rewardedFails = j.value("rewardedFails", s.rewardedFails);
        settings_ = s;
    } catch (const nlohmann::json::exception& e) {
        settingsProblem_ = std::string("ads.json: ") + e.what() + "; the test ads use their defaults";
    }
}

// Logs a settings problem once, when the game first uses the ads, and then forgets it.
void TestAdProvider::reportSettings() const {
    if (settingsProblem_.empty()) return;
    world_.log().warn(settingsProblem_);
    settingsProblem_.clear();
}

void TestAdProvider::setSettings(TestAdProviderSettings settings) {
    settings_ = std::move(settings);
    // Drops any ready video and loads again under the new settings; other timers already running
    // keep their old delays.
    loadRewarded();
}

void TestAdProvider::after(double seconds, std::function<void()> fire) { timers_.push_back({seconds, std::move(fire)}); }

void TestAdProvider::initialize(std::function<void()> done) {
    reportSettings();
    after(settings_.initSeconds, std::move(done));
}

std::shared_ptr<BannerAd> TestAdProvider::createBanner(std::string_view, AdSize size, AdPosition position) {
    reportSettings();
    // The provider shares ownership, so a banner stays on screen until it is hidden even if the
    // caller lets go of it.
    return banners_.emplace_back(std::make_shared<Banner>(*this, size, position));
}

std::shared_ptr<InterstitialAd> TestAdProvider::createInterstitial(std::string_view) {
    reportSettings();
    return std::make_shared<Interstitial>(*this);
}

void TestAdProvider::loadRewarded() {
    rewardedReady_ = false;
    // Numbers each load so that only the latest counts: if load 2 starts while load 1 is pending,
    // the timer of load 1 finds 1 against 2 and does nothing.
    const int load = ++rewardedLoad_;
    after(settings_.rewardedLoadSeconds, [this, load] {
        if (load == rewardedLoad_) rewardedReady_ = settings_.fill;
    });
}

void TestAdProvider::showRewarded(std::string_view, std::function<void(ShowResult)> done) {
    reportSettings();
    if (!isRewardedReady() || settings_.rewardedFails) {
        callbacks_.push_back([done = std::move(done)] { done(ShowResult::Failed); });
        // A ready video is used up by the failure and loads again; with none ready, no new load
        // starts here.
        if (rewardedReady_) loadRewarded();
        return;
    }
    rewardedReady_ = false;
    video_ = Video{settings_.rewardedSeconds, std::move(done)};
}

bool TestAdProvider::isRewardedReady() const {
    reportSettings();
    return rewardedReady_ && !video_;
}

// Needs a video in progress. Its callback is moved into the queue before the video is cleared;
// after a skip it runs in the next ads pass, after a full countdown in the current one.
void TestAdProvider::endVideo(ShowResult result) {
    callbacks_.push_back([done = std::move(video_->done), result] { done(result); });
    video_.reset();
    loadRewarded();
}

double TestAdProvider::frameSeconds() {
    // A positive frameTime_ replaces the clock. Otherwise the first call yields 0, and a long
    // stall counts as no more than maxFrameTime.
    if (frameTime_ > 0) return frameTime_;
    const auto now = std::chrono::steady_clock::now();
    const double seconds = lastFrame_ ? std::chrono::duration<double>(now - *lastFrame_).count() : 0.0;
    lastFrame_ = now;
    return std::min(seconds, world_.settings().maxFrameTime);
}

// Runs on the game thread once a frame: timers, the video's countdown, then the
// callbacks, which may ask for more ads.
void TestAdProvider::framePass() {
    const double dt = frameSeconds();
    // Due timers are collected before any is fired, because a fired callback may add timers and so
    // invalidate the iterator.
    std::vector<std::function<void()>> due;
    for (auto it = timers_.begin(); it != timers_.end();) {
        it->left -= dt;
        if (it->left <= 0) {
            due.push_back(std::move(it->fire));
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& fire : due) fire();
    if (video_ && (video_->left -= dt) <= 0) endVideo(ShowResult::Finished);
    std::erase_if(banners_, [](const auto& b) { return b->hidden; });
    // The queue is taken out first, so a result queued by one of these callbacks waits for the
    // next pass.
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& callback : callbacks) callback();
}

int TestAdProvider::shownBanners() const {
    return static_cast<int>(std::count_if(banners_.begin(), banners_.end(), [](const auto& b) { return b->shown(); }));
}

float TestAdProvider::unitScale() const { return static_cast<float>(world_.screen().height) / 720.0f; }

// At 1920 by 1080 the scale is 1.5, so a 320 by 50 banner at the bottom becomes 480 by 75, placed
// at x 720 and y 1005.
RectF TestAdProvider::bannerRect(const Banner& banner) const {
    const float s = unitScale(), w = static_cast<float>(banner.size.width) * s, h = static_cast<float>(banner.size.height) * s;
    const auto& screen = world_.screen();
    return {(static_cast<float>(screen.width) - w) / 2,
            banner.position == AdPosition::Bottom ? static_cast<float>(screen.height) - h : 0, w, h};
}

RectF TestAdProvider::closeButton() const {
    const float s = unitScale(), size = 56 * s;
    return {static_cast<float>(world_.screen().width) - size - 16 * s, 16 * s, size, size};
}

RectF TestAdProvider::skipButton() const {
    const float s = unitScale(), w = 160 * s, h = 56 * s;
    const auto& screen = world_.screen();
    return {static_cast<float>(screen.width) - w - 24 * s, static_cast<float>(screen.height) - h - 24 * s, w, h};
}

void TestAdProvider::draw(Painter& painter) const {
    const Color paper{0.96f, 0.96f, 0.92f, 1}, ink{0.1f, 0.1f, 0.12f, 1}, button{0.85f, 0.85f, 0.85f, 1};
    const float s = unitScale();
    for (const auto& b : banners_)
        if (b->shown()) {
            const RectF r = bannerRect(*b);
            painter.fill(r, paper);
            painter.text("Test ad", r, r.h * 0.45f, 0.5f, ink);
        }
    if (!interstitialShown_ && !video_) return;
    const auto& screen = world_.screen();
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    painter.fill({0, 0, w, h}, video_ ? ink : paper);
    const Color text = video_ ? paper : ink;
    painter.text("Test ad", {0, h * 0.3f, w, 80 * s}, 64 * s, 0.5f, text);
    if (video_) {
        // Rounded up, so 4.2 seconds left reads as 5 and 0 is not shown while time remains.
        const int left = static_cast<int>(std::ceil(video_->left));
        painter.text("Reward in " + std::to_string(left), {0, h * 0.5f, w, 48 * s}, 32 * s, 0.5f, text);
        painter.fill(skipButton(), button);
        painter.text("Skip", skipButton(), 28 * s, 0.5f, ink);
    } else {
        painter.fill(closeButton(), button);
        painter.text("X", closeButton(), 32 * s, 0.5f, ink);
    }
}

// Returns true when an ad takes the press. A video is tested before an interstitial, matching what
// is drawn, and either one takes presses anywhere on the screen; a shown banner takes those inside
// it and does nothing more.
bool TestAdProvider::handlePointer(float x, float y) {
    const Vec2 p{x, y};
    if (video_) {
        if (skipButton().contains(p)) endVideo(ShowResult::Skipped);
        return true;
    }
    if (interstitialShown_) {
        if (closeButton().contains(p)) interstitialShown_ = false;
        return true;
    }
    return std::any_of(banners_.begin(), banners_.end(),
                       [&](const auto& b) { return b->shown() && bannerRect(*b).contains(p); });
}

}  // namespace rt
