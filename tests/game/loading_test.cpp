// Scene changes: the level manager's direct loads and replay, and the loading screen's
// delay, progress display and activation, with the deterministic stepped load.
#include <gtest/gtest.h>

#include <string>

#include "game/GameClasses.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LoadingScreenManager.h"
#include "runtime/store/Store.h"
#include "runtime/ui/Widgets.h"
#include "support/TestWorld.h"

using testing_support::TestWorld;

namespace {

// Checks scene changes by stepping frames of a chosen length, so the delay, each load step and the
// switch fall on known frames. SetUp adds empty scenes to switch to, enters Game1, then builds
// both managers on one object next to the menu, the loading screen and its widgets. A test makes a
// request through loader() or levels(), steps frames, and reads the text, the bar and the current
// scene's name. Only Percent and Bar are kept across a load, so loader() and levels() are for use
// before a switch.
class LoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* scene : {"Game1", "Game2", "Game3", "GameWin", "Credit_Scene"})
            w.addScene(scene, R"({"objects": []})");
        w.loadContent();
        ASSERT_TRUE(w.scenes().loadNow(w.world(), "Game1"));
        w.build(R"({"objects": [
          {"id": "menu", "name": "Menu"}, {"id": "screen", "name": "Loading Screen"},
          {"id": "txt", "name": "Percent", "components": [{"class": "Text"}]},
          {"id": "bar", "name": "Bar", "components": [{"class": "Slider"}]},
          {"name": "Managers", "components": [{"class": "LevelManager"},
            {"class": "LoadingScreenManager", "loadScreenObj": "screen", "Menu": "menu", "text": "txt", "slider": "bar"}]}]})");
        // Both references have to be taken before the screen is switched off on the next lines,
        // because findByName would no longer find it.
        menu = w.world().findByName("Menu");
        screen = w.world().findByName("Loading Screen");
        screen->setActive(false);
        // The bar and its text outlive the switch so that the last frame can be read.
        w.world().keepAcrossLoads(w.named("Percent"));
        w.world().keepAcrossLoads(w.named("Bar"));
    }
    LoadingScreenManager& loader() { return *w.named("Managers").getComponent<LoadingScreenManager>(); }
    LevelManager& levels() { return *w.named("Managers").getComponent<LevelManager>(); }
    const std::string& percent() { return w.named("Percent").getComponent<rt::Text>()->text(); }
    float bar() { return w.named("Bar").getComponent<rt::Slider>()->value(); }
    const std::string& scene() { return w.scenes().currentName(); }

    TestWorld w{[](rt::Registry& r) { registerGameClasses(r); }, "loading"};
    rt::ObjectRef menu, screen;  // held: the lookup by name skips inactive objects
};

TEST_F(LoadingTest, ARequestStartsInTheFirstFrameAfterMoreThanAFifthOfASecond) {
    loader().loadBehindLoadingScreen("Game3");
    w.frames(2, 0.1);
    EXPECT_TRUE(menu->activeSelf()) << "0.2 s is not more than 0.2 s";
    EXPECT_FALSE(screen->activeSelf());
    // The wait is now 0.3 s. The menu gives way to the screen in this same frame, and the display
    // starts at 0; the first load step shows one frame later.
    w.frames(1, 0.1);
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_EQ(percent(), "0 %");
    EXPECT_EQ(bar(), 0.0f);
}

TEST_F(LoadingTest, TheBarFollowsTheLoadAndFillsWhenTheSceneMayTakeOver) {
    loader().loadBehindLoadingScreen("Game3");
    w.frames(3, 0.1);
    struct Frame {
        const char* text;
        float bar;
    };
    for (Frame f : {Frame{"30 %", 0.3f}, Frame{"60 %", 0.6f}}) {
        w.frames(1, 0.1);
        EXPECT_EQ(percent(), f.text);
        EXPECT_EQ(bar(), f.bar) << f.text;
        EXPECT_EQ(scene(), "Game1");
    }
    // The third step reaches 0.9. The text shows that progress as it is, while the bar is set to
    // full, so the two differ in this frame only.
    w.frames(1, 0.1);
    EXPECT_EQ(percent(), "90 %");
    EXPECT_EQ(bar(), 1.0f);
    EXPECT_EQ(scene(), "Game3") << "activation was permitted in the frame that saw 0.9";
}

TEST_F(LoadingTest, APercentIsCutTowardsZero) {
    struct Case {
        float progress;
        const char* text;
    };
    // 0.3799 is the telling case: 37.99 is cut to 37, where rounding would give 38.
    for (Case c : {Case{0.0f, "0 %"}, Case{0.37f, "37 %"}, Case{0.3799f, "37 %"}, Case{0.9f, "90 %"}, Case{1.0f, "100 %"}})
        EXPECT_EQ(LoadingScreenManager::percentText(c.progress), c.text) << c.progress;
}

TEST_F(LoadingTest, AnUnknownSceneLeavesTheLoadingScreenUp) {
    loader().loadBehindLoadingScreen("Nowhere");
    // A known scene takes over after six such frames, so ten show that the load never happens
    // rather than being still under way.
    w.frames(10, 0.1);
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_EQ(scene(), "Game1");
}

TEST_F(LoadingTest, TheRewardedVideoCountRestartsFromThree) {
    struct Case {
        float stored, after;
    };
    // No manager is called here: stepping a frame is enough to bring a stored count of 3 or more
    // back to 0, while 2 stays.
    for (Case c : {Case{2, 2}, Case{3, 0}, Case{5, 0}}) {
        w.store().setFloat("ads_nmb", c.stored);
        w.frames(1);
        EXPECT_EQ(w.store().getFloat("ads_nmb"), c.after) << c.stored;
    }
}

TEST_F(LoadingTest, ReplayLoadsTheRecordedLevelAndRefusesAnEmptyName) {
    levels().reloadLevel();
    w.frames(1);
    EXPECT_EQ(scene(), "Game1") << "no level recorded yet";
    // The name is read from the store at each call, so a level recorded after the refused replay
    // counts at once.
    w.store().setString("CurLevel", "Game2");
    levels().reloadLevel();
    w.frames(1);
    EXPECT_EQ(scene(), "Game2");
}

TEST_F(LoadingTest, LoadSceneSwitchesAtTheEndOfTheFrameAndQuitAsksToClose) {
    levels().LoadScene("Nowhere");
    w.frames(1);
    EXPECT_EQ(scene(), "Game1");
    levels().QuitGame();
    EXPECT_TRUE(w.scenes().quitRequested());
    // Neither the unknown name nor the quit request blocks a later load. The call only files the
    // request, so the old name still stands until the frame has run.
    levels().LoadScene("GameWin");
    EXPECT_EQ(scene(), "Game1");
    w.frames(1);
    EXPECT_EQ(scene(), "GameWin");
}

}  // namespace
