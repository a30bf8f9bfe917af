// The test ads: settings from content/ads.json, load delays in real frame time (also at
// time scale 0), what stands on screen and where presses go, and every outcome of a
// rewarded video, reported in a frame pass and never inside the call.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "runtime/ads/TestAdProvider.h"
#include "runtime/render/RecordingPainter.h"
#include "support/TestWorld.h"

using testing_support::TestWorld;

namespace {

// Drives the test ad provider through a world in which a frame adds 0.1 s of ad time, so load and
// play delays can be checked by counting frames. A test gets the provider from ads(), which
// attaches the content and starts the world, or from quickAds(), which does the same and then
// shortens the delays. Settings meant to come from the content folder must therefore be written
// before either call. Results are read back through the provider's state, the calls it makes on a
// recording painter, its answers to presses and the callbacks it runs during frames. Tests that
// loop over cases build a separate world for each case.
class AdsTest : public ::testing::Test {
protected:
    // Call before the first use of the ads: they read their settings once, as the world starts.
    void writeSettings(const std::string& json) { testing_support::writeFile(w.dir() / "ads.json", json); }
    rt::TestAdProvider& ads() {
        w.world().setContent(&w.content());
        w.world().start();
        rt::TestAdProvider& a = w.world().system<rt::TestAdProvider>();
        a.setFrameTime(0.1);
        return a;
    }
    // Quick loads: banner 0.5 s, interstitial 1 s, video ready after 0.3 s, playing 0.5 s.
    rt::TestAdProvider& quickAds() {
        rt::TestAdProvider& a = ads();
        rt::TestAdProviderSettings s;
        // The delays sit halfway between two frames. At 0.1 s a frame, 0.45 s is not reached after
        // four frames (0.4) and is passed on the fifth (0.5), so rounding in the summed time
        // cannot move a result to another frame.
        s.bannerLoadSeconds = 0.45;
        s.interstitialLoadSeconds = 0.95;
        s.rewardedLoadSeconds = 0.25;
        s.rewardedSeconds = 0.45;
        a.setSettings(s);
        return a;
    }
    // Draws one picture at the world's current screen size and keeps only the text calls, in
    // drawing order. An empty result means no text was drawn, even if shapes were.
    std::vector<std::string> texts(const rt::TestAdProvider& a) {
        rt::RecordingPainter p(w.world().screen().width, w.world().screen().height);
        a.draw(p);
        std::vector<std::string> out;
        for (const auto& c : p.calls)
            if (c.kind == rt::RecordingPainter::Call::Kind::Text) out.push_back(c.what);
        return out;
    }

    TestWorld w{[](rt::Registry&) {}, "ads"};
};

TEST_F(AdsTest, SettingsComeFromTheContentFolder) {
    writeSettings(R"({"bannerUnit": "unit-b", "interstitialUnit": "unit-i", "bannerLoadSeconds": 0.25,
                      "rewardedSeconds": 7, "fill": false})");
    const rt::TestAdProviderSettings& s = ads().settings();
    EXPECT_EQ(s.units.banner, "unit-b");
    EXPECT_EQ(s.units.interstitial, "unit-i");
    // 0.25 has an exact binary form, so plain equality is enough here.
    EXPECT_EQ(s.bannerLoadSeconds, 0.25);
    EXPECT_EQ(s.rewardedSeconds, 7);
    EXPECT_FALSE(s.fill);
    EXPECT_EQ(s.interstitialLoadSeconds, rt::TestAdProviderSettings{}.interstitialLoadSeconds) << "left out: the default";
    // Leaving keys out of a readable file is normal use and logs nothing.
    EXPECT_TRUE(w.world().log().lines().empty());
}

TEST_F(AdsTest, AMissingOrBrokenSettingsFileMeansDefaultsAndAWarning) {
    for (const char* file : {"", "{not json"}) {
        // Settings are read once at the start and the log keeps its lines, so a shared world would
        // carry the first case's warning into the second.
        TestWorld fresh{[](rt::Registry&) {}, "ads-defaults"};
        if (*file) testing_support::writeFile(fresh.dir() / "ads.json", file);
        fresh.world().setContent(&fresh.content());
        fresh.world().start();
        const rt::TestAdProviderSettings& s = fresh.world().system<rt::TestAdProvider>().settings();
        EXPECT_EQ(s.units.banner, "") << file;
        EXPECT_EQ(s.bannerLoadSeconds, rt::TestAdProviderSettings{}.bannerLoadSeconds) << file;
        // Stops the test when the count is wrong, so the next line never indexes an empty log.
        ASSERT_EQ(fresh.world().log().lines().size(), 1u) << file;
        EXPECT_EQ(fresh.world().log().lines()[0].level, rt::Log::Level::Warning) << file;
    }
}

TEST_F(AdsTest, InitialisationCompletesInAFramePassAfterItsDelay) {
    rt::TestAdProvider& a = ads();
    int done = 0;
    a.initialize([&] { ++done; });
    EXPECT_EQ(done, 0) << "never inside the call";
    w.frames(1);
    EXPECT_EQ(done, 0) << "0.1 of 0.2 s";
    // Goes to 0.3 s, a frame past the delay, so the check does not hang on 0.1 + 0.1 meeting 0.2
    // exactly. The count of 1 also shows that the extra frame does not report twice.
    w.frames(2);
    EXPECT_EQ(done, 1);
}

TEST_F(AdsTest, ABannerShowsAtTheBottomOnceLoadedUntilHidden) {
    w.world().setScreen(1280, 720);
    rt::TestAdProvider& a = quickAds();
    auto banner = a.createBanner("unit", {360, 60}, rt::AdPosition::Bottom);
    banner->load({});
    w.world().setTimeScale(0);
    w.frames(4);
    EXPECT_EQ(a.shownBanners(), 0) << "0.4 of 0.45 s";
    w.frames(1);
    EXPECT_EQ(a.shownBanners(), 1) << "ad time runs while the game is stopped";

    rt::RecordingPainter p(1280, 720);
    a.draw(p);
    ASSERT_EQ(p.calls.size(), 2u);
    // Centred and flush with the bottom edge: x = (1280 - 360) / 2 = 460 and y = 720 - 60 = 660.
    EXPECT_EQ(p.calls[0].dst, (rt::RectF{460, 660, 360, 60}));
    EXPECT_EQ(p.calls[1].what, "Test ad");
    EXPECT_TRUE(a.handlePointer(640, 700)) << "a press on the banner is the banner's";
    EXPECT_FALSE(a.handlePointer(640, 300));

    banner->hide();
    EXPECT_EQ(a.shownBanners(), 0);
    EXPECT_TRUE(texts(a).empty());
    // The same point was taken while the banner stood there, so hiding must give the area back to
    // the game.
    EXPECT_FALSE(a.handlePointer(640, 700));
}

TEST_F(AdsTest, WithoutFillNothingEverLoads) {
    rt::TestAdProvider& a = quickAds();
    // Changes a copy of the current settings, so the quick delays stay in force and only the fill
    // differs.
    rt::TestAdProviderSettings s = a.settings();
    s.fill = false;
    a.setSettings(s);
    auto banner = a.createBanner("unit", {360, 60}, rt::AdPosition::Bottom);
    auto interstitial = a.createInterstitial("unit");
    banner->load({});
    interstitial->load({});
    // 3 s of ad time, over three times the longest quick load, so nothing is missing merely for
    // lack of time.
    w.frames(30);
    EXPECT_EQ(a.shownBanners(), 0);
    EXPECT_FALSE(interstitial->isLoaded());
    EXPECT_FALSE(a.isRewardedReady());
}

TEST_F(AdsTest, AnInterstitialShowsOnceLoadedAndClosesWithItsButton) {
    rt::TestAdProvider& a = quickAds();
    auto interstitial = a.createInterstitial("unit");
    interstitial->load({});
    w.frames(9);
    ASSERT_FALSE(interstitial->isLoaded());
    interstitial->show();
    EXPECT_FALSE(a.interstitialShown()) << "not loaded yet";
    w.frames(1);
    // Also shows that the early show() was dropped, not kept for later: an ad shown on loading
    // would already be used up.
    ASSERT_TRUE(interstitial->isLoaded());
    interstitial->show();
    EXPECT_TRUE(a.interstitialShown());
    EXPECT_FALSE(interstitial->isLoaded()) << "showing uses it up";
    const auto t = texts(a);
    EXPECT_NE(std::find(t.begin(), t.end(), "Test ad"), t.end());
    EXPECT_NE(std::find(t.begin(), t.end(), "X"), t.end());

    EXPECT_TRUE(a.handlePointer(10, 500)) << "a full-screen ad takes every press";
    EXPECT_TRUE(a.interstitialShown());
    const rt::RectF close = a.closeButton();
    // One unit inside the button's corner, so the press does not depend on how the edge itself is
    // treated.
    EXPECT_TRUE(a.handlePointer(close.x + 1, close.y + 1));
    EXPECT_FALSE(a.interstitialShown());
    // No load() has followed the first showing, so this call has nothing to show.
    interstitial->show();
    EXPECT_FALSE(a.interstitialShown());
}

// How a rewarded video can end, and what the callback then hears.
TEST_F(AdsTest, RewardedVideoOutcomes) {
    enum class Do { Watch, PressSkip, Fail, ShowUnready };
    struct Case {
        const char* name;
        Do action;
        rt::ShowResult expected;
        bool played;  // the video stood on screen
    };
    const Case cases[] = {
        {"watched to the end", Do::Watch, rt::ShowResult::Finished, true},
        {"skipped", Do::PressSkip, rt::ShowResult::Skipped, true},
        {"failing", Do::Fail, rt::ShowResult::Failed, false},
        {"shown before ready", Do::ShowUnready, rt::ShowResult::Failed, false},
    };
    for (const Case& c : cases) {
        TestWorld fresh{[](rt::Registry&) {}, "ads-rewarded"};
        fresh.world().setContent(&fresh.content());
        fresh.world().start();
        rt::TestAdProvider& a = fresh.world().system<rt::TestAdProvider>();
        a.setFrameTime(0.1);
        rt::TestAdProviderSettings s;
        s.rewardedLoadSeconds = 0.25;
        s.rewardedSeconds = 0.45;
        // Only the showing fails. The video still loads and reports ready, which the assertion
        // below requires for this case too.
        s.rewardedFails = c.action == Do::Fail;
        a.setSettings(s);
        if (c.action != Do::ShowUnready) {
            // 0.3 s passes the 0.25 s load. No load call is needed: the provider fetches rewarded
            // videos by itself, unlike banners and interstitials.
            fresh.frames(3);
            ASSERT_TRUE(a.isRewardedReady()) << c.name;
        } else {
            EXPECT_FALSE(a.isRewardedReady()) << c.name;
        }

        // Empty until the callback runs, which keeps "not reported yet" apart from every real
        // outcome.
        std::optional<rt::ShowResult> result;
        a.showRewarded("placement", [&](rt::ShowResult r) { result = r; });
        EXPECT_EQ(a.videoPlaying(), c.played) << c.name;
        EXPECT_FALSE(a.isRewardedReady()) << c.name;
        if (c.action == Do::PressSkip) {
            const rt::RectF skip = a.skipButton();
            EXPECT_TRUE(a.handlePointer(skip.x + 1, skip.y + 1)) << c.name;
        }
        if (c.action == Do::Watch) {
            fresh.frames(4);
            EXPECT_FALSE(result) << c.name << ": 0.4 of 0.45 s";
            // Collects from this case's own provider and world; texts() would take the screen size
            // from the fixture's world.
            const auto t = [&] {
                rt::RecordingPainter p;
                a.draw(p);
                std::vector<std::string> out;
                for (const auto& call : p.calls) out.push_back(call.what);
                return out;
            }();
            // With 0.05 s left the countdown still reads 1, not 0.
            EXPECT_NE(std::find(t.begin(), t.end(), "Reward in 1"), t.end()) << c.name;
            EXPECT_NE(std::find(t.begin(), t.end(), "Skip"), t.end()) << c.name;
        }
        EXPECT_FALSE(result) << c.name << ": reported in a frame pass only";
        // For the watched video this is the fifth frame, 0.5 s, which passes its 0.45 s. The other
        // outcomes are already settled and only wait for a frame to deliver them.
        fresh.frames(1);
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(*result, c.expected) << c.name;
        EXPECT_FALSE(a.videoPlaying()) << c.name;
        fresh.frames(3);
        EXPECT_TRUE(a.isRewardedReady()) << c.name << ": the next video loads";
    }
}

}  // namespace
