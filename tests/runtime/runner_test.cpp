// The headless runner: deterministic runs driven by an input script, with a dump of
// the whole state, and progress kept in a store file between runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "runtime/RuntimeClasses.h"
#include "runtime/audio/Audio.h"
#include "runtime/core/World.h"
#include "runtime/host/Headless.h"
#include "runtime/input/Input.h"
#include "runtime/store/Store.h"
#include "support/TestWorld.h"

namespace {

using testing_support::freshDir;
using testing_support::writeFile;

// Runs a small generated scene for 30 frames with scripted input and checks the dump that comes
// back. The fixture writes the scene and fills in the run options, which each test adjusts before
// calling the runner. During a run the component below records what reaches it: the axis in the
// physics step, key presses and a random draw in the frame, and arguments through its bound
// methods. A button and a toggle in the scene are wired to those same methods, so script calls and
// widget events end up in the same fields. Tests then read these fields, the store, the log or the
// sounds from the dump, or the error of a refused run.
class Probe : public rt::Component {
public:
    // The strings are the names used from outside: fields are looked up under them in the dump,
    // and scripts and scene events call methods as "Probe.Take", "Probe.Add" and "Probe.Flag".
    // Renaming one here means changing those texts too.
    static void describe(rt::ClassInfo<Probe>& c) {
        c.field("horizontal", &Probe::horizontal);
        c.field("keyPresses", &Probe::keyPresses);
        c.field("drawn", &Probe::drawn);
        c.field("got", &Probe::got);
        c.field("added", &Probe::added);
        c.field("flag", &Probe::flag);
        c.method("Take", &Probe::take);
        c.method("Add", &Probe::add);
        c.method("Flag", &Probe::setFlag);
    }
    // Overwritten at every step, so the dump shows the last axis value of the run, not its
    // history.
    void onPhysicsStep() { horizontal = input().axis("Horizontal"); }
    void onFrame() {
        if (input().keyPressed("B")) {
            ++keyPresses;
            // Needs a SoundPlayer on the same object, which the scene supplies.
            getComponent<rt::SoundPlayer>()->playOneShot({"A_01"}, 0.5f, "AudioManager", "jump");
        }
        drawn = random().range(0.0f, 1.0f);
        // Counts frames in the store rather than in a field, so the count can carry over into a
        // later run: 30 after one run, 60 after two that share a store file.
        store().setFloat("framesSeen", store().getFloat("framesSeen") + 1);
    }
    void take(std::string s) { got = s; }
    // Sums instead of replacing, so every call leaves a trace in the total.
    void add(int n) { added += n; }
    void setFlag(bool b) { flag = b; }

    float horizontal = 0;
    int keyPresses = 0;
    float drawn = 0;
    std::string got;
    int added = 0;
    bool flag = false;
};

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::registerRuntimeClasses(registry);
        registry.add<Probe>("Probe");
        dir = freshDir("runner");
        writeFile(dir / "runtime.json", testing_support::kRuntimeJson);
        writeFile(dir / "scenes.json", R"({"scenes": [{"name": "Play", "file": "scenes/Play.json"}]})");
        // The probe must stay the first component of its object, because probeFields reads index
        // 0. Press adds 1 and release adds 10, so the total tells which of the two events fired.
        writeFile(dir / "scenes" / "Play.json", R"({"objects": [
          {"id": "p", "name": "Probe", "components": [{"class": "Probe"}, {"class": "SoundPlayer", "volume": 0.8}]},
          {"id": "go", "name": "Go Button", "components": [{"class": "Button",
              "onPress": {"target": "p", "call": "Probe.Add", "arg": 1},
              "onRelease": {"target": "p", "call": "Probe.Add", "arg": 10}}]},
          {"id": "sw", "name": "Switch", "components": [{"class": "Toggle",
              "onChanged": {"target": "p", "call": "Probe.Flag", "passValue": true}}]}
        ]})");
        options.contentDir = dir.string();
        options.scene = "Play";
        options.frames = 30;
        options.echoLog = false;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Returns a reference into the given dump, which must therefore outlive the result. Without a
    // matching object it returns a shared null value.
    const nlohmann::json& probeFields(const nlohmann::json& dump) {
        for (const auto& o : dump["objects"])
            if (o["name"] == "Probe") return o["components"][0]["fields"];
        static nlohmann::json none;
        return none;
    }

    rt::Registry registry;
    std::filesystem::path dir;
    rt::HeadlessOptions options;
};

TEST_F(RunnerTest, TheSameArgumentsGiveTheSameRun) {
    options.inputText = "0 axis Horizontal 0.5\n5 key B\n";
    rt::HeadlessResult a = rt::runHeadless(registry, options);
    rt::HeadlessResult b = rt::runHeadless(registry, options);
    ASSERT_EQ(a.exitCode, 0) << a.error;
    // Compares the whole dump, including the store: a frame count carried over from the first run
    // would make the two differ.
    EXPECT_EQ(a.dump, b.dump);
    options.seed = 2;
    rt::HeadlessResult c = rt::runHeadless(registry, options);
    EXPECT_NE(probeFields(a.dump)["drawn"], probeFields(c.dump)["drawn"]) << "the seed drives the random draws";
}

TEST_F(RunnerTest, TheScriptDrivesAxesKeysMethodsAndWidgets) {
    options.inputText = R"(# a hand-written script
0 axis Horizontal -1
3 key B
4 key B
10 call Probe Probe.Take "Game 3"
11 call Probe Probe.Add 5
12 press "Go Button"
13 release "Go Button"
14 click "Go Button"
15 toggle Switch
20 axis Horizontal 0.25
)";
    rt::HeadlessResult r = rt::runHeadless(registry, options);
    ASSERT_EQ(r.exitCode, 0) << r.error;
    const auto& f = probeFields(r.dump);
    // The -1 set at frame 0 was replaced at frame 20.
    EXPECT_EQ(f["horizontal"], 0.25);
    EXPECT_EQ(f["keyPresses"], 2) << "a key tapped on two frames is two presses";
    EXPECT_EQ(f["got"], "Game 3");
    // 5 from the direct call, 1 + 10 from the separate press and release, and 1 + 10 again because
    // a click does both: 27.
    EXPECT_EQ(f["added"], 5 + 1 + 10 + 1 + 10);
    EXPECT_EQ(f["flag"], true);
}

TEST_F(RunnerTest, AMethodArgumentThatIsNotAWholeNumberIsRefusedNotCut) {
    // Trailing letters, a fraction, a value too large for a 32-bit int, and no number at all.
    for (const char* arg : {"12abc", "5.5", "99999999999", "nan"}) {
        options.inputText = std::string("11 call Probe Probe.Add ") + arg + "\n";
        rt::HeadlessResult r = rt::runHeadless(registry, options);
        // A refused argument only logs a warning and the run completes, unlike a malformed script
        // line, which ends with exit code 2.
        ASSERT_EQ(r.exitCode, 0) << r.error;
        EXPECT_EQ(probeFields(r.dump)["added"], 0) << arg;
        bool warned = false;
        for (const auto& l : r.dump["log"])
            if (l["text"].get<std::string>().find(std::string("bad argument '") + arg + "'") != std::string::npos)
                warned = true;
        EXPECT_TRUE(warned) << arg;
    }
}

TEST_F(RunnerTest, TheDumpHoldsStateStoreLogAndSounds) {
    options.inputText = "2 key B\n3 press Nobody\n";
    rt::HeadlessResult r = rt::runHeadless(registry, options);
    ASSERT_EQ(r.exitCode, 0) << r.error;
    const nlohmann::json& d = r.dump;
    EXPECT_EQ(d["scene"], "Play");
    EXPECT_EQ(d["frames"], 30);
    EXPECT_EQ(d["timeScale"], 1.0);
    for (const char* key : {"name", "tag", "active", "position", "rotation", "scale", "parent", "components"})
        EXPECT_TRUE(d["objects"][0].contains(key)) << key;
    EXPECT_EQ(d["store"]["framesSeen"]["float"], 30.0);
    ASSERT_EQ(d["sounds"].size(), 1u);
    EXPECT_EQ(d["sounds"][0]["frame"], 2);
    EXPECT_EQ(d["sounds"][0]["bank"], "AudioManager");
    EXPECT_EQ(d["sounds"][0]["sound"], "jump");
    EXPECT_EQ(d["sounds"][0]["clip"], "A_01");
    // The one-shot's 0.5 times the player's volume of 0.8.
    EXPECT_NEAR(d["sounds"][0]["volume"].get<double>(), 0.4, 1e-6);
    bool warned = false;
    for (const auto& l : d["log"])
        if (l["text"].get<std::string>().find("no active object named 'Nobody'") != std::string::npos) warned = true;
    EXPECT_TRUE(warned);
}

TEST_F(RunnerTest, ProgressInAStoreFileOutlivesTheRun) {
    options.storeFile = (dir / "progress.save").string();
    ASSERT_EQ(rt::runHeadless(registry, options).exitCode, 0);
    rt::HeadlessResult second = rt::runHeadless(registry, options);
    EXPECT_EQ(second.dump["store"]["framesSeen"]["float"], 60.0);
    // Reads the file through a separate store, which shows that the total of 30 + 30 was written
    // to disk and not just reported in the dump.
    rt::Store reopened;
    reopened.open(options.storeFile);
    EXPECT_EQ(reopened.getFloat("framesSeen"), 60.0f);
}

TEST_F(RunnerTest, BadScriptsAndScenesAreRefusedWithTheirPlace) {
    struct Case {
        const char* script;
        const char* scene;
        const char* message;
    };
    for (Case c : {Case{"0 axis Horizontal\n", "Play", "input: line 1: 'axis' takes 2 argument(s)"},
                   Case{"# fine\nten key B\n", "Play", "input: line 2: a command starts with its frame number"},
                   Case{"3 jump\n", "Play", "unknown command 'jump'"},
                   Case{"0 axis Horizontal nan\n", "Play", "line 1: the axis value must be a number from -1 to 1"},
                   Case{"0 axis Horizontal inf\n", "Play", "the axis value must be a number from -1 to 1, got 'inf'"},
                   Case{"0 axis Horizontal 1x\n", "Play", "the axis value must be a number from -1 to 1, got '1x'"},
                   Case{"0 axis Horizontal 1e39\n", "Play", "the axis value must be a number from -1 to 1"},
                   Case{"0 axis Horizontal -2\n", "Play", "the axis value must be a number from -1 to 1"},
                   Case{"12abc key B\n", "Play", "a command starts with its frame number, got '12abc'"},
                   Case{"99999999999 key B\n", "Play", "a command starts with its frame number"},
                   Case{"0 focus\n", "Play", "input: line 1: 'focus' takes 1 argument(s)"},
                   Case{"0 focus lost\n1 focus away\n", "Play", "input: line 2: 'focus' is 'focus lost' or 'focus gained'"},
                   Case{"", "Nowhere", "the scene 'Nowhere' could not be started"}}) {
        options.inputText = c.script;
        options.scene = c.scene;
        rt::HeadlessResult r = rt::runHeadless(registry, options);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    }
}

}  // namespace
