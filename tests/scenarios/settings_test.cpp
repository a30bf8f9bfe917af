// The settings screen, driven as players drive it: by keys from the title menu, and by
// touch from the pause screen of a level; what it sets is in the store, takes effect at
// once and is there again after the game is started anew.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Play.h"
#include "game/frame/Vocabulary.h"
#include "runtime/audio/Audio.h"
#include "runtime/store/Store.h"
#include "runtime/ui/Layers.h"
#include "runtime/ui/UiSystem.h"

namespace {

using testing_support::Play;

// Plays the title menu by keys alone, without the pointer. It only refers to the Play it is given,
// so that Play must outlive it.
struct Keys {
    Play& play;
    // The key stays down for one whole frame and up for another, so a frame sees the press and a
    // later one the release. Without the second frame, tapping the same key twice in a row could
    // look like one long hold, and the repeated Left taps on the sliders count on each being a
    // press of its own.
    void tap(const char* key) {
        play.world().input().keyDown(key);
        play.frames(1);
        play.world().input().keyUp(key);
        play.frames(1);
    }
    // With nothing focused this gives "none", so a failed comparison prints a readable word
    // instead of dereferencing null.
    std::string focused() {
        rt::Component* c = play.world().system<rt::UiSystem>().focused();
        return c ? c->object().name() : "none";
    }
};

// False for a hidden object and also for a name that is not found. A false result therefore only
// means something beside a check elsewhere that the same name can be shown.
bool shown(Play& play, const std::string& name) {
    rt::GameObject* o = play.named(name);
    return o && o->activeInHierarchy();
}

// The object must exist and carry a Slider, as neither lookup is checked; switchOn asks the same
// for a Toggle.
float sliderValue(Play& play, const std::string& name) { return play.named(name)->getComponent<rt::Slider>()->value(); }
bool switchOn(Play& play, const std::string& name) { return play.named(name)->getComponent<rt::Toggle>()->isOn(); }

// Removes the save and its .bak, so that nothing left by an earlier run can supply settings.
// Removing a file that is not there is no error. The name keeps one test's file apart from
// another's.
std::string freshStorePath(const char* name) {
    auto path = std::filesystem::temp_directory_path() / (std::string("mirage-settings-") + name + ".save");
    std::filesystem::remove(path);
    std::filesystem::remove(path.string() + ".bak");
    return path.string();
}

// From the menu by keys alone: the sliders move by tenths, the switches flip, the
// pause key goes back to the menu, and every change is in the store and the sound at once.
TEST(Settings, TheMenuOpensThemAndKeysWorkEveryOne) {
    std::string path = freshStorePath("keys");
    {
        Play play;
        // The store is opened before the scene starts, here and in the second run below, so the
        // menu comes up with the file's settings already in place.
        play.store().open(path);
        Keys keys{play};
        play.start("Menu");
        play.frames(30);
        EXPECT_FALSE(shown(play, "Settings Screen"));
        keys.tap("Right");  // SETTINGS stands beside PLAY, in the menu's second column
        ASSERT_EQ(keys.focused(), "Settings");
        keys.tap("Return");
        play.frames(1);  // the focus goes over in the next frame
        ASSERT_TRUE(shown(play, "Settings Screen"));
        EXPECT_FALSE(shown(play, "Menu Panel")) << "the menu's buttons hide under it";
        EXPECT_EQ(keys.focused(), "Music Volume");
        EXPECT_FLOAT_EQ(sliderValue(play, "Music Volume"), 1) << "a new game plays at full volume";

        keys.tap("Left");
        keys.tap("Left");
        keys.tap("Left");
        EXPECT_EQ(keys.focused(), "Music Volume") << "sideways keys move the slider, not the focus";
        // The store keeps what is taken off the volume, not the volume itself: three steps of a
        // tenth down from 1 leave the slider at 0.7, stored as 0.3.
        EXPECT_NEAR(play.store().getFloat(key::musicAttenuation), 0.3f, 1e-5);
        EXPECT_NEAR(play.world().audio().musicGain(), 0.7f, 1e-5) << "at once";
        EXPECT_FLOAT_EQ(play.world().audio().effectsGain(), 1);

        keys.tap("Down");
        EXPECT_EQ(keys.focused(), "Effects Volume");
        // Ten steps take the slider from 1 to 0; the two further taps must change nothing, so the
        // store ends at 1 and not 1.2.
        for (int i = 0; i < 12; ++i) keys.tap("Left");
        EXPECT_FLOAT_EQ(play.store().getFloat(key::effectsAttenuation), 1) << "held at the end of the range";
        EXPECT_FLOAT_EQ(play.world().audio().effectsGain(), 0);

        keys.tap("Down");
        EXPECT_EQ(keys.focused(), "Hold To Fire");
        keys.tap("Return");
        EXPECT_FLOAT_EQ(play.store().getFloat(key::holdToFire), 1);
        keys.tap("Down");
        EXPECT_EQ(keys.focused(), "Reduced Flashing");
        keys.tap("Return");
        EXPECT_FLOAT_EQ(play.store().getFloat(key::reducedFlashing), 1);
        keys.tap("Down");
        EXPECT_EQ(keys.focused(), "Touch Size");
        keys.tap("Right");
        keys.tap("Right");
        EXPECT_NEAR(play.store().getFloat(key::touchSizeOffset), 0.1f, 1e-5) << "5 % a step";
        keys.tap("Down");
        EXPECT_EQ(keys.focused(), "Touch Opacity");
        keys.tap("Left");
        EXPECT_NEAR(play.store().getFloat(key::touchOpacityOffset), -0.1f, 1e-5);
        keys.tap("Down");
        EXPECT_EQ(keys.focused(), "Left Handed");
        keys.tap("Return");
        EXPECT_FLOAT_EQ(play.store().getFloat(key::leftHanded), 1);
        keys.tap("Down");
        EXPECT_EQ(keys.focused(), "Full Resolution");
        keys.tap("Return");
        EXPECT_FLOAT_EQ(play.store().getFloat(key::resolution), 1) << "every pixel drawn";
        keys.tap("Down");
        EXPECT_EQ(keys.focused(), "Speedrun Clock") << "the racing row, under the switches above";
        EXPECT_FALSE(switchOn(play, "Speedrun Clock")) << "off by default";
        keys.tap("Return");
        EXPECT_FLOAT_EQ(play.store().getFloat(key::speedrunClock), 1);
        // On a switch a sideways key moves the focus along the row, while on a slider it changes
        // the value.
        keys.tap("Right");
        EXPECT_EQ(keys.focused(), "Ghost");
        EXPECT_TRUE(switchOn(play, "Ghost")) << "the ghost is shown until the player says otherwise";
        keys.tap("Return");
        // This switch starts on, so off is the choice that has to be kept: has() shows that the
        // key was written, and the 0 is what was written.
        EXPECT_TRUE(play.store().has(key::ghost));
        EXPECT_FLOAT_EQ(play.store().getFloat(key::ghost), 0);
        keys.tap("Down");
        EXPECT_EQ(keys.focused(), "Settings Back");
        keys.tap("Left");
        EXPECT_EQ(keys.focused(), "Progress Open") << "the title menu's settings move progress to another device";
        keys.tap("Right");
        EXPECT_EQ(keys.focused(), "Settings Back");

        ASSERT_TRUE(play.world().system<rt::UiSystem>().clickPauseControl()) << "the pause keys go back";
        // The pause control was clicked directly and not through tap(), which runs its own frames,
        // so the frames in which the screens change over are run here.
        play.frames(2);
        EXPECT_FALSE(shown(play, "Settings Screen"));
        EXPECT_TRUE(shown(play, "Menu Panel"));
        EXPECT_EQ(keys.focused(), "Settings") << "back where the player left the menu";
        // The second Play below reads this file, so the changes must be on disk before this scope
        // ends and the first Play is destroyed.
        ASSERT_TRUE(play.store().flush());
    }
    // A new start of the game reads them back.
    Play play;
    play.store().open(path);
    play.start("Menu");
    play.frames(2);
    // Checked before the settings screen is opened, so the gains must come from the store at
    // start-up and not from the sliders.
    EXPECT_NEAR(play.world().audio().musicGain(), 0.7f, 1e-5);
    EXPECT_FLOAT_EQ(play.world().audio().effectsGain(), 0);
    play.click("Settings");
    EXPECT_NEAR(sliderValue(play, "Music Volume"), 0.7f, 1e-5);
    EXPECT_FLOAT_EQ(sliderValue(play, "Effects Volume"), 0);
    EXPECT_TRUE(switchOn(play, "Hold To Fire"));
    EXPECT_TRUE(switchOn(play, "Reduced Flashing"));
    // The touch sliders hold a signed offset from the default, the same number as the store,
    // unlike the volume sliders, which show one minus the stored value.
    EXPECT_NEAR(sliderValue(play, "Touch Size"), 0.1f, 1e-5);
    EXPECT_NEAR(sliderValue(play, "Touch Opacity"), -0.1f, 1e-5);
    EXPECT_TRUE(switchOn(play, "Left Handed"));
    EXPECT_TRUE(switchOn(play, "Speedrun Clock"));
    EXPECT_FALSE(switchOn(play, "Ghost"));
    std::filesystem::remove(path);
    std::filesystem::remove(path + ".bak");
}

// From a level's pause screen by touch: the level stays paused under the settings, BACK
// returns to the pause screen, and a slider follows the finger.
TEST(Settings, ThePauseScreenOpensThemAndBackReturnsToIt) {
    Play play;
    play.start("Game1");
    play.frames(30);
    play.click("Pause Button");
    ASSERT_TRUE(shown(play, "Paused Screen"));
    play.click("Settings Button");
    EXPECT_TRUE(shown(play, "Settings Screen"));
    EXPECT_FALSE(shown(play, "Paused Screen"));
    EXPECT_EQ(play.world().timeScale(), 0) << "the level stays paused";

    auto& ui = play.world().system<rt::UiSystem>();
    rt::RectF r = ui.rectOf(*play.named("Effects Volume"));
    float y = r.y + r.h / 2;
    // The finger lands at nine tenths of the slider and is dragged to a quarter. Only the last
    // position may count: a volume of 0.25 is stored as 0.75. All three calls use pointer id 1, so
    // they are one touch.
    ASSERT_TRUE(ui.pointerDown(1, r.x + r.w * 0.9f, y));
    ui.pointerMove(1, r.x + r.w * 0.25f, y);
    ui.pointerUp(1, r.x + r.w * 0.25f, y);
    // No frame has run since the touch, so the pointer calls themselves must have changed the
    // store; the gain is read after one frame.
    EXPECT_NEAR(play.store().getFloat(key::effectsAttenuation), 0.75f, 1e-3);
    play.frames(1);
    EXPECT_NEAR(play.world().audio().effectsGain(), 0.25f, 1e-3);

    play.click("Settings Back");
    EXPECT_FALSE(shown(play, "Settings Screen"));
    EXPECT_TRUE(shown(play, "Paused Screen"));
    EXPECT_EQ(play.world().timeScale(), 0);
    play.click("Resume Button");
    EXPECT_EQ(play.world().timeScale(), 1);
}

// The on-screen controls follow their settings in the next frame: as made by default,
// larger with their gaps, more or less see-through (the fire icon keeps its own tint,
// which tells the weapon), and mirrored for the left hand.
TEST(Settings, TheTouchControlsFollowSizeOpacityAndHand) {
    Play play;
    play.start("Game1");
    play.frames(2);
    auto& ui = play.world().system<rt::UiSystem>();
    auto rectOf = [&](const char* name) { return ui.rectOf(*play.named(name)); };
    auto alphaOf = [&](const char* name) { return play.named(name)->getComponent<rt::Button>()->tint.a; };
    const char* controls[] = {"Left Button", "Right Button", "Attack Button", "Jump Button"};
    // The rectangles before any setting is changed, in the order of controls; every later check
    // measures against them by the same index.
    std::vector<rt::RectF> made;
    for (const char* c : controls) made.push_back(rectOf(c));
    const float width = static_cast<float>(play.world().screen().width);
    const float iconAlpha = play.named("Attack Icon")->getComponent<rt::Image>()->tint.a;
    EXPECT_FLOAT_EQ(alphaOf("Jump Button"), 0.6f);

    // Set straight in the store, without the sliders. The offsets add to the defaults: a size of 1
    // + 0.5 gives one and a half times the width, and an alpha of 0.6 + 0.4 gives 1.
    play.store().setFloat(key::touchSizeOffset, 0.5f);
    play.store().setFloat(key::touchOpacityOffset, 0.4f);
    play.frames(1);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(controls[i]);
        rt::RectF r = rectOf(controls[i]);
        EXPECT_NEAR(r.w, made[i].w * 1.5f, 0.5f);
        EXPECT_NEAR(r.h, made[i].h * 1.5f, 0.5f);
        EXPECT_FLOAT_EQ(alphaOf(controls[i]), 1.0f);
    }
    // Buttons that grew by half in place could run into each other, so the gap between these two
    // has to be checked as well as their sizes.
    EXPECT_LT(rectOf("Left Button").x + rectOf("Left Button").w, rectOf("Right Button").x) << "apart still";
    EXPECT_FLOAT_EQ(play.named("Attack Icon")->getComponent<rt::Image>()->tint.a, iconAlpha);

    // The size goes back to its default so that the mirrored rectangles can be compared with the
    // first ones; the alpha becomes 0.6 - 0.4 = 0.2.
    play.store().setFloat(key::touchSizeOffset, 0);
    play.store().setFloat(key::touchOpacityOffset, -0.4f);
    play.store().setFloat(key::leftHanded, 1);
    play.frames(1);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(controls[i]);
        rt::RectF r = rectOf(controls[i]);
        // The new left edge is as far from the left of the screen as the old right edge was from
        // the right: on a screen 1000 wide, a button from 40 to 140 would land at 860.
        EXPECT_NEAR(r.x, width - (made[i].x + made[i].w), 0.5f) << "the mirror image";
        EXPECT_NEAR(r.y, made[i].y, 0.5f);
        EXPECT_NEAR(alphaOf(controls[i]), 0.2f, 1e-6);
    }

    play.store().setFloat(key::touchOpacityOffset, 0);
    play.store().setFloat(key::leftHanded, 0);
    play.frames(1);
    for (size_t i = 0; i < 4; ++i) {
        rt::RectF r = rectOf(controls[i]);
        // Much closer than the half pixel allowed above: after growing and mirroring, the layout
        // must return to where it began, with no drift left over.
        EXPECT_NEAR(r.x, made[i].x, 1e-3) << controls[i] << ": back as made";
        EXPECT_NEAR(r.w, made[i].w, 1e-3) << controls[i];
        EXPECT_FLOAT_EQ(alphaOf(controls[i]), 0.6f);
    }
}

}  // namespace
