// The death screen's frame counts, closing and pausing it, the continue by rewarded
// video, the banner across the first scenes of the scene order and the interstitial.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

#include "game/ads/InterstitialAds.h"
#include "game/pause/DeathScreen.h"
#include "game/pause/PauseScreen.h"
#include "game/player/Hero.h"
#include "runtime/ads/TestAdProvider.h"
#include "runtime/content/SceneManager.h"
#include "support/GameWorld.h"
#include "support/TestWorld.h"

using testing_support::GameWorld;

namespace {

// The watched height is a plain marker ("Watched"), so a test sets it frame by frame
// without the physics moving it; the health is the real player's.
class DeathPauseTest : public ::testing::Test {
protected:
    // Builds a whole scene whose components refer to each other by id. Tests with a table of cases
    // call this again for each case, which replaces the old world and with it every count, sound
    // and log line.
    void SetUp() override {
        w = std::make_unique<GameWorld>();
        w->build(std::string(R"({"objects": [
          {"id": "ground", "name": "Ground", "tag": "Ground", "layer": "Ground", "position": [0, -0.5],
           "components": [{"class": "BoxCollider", "size": [80, 1]}]},
          {"prefab": "Player", "id": "player", "position": [0, 0.05]},
          {"id": "watched", "name": "Watched"},
          {"id": "over", "name": "Death Screen", "active": false},
          {"id": "pause", "name": "Pause Screen", "active": false},
          {"id": "health", "name": "Health Display"},
          {"id": "controls", "name": "Controls"},
          {"name": "Music"},
          {"name": "GameControllerScript", "components": [{"class": "LevelManager"}]},
          {"name": "Screens", "components": [
            {"class": "GameOver", "gameovercanvas": "over", "pausecanvas": "pause", "healthcanvas": "health",
             "canvas": "controls", "Player": "watched"},
            {"class": "PauseGame", "pausecanvas": "pause", "healthcanvas": "health", "canvas": "controls"}]},)") +
                testing_support::kBanks + "]}");
        w->frames(1);  // everything begun
        // The ad provider's clock moves 0.1 s a frame, so ad times below can be read as frames: a
        // 0.45 s video is over by the fifth.
        ads().setFrameTime(0.1);
    }
    DeathScreen& over() { return w->the<DeathScreen>("Screens"); }
    PauseScreen& pause() { return w->the<PauseScreen>("Screens"); }
    rt::TestAdProvider& ads() { return w->world().system<rt::TestAdProvider>(); }
    // Any object by name, hidden ones too (lookups find active objects only).
    rt::GameObject& obj(const char* name) {
        for (rt::GameObject* o : w->world().objects())
            if (o->name() == name) return *o;
        // A missing name throws, which fails the test at once instead of handing back a null
        // reference.
        throw std::logic_error(std::string("no object ") + name);
    }
    bool shown(const char* name) { return obj(name).activeSelf(); }
    // Sets the health directly, without a hit, so the next frame is the first dying one.
    void kill() { w->the<Hero>("PlayerObject").health.points = 0; }
    int deathSounds() {
        // The list is kept in a local, so that begin and end belong to the same container.
        const auto s = w->sounds();
        return static_cast<int>(std::count_if(s.begin(), s.end(), [](const std::string& x) {
            return x.find(".death@") != std::string::npos;
        }));
    }
    // Finds the method by name in the class's table, as a control in a scene does, so a method
    // missing from that table fails here even if C++ code could call it. The ASSERT leaves this
    // helper only; the calling test goes on.
    void call(rt::Component& c, const char* method) {
        const rt::MethodInfo* m = c.classInfo().findMethod(method);
        ASSERT_NE(m, nullptr) << method << " is not callable by controls";
        m->call(c, rt::Arg{});
    }

    std::unique_ptr<GameWorld> w;
};

// Frames counted from the first dying one; the screen is hidden again before every
// frame so each frame that shows it is seen.
TEST_F(DeathPauseTest, TheDeathScreenComesAfterItsFrameCount) {
    struct Case {
        const char* name;
        bool dead;
        std::function<float(int)> height;  // of the watched player, by frame
        int frames;
        std::vector<int> shownOn;
    };
    // With the health out the screen comes on frame 102 and again 101 frames later, on 203. A fall
    // to -20 needs 12 frames and then 11 more. At -15 the dying count already runs, though the
    // screen waits for the height, so by frame 31 the count is long past 12 and reaching -20 shows
    // the screen at once. Exactly -20 is enough; -19.9 is not.
    const Case cases[] = {
        {"health out on frame 1", true, [](int) { return 0.0f; }, 210, {102, 203}},
        {"fallen to -20 at once", false, [](int) { return -20.0f; }, 25, {12, 23}},
        {"below -20 only after 30 frames", false, [](int f) { return f <= 30 ? -15.0f : -20.0f; }, 31, {31}},
        {"dead and fallen: whichever count is first", true, [](int) { return -25.0f; }, 24, {12, 23}},
        {"never below -20", false, [](int) { return -19.9f; }, 60, {}},
    };
    for (const Case& c : cases) {
        // Every case needs a new scene, since the death sound plays once per scene life and the
        // frame count has to start from zero.
        SetUp();  // a fresh scene per case
        if (c.dead) kill();
        std::vector<int> shownOn;
        for (int f = 1; f <= c.frames; ++f) {
            // The screen is hidden directly and not through NGameover, so the time scale stays 0
            // after the first showing. The second showing therefore proves that the count goes by
            // frames and not by game time.
            obj("Death Screen").setActive(false);
            obj("Watched").setPosition({0, c.height(f), 0});
            w->frames(1);
            if (f == 1) {
                EXPECT_EQ(deathSounds(), 1) << c.name << ": the death sound on the first dying frame";
                // The lookup sees active objects only, so this holds whether the music was
                // destroyed or just switched off.
                EXPECT_FALSE(w->world().findByName("Music")) << c.name;
            }
            if (shown("Death Screen")) {
                shownOn.push_back(f);
                EXPECT_EQ(w->world().timeScale(), 0.0f) << c.name;
                EXPECT_FALSE(shown("Health Display") || shown("Controls") || shown("Pause Screen")) << c.name;
            }
        }
        EXPECT_EQ(shownOn, c.shownOn) << c.name;
        EXPECT_EQ(deathSounds(), 1) << c.name << ": once per scene life";
    }
}

TEST_F(DeathPauseTest, ClosingTheDeathScreenWhileDeadBringsItBack) {
    kill();
    w->frames(102);  // the screen on frame 102
    ASSERT_TRUE(shown("Death Screen"));
    // Closing brings the interface and time back but does not restore the health, so the count
    // starts over from the frame the screen was last shown.
    call(over(), "NGameover");
    EXPECT_FALSE(shown("Death Screen"));
    EXPECT_TRUE(shown("Health Display") && shown("Controls"));
    EXPECT_EQ(w->world().timeScale(), 1.0f);
    w->frames(100);
    EXPECT_FALSE(shown("Death Screen"));
    w->frames(1);
    EXPECT_TRUE(shown("Death Screen")) << "101 frames after it was last shown";
    EXPECT_EQ(w->world().timeScale(), 0.0f);
}

TEST_F(DeathPauseTest, ClosingAHiddenScreenChangesNothing) {
    for (const char* method : {"NGameover", "NPause"}) {
        // A scale of 0.5 is neither the 0 of a pause nor the 1 of a restart, so a write of either
        // would show. The health display is switched off for the same reason: a close that ran in
        // full would turn it back on.
        w->world().setTimeScale(0.5f);
        obj("Health Display").setActive(false);
        // The cast gives both branches of the conditional a common type, since the two screens are
        // unrelated classes. The std::string makes the comparison one of text and not of pointers.
        call(method == std::string("NPause") ? static_cast<rt::Component&>(pause()) : over(), method);
        EXPECT_EQ(w->world().timeScale(), 0.5f) << method;
        EXPECT_FALSE(shown("Health Display")) << method;
        EXPECT_FALSE(shown("Death Screen") || shown("Pause Screen")) << method;
    }
}

TEST_F(DeathPauseTest, PauseStopsTimeOnceAndNPauseRestartsIt) {
    call(pause(), "Pause");
    EXPECT_TRUE(shown("Pause Screen"));
    EXPECT_FALSE(shown("Health Display") || shown("Controls"));
    EXPECT_EQ(w->world().timeScale(), 0.0f);
    // These two changes act as traces: a second Pause that did its work again would set the scale
    // back to 0 and hide the controls.
    w->world().setTimeScale(0.5f);
    obj("Controls").setActive(true);
    call(pause(), "Pause");
    EXPECT_EQ(w->world().timeScale(), 0.5f) << "already paused: nothing changes";
    EXPECT_TRUE(shown("Controls"));
    call(pause(), "NPause");
    EXPECT_FALSE(shown("Pause Screen"));
    EXPECT_TRUE(shown("Health Display") && shown("Controls"));
    // The scale becomes 1, not the 0.5 that was in force just before the call.
    EXPECT_EQ(w->world().timeScale(), 1.0f);
}

TEST_F(DeathPauseTest, PausingOnTheDeathScreen) {
    kill();
    w->frames(102);  // the screen on frame 102
    ASSERT_TRUE(shown("Death Screen"));
    // An open death screen does not hold back Pause: both screens are shown, and time was already
    // at 0.
    call(pause(), "Pause");
    EXPECT_TRUE(shown("Pause Screen") && shown("Death Screen"));
    EXPECT_EQ(w->world().timeScale(), 0.0f);
    call(pause(), "NPause");
    EXPECT_TRUE(shown("Death Screen")) << "the pause screen does not look at the death screen";
    EXPECT_EQ(w->world().timeScale(), 1.0f);
}

TEST_F(DeathPauseTest, TimeRestoringControlsOnlySetTheTimeScale) {
    // Neither screen is open here, and the time scale is restored all the same, unlike with
    // NGameover and NPause, which do nothing while their screen is hidden.
    for (const char* method : {"SetTimeToNormal", "ExtiSave"}) {
        w->world().setTimeScale(0);
        call(method == std::string("ExtiSave") ? static_cast<rt::Component&>(pause()) : over(), method);
        EXPECT_EQ(w->world().timeScale(), 1.0f) << method;
        EXPECT_FALSE(shown("Death Screen") || shown("Pause Screen")) << method;
    }
}

// The continue from the death screen, by how the video ends.
TEST_F(DeathPauseTest, ContinueByRewardedVideo) {
    enum class End { Watched, Skipped, Failed, NoneReady };
    struct Case {
        const char* name;
        End end;
        float adsNmb;
        bool reloaded;
        bool logged;
    };
    // Only a video watched to its end loads the level again. A failure also writes a log line, a
    // skip does not, and with no video ready the count stays 0 because nothing started.
    const Case cases[] = {
        {"watched", End::Watched, 1, true, false},
        {"skipped", End::Skipped, 1, false, false},
        {"failed", End::Failed, 1, false, true},
        {"none ready", End::NoneReady, 0, false, false},
    };
    for (const Case& c : cases) {
        SetUp();
        rt::TestAdProviderSettings s;
        // The 102 frames before the continue give the ad clock about 10 s, plenty for a load of
        // 0.25 s and far too little for one of 1000 s.
        s.rewardedLoadSeconds = c.end == End::NoneReady ? 1000 : 0.25;
        s.rewardedSeconds = 0.45;
        s.rewardedFails = c.end == End::Failed;
        ads().setSettings(s);
        // The continue loads the scene stored here. Its name differs from that of the test's own
        // scene, so the load can be seen in currentName.
        w->store().setString("CurLevel", "GameWin");
        kill();
        w->frames(102);  // the screen on frame 102
        ASSERT_TRUE(shown("Death Screen")) << c.name;

        call(over(), "SeeAds");
        EXPECT_EQ(w->store().getFloat("adson"), 1.0f) << c.name << ": set before the video";
        EXPECT_EQ(w->store().getFloat("ads_nmb"), c.adsNmb) << c.name << ": counted as the video starts";
        if (c.end == End::Skipped) {
            const rt::RectF skip = ads().skipButton();
            // One unit in from the button's corner is enough to land inside it.
            ads().handlePointer(skip.x + 1, skip.y + 1);
        }
        // Six frames are 0.6 s of ad time, which outlasts the 0.45 s video and leaves a frame for
        // the scene to change.
        w->frames(6);
        EXPECT_EQ(w->world().scenes().currentName() == "GameWin", c.reloaded) << c.name;
        // Without a reload the death screen's stopped time stays in force.
        EXPECT_EQ(w->world().timeScale(), c.reloaded ? 1.0f : 0.0f) << c.name;
        const auto& lines = w->world().log().lines();
        // The match is on the whole text, so this line and the message logged on failure have to
        // change together.
        const bool logged = std::any_of(lines.begin(), lines.end(), [](const auto& l) { return l.text == "dfsgsthdfhhdf"; });
        EXPECT_EQ(logged, c.logged) << c.name;
        // Checked again after the end of the video, which must not count it a second time.
        EXPECT_EQ(w->store().getFloat("ads_nmb"), c.adsNmb) << c.name;
    }
}

TEST_F(DeathPauseTest, AnInterstitialShowsOnlyOnceLoaded) {
    w->build(R"({"objects": [{"name": "Interstitial", "components": [{"class": "Ads_Intersitial"}]}]})");
    rt::TestAdProviderSettings s;
    s.interstitialLoadSeconds = 0.45;
    // The settings must be in place before the next frame, because loading starts when the
    // component begins.
    ads().setSettings(s);
    w->frames(1);  // begun: loading
    call(w->the<InterstitialAds>("Interstitial"), "GameOver");
    EXPECT_FALSE(ads().interstitialShown()) << "not loaded yet";
    // With the first frame this makes 0.6 s of ad time, past the 0.45 s the load takes.
    w->frames(5);
    call(w->the<InterstitialAds>("Interstitial"), "GameOver");
    EXPECT_TRUE(ads().interstitialShown());
    const rt::RectF close = ads().closeButton();
    ads().handlePointer(close.x + 1, close.y + 1);
    // The one ad loaded at the start is used up by now, so this call finds none to show.
    call(w->the<InterstitialAds>("Interstitial"), "GameOver");
    EXPECT_FALSE(ads().interstitialShown()) << "nothing loads another";
}

// Five tiny scenes; only the first holds the banner.
TEST(BannerTest, StaysInTheFirstFourScenesAndGoesOnTheFirstStepOfTheFifth) {
    const auto dir = testing_support::freshDir("banner");
    testing_support::writeFile(dir / "runtime.json", testing_support::kRuntimeJson);
    std::string list;
    for (int i = 0; i < 5; ++i) {
        const std::string name = "S" + std::to_string(i);
        // Each entry but the first is preceded by a comma, which keeps the list valid JSON.
        list += (i ? "," : "") + std::string(R"({"name": ")") + name + R"(", "file": "scenes/)" + name + R"(.json"})";
        testing_support::writeFile(dir / "scenes" / (name + ".json"),
                                   i == 0 ? R"({"objects": [{"name": "Banner", "components": [{"class": "AdmobIntegration"}]}]})"
                                          : R"({"objects": [{"name": "Ground"}]})");
    }
    testing_support::writeFile(dir / "scenes.json", "{\"scenes\": [" + list + "]}");
    testing_support::writeFile(dir / "ads.json", R"({"bannerLoadSeconds": 0.05})");
    {
        rt::Registry registry;
        rt::registerRuntimeClasses(registry);
        // Both sets of classes are registered before the scenes load, since scene files name their
        // components by class.
        registerGameClasses(registry);
        rt::EngineOptions o;
        o.contentDir = dir.string();
        o.echoLog = false;
        rt::Engine engine(registry, o);
        rt::Problems p;
        ASSERT_TRUE(engine.boot(p));
        rt::World& world = engine.world();
        rt::TestAdProvider& ads = world.system<rt::TestAdProvider>();
        ads.setFrameTime(0.1);
        ASSERT_TRUE(engine.scenes().loadNow(world, "S0"));
        engine.frame(0.02);
        // The reference is kept to compare identity later. A new object with the same name would
        // not equal it.
        const rt::ObjectRef banner = world.findByName("Banner");
        // Back to the first scene and on: its own banner object steps aside for the kept one.
        for (const char* scene : {"S1", "S0", "S2", "S3", "S4"}) {
            // The load is only requested here and happens at the end of the next frame, so
            // currentName changes after that frame and not before.
            engine.scenes().load(scene);
            engine.frame(0.02);  // the switch at the end of this frame
            ASSERT_EQ(engine.scenes().currentName(), scene);
            // S4 has index 4 and gets no extra frame: its first physics step removes the banner,
            // and the checks below need to see it still there.
            if (engine.scenes().currentIndex() <= 3) engine.frame(0.02);  // a returning banner object begins
            EXPECT_EQ(world.findByName("Banner"), banner) << scene << ": the same banner is kept";
            int banners = 0;
            // Counts over the full object list, because a lookup by name would return one banner
            // even if there were two.
            for (rt::GameObject* obj : world.objects()) banners += obj->name() == "Banner";
            EXPECT_EQ(banners, 1) << scene;
            EXPECT_EQ(ads.shownBanners(), 1) << scene;
        }
        // With time stopped a frame passes without a physics step, which shows that the removal
        // hangs on the step and not on the scene change or the frame.
        world.setTimeScale(0);
        engine.frame(0.02);
        EXPECT_TRUE(world.findByName("Banner")) << "no physics step while time stands";
        EXPECT_EQ(ads.shownBanners(), 1);
        world.setTimeScale(1);
        engine.frame(0.02);
        EXPECT_FALSE(world.findByName("Banner"));
        EXPECT_EQ(ads.shownBanners(), 0);
    }
    // The engine's block has closed by this point, so the engine is gone before its content folder
    // is deleted.
    std::filesystem::remove_all(dir);
}

}  // namespace
