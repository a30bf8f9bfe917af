// The schedule: every runtime system is made at start-up and runs in the stages it
// names, in a fixed order; nothing joins later, so no stage can change while it runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/anim/Animator.h"
#include "runtime/ui/UiSystem.h"
#include "support/TestWorld.h"

using testing_support::TestWorld;

namespace {

// Shared by the probes and the hooked component, so their entries interleave in the order they
// really ran. It outlives a single test, so each test that reads it clears it first.
std::vector<std::string> trace;

// Notes every stage it runs in.
class Probe : public rt::System {
public:
    Probe(std::string name, std::vector<rt::Stage> stages) : System(std::move(name), std::move(stages)) {}
    void run(rt::Stage stage) override { trace.push_back(name() + ":" + rt::stageName(stage)); }
};
// Behaves just like Probe. It gives "b" a type of its own, since the world is asked for systems by
// type.
class OtherProbe : public Probe {
public:
    using Probe::Probe;
};
// Has no run of its own, because the tests expect it to be refused before a stage could reach it.
class Latecomer : public rt::System {
public:
    Latecomer() : System("latecomer", {rt::Stage::Animation}) {}
};

// Notes its physics step and frame hooks.
class Hooked : public rt::Component {
public:
    static void describe(rt::ClassInfo<Hooked>&) {}
    void onBegin() { trace.push_back("begin"); }
    void onPhysicsStep() { trace.push_back("step"); }
    void onFrame() { trace.push_back("frame"); }
};

// Handed to TestWorld so that scene text can name the class "Hooked".
void addHooked(rt::Registry& r) { r.add<Hooked>("Hooked"); }

// Relies on the stages being numbered from 0 without gaps, with Count after the last.
std::vector<rt::Stage> everyStage() {
    std::vector<rt::Stage> all;
    for (int i = 0; i < static_cast<int>(rt::Stage::Count); ++i) all.push_back(static_cast<rt::Stage>(i));
    return all;
}

TEST(Schedule, StagesRunInOrderEachWithItsSystemsInTheOrderMade) {
    // "a" runs in every stage, "b" in three; b's entries must follow a's in each.
    const std::vector<std::string> step = {"step",       "a:step hooks",  "b:step hooks", "a:step drive",
                                           "a:simulate", "a:step events", "b:step events"};
    // The component's own "frame" comes before a's entry for the frame hooks stage, just as "step"
    // comes before a's step hooks above.
    const std::vector<std::string> frame = {"frame",        "a:frame hooks", "a:routines", "a:animation",
                                            "a:interface",  "a:ads",         "a:draw",     "a:visibility",
                                            "a:input",      "a:scene change", "b:scene change"};
    struct Case {
        const char* name;
        float timeScale;
        int steps;
    };
    const Case cases[] = {
        {"a frame of two fixed steps", 1.0f, 2},
        {"time scale 0: no step, but the frame's stages run", 0.0f, 0},
    };
    for (const Case& c : cases) {
        TestWorld w(addHooked);
        w.world().addSystem<Probe>("a", everyStage());
        // The stages are listed out of running order on purpose: the trace must follow the
        // schedule, not the order in this list.
        w.world().addSystem<OtherProbe>(
            "b", std::vector<rt::Stage>{rt::Stage::SceneChange, rt::Stage::StepHooks, rt::Stage::StepEvents});
        w.build(R"({"objects": [{"name": "H", "components": [{"class": "Hooked"}]}]})");
        w.world().setTimeScale(c.timeScale);
        trace.clear();
        // At time scale 1, a frame of 0.04 covers two fixed steps; at 0 it covers none.
        w.world().frame(0.04);
        // The component begins once, ahead of the first step. Two steps give 1 + 2 * 7 + 11 = 26
        // entries, and no step gives 1 + 11 = 12.
        std::vector<std::string> expected = {"begin"};
        for (int i = 0; i < c.steps; ++i) expected.insert(expected.end(), step.begin(), step.end());
        expected.insert(expected.end(), frame.begin(), frame.end());
        EXPECT_EQ(trace, expected) << c.name;
    }
}

TEST(Schedule, NoSystemJoinsOnceTheWorldHasStarted) {
    TestWorld w(addHooked);
    EXPECT_THROW(w.world().system<Latecomer>(), std::logic_error) << "never made: asking for it is an error";
    w.world().frame(0.02);  // the first frame starts the world
    // A plain try is used instead of EXPECT_THROW because the message is checked too: it has to
    // name the refused system.
    try {
        w.world().addSystem<Latecomer>();
        ADD_FAILURE() << "a system joined after the start";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("latecomer"), std::string::npos) << e.what();
    }
    // The refused attempt must leave nothing behind, neither by type here nor in the list of
    // systems below.
    EXPECT_THROW(w.world().system<Latecomer>(), std::logic_error);
    for (const rt::System* s : w.world().systems()) EXPECT_NE(s->name(), "latecomer");
}

// During the animation stage it asks for other systems, tries to add one, and makes
// objects whose components (an Animator, an interface layer) attach to their systems.
class Busy : public rt::System {
public:
    // Keeps references to the world and the parsed scene, so both must live for as long as frames
    // are run.
    Busy(rt::World& world, const rt::ObjectTreeDesc& spawn) : System("busy", {rt::Stage::Animation}), world_(world), spawn_(spawn) {}
    void run(rt::Stage) override {
        world_.system<rt::UiSystem>();
        world_.system<rt::AnimationSystem>();
        // The refusal is caught here so the stage can carry on, and it is counted so the test
        // knows it happened in every run.
        try {
            world_.addSystem<Latecomer>();
        } catch (const std::logic_error&) {
            ++refused;
        }
        world_.instantiate(spawn_);
    }
    int refused = 0;

private:
    rt::World& world_;
    const rt::ObjectTreeDesc& spawn_;
};

TEST(Schedule, ASystemThatAsksForSystemsDuringAStageLeavesTheStageWhole) {
    TestWorld w(addHooked);
    w.world().setContent(&w.content());
    rt::Problems problems;
    auto spawn = w.content().parseSceneText(R"({"objects": [{"name": "Made", "components": [
        {"class": "Animator", "controller": "none"}, {"class": "Canvas"}, {"class": "Hooked"}]}]})",
                                            "spawn.json", problems);
    // An assert rather than an expect, because *spawn is dereferenced on the next line.
    ASSERT_TRUE(spawn && problems.list().empty());
    Busy& busy = w.world().addSystem<Busy>(w.world(), *spawn);
    w.world().addSystem<Probe>("after", std::vector<rt::Stage>{rt::Stage::Animation});
    // Compares the pointers themselves, so a system that was replaced or reordered would show up
    // as well as one that was added.
    const std::vector<const rt::System*> before(w.world().systems().begin(), w.world().systems().end());
    trace.clear();
    w.frames(30);
    EXPECT_EQ(busy.refused, 30);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "after:animation"), 30) << "the stage went on after the busy system";
    // Objects made in frame 1 begin in frame 2, and so on. Those made in frame 30 have no later
    // frame to begin in, which leaves 29.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "begin"), 29) << "what a frame made begins in the next";
    EXPECT_EQ(std::vector<const rt::System*>(w.world().systems().begin(), w.world().systems().end()), before);
}

}  // namespace
