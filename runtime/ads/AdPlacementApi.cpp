#include "runtime/ads/AdPlacementApi.h"

#include <emscripten.h>

#include <string>
#include <utility>

#include "runtime/ads/TestAdProvider.h"

namespace {

// The page's side of the API. Event codes are AdPlacementApi::Event's.
EM_JS(int, page_has_ad_placement, (), {
    return typeof window.adBreak === 'function' && typeof window.adConfig === 'function' ? 1 : 0;
});

EM_JS(void, page_ad_config, (), {
    window.adConfig({
        preloadAdBreaks: 'on',
        sound: 'on',
        onReady: function() { Module._mirage_ad_event(0, 0); },
    });
});

// One break: the game's frames and sound stop at beforeAd and come back at afterAd or,
// whatever happened, at adBreakDone.
EM_JS(void, page_ad_break, (int id, int rewarded, const char* name), {
    var paused = false;
    var ctx = function() { return Module.SDL2 && Module.SDL2.audioContext; };
    var pause = function() {
        if (paused) return;
        paused = true;
        if (Module.pauseMainLoop) Module.pauseMainLoop();
        if (ctx()) ctx().suspend().catch(function() {});
    };
    var resume = function() {
        if (!paused) return;
        paused = false;
        if (Module.resumeMainLoop) Module.resumeMainLoop();
        if (ctx()) ctx().resume().catch(function() {});
    };
    var report = function(what) { Module._mirage_ad_event(id, what); };
    var placement = {
        type: rewarded ? 'reward' : 'next',
        name: UTF8ToString(name),
        beforeAd: pause,
        afterAd: resume,
        adBreakDone: function() { resume(); report(3); },
    };
    if (rewarded) {
        // The game's continue button was the offer: the video starts at once.
        placement.beforeReward = function(showAdFn) { showAdFn(); };
        placement.adViewed = function() { report(1); };
        placement.adDismissed = function() { report(2); };
    }
    window.adBreak(placement);
});

EM_JS(void, page_banner, (int shown), {
    var banner = document.getElementById('ad-banner');
    if (banner) banner.hidden = !shown;
});

std::vector<std::pair<int, rt::AdPlacementApi::Event>>& pendingEvents() {
    static std::vector<std::pair<int, rt::AdPlacementApi::Event>> events;
    return events;
}

}  // namespace

extern "C" {
// The page's callbacks (above): a break's id, or 0 for the API's start, and the event.
EMSCRIPTEN_KEEPALIVE void mirage_ad_event(int breakId, int event) {
    if (event < 0 || event > static_cast<int>(rt::AdPlacementApi::Event::Done)) return;
    rt::AdPlacementApi::report(breakId, static_cast<rt::AdPlacementApi::Event>(event));
}
}

namespace rt {

class AdPlacementApi::Banner : public BannerAd {
public:
    void load(const AdRequest&) override { page_banner(1); }
    void hide() override { page_banner(0); }
};

class AdPlacementApi::Interstitial : public InterstitialAd {
public:
    explicit Interstitial(AdPlacementApi& api) : api_(api) {}
    // The API loads its ads itself once configured.
    void load(const AdRequest&) override { api_.initialize([] {}); }
    bool isLoaded() const override { return api_.ready_ && !shown_; }
    void show() override {
        if (!isLoaded()) return;
        shown_ = true;
        api_.startBreak(false, "interstitial", {});
    }

private:
    AdPlacementApi& api_;
    bool shown_ = false;
};

AdPlacementApi::AdPlacementApi(World& world) : System("ad placement api", {Stage::Ads}), world_(world) {}

AdPlacementApi::~AdPlacementApi() { pendingEvents().clear(); }

void AdPlacementApi::report(int breakId, Event event) { pendingEvents().emplace_back(breakId, event); }

void AdPlacementApi::start() { provided_ = page_has_ad_placement() == 1; }

void AdPlacementApi::run(Stage) {
    // Callbacks may ask for more ads: take the queue first.
    std::vector<std::pair<int, Event>> events;
    events.swap(pendingEvents());
    for (const auto& [id, event] : events) {
        if (id == 0) {
            if (event != Event::Ready) continue;
            ready_ = true;
            std::vector<std::function<void()>> waiting;
            waiting.swap(waiting_);
            for (auto& done : waiting) done();
            continue;
        }
        auto found = breaks_.find(id);
        if (found == breaks_.end()) continue;
        Break& b = found->second;
        if (event == Event::Viewed) b.result = ShowResult::Finished;
        else if (event == Event::Dismissed && b.result != ShowResult::Finished) b.result = ShowResult::Skipped;
        else if (event == Event::Done) {
            Break ended = std::move(b);
            breaks_.erase(found);
            if (ended.done) ended.done(ended.result);
        }
    }
}

void AdPlacementApi::initialize(std::function<void()> done) {
    if (!configured_) {
        configured_ = true;
        page_ad_config();
    }
    if (ready_) pendingEvents().emplace_back(0, Event::Ready);  // answered in the next ads stage, as always
    waiting_.push_back(std::move(done));
}

// The units name the publisher's ad units for networks that take them; the page's API
// is configured by the site's own ad tag, so these are the same settings as the test ads'.
const AdUnits& AdPlacementApi::units() const { return world_.system<TestAdProvider>().units(); }

std::shared_ptr<BannerAd> AdPlacementApi::createBanner(std::string_view, AdSize, AdPosition) {
    return std::make_shared<Banner>();
}

std::shared_ptr<InterstitialAd> AdPlacementApi::createInterstitial(std::string_view) {
    return std::make_shared<Interstitial>(*this);
}

void AdPlacementApi::showRewarded(std::string_view placement, std::function<void(ShowResult)> done) {
    if (!ready_) {
        // Never inside the call that asked: the result comes with the next ads stage.
        breaks_[nextBreak_] = {std::move(done), ShowResult::Failed};
        report(nextBreak_++, Event::Done);
        return;
    }
    startBreak(true, placement, {std::move(done), ShowResult::Failed});
}

void AdPlacementApi::startBreak(bool rewarded, std::string_view name, Break b) {
    const int id = nextBreak_++;
    breaks_[id] = std::move(b);
    page_ad_break(id, rewarded ? 1 : 0, std::string(name).c_str());
}

void addAdSystems(World& world) {
    world.addSystem<TestAdProvider>(world);
    world.addSystem<AdPlacementApi>(world);
}

AdNetwork& ads(World& world) {
    AdPlacementApi& page = world.system<AdPlacementApi>();
    if (page.provided()) return page;
    return world.system<TestAdProvider>();
}

}  // namespace rt
