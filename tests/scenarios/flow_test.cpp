// The game from a fresh store, played through its scenes as a player would.
#include <gtest/gtest.h>

#include "runtime/anim/Animator.h"
#include "runtime/ui/UiSystem.h"
#include "scenarios/Play.h"

using testing_support::Play;

namespace {

// Level 2 opens with a pit, its first checkpoint and a second pit: jumping only at the
// first, the hero dies in the second.
const std::vector<float> kGame2BeforeTheSecondPit{18.5, 35.5};

int banners(Play& play) { return play.world().system<rt::TestAdProvider>().shownBanners(); }

// Menu, level select, level 1 to its flag, the result screen, back to the level select
// with level 2 open, level 2, a fall, the continue through a test video and the
// checkpoint: the road a new player takes, all through the buttons.
TEST(GameFlow, FromTheMenuThroughTwoLevelsAndAContinue) {
    Play play;
    play.start("Menu");
    play.frames(120);
    EXPECT_EQ(banners(play), 1) << "the banner loads in the menu";

    play.click("Levels");
    ASSERT_TRUE(play.until("LevelSelect", 10));
    EXPECT_FALSE(play.named("Level 2")) << "a fresh store opens level 1 only";
    play.click("Level 1");
    ASSERT_TRUE(play.until("Game1", 600)) << "through the loading screen";
    play.frames(2);
    EXPECT_EQ(banners(play), 0) << "no banner in a level";

    play.autoplay([&] { return play.scene() != "Game1"; }, 60 * 60 * 5);
    ASSERT_EQ(play.scene(), "GameWin");
    EXPECT_EQ(play.store().getFloat("Level2"), 1.0f) << "the flag unlocked level 2";
    EXPECT_GT(play.store().getFloat("Coines"), 0.0f) << "the coins were counted for the result";

    play.frames(240);  // the score counts up and the buttons slide in
    play.click("Next");
    ASSERT_TRUE(play.until("LevelSelect", 10));
    ASSERT_TRUE(play.named("Level 2")) << "level 2 is open now";
    play.click("Next Level");
    play.frames(40);
    play.click("Level 2");
    ASSERT_TRUE(play.until("Game2", 600));

    // Past the first checkpoint, then into the second pit.
    play.frames(2);
    play.run(kGame2BeforeTheSecondPit, [] { return false; }, 60 * 60);
    const float checkpoint = play.store().getFloat("xposition");
    EXPECT_GT(checkpoint, 30.0f) << "the first checkpoint was saved";
    ASSERT_TRUE(play.hero());
    for (int i = 0; i < 600 && !play.named("Continue Button"); ++i) play.frames(1);
    ASSERT_TRUE(play.named("Continue Button")) << "the death screen shows";
    EXPECT_EQ(play.world().timeScale(), 0.0f);

    play.click("Continue Button");
    EXPECT_EQ(play.store().getFloat("adson"), 1.0f);
    EXPECT_EQ(play.store().getFloat("ads_nmb"), 1.0f) << "a video started";
    EXPECT_TRUE(play.world().system<rt::TestAdProvider>().videoPlaying());
    for (int i = 0; i < 60 * 8 && play.world().system<rt::TestAdProvider>().videoPlaying(); ++i) play.frames(1);
    play.frames(3);
    ASSERT_EQ(play.scene(), "Game2");
    ASSERT_TRUE(play.hero());
    EXPECT_NEAR(play.named("PlayerObject")->position().x, checkpoint, 0.5f) << "back at the checkpoint";
    EXPECT_EQ(play.store().getFloat("adson"), 0.0f);
    EXPECT_EQ(play.world().timeScale(), 1.0f);
    auto& animator = *play.named("PlayerObject")->getComponent<rt::Animator>();
    EXPECT_EQ(animator.layerWeight(play.store().getInt("LayerWeight")), 1.0f) << "with the gun he held there";
    EXPECT_GT(play.store().getInt("LayerWeight"), 0) << "he held a gun at the checkpoint";
}

// The menus with keys alone, as on a desktop or a television: the menu, the level
// select's arrows and cards, and the pause screen over a level.
TEST(GameFlow, TheMenusWorkByKeysAlone) {
    Play play;
    rt::Input& input = play.world().input();
    auto tap = [&](const char* key) {
        input.keyDown(key);
        play.frames(1);
        input.keyUp(key);
        play.frames(1);
    };
    auto focused = [&]() -> std::string {
        rt::Component* c = play.world().system<rt::UiSystem>().focused();
        return c ? c->object().name() : "none";
    };
    play.start("Menu");
    play.frames(30);
    EXPECT_EQ(focused(), "Play");
    tap("Down");
    EXPECT_EQ(focused(), "Levels");
    tap("Return");
    ASSERT_TRUE(play.until("LevelSelect", 10));
    play.frames(30);
    EXPECT_EQ(focused(), "Next Level");
    tap("Left");
    EXPECT_EQ(focused(), "Level 1");
    tap("Right");
    EXPECT_EQ(focused(), "Next Level") << "the strip's arrow is the card's neighbour";
    tap("Left");
    tap("Return");
    ASSERT_TRUE(play.until("Game1", 600));
    play.frames(30);
    EXPECT_EQ(focused(), "none") << "the HUD and the controls are not navigable";
    EXPECT_FALSE(input.keysToInterface());

    play.click("Pause Button");
    EXPECT_EQ(focused(), "Resume Button");
    EXPECT_TRUE(input.keysToInterface()) << "the arrows are the pause screen's";
    tap("Down");
    EXPECT_EQ(focused(), "Settings Button");
    tap("Down");
    tap("Down");
    EXPECT_EQ(focused(), "Pause Menu Button");
    tap("Return");
    EXPECT_TRUE(play.until("Menu", 600));
}

// Each finished level opens the next one's card: after level N's flag, the level select
// shows level N + 1 open and its card starts it. After the last level the credits lead
// back to the menu.
TEST(GameFlow, EachLevelOpensTheNextOnTheLevelSelect) {
    Play play;
    for (int next = 2; next <= 14; ++next) {
        const std::string card = "Level " + std::to_string(next);
        play.start("LevelSelect");
        play.frames(1);
        EXPECT_FALSE(play.named(card)) << card << " is still locked";
        play.store().setFloat("Level" + std::to_string(next), 1);  // as level next - 1's flag writes it
        play.start("LevelSelect");
        play.frames(1);
        ASSERT_TRUE(play.named(card)) << card << " is open";
        play.click(card);
        EXPECT_TRUE(play.until("Game" + std::to_string(next), 600)) << card << " starts its level";
    }
    play.start("Credit_Scene");
    play.frames(30);
    play.click("Menu");
    EXPECT_TRUE(play.until("Menu", 10));
}

}  // namespace
