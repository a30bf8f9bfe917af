// The recorder of the player's input: the lines it writes, and that they read back as
// the same commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/host/InputRecorder.h"
#include "runtime/input/Input.h"
#include "runtime/host/InputScript.h"
#include "runtime/ui/Layers.h"
#include "runtime/ui/UiSystem.h"
#include "support/TestWorld.h"

namespace {

using testing_support::TestWorld;

TEST(ScriptLines, ArgumentsThatAreNotOneWordAreQuotedAndReadBack) {
    struct Case {
        const char* verb;
        std::vector<std::string> args;
        const char* line;
    } cases[] = {
        {"key", {"B"}, "7 key B"},
        {"press", {"Right Button"}, "7 press \"Right Button\""},
        {"keydown", {"Pad\tA"}, "7 keydown \"Pad\tA\""},
        {"click", {"Level#2"}, "7 click \"Level#2\""},
        {"axis", {"Horizontal", "-0.6"}, "7 axis Horizontal -0.6"},
        {"call", {"Hero", "Hero.Say", ""}, "7 call Hero Hero.Say \"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        rt::ScriptCommand command{7, c.verb, c.args, 0};
        EXPECT_EQ(rt::InputScript::line(command), c.line);
        rt::InputScript back;
        std::string error;
        ASSERT_TRUE(back.parse(c.line, "line", error)) << error;
        ASSERT_EQ(back.commands().size(), 1u);
        EXPECT_EQ(back.commands()[0].verb, c.verb);
        EXPECT_EQ(back.commands()[0].args, c.args);
    }
}

class Recording : public testing::Test {
protected:
    Recording() {
        w.build(R"({"objects": [{"id": "hud", "components": [{"class": "Canvas"}], "children": [
          {"id": "right", "name": "Right Button", "components": [
             {"class": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "size": [200, 200]},
             {"class": "Button"}]},
          {"id": "sound", "name": "Sound Toggle", "components": [
             {"class": "UiRect", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "size": [200, 200]},
             {"class": "Toggle"}]}]}]})");
    }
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
    tap("Right Button", true);
    recorder.frameStarts();

    input().setAxis("Horizontal", 0.6f, Source::Gamepad);  // the keyboard's 1 still wins
    recorder.frameStarts();

    input().setAxis("Horizontal", 0, Source::Keyboard);
    input().keyUp("B");
    input().keyDown("Return");
    tap("Right Button", false);
    tap("Sound Toggle", true);
    tap("Sound Toggle", false);
    input().setAxis("Vertical", -1, Source::Keyboard);
    recorder.frameStarts();

    tap("Right Button", true);
    tap("Right Button", false, false);  // slid off: a release without a click
    input().setAxis("Horizontal", 0, Source::Gamepad);
    recorder.frameStarts();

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
    EXPECT_EQ(recorder.frames(), 5);
    rt::InputScript script;
    std::string error;
    EXPECT_TRUE(script.parse(recorder.text(), "recorded", error)) << error;
}

TEST_F(Recording, AxesAreWrittenAsTheGameReadsThemUnderAMenu) {
    w.named("hud").getComponent<rt::Canvas>()->navigable = true;
    rt::InputRecorder recorder(w.world(), {});
    input().setAxis("Horizontal", -1, rt::Input::Source::Keyboard);
    recorder.frameStarts();
    w.frames(1);  // the menu takes the keys from now on: the devices' axes read 0
    recorder.frameStarts();
    EXPECT_EQ(recorder.text(), "0 axis Horizontal -1\n1 axis Horizontal 0\n");
}

}  // namespace
