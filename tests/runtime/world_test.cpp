// The hook model, time, lookups, handles, destruction and the failure rule, driven
// through real scene data.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "runtime/host/Dump.h"
#include "runtime/host/StateDigest.h"
#include "runtime/physics/Body.h"
#include "runtime/ui/Widgets.h"
#include "support/TestWorld.h"

using testing_support::TestWorld;

namespace {

// Hook names land here in the order the world calls them, as "label.hook", with the other object's
// name added for sensors and contacts. The tests build a world from scene data, run frames and
// compare this list or component counters with what should have happened. The list is shared by
// the Recorders of a test, so the order between objects can be checked too. It outlives a single
// test, so it has to be emptied before each one.
std::vector<std::string> trace;

// Records every hook it receives, and can spawn a template from a hook.
class Recorder : public rt::Component {
public:
    // A setting can be filled from scene data by its quoted name, while a field is exposed by name
    // without being a setting. frameDt is a result of the run, so it is a field. contacts is not
    // described at all and can be reached only from C++.
    static void describe(rt::ClassInfo<Recorder>& c) {
        c.setting("label", &Recorder::label);
        c.setting("spawnOnStep", &Recorder::spawnOnStep);
        c.setting("spawnOnFrame", &Recorder::spawnOnFrame);
        c.field("frameDt", &Recorder::frameDt);
    }
    void onBegin() { trace.push_back(label + ".begin"); }
    void onPhysicsStep() {
        trace.push_back(label + ".step");
        // An empty prefab reads as false, so a Recorder without a template spawns nothing.
        // Clearing the reference after the spawn makes this happen once; otherwise each further
        // step would add another copy.
        if (spawnOnStep) {
            spawn(spawnOnStep, {0, 0, 0});
            spawnOnStep = {};
        }
    }
    void onFrame() {
        // The frame time is kept before the spawn below, so a test can read what this hook saw.
        frameDt = deltaTime();
        trace.push_back(label + ".frame");
        if (spawnOnFrame) {
            spawn(spawnOnFrame, {0, 0, 0});
            spawnOnFrame = {};
        }
    }
    void onSensorEnter(rt::Collider& other) { trace.push_back(label + ".sensorEnter " + other.object().name()); }
    void onSensorExit(rt::Collider& other) { trace.push_back(label + ".sensorExit " + other.object().name()); }
    void onContactEnter(const rt::Contact& c) {
        trace.push_back(label + ".contactEnter " + c.other().name());
        contacts.push_back(c);
    }
    void onContactExit(const rt::Contact& c) { trace.push_back(label + ".contactExit " + c.other().name()); }

    std::string label;
    rt::Prefab spawnOnStep;
    rt::Prefab spawnOnFrame;
    // Starts at a value no frame time has, so a test expecting 0 can tell a frame of zero length
    // from a hook that never ran.
    float frameDt = -1;
    std::vector<rt::Contact> contacts;
};

// Runs its hook in two halves around a lookup that may fail.
class HalfDone : public rt::Component {
public:
    // target comes from scene data as the id of another object; the two counters are fields, since
    // the hook alone changes them.
    static void describe(rt::ClassInfo<HalfDone>& c) {
        c.setting("target", &HalfDone::target);
        c.field("before", &HalfDone::before);
        c.field("after", &HalfDone::after);
    }
    void onFrame() {
        ++before;
        // Giving the object its own name leaves the name as it was; the line is here for the
        // dereference. With an empty target it throws rt::MissingReference, so before has gone up
        // by one and after has not.
        target->setName(target->name());  // throws when the reference is empty
        ++after;
    }
    rt::ObjectRef target;
    int before = 0;
    int after = 0;
};

// A component class with a registered subclass, to find either by the other.
class Shape : public rt::Component {};
// Has no describe of its own and is registered by name alone. Nothing tells the registry that it
// derives from Shape, so a lookup has to find that out from the C++ types.
class Square : public Shape {};

void addClasses(rt::Registry& r) {
    r.add<Recorder>("Recorder");
    r.add<HalfDone>("HalfDone");
    r.add<Shape>("Shape");
    r.add<Square>("Square");
}

// Keeps the trace order and returns copies, so clearing the trace later does not touch the result.
// rfind with position 0 can match only at the start, which makes it a prefix test. The dot in a
// prefix such as "a." keeps longer labels out.
std::vector<std::string> only(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& t : trace)
        if (t.rfind(prefix, 0) == 0) out.push_back(t);
    return out;
}

// Gives each test a new world that knows the classes above.
class WorldTest : public ::testing::Test {
protected:
    // Runs after the world member is constructed, so a test starts with an empty trace whatever
    // came before it.
    void SetUp() override { trace.clear(); }
    TestWorld w{addClasses};
};

TEST_F(WorldTest, HooksRunInTheDocumentedOrderWithinAFrame) {
    w.build(R"({"objects": [
      {"id": "a", "name": "A", "components": [{"class": "Recorder", "label": "a"}]}
    ]})");
    // One frame of exactly two steps.
    w.world().frame(0.04);
    // Steps are 0.02 s long, so 0.04 s gives two of them. The frame hook follows once, after both,
    // and begin comes once before everything else.
    EXPECT_EQ(trace, (std::vector<std::string>{"a.begin", "a.step", "a.step", "a.frame"}));
}

TEST_F(WorldTest, SpawnedComponentsBeginBeforeTheirFirstStepOrFrame) {
    // The template is added and the content loaded before the scene is built, because the scene's
    // spawn settings refer to it by the name "Child".
    w.addPrefab("Child", R"({"name": "Child", "components": [{"class": "Recorder", "label": "child"}]})");
    w.loadContent();
    w.build(R"({"objects": [
      {"name": "S", "components": [{"class": "Recorder", "label": "s", "spawnOnStep": "Child"}]},
      {"name": "F", "components": [{"class": "Recorder", "label": "f", "spawnOnFrame": "Child"}]}
    ]})");
    // Both frames last one step. Frame one runs the steps, begins the child s spawned, then runs
    // the frame hooks, where f spawns its own. Frame two begins that second child before its step.
    // The child entries therefore start begin, frame, begin, step.
    w.world().frame(0.02);  // s spawns in its step, f in its frame
    w.world().frame(0.02);
    std::vector<std::string> childHooks = only("child.");
    // The child spawned in the step begins before the same frame's onFrame; the one
    // spawned in onFrame begins before the next step.
    ASSERT_GE(childHooks.size(), 4u);
    EXPECT_EQ(childHooks[0], "child.begin");
    EXPECT_EQ(childHooks[1], "child.frame");
    EXPECT_EQ(childHooks[2], "child.begin");
    EXPECT_EQ(childHooks[3], "child.step");
    // Nothing of the child runs in the pass that spawned it: its begin comes after every
    // step hook of that step and before the frame.
    auto at = [](const std::string& t) { return std::find(trace.begin(), trace.end(), t) - trace.begin(); };
    // The helper gives the index of the first match, so these two checks are about the child
    // spawned in the step, not the later one. Being after f.step matters because f comes after s
    // in the scene and its step hook runs in the same pass.
    EXPECT_GT(at("child.begin"), at("f.step"));
    EXPECT_LT(at("child.begin"), at("s.frame"));
}

TEST_F(WorldTest, TimeScaleZeroStopsStepsAndFrameTimeButNotFrames) {
    w.build(R"({"objects": [{"name": "A", "components": [{"class": "Recorder", "label": "a"}]}]})");
    // One normal frame gets begin out of the way, so the trace afterwards holds nothing but what
    // the stopped world does.
    w.frames(1);
    trace.clear();
    w.world().setTimeScale(0);
    float before = w.world().timeSinceStart();
    w.frames(5);
    // Compares the whole list, so a single step hook among the five frames would fail it.
    EXPECT_EQ(trace, std::vector<std::string>(5, "a.frame"));
    EXPECT_EQ(w.named("A").getComponent<Recorder>()->frameDt, 0.0f);
    // Exact comparison of floats is right here: a stopped clock must not move at all.
    EXPECT_EQ(w.world().timeSinceStart(), before);
    w.world().setTimeScale(1);
    w.frames(1);
    // The trace still covers the five stopped frames, so a count of one also shows that they left
    // no time behind to be caught up on.
    EXPECT_EQ(only("a.step").size(), 1u);
}

TEST_F(WorldTest, AccumulatorRunsWholeStepsAndCapsASlowFrame) {
    w.build(R"({"objects": [{"name": "A", "components": [{"class": "Recorder", "label": "a"}]}]})");
    struct Case {
        double frame;
        int steps;
    };
    // 1/60 s frames run 0 or 1 step (5 in 6 frames over 0.1 s); a 10 s frame is cut to
    // the cap of 5 steps and its backlog dropped.
    for (Case c : {Case{1.0 / 60, 5}, Case{10.0, 5}}) {
        trace.clear();
        // Six frames of 1/60 s make 0.1 s, which is five steps of 0.02 s. The 10 s case needs a
        // single frame: it would be 500 steps without the cap.
        int framesToRun = c.frame < 1 ? 6 : 1;
        for (int i = 0; i < framesToRun; ++i) w.world().frame(c.frame);
        EXPECT_EQ(static_cast<int>(only("a.step").size()), c.steps) << c.frame;
    }
    trace.clear();
    // A frame of no length adds no time, so a step here could come only from time left over by the
    // capped frame.
    w.world().frame(0.0);
    EXPECT_TRUE(only("a.step").empty()) << "no backlog after a capped frame";
}

TEST_F(WorldTest, FindSeesOnlyActiveObjectsAndComparesExactly) {
    // Each object is one case: Disp is inactive itself, Kid is active but under an inactive
    // parent, and Rocket's tag is there to be asked for in another letter case.
    w.build(R"({"objects": [
      {"name": "Disp", "tag": "CoinDisp", "active": false},
      {"name": "Rocket", "tag": "Erpg"},
      {"name": "Parent", "active": false, "children": [{"name": "Kid", "tag": "Coin"}]},
      {"name": "Coin1", "tag": "Coin"},
      {"name": "Coin2", "tag": "Coin"}
    ]})");
    rt::World& world = w.world();
    EXPECT_FALSE(world.findWithTag("CoinDisp"));
    EXPECT_FALSE(world.findByName("Disp"));
    EXPECT_TRUE(world.findWithTag("Erpg"));
    EXPECT_FALSE(world.findWithTag("ERPG"));
    // A longer word that begins with an existing tag must not match it.
    EXPECT_FALSE(world.findWithTag("Coins"));
    EXPECT_FALSE(world.findByName("Kid")) << "an inactive parent hides its children";
    std::vector<rt::ObjectRef> coins;
    world.findAllWithTag("Coin", coins);
    // Three objects carry this tag, but Kid is hidden by its parent, which leaves Coin1 and Coin2.
    EXPECT_EQ(coins.size(), 2u);
    world.findByName("Rocket")->setTag("Coin");
    // The vector still holds the two earlier results. Getting 3 rather than 5 shows that the call
    // replaces its contents instead of adding to them.
    world.findAllWithTag("Coin", coins);
    EXPECT_EQ(coins.size(), 3u) << "the tag index follows a changed tag";
    EXPECT_FALSE(world.findWithTag("Erpg"));
}

TEST_F(WorldTest, DestroyedObjectsReadAsNoneAtOnceAndAreFreedLater) {
    w.build(R"({"objects": [
      {"name": "Box", "tag": "Crate", "components": [{"class": "Recorder", "label": "box"}],
       "children": [{"name": "Lid"}]},
      {"name": "Other", "components": [{"class": "Recorder", "label": "other"}]}
    ]})");
    w.frames(1);
    // The handles are taken while the objects are alive; the rest of the test is about what these
    // same handles say afterwards.
    rt::ObjectRef box = w.world().findByName("Box");
    rt::ObjectRef lid = w.world().findByName("Lid");
    rt::Ref<Recorder> rec = box->getComponent<Recorder>();
    w.world().destroy(*box);
    EXPECT_FALSE(box) << "handle reads as none at once";
    EXPECT_FALSE(lid) << "children go with their parent";
    EXPECT_FALSE(rec) << "components go with their object";
    EXPECT_FALSE(w.world().findWithTag("Crate"));
    // Using a dead handle throws instead of reaching the old object, which is the same failure
    // that ends a hook in HalfDone.
    EXPECT_THROW(box->name(), rt::MissingReference);
    trace.clear();
    // Two frames give the world time to free the destroyed objects, and show that box gets no
    // further hooks while other goes on as before.
    w.frames(2);
    EXPECT_TRUE(only("box.").empty());
    EXPECT_EQ(only("other.frame").size(), 2u);
    // Freed slots are reused with a new generation: the old handle never sees the newcomer.
    w.build(R"({"objects": [{"name": "New"}, {"name": "New2"}]})");
    // Two objects were destroyed and two new ones made, so that a reused slot can be caught if an
    // old handle wrongly comes back to life.
    EXPECT_FALSE(box);
    EXPECT_FALSE(lid);
}

TEST_F(WorldTest, DestroyingOneComponentKeepsTheObject) {
    w.build(R"({"objects": [{"name": "A", "components": [{"class": "Recorder", "label": "a"},
                                                         {"class": "Recorder", "label": "b"}]}]})");
    w.frames(1);
    rt::GameObject& a = w.named("A");
    // With two components of the class, getComponent gives the first in scene order, so "a" goes
    // and "b" stays.
    w.world().destroyComponent(*a.getComponent<Recorder>());
    trace.clear();
    w.frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"b.step", "b.frame"}));
    // Counted after a frame has run, by which time the destroyed component has left the list.
    EXPECT_EQ(a.components().size(), 1u);
}

TEST_F(WorldTest, ComponentsAreFoundByTheirOwnClassOrAClassTheyDeriveFrom) {
    w.build(R"({"objects": [
      {"name": "Sq", "components": [{"class": "Recorder"}, {"class": "Square"}]},
      {"name": "Sh", "components": [{"class": "Shape"}, {"class": "Square"}]},
      {"name": "Body", "components": [{"class": "CircleCollider"}, {"class": "BoxCollider"}]}
    ]})");
    // Finds a component by its place in the scene data, which gives the expected pointers without
    // going through the typed lookup under test.
    auto componentAt = [this](const char* object, size_t i) { return w.named(object).components()[i]; };
    // Asked in an order where an answer kept for the wrong class would show: a square is
    // a shape, a plain shape is not a square.
    struct Case {
        const char* object;
        rt::Component* found;
        rt::Component* expected;
    } cases[] = {
        {"Sq: a shape is the square", w.named("Sq").getComponent<Shape>().get(), componentAt("Sq", 1)},
        {"Sh: a square is the second", w.named("Sh").getComponent<Square>().get(), componentAt("Sh", 1)},
        {"Sh: a shape is the first", w.named("Sh").getComponent<Shape>().get(), componentAt("Sh", 0)},
        {"Sq: no shape of another kind", w.named("Sq").getComponent<HalfDone>().get(), nullptr},
        {"Body: a collider is the circle", w.named("Body").getComponent<rt::Collider>().get(), componentAt("Body", 0)},
        {"Body: the box", w.named("Body").getComponent<rt::BoxCollider>().get(), componentAt("Body", 1)},
        {"Body: a body of its own is not one of them", w.named("Body").getComponent<Shape>().get(), nullptr},
    };
    // The first member of a case doubles as the message, so a failure says which lookup went
    // wrong.
    for (const Case& c : cases) EXPECT_EQ(c.found, c.expected) << c.object;
    // componentCast answers for one component rather than searching an object: a plain Shape is no
    // Square, a Square is a Shape and keeps its address, and a Recorder is neither.
    EXPECT_EQ(rt::componentCast<Square>(componentAt("Sh", 0)), nullptr);
    EXPECT_EQ(rt::componentCast<Shape>(componentAt("Sq", 1)), componentAt("Sq", 1));
    EXPECT_EQ(rt::componentCast<Shape>(componentAt("Sq", 0)), nullptr);

    // A destroyed component is passed over for the next one of the class.
    w.world().destroyComponent(*componentAt("Body", 0));
    // No frame has run since the destruction, so the dead circle still holds place 0 and the box
    // is still at index 1. The lookup has to skip the dead entry itself.
    EXPECT_EQ(w.named("Body").getComponent<rt::Collider>().get(), componentAt("Body", 1));
}

TEST_F(WorldTest, AFailedLookupEndsOnlyThatHook) {
    // Full names "t" before the object with that id appears in the data, so references must be
    // resolved regardless of the order of the objects.
    w.build(R"({"objects": [
      {"name": "Empty", "components": [{"class": "HalfDone"}]},
      {"name": "Full", "components": [{"class": "HalfDone", "target": "t"}]},
      {"id": "t", "name": "T"}
    ]})");
    w.frames(3);
    auto empty = w.named("Empty").getComponent<HalfDone>();
    auto full = w.named("Full").getComponent<HalfDone>();
    EXPECT_EQ(empty->before, 3) << "the hook keeps being called";
    EXPECT_EQ(empty->after, 0) << "it stops at the failed lookup every time";
    EXPECT_EQ(full->after, 3);
    EXPECT_FALSE(w.world().log().hasErrors()) << "a missing reference is silent";
    // The target destroyed: the full one now fails the same way.
    w.world().destroy(w.named("T"));
    w.frames(1);
    // The count of 4 shows that the hook was still called after the target went; after stays at 3
    // because the handle now reads as none and the dereference throws.
    EXPECT_EQ(full->before, 4);
    EXPECT_EQ(full->after, 3);
}

TEST_F(WorldTest, InactiveObjectsBeginWhenFirstActivated) {
    w.build(R"({"objects": [{"name": "Panel", "active": false, "children": [
        {"name": "Inner", "components": [{"class": "Recorder", "label": "inner"}]}]}]})");
    w.frames(3);
    // Begin is held back as well as steps and frames, so an inactive object leaves no trace at
    // all.
    EXPECT_TRUE(trace.empty());
    rt::GameObject* panel = nullptr;
    // findByName passes over inactive objects, so Panel has to be looked for in the full object
    // list.
    for (rt::GameObject* o : w.world().objects())
        if (o->name() == "Panel") panel = o;
    ASSERT_NE(panel, nullptr);
    panel->setActive(true);
    w.frames(1);
    // Inner was never switched off itself; turning its parent on is enough. Begin, step and frame
    // all come within that one frame, in the usual order.
    EXPECT_EQ(trace, (std::vector<std::string>{"inner.begin", "inner.step", "inner.frame"}));
}

// Components waiting on an inactive object are looked at again only when something
// changed: a spawn, an activation, a destruction in between must all still count.
TEST_F(WorldTest, WaitingComponentsBeginOnTheFrameTheirObjectTurnsActiveAndNotOnceDestroyed) {
    w.build(R"({"objects": [{"name": "Panel", "active": false, "children": [
        {"name": "Inner", "components": [{"class": "Recorder", "label": "inner"}]}]},
        {"name": "Gone", "active": false, "components": [{"class": "Recorder", "label": "gone"}]}]})");
    // Goes through the full object list, since the objects wanted here are inactive and findByName
    // would not give them.
    auto find = [&](const char* name) {
        for (rt::GameObject* o : w.world().objects())
            if (o->name() == name) return o;
        // The cast gives both returns the same type, which the lambda needs to have its return
        // type deduced.
        return static_cast<rt::GameObject*>(nullptr);
    };
    w.frames(5);
    ASSERT_NE(find("Gone"), nullptr);
    // Destroyed while its Recorder is still waiting to begin; the final trace must hold no "gone"
    // entry.
    w.world().destroy(*find("Gone"));
    w.frames(5);
    find("Panel")->setActive(true);
    find("Panel")->setActive(false);  // on and off again between frames: nothing begins
    w.frames(2);
    EXPECT_TRUE(trace.empty());
    find("Panel")->setActive(true);
    w.frames(1);
    // Begin appears once here, although Panel was switched on twice: the first time it was off
    // again before a frame could see it.
    EXPECT_EQ(trace, (std::vector<std::string>{"inner.begin", "inner.step", "inner.frame"}));
}

TEST_F(WorldTest, TransformsFollowParentsAndMirroring) {
    w.build(R"({"objects": [{"name": "P", "position": [10, 2], "scale": [-1, 1], "children": [
        {"name": "Muzzle", "position": [1.5, 0.5]}]}]})");
    rt::GameObject& muzzle = w.named("Muzzle");
    // The parent's scale applies to the child's offset before the parent's position is added: 10 +
    // (-1 * 1.5) = 8.5, and for y 2 + (1 * 0.5) = 2.5.
    EXPECT_FLOAT_EQ(muzzle.position().x, 8.5f) << "a negative x scale mirrors children";
    EXPECT_FLOAT_EQ(muzzle.position().y, 2.5f);
    w.named("P").setPosition({0, 0, 0});
    EXPECT_FLOAT_EQ(muzzle.position().x, -1.5f);
    // Re-parenting keeps the world position.
    muzzle.setParent(nullptr);
    // Without a parent there is no mirroring, so the local x of 1.5 has to become -1.5 for the
    // object to stay where it was.
    EXPECT_FLOAT_EQ(muzzle.position().x, -1.5f);
    EXPECT_FLOAT_EQ(muzzle.position().y, 0.5f);
}

TEST_F(WorldTest, ObjectsKeptAcrossLoadsSurviveAndTheRestGo) {
    // Scenes are numbered from 0 in the order they are added, which the index checks below rely
    // on.
    w.addScene("One", R"({"objects": [{"name": "Keep"}, {"name": "Drop"}]})");
    w.addScene("Two", R"({"objects": [{"name": "Fresh"}]})");
    w.loadContent();
    ASSERT_TRUE(w.scenes().loadNow(w.world(), "One"));
    w.world().keepAcrossLoads(w.named("Keep"));
    EXPECT_EQ(w.scenes().currentIndex(), 0);
    EXPECT_FALSE(w.scenes().load("Three")) << "a name outside the scene list is refused";
    // True means that the request was accepted, not that the scene has changed; Drop is still
    // found until a frame has run.
    EXPECT_TRUE(w.scenes().load("Two"));
    EXPECT_TRUE(w.world().findByName("Drop")) << "the switch waits for the end of the frame";
    w.frames(1);
    EXPECT_EQ(w.scenes().currentName(), "Two");
    EXPECT_EQ(w.scenes().currentIndex(), 1);
    EXPECT_TRUE(w.world().findByName("Keep"));
    EXPECT_TRUE(w.world().findByName("Fresh"));
    EXPECT_FALSE(w.world().findByName("Drop"));
}

TEST_F(WorldTest, BackgroundLoadHoldsAtNinetyPercentUntilPermitted) {
    w.addScene("One", R"({"objects": [{"name": "Old"}]})");
    w.addScene("Two", R"({"objects": [{"name": "New"}]})");
    for (auto mode : {rt::SceneManager::LoadMode::Stepped, rt::SceneManager::LoadMode::Sliced,
                      rt::SceneManager::LoadMode::Background}) {
        // The three modes take turns in the same world. loadNow puts "One" back each time, since
        // the round before ended in "Two".
        w.loadContent(mode);
        ASSERT_TRUE(w.scenes().loadNow(w.world(), "One"));
        EXPECT_EQ(w.scenes().loadAsync("Nowhere"), nullptr);
        auto load = w.scenes().loadAsync("Two");
        ASSERT_NE(load, nullptr);
        // Set before any frame runs, so the load cannot switch scenes on its own before the test
        // looks at it.
        load->setAllowActivation(false);
        float last = 0;
        // A background load finishes in its own time: wait for it (at most a few seconds).
        for (int i = 0; i < 5000 && load->progress() < 0.9f; ++i) {
            // Background work goes on in real time, not in world frames, so the loop sleeps 1 ms a
            // turn. With 5000 turns that allows at least five seconds; the other modes move on by
            // frames and need no wait.
            if (mode == rt::SceneManager::LoadMode::Background) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            w.frames(1);
            EXPECT_GE(load->progress(), last) << "progress never goes back";
            last = load->progress();
        }
        // Compared exactly: a load held back rests at this value and does not creep past it, even
        // over the three further frames.
        EXPECT_EQ(load->progress(), 0.9f);
        w.frames(3);
        EXPECT_FALSE(load->done());
        EXPECT_TRUE(w.world().findByName("Old")) << "no switch without permission";
        load->setAllowActivation(true);
        w.frames(1);
        EXPECT_TRUE(load->done());
        EXPECT_TRUE(w.world().findByName("New"));
        EXPECT_FALSE(w.world().findByName("Old"));
    }
}

TEST_F(WorldTest, SteppedLoadTakesThreeFramesWhicheverStageFails) {
    // The parse is spread over the frames, but a load shows the same progress and ends
    // on the same frame whether it succeeds or which stage of it fails.
    w.addScene("One", R"({"objects": [{"name": "Old"}]})");
    w.addScene("Two", R"({"objects": [{"name": "New"}]})");
    w.addScene("BadJson", R"({"objects": [)");
    w.addScene("UnknownClass", R"({"objects": [{"name": "X", "components": [{"class": "NoSuchClass"}]}]})");
    w.addScene("Missing", R"({"objects": []})");
    w.loadContent();
    // Removed after the content is loaded, so the name is still in the scene list and loadAsync
    // accepts it. The failure then comes from reading the file, not from an unknown name.
    std::filesystem::remove(w.dir() / "scenes" / "Missing.json");
    struct Case {
        const char* scene;
        const char* problem;  // in the error line; empty: loads
    };
    // The bad cases fail at different points: one file is missing, one is not whole JSON, and one
    // is valid JSON that names a class nobody registered.
    const Case cases[] = {
        {"Two", ""}, {"BadJson", "BadJson.json"}, {"UnknownClass", "NoSuchClass"}, {"Missing", "Missing.json"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        ASSERT_TRUE(w.scenes().loadNow(w.world(), "One"));
        // Drops the errors of the case before, so those checked below belong to this load.
        w.world().log().clear();
        auto load = w.scenes().loadAsync(c.scene);
        ASSERT_NE(load, nullptr);
        w.frames(1);
        EXPECT_EQ(load->progress(), 0.3f);
        w.frames(1);
        EXPECT_EQ(load->progress(), 0.6f);
        EXPECT_FALSE(w.world().log().hasErrors()) << "problems are told when the load ends";
        w.frames(1);
        if (*c.problem == '\0') {
            EXPECT_TRUE(load->done());
            EXPECT_TRUE(w.world().findByName("New"));
            continue;
        }
        EXPECT_FALSE(load->done());
        EXPECT_TRUE(w.world().findByName("Old")) << "a failed load keeps the scene";
        bool told = false;
        // Looks for the text in error lines alone, so a message of a lower level that happens to
        // name the file does not count.
        for (const rt::Log::Line& line : w.world().log().lines())
            told = told || (line.level == rt::Log::Level::Error && line.text.find(c.problem) != std::string::npos);
        EXPECT_TRUE(told) << "an error names " << c.problem;
    }
}

TEST_F(WorldTest, SlicedLoadOfABrokenSceneFailsAndKeepsTheScene) {
    w.addScene("One", R"({"objects": [{"name": "Old"}]})");
    w.addScene("BadJson", R"({"objects": [)");
    w.addScene("UnknownClass", R"({"objects": [{"name": "X", "components": [{"class": "NoSuchClass"}]}]})");
    w.loadContent(rt::SceneManager::LoadMode::Sliced);
    for (const char* scene : {"BadJson", "UnknownClass"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(w.scenes().loadNow(w.world(), "One"));
        w.world().log().clear();
        auto load = w.scenes().loadAsync(scene);
        ASSERT_NE(load, nullptr);
        // Ten frames are ample for scenes this small; unlike the stepped mode, no particular
        // progress per frame is expected. A load that fails must stay below 0.9, the value that
        // means it is ready to switch.
        w.frames(10);
        EXPECT_FALSE(load->done());
        EXPECT_LT(load->progress(), 0.9f);
        EXPECT_TRUE(w.world().findByName("Old"));
        EXPECT_TRUE(w.world().log().hasErrors());
    }
}

TEST_F(WorldTest, SpawnPlacesTheTemplateAndResolvesItsOwnReferences) {
    w.addPrefab("Gun", R"({"name": "Gun", "children": [{"id": "tip", "name": "Tip", "position": [1, 0]}],
        "components": [{"class": "HalfDone", "target": "tip"}]})");
    w.loadContent();
    rt::Prefab gun{w.content().prefab("Gun")};
    rt::ObjectRef a = w.world().spawn(gun, {5, 1, 0}, {0, 0, 180});
    rt::ObjectRef b = w.world().spawn(gun, {-5, 0, 0}, {});
    // The child sits 1 to the right of the gun. Turned by 180 degrees it lies at 5 - 1 = 4, with a
    // little rounding from the rotation, hence the tolerance. The unturned copy gives -5 + 1 = -4.
    EXPECT_NEAR(a->children()[0]->position().x, 4.0f, 1e-5) << "rotated 180 degrees";
    EXPECT_FLOAT_EQ(b->children()[0]->position().x, -4.0f);
    // Both copies come from data with the same id "tip", so the id has to be resolved within each
    // copy. A shared lookup would make one gun point at the other's child.
    EXPECT_EQ(a->getComponent<HalfDone>()->target.get(), a->children()[0]) << "each copy refers to its own child";
    // An empty template is treated like any other empty reference: it throws rather than giving
    // back an empty object.
    EXPECT_THROW(w.world().spawn(rt::Prefab{}, {}, {}), rt::MissingReference);
}

TEST_F(WorldTest, BindingsCallMethodsWithTheirArguments) {
    struct Target : rt::Component {
        // The names given here are what scene data uses after the class name and a dot, as in
        // "Target.Set". They need not match the C++ names.
        static void describe(rt::ClassInfo<Target>& c) {
            c.method("Go", &Target::go);
            c.method("Set", &Target::set);
            c.method("Name", &Target::name);
            c.method("Flag", &Target::flag);
            c.method("Ends", &Target::ends);
        }
        void go() { calls.push_back("go"); }
        void set(float v) { calls.push_back("set " + std::to_string(v)); }
        void name(std::string s) { calls.push_back("name " + s); }
        void flag(bool b) { calls.push_back(b ? "flag on" : "flag off"); }
        bool ends() { return true; }
        std::vector<std::string> calls;
    };
    // Has to come before the build, because the scene data names this class.
    w.registry().add<Target>("Target");
    w.build(R"({"objects": [
      {"id": "t", "name": "T", "components": [{"class": "Target"}]},
      {"name": "Right", "components": [{"class": "Button",
          "onPress": {"target": "t", "call": "Target.Set", "arg": 1},
          "onRelease": {"target": "t", "call": "Target.Go"},
          "onClick": {"target": "t", "call": "Target.Name", "arg": "Game3"}}]},
      {"name": "Sound", "components": [{"class": "Toggle", "isOn": true,
          "onChanged": {"target": "t", "call": "Target.Flag", "passValue": true}}]}
    ]})");
    auto t = w.named("T").getComponent<Target>();
    auto right = w.named("Right").getComponent<rt::Button>();
    right->press();
    right->press();  // a second press while held is nothing new
    right->release();
    // A click is a full press, release and click, so it adds three calls to the list: set, go,
    // name.
    right->click();
    w.named("Sound").getComponent<rt::Toggle>()->setIsOn(false);
    w.named("Sound").getComponent<rt::Toggle>()->setIsOn(false);  // no change, no call
    // The number 1 in the data reaches set as a float, which to_string writes with six decimals.
    // The second press and the second setIsOn(false) add nothing, since neither changes the state.
    // The toggle hands over its new value because of passValue.
    EXPECT_EQ(t->calls, (std::vector<std::string>{"set 1.000000", "go", "set 1.000000", "go", "name Game3", "flag off"}));
    // A binding can also be put together in code from the target, the class, the method and an
    // argument, here left empty. The result of ends comes back through invoke.
    rt::Binding ends{w.named("T").ref(), w.registry().find("Target"), w.registry().find("Target")->findMethod("Ends"), {}};
    EXPECT_TRUE(w.world().invoke(ends));
}

// A component made of plain parts: the loader fills a part's settings and the dump reads
// its fields by the names the description gives; a function makes it with what it needs.
TEST_F(WorldTest, PartsFieldsAreDescribedByNameAndAClassCanBeMadeByAFunction) {
    struct Legs {
        float speed = 0;
        bool grounded = false;
        int marks[2] = {};
    };
    struct Walker : rt::Component {
        // With no default constructor, the registry cannot make a Walker without help; the
        // function given to madeBy supplies the argument.
        explicit Walker(int given) : given(given) {}
        static void describe(rt::ClassInfo<Walker>& c) {
            // Takes two member pointers, first the part within the component and then the member
            // within the part. To the loader "speed" looks like a plain setting of Walker.
            c.setting("speed", &Walker::legs, &Legs::speed);
            c.field("grounded", &Walker::legs, &Legs::grounded);
            // The last argument is the index into the array, so "mark1" stands for marks[1] alone.
            c.fieldElement("mark1", &Walker::legs, &Legs::marks, 1);
        }
        Legs legs;
        int given;
    };
    w.registry().add<Walker>("Walker").madeBy([] { return std::make_unique<Walker>(7); });
    w.build(R"({"objects": [{"name": "W", "components": [{"class": "Walker", "speed": 2.5}]}]})");
    Walker& walker = *w.named("W").getComponent<Walker>();
    EXPECT_EQ(walker.given, 7);
    EXPECT_EQ(walker.legs.speed, 2.5f);
    // The address of a field is untyped, so the cast must match the declared type: bool for
    // grounded, int for mark1. Writing through it and reading the member back shows that it points
    // into this very walker.
    const rt::ClassInfoBase& info = walker.classInfo();
    *static_cast<bool*>(info.findField("grounded")->address(walker)) = true;
    *static_cast<int*>(info.findField("mark1")->address(walker)) = 3;
    EXPECT_TRUE(walker.legs.grounded);
    EXPECT_EQ(walker.legs.marks[1], 3);
    EXPECT_TRUE(info.findField("speed")->setting);
    EXPECT_FALSE(info.findField("grounded")->setting);
}

// A button the game reads as its own control hands it the press and the release, and its
// bindings are not called; without one the bindings are.
TEST_F(WorldTest, AButtonsControlTakesItsPressAndReleaseInsteadOfItsBindings) {
    struct Target : rt::Component {
        static void describe(rt::ClassInfo<Target>& c) { c.method("Go", &Target::go); }
        void go() { ++calls; }
        int calls = 0;
    };
    w.registry().add<Target>("Target");
    w.build(R"({"objects": [
      {"id": "t", "name": "T", "components": [{"class": "Target"}]},
      {"name": "B", "components": [{"class": "Button",
          "onPress": {"target": "t", "call": "Target.Go"}, "onRelease": {"target": "t", "call": "Target.Go"}}]}
    ]})");
    auto t = w.named("T").getComponent<Target>();
    auto b = w.named("B").getComponent<rt::Button>();
    std::vector<bool> told;
    // Captures told by reference, so told has to live as long as the button may call this.
    b->control = [&](bool down) { told.push_back(down); };
    b->press();
    b->release();
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    EXPECT_EQ(t->calls, 0);
    b->control = nullptr;
    b->press();
    b->release();
    // Press and release are both bound to Go, which gives one call each once the control is gone.
    EXPECT_EQ(t->calls, 2);
}

}  // namespace

// A picture over the game (a ghost, a clock) changes neither the state's digest nor the
// dump, and neither do its children; the same object inside the simulation does.
TEST(World, ObjectsOutsideTheSimulationAreLeftOutOfTheDigestAndTheDump) {
    // Plain objects without components are enough here, so no classes are registered.
    TestWorld t([](rt::Registry&) {});
    t.loadContent();
    t.build(R"({"objects": [{"name": "Hero", "position": [1, 2]}]})");
    t.frames(2);
    // No frame runs between this reading and the later ones, so time cannot change the digest and
    // a difference can come only from the ghost.
    const uint64_t before = rt::stateDigest(t.world());
    const std::string dumpBefore = rt::dumpState(t.world(), t.scenes()).dump();

    rt::GameObject& ghost = t.world().createObject("Ghost");
    rt::GameObject& part = t.world().createObject("Ghost part");
    part.setParent(&ghost);
    ghost.setOutsideSimulation(true);
    ghost.setPosition({5, 5, 0});
    // The mark was set on the parent after the two were joined, and the child reports it without
    // being marked itself.
    EXPECT_TRUE(part.outsideSimulation());
    EXPECT_EQ(rt::stateDigest(t.world()), before);
    EXPECT_EQ(rt::dumpState(t.world(), t.scenes()).dump(), dumpBefore);

    ghost.setOutsideSimulation(false);
    // The check that keeps the ones above honest: the same objects do count once they are inside
    // the simulation.
    EXPECT_NE(rt::stateDigest(t.world()), before);
}
