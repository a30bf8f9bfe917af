// The recorder of the player's input: the lines it writes, and that they read back as
// the same commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/host/InputRecorder.h"
#include "runtime/input/Input.h"
#include "runtime/host/InputScript.h"
#include "runtime/ui/Layers.h"
#include "runtime/ui/UiSystem.h"
#include "runtime/ui/Widgets.h"
#include "support/TestWorld.h"

namespace {

using testing_support::TestWorld;

// Writing and reading must be inverse: each case is turned into a line, compared with the expected
// text, then parsed back to the same verb and arguments. A blank, a tab, a '#' or an empty
// argument brings quotes; B, Hero.Say and -0.6 stay bare.
TEST(ScriptLines, ArgumentsThatAreNotOneWordAreQuotedAndReadBack) {
    struct Case {
        const char* verb;
        std::vector<std::string> args;
        const char* line;
    } cases[] = {
        {"key", {"B"}, "7 key B"},
        {"press", {"Right Button"}, "7 press \"Right Button\""},
        {"keydown", {"Pad A"}, "7 keydown \"Pad A\""},
        {"release", {"Jump\tButton"}, "7 release \"Jump\tButton\""},
        {"click", {"Level#2"}, "7 click \"Level#2\""},
        {"axis", {"Horizontal", "-0.6"}, "7 axis Horizontal -0.6"},
        {"call", {"Hero", "Hero.Say", ""}, "7 call Hero Hero.Say \"\""},
        {"slide", {"Music Volume", "0.35"}, "7 slide \"Music Volume\" 0.35"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        rt::ScriptCommand command{7, c.verb, c.args, 0};
        EXPECT_EQ(rt::InputScript::line(command), c.line);
        rt::InputScript back;
        std::string error;
        // Stops the test on failure, since the checks below index the first parsed command.
        ASSERT_TRUE(back.parse(c.line, "line", error)) << error;
        ASSERT_EQ(back.commands().size(), 1u);
        EXPECT_EQ(back.commands()[0].verb, c.verb);
        EXPECT_EQ(back.commands()[0].args, c.args);
    }
}

// One canvas with a button and a toggle in opposite corners, so that a tap at the centre of one
// cannot land on the other.
class Recording : public testing::Test {
protected:
    // The body can use w although it is declared last: members are initialised before the
    // constructor's body runs.
    Recording() {
        w.build(R"({"objects": [{"id": "hud", "components": [{"class": "Canvas"}], "children": [
          {"id": "right", "name": "Right Button", "components": [
             {"class": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "size": [200, 200]},
             {"class": "Button"}]},
          {"id": "sound", "name": "Sound Toggle", "components": [
             {"class": "UiRect", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "size": [200, 200]},
             {"class": "Toggle"}]}]}]})");
    }
    // Half of a tap: one call sends either the press or the release, at the widget's centre. With
    // over false the pointer is at x = -10, off the widget, which turns the release into one that
    // clicks nothing.
    void tap(const char* name, bool down, bool over = true) {
        rt::RectF r = ui().rectOf(w.named(name));
        float x = over ? r.x + r.w / 2 : -10, y = r.y + r.h / 2;
        if (down) ui().pointerDown(1, x, y);
        else ui().pointerUp(1, x, y);
    }
    rt::UiSystem& ui() { return w.world().system<rt::UiSystem>(); }
    rt::Input& input() { return w.world().input(); }

    TestWorld w{[](rt::Registry&) {}, "recorder"};
};

TEST_F(Recording, WritesKeysWidgetsAndAxisChangesFrameByFrame) {
    rt::InputRecorder recorder(w.world(), {"B"});
    using Source = rt::Input::Source;

    input().setAxis("Horizontal", 1, Source::Keyboard);
    input().keyDown("B");
    input().keyDown("Escape");  // neither the game's nor the interface's
    recorder.frameStarts();

    input().setAxis("Horizontal", 1, Source::Keyboard);  // no change, no line
    input().keyDown("B");                                 // still held
    // Pressed here and released two frames later, so frame 1 gets a press line of its own and
    // frame 3 a click.
    tap("Right Button", true);
    recorder.frameStarts();

    input().setAxis("Horizontal", 0.6f, Source::Gamepad);  // the keyboard's 1 still wins
    recorder.frameStarts();

    // With the keyboard back at 0 the gamepad's 0.6 from the frame before shows through, hence "3
    // axis Horizontal 0.6" and not 0.
    input().setAxis("Horizontal", 0, Source::Keyboard);
    input().keyUp("B");
    input().keyDown("Return");
    tap("Right Button", false);
    // Down and up within one frame leave a single toggle line, without a press before it.
    tap("Sound Toggle", true);
    tap("Sound Toggle", false);
    input().setAxis("Vertical", -1, Source::Keyboard);
    recorder.frameStarts();

    tap("Right Button", true);
    tap("Right Button", false, false);  // slid off: a release without a click
    input().setAxis("Horizontal", 0, Source::Gamepad);
    recorder.frameStarts();

    // Within a frame the keys come first, then the widgets, then the axes, whatever the order of
    // the calls: in frame 3 Horizontal was set first but is written after the toggle. Frame 2
    // changed nothing the game reads, so it has no line.
    EXPECT_EQ(recorder.text(),
              "0 keydown B\n"
              "0 axis Horizontal 1\n"
              "1 press \"Right Button\"\n"
              "3 keyup B\n"
              "3 keydown Return\n"
              "3 click \"Right Button\"\n"
              "3 toggle \"Sound Toggle\"\n"
              "3 axis Horizontal 0.6\n"
              "3 axis Vertical -1\n"
              "4 press \"Right Button\"\n"
              "4 release \"Right Button\"\n"
              "4 axis Horizontal 0\n");
    // Frame 2 counts too, though it wrote nothing.
    EXPECT_EQ(recorder.frames(), 5);
    rt::InputScript script;
    std::string error;
    EXPECT_TRUE(script.parse(recorder.text(), "recorded", error)) << error;
}

// A finger on a slider is written as the values it gave, and the script moves the
// slider to exactly those.
TEST(RecordingSliders, AFingersSlideIsWrittenAndReplayedToTheSameValue) {
    const char* scene = R"({"objects": [{"id": "menu", "components": [{"class": "Canvas"}], "children": [
      {"id": "vol", "name": "Volume", "components": [{"class": "UiRect", "size": [700, 40]},
        {"class": "Slider", "value": 1}]}]}]})";
    TestWorld played{[](rt::Registry&) {}, "slide-played"};
    played.build(scene);
    rt::InputRecorder recorder(played.world(), {});
    auto& ui = played.world().system<rt::UiSystem>();
    rt::RectF r = ui.rectOf(played.named("Volume"));
    float y = r.y + r.h / 2;
    // The press alone moves the slider, so frame 0 already has a slide line.
    ui.pointerDown(1, r.x + r.w / 3, y);
    recorder.frameStarts();
    ui.pointerMove(1, r.x + r.w / 3, y + 50);  // no change, no line
    ui.pointerMove(1, r.x + r.w * 0.1f, y);
    ui.pointerUp(1, r.x + r.w * 0.1f, y);
    recorder.frameStarts();
    // Compared below for equality, without a tolerance: the written number must read back as the
    // same float.
    const float finalValue = played.named("Volume").getComponent<rt::Slider>()->value();
    const std::string text = recorder.text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
    EXPECT_NE(text.find("1 slide Volume "), std::string::npos) << text;

    // A fresh world whose slider starts at 1 again, so the final value can come only from the
    // script.
    TestWorld replayed{[](rt::Registry&) {}, "slide-replayed"};
    replayed.build(scene);
    rt::InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse(text, "recorded", error)) << error;
    script.apply(replayed.world(), 0, nullptr);
    script.apply(replayed.world(), 1, nullptr);
    EXPECT_EQ(replayed.named("Volume").getComponent<rt::Slider>()->value(), finalValue);

    // A failed parse names the source, the line and the word it could not use.
    ASSERT_FALSE(script.parse("3 slide Volume loud", "bad", error));
    EXPECT_EQ(error, "bad: line 1: the slider value must be a number, got 'loud'");
}

TEST_F(Recording, AxesAreWrittenAsTheGameReadsThemUnderAMenu) {
    // Set before the first frameStarts, but it takes effect only once the world has run a frame.
    // The keyboard's -1 is never taken back; the 0 in frame 1 comes from the menu.
    w.named("hud").getComponent<rt::Canvas>()->navigable = true;
    rt::InputRecorder recorder(w.world(), {});
    input().setAxis("Horizontal", -1, rt::Input::Source::Keyboard);
    recorder.frameStarts();
    w.frames(1);  // the menu takes the keys from now on: the devices' axes read 0
    recorder.frameStarts();
    EXPECT_EQ(recorder.text(), "0 axis Horizontal -1\n1 axis Horizontal 0\n");
}

}  // namespace

// A level's run in play restarts the recording: frame 0 again, with what is held then
// and the screen it starts on; a resized screen is a command that a script replays.
TEST_F(Recording, RestartsFromFrameZeroWithWhatIsHeldAndNotesTheScreen) {
    rt::InputRecorder recorder(w.world(), {"B"});
    using Source = rt::Input::Source;
    input().setAxis("Horizontal", 1, Source::Keyboard);
    input().keyDown("B");
    // Two frames go by, so a recording that went on would number the next one 2.
    recorder.frameStarts();
    recorder.frameStarts();
    // Set before restart(), this is the size the new recording starts from and gets no line; only
    // the later change to 720x1280 does.
    w.world().setScreen(1280, 720);
    recorder.restart();
    recorder.frameStarts();
    w.world().setScreen(720, 1280);
    recorder.frameStarts();
    EXPECT_EQ(recorder.text(),
              "0 keydown B\n"
              "0 axis Horizontal 1\n"
              "1 screen 720x1280\n");
    rt::InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse(recorder.text(), "recorded", error)) << error;
    // Turned back first, so that the checks below see the script's own change.
    w.world().setScreen(1280, 720);
    script.apply(w.world(), 1, [](const SDL_Event&) {});
    EXPECT_EQ(w.world().screen().width, 720);
    EXPECT_EQ(w.world().screen().height, 1280);
}
