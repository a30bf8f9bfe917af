// Animation controllers: parameters and state machines, layer blending, tracks, events,
// driven states, the clock, and how broken files are reported. Worlds come from scene
// JSON; controllers are written into the test's content folder.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/anim/AnimationChecks.h"
#include "runtime/anim/Animator.h"
#include "runtime/host/Dump.h"
#include "runtime/host/Validate.h"
#include "runtime/physics/Body.h"
#include "runtime/physics/Physics.h"
#include "runtime/render/SpriteRenderer.h"
#include "support/TestWorld.h"

using testing_support::TestWorld;
using testing_support::writeFile;

namespace {

// Records the animation events it receives.
class EventSink : public rt::Component {
public:
    // Controller files name an event's target as "EventSink.Fire", so these strings must match the
    // files and not the C++ names. The methods cover an int, a string, a float, a bool and no
    // argument, and the registered signature is what an event's "arg" is checked against.
    static void describe(rt::ClassInfo<EventSink>& c) {
        c.method("Fire", &EventSink::fire);
        c.method("Note", &EventSink::note);
        c.method("Amount", &EventSink::amount);
        c.method("Flag", &EventSink::flag);
        c.method("Boom", &EventSink::boom);
    }
    void fire(int n) { calls.push_back("Fire " + std::to_string(n)); }
    void note(std::string s) { calls.push_back("Note " + s); }
    // std::to_string writes six decimals, so an argument of 1.5 is recorded as "Amount 1.500000".
    void amount(float v) { calls.push_back("Amount " + std::to_string(v)); }
    void flag(bool b) { calls.push_back(b ? "Flag on" : "Flag off"); }
    // Fails half way, as a method whose reference has gone does.
    void boom() {
        // Recorded before the failure, so a test can tell that the call was made. Using the empty
        // reference then leaves the method, and the last entry must not appear in any expected
        // list.
        calls.push_back("Boom");
        rt::ObjectRef gone;
        gone->name();
        calls.push_back("never");
    }
    std::vector<std::string> calls;
};

// A registered class that no test object carries. An event that names Bystander.Wave is therefore
// valid as a file but finds no component to call at run time.
class Bystander : public rt::Component {
public:
    static void describe(rt::ClassInfo<Bystander>& c) { c.method("Wave", &Bystander::wave); }
    void wave() {}
};

// Scene JSON and animation events both look classes up by these names, so a component missing here
// could not be built or called.
void addClasses(rt::Registry& r) {
    r.add<EventSink>("EventSink");
    r.add<Bystander>("Bystander");
}

constexpr double kFrame = 0.25;  // a quarter second keeps clip times exact

// Gives each test a world with its own content folder. The order is fixed: controller() writes the
// files, w.build() makes the objects that refer to them, and then frames() moves time on while the
// lookups by object name set parameters and read results. An animator's first frame enters its
// state at clip time 0, so after n frames of 0.25 s a clip at normal speed stands at (n - 1) *
// 0.25 s.
class AnimTest : public ::testing::Test {
protected:
    // The world gets its content before any scene is built, since the Animators in a scene load
    // their controllers from it.
    AnimTest() { w.world().setContent(&w.content()); }

    // The name without folder or extension is also what an Animator's "controller" key holds:
    // "gun" becomes animations/gun.json. Write the file before building the scene that uses it.
    void controller(const std::string& name, const std::string& json) {
        writeFile(w.dir() / "animations" / (name + ".json"), json);
    }
    // The result is dereferenced without a check, so the named object must exist and carry the
    // component; the same holds for sink().
    rt::Animator& animator(const std::string& object) { return *w.named(object).getComponent<rt::Animator>(); }
    EventSink& sink(const std::string& object) { return *w.named(object).getComponent<EventSink>(); }
    void frames(int n) { w.frames(n, kFrame); }
    // Counts the lines of one level that contain the given part. Comparing the count with 1 proves
    // that a message was logged and also that it was not repeated.
    int logLines(rt::Log::Level level, const std::string& part) {
        int n = 0;
        for (const auto& l : w.world().log().lines())
            if (l.level == level && l.text.find(part) != std::string::npos) ++n;
        return n;
    }

    TestWorld w{addClasses, "anim"};
};

// An object carrying an Animator with the given controller, plus `extra` keys.
std::string animated(const std::string& name, const std::string& ctrl, const std::string& extra = "") {
    // The extra text goes inside the object, straight after its component list, so it must begin
    // with a comma, as in , "active": false. An EventSink is always added, whether or not the
    // controller has events.
    return R"({"name": ")" + name + R"(", "components": [{"class": "Animator", "controller": ")" + ctrl +
           R"("}, {"class": "EventSink"}])" + extra + "}";
}

// The transition needs both the trigger and 'armed', which starts out false. A check that fails on
// one condition must leave the trigger set; only the transition that fires may clear it.
TEST_F(AnimTest, ATriggerStaysSetUntilTheTransitionThatNeedsItFires) {
    controller("gun", R"({
      "parameters": {"Shoot": "trigger", "armed": "bool"},
      "clips": {"shot": {"length": 0.5}},
      "layers": [{"name": "Base", "default": "ready",
        "states": {"ready": {}, "firing": {"clip": "shot"}},
        "transitions": [
          {"from": "ready", "to": "firing", "conditions": [{"parameter": "Shoot"}, {"parameter": "armed", "equals": true}]},
          {"from": "firing", "to": "ready", "onClipEnd": true}]}]})");
    w.build(R"({"objects": [)" + animated("Gun", "gun") + "]}");
    rt::Animator& a = animator("Gun");

    a.setTrigger("Shoot");
    frames(3);
    EXPECT_EQ(a.stateName(0), "ready") << "the transition fails on 'armed'";
    a.setBool("armed", true);
    frames(1);
    EXPECT_EQ(a.stateName(0), "firing") << "the trigger outlived the failed checks";
    // The clip was entered at 0 s in the frame before, so these two frames bring it to 0.25 and
    // 0.5 s. That is its full length, and onClipEnd leads back to 'ready'.
    frames(2);
    EXPECT_EQ(a.stateName(0), "ready");
    // 'armed' is still true, so a trigger left over from the first shot would lead to 'firing'
    // again within these frames.
    frames(2);
    EXPECT_EQ(a.stateName(0), "ready") << "the trigger was used up";

    a.setTrigger("Shoot");
    // Set and reset happen between two frames, so no transition check sees the trigger. Since
    // 'armed' holds, only the reset can be what keeps the state at 'ready'.
    a.resetTrigger("Shoot");
    frames(1);
    EXPECT_EQ(a.stateName(0), "ready");
    a.setTrigger("Shoot");
    frames(1);
    EXPECT_EQ(a.stateName(0), "firing");
}

// Each condition gets a controller and an object of its own, named c0, c1 and so on, with that
// condition on the only transition. All of them can then share one world and the same few frames.
TEST_F(AnimTest, TransitionsFollowBoolFloatAndIntConditions) {
    using Set = std::function<void(rt::Animator&)>;
    struct Case {
        const char* condition;
        Set holdsNot;
        Set holds;
    };
    // For greater and less, the value that must not pass is the limit itself, which pins the
    // comparison as strict: f = 0.5 satisfies neither "greater": 0.5 nor "less": 0.5. The floats
    // used are exact in binary, so rounding plays no part.
    const std::vector<Case> cases = {
        {R"({"parameter": "f", "greater": 0.5})", [](auto& a) { a.setFloat("f", 0.5f); },
         [](auto& a) { a.setFloat("f", 0.75f); }},
        {R"({"parameter": "f", "less": 0.5})", [](auto& a) { a.setFloat("f", 0.5f); },
         [](auto& a) { a.setFloat("f", 0.25f); }},
        {R"({"parameter": "b", "equals": true})", [](auto& a) { a.setBool("b", false); },
         [](auto& a) { a.setBool("b", true); }},
        {R"({"parameter": "b", "equals": false})", [](auto& a) { a.setBool("b", true); },
         [](auto& a) { a.setBool("b", false); }},
        {R"({"parameter": "i", "equals": 3})", [](auto& a) { a.setInteger("i", 2); },
         [](auto& a) { a.setInteger("i", 3); }},
        {R"({"parameter": "i", "notEquals": 2})", [](auto& a) { a.setInteger("i", 2); },
         [](auto& a) { a.setInteger("i", -1); }},
        {R"({"parameter": "i", "greater": 2})", [](auto& a) { a.setInteger("i", 2); },
         [](auto& a) { a.setInteger("i", 3); }},
        {R"({"parameter": "i", "less": 2})", [](auto& a) { a.setInteger("i", 2); },
         [](auto& a) { a.setInteger("i", 1); }},
    };
    std::string objects;
    for (size_t k = 0; k < cases.size(); ++k) {
        std::string name = "c" + std::to_string(k);
        // A parameter is declared either by its type alone, as "f" is, or by an object that also
        // gives a default. The defaults true and 2 differ from zero values, so reading them back
        // shows that the file was used.
        controller(name, std::string(R"({"parameters": {"b": {"type": "bool", "default": true}, "f": "float",
                                             "i": {"type": "int", "default": 2}},
          "layers": [{"name": "Base", "default": "from", "states": {"from": {}, "to": {}},
                      "transitions": [{"from": "from", "to": "to", "conditions": [)") +
                             cases[k].condition + "]}]}]}");
        objects += (k ? "," : "") + animated(name, name);
    }
    w.build(R"({"objects": [)" + objects + "]}");
    EXPECT_EQ(animator("c0").getInteger("i"), 2) << "parameters start at their defaults";
    EXPECT_TRUE(animator("c0").getBool("b"));
    // This must come before the first frame. With 'b' true by default, the condition "equals":
    // true already holds, and its animator would leave 'from' at once.
    for (size_t k = 0; k < cases.size(); ++k) cases[k].holdsNot(animator("c" + std::to_string(k)));
    frames(2);
    for (size_t k = 0; k < cases.size(); ++k)
        EXPECT_EQ(animator("c" + std::to_string(k)).stateName(0), "from") << cases[k].condition;
    // Only the parameter changes here, and one frame must be enough for every transition to be
    // taken.
    for (size_t k = 0; k < cases.size(); ++k) cases[k].holds(animator("c" + std::to_string(k)));
    frames(1);
    for (size_t k = 0; k < cases.size(); ++k)
        EXPECT_EQ(animator("c" + std::to_string(k)).stateName(0), "to") << cases[k].condition;
}

// Two animators share a looping clip whose exit needs both the clip's end and 'ready'. Early is
// ready from the start, Late only after the clip has already wrapped round.
TEST_F(AnimTest, OnClipEndWaitsForOneWholePlayOfTheClip) {
    controller("ends", R"({"parameters": {"ready": "bool"},
      "clips": {"cycle": {"length": 1, "loop": true}},
      "layers": [{"name": "Base", "default": "cycle", "states": {"cycle": {"clip": "cycle"}, "done": {}},
                  "transitions": [{"from": "cycle", "to": "done", "onClipEnd": true,
                                   "conditions": [{"parameter": "ready", "equals": true}]}]}]})");
    w.build(R"({"objects": [)" + animated("Early", "ends") + "," + animated("Late", "ends") + "]}");
    animator("Early").setBool("ready", true);
    frames(4);  // the clip's time is 0, 0.25, 0.5, 0.75
    EXPECT_EQ(animator("Early").stateName(0), "cycle");
    frames(1);
    EXPECT_EQ(animator("Early").stateName(0), "done") << "the end came at 1 s";
    // This is the sixth frame, at 1.25 s: the clip has ended once and is inside its second loop,
    // and only the condition holds Late back.
    frames(1);
    EXPECT_EQ(animator("Late").stateName(0), "cycle") << "played to its end, but not ready";
    // The next frame stands at 1.5 s, in the middle of the second loop. Leaving there shows that
    // the end is remembered from the first pass; otherwise Late would have to wait until 2 s.
    animator("Late").setBool("ready", true);
    frames(1);
    EXPECT_EQ(animator("Late").stateName(0), "done") << "a looping clip that ended once stays ended";
}

// The transition leads from any state into the one state there is, so whenever the trigger is set
// it points at the state already playing. The two controllers differ only in "restart".
TEST_F(AnimTest, ATransitionIntoTheCurrentStateRestartsItOnlyWhenAsked) {
    for (bool restart : {true, false}) {
        std::string name = restart ? "restarting" : "steady";
        controller(name, R"({"parameters": {"Hit": "trigger"},
          "clips": {"sway": {"tracks": [{"path": "", "property": "position", "keys": [[0, [0, 0]], [1, [1, 0]]]}]}},
          "layers": [{"name": "Base", "default": "sway", "states": {"sway": {"clip": "sway"}},
                      "transitions": [{"from": "any", "to": "sway", "restart": )" +
                             std::string(restart ? "true" : "false") +
                             R"(, "conditions": [{"parameter": "Hit"}]}]}]})");
    }
    w.build(R"({"objects": [)" + animated("R", "restarting") + "," + animated("S", "steady") + "]}");
    // Three frames put both clips at 0.5 s. In the next one R goes back to 0, while S plays on to
    // 0.75 s, and the track maps seconds directly to x.
    frames(3);
    animator("R").setTrigger("Hit");
    animator("S").setTrigger("Hit");
    frames(1);
    EXPECT_FLOAT_EQ(w.named("R").localPosition().x, 0.0f) << "back to the clip's start";
    EXPECT_FLOAT_EQ(w.named("S").localPosition().x, 0.75f) << "the transition is passed over";
}

// Positions and alpha blend in proportion to the weight, while a sprite or a visible flag can only
// switch: here the upper layer's value shows at 0.5 but not yet at 0.3. Spare has a weight but no
// clip, so it must not change any result.
TEST_F(AnimTest, LayerWeightsDecideHowStronglyALayerShowsOverTheOnesBelow) {
    controller("arms", R"({
      "clips": {
        "down": {"tracks": [{"path": "arm", "property": "position", "keys": [[0, [0, 0]]]},
                            {"path": "arm", "property": "sprite", "keys": [[0, "hero/arm_down"]]}]},
        "aim": {"tracks": [{"path": "arm", "property": "position", "keys": [[0, [2, 4]]]},
                           {"path": "arm", "property": "sprite", "keys": [[0, "hero/arm_gun"]]},
                           {"path": "arm/gun", "property": "visible", "keys": [[0, true]]},
                           {"path": "arm/gun", "property": "alpha", "keys": [[0, 0.5]]}]}},
      "layers": [
        {"name": "Base", "default": "idle", "states": {"idle": {"clip": "down"}}},
        {"name": "Gun", "weight": 0, "default": "aim", "states": {"aim": {"clip": "aim"}}},
        {"name": "Spare", "weight": 0.25, "default": "none", "states": {"none": {}}}]})");
    // The arm's position and sprite differ from every expected value, because the base layer
    // drives both and the scene's own values must not show. The gun has no track in the base
    // layer, so its blend starts from the scene: hidden, with alpha 1.
    w.build(R"({"objects": [{"name": "Hero", "components": [{"class": "Animator", "controller": "arms"}],
      "children": [{"name": "arm", "position": [5, 5], "components": [{"class": "SpriteRenderer", "sprite": "hero/arm_rest"}],
        "children": [{"name": "gun", "components": [{"class": "SpriteRenderer", "visible": false}]}]}]}]})");
    rt::Animator& a = animator("Hero");
    rt::GameObject& arm = w.named("arm");
    auto armSprite = arm.getComponent<rt::SpriteRenderer>();
    auto gun = w.named("gun").getComponent<rt::SpriteRenderer>();

    EXPECT_EQ(a.layerCount(), 3);
    EXPECT_EQ(a.layerWeight(0), 1.0f);
    EXPECT_EQ(a.layerWeight(1), 0.0f);
    EXPECT_EQ(a.layerWeight(2), 0.25f) << "starting weights come from the file";

    struct Case {
        float weight;
        rt::Vec2 arm;
        const char* sprite;
        bool gunShown;
        float gunAlpha;
    };
    // At weight 0.25 the arm stands a quarter of the way from (0, 0) to (2, 4), at (0.5, 1), and
    // the gun's alpha is 1 - 0.25 * (1 - 0.5) = 0.875. The list ends at weight 0 again to show
    // that nothing of the upper layer stays behind.
    for (Case c :
         {Case{0, {0, 0}, "hero/arm_down", false, 1}, Case{1, {2, 4}, "hero/arm_gun", true, 0.5f},
          Case{0.5f, {1, 2}, "hero/arm_gun", true, 0.75f}, Case{0.25f, {0.5f, 1}, "hero/arm_down", false, 0.875f},
          Case{0.3f, {0.6f, 1.2f}, "hero/arm_down", false, 0.85f}, Case{0, {0, 0}, "hero/arm_down", false, 1}}) {
        a.setLayerWeight(1, c.weight);
        frames(1);
        EXPECT_EQ(a.layerWeight(1), c.weight) << "reads back exactly what was set";
        EXPECT_NEAR(arm.localPosition().x, c.arm.x, 1e-5) << c.weight;
        EXPECT_NEAR(arm.localPosition().y, c.arm.y, 1e-5) << c.weight;
        EXPECT_EQ(armSprite->sprite(), c.sprite) << c.weight;
        EXPECT_EQ(gun->visible(), c.gunShown) << c.weight << ": at weight 0 the gun is back as it was";
        EXPECT_NEAR(gun->color.a, c.gunAlpha, 1e-5) << c.weight;
    }

    // Neither a weight for the base layer nor an index outside 0 to 2 has an effect; reading a
    // layer that does not exist gives 0.
    a.setLayerWeight(0, 0.5f);
    a.setLayerWeight(3, 1.0f);
    a.setLayerWeight(-1, 1.0f);
    EXPECT_EQ(a.layerWeight(0), 1.0f) << "the base layer always shows fully";
    EXPECT_EQ(a.layerWeight(3), 0.0f);
    EXPECT_EQ(a.layerWeight(-1), 0.0f);
    // The dump gives each layer as name, current state and weight, and it shows a new weight
    // without a frame in between.
    a.setLayerWeight(1, 0.5f);
    EXPECT_EQ(rt::dumpFields(a)["layers"], "Base: idle (1), Gun: aim (0.5), Spare: none (0.25)");
}

// The events are listed out of time order on purpose: the one at 0 s must still come first, while
// the three at 0.5 s keep the order of the file. Each argument type is used once.
TEST_F(AnimTest, EventsFireOncePerPassAtTheirTimeWithTheirArguments) {
    controller("slow", R"({"clips": {"loop": {"length": 1, "loop": true, "events": [
        {"time": 0.5, "call": "EventSink.Fire", "arg": 3},
        {"time": 0, "call": "EventSink.Note", "arg": "start"},
        {"time": 0.5, "call": "EventSink.Amount", "arg": 1.5},
        {"time": 0.5, "call": "EventSink.Flag", "arg": true}]}},
      "layers": [{"name": "Base", "default": "loop", "states": {"loop": {"clip": "loop"}}}]})");
    // Two whole loops in every frame.
    controller("fast",
               R"({"clips": {"loop": {"length": 1, "loop": true, "events": [{"time": 0.5, "call": "EventSink.Fire"}]}},
      "layers": [{"name": "Base", "default": "loop", "states": {"loop": {"clip": "loop", "speed": 8}}}]})");
    w.build(R"({"objects": [)" + animated("Slow", "slow") + "," + animated("Fast", "fast") + "]}");
    using Calls = std::vector<std::string>;
    // The string event is missing here because it belongs to time 0, where it fires on entry and
    // again when the loop wraps at 1 s.
    const Calls atHalf{"Fire 3", "Amount 1.500000", "Flag on"};
    // The clip's time at each frame: 0, 0.25, 0.5, 0.75, 1 (the second loop starts), 1.25, 1.5.
    const std::vector<Calls> slowPerFrame{{"Note start"}, {}, atHalf, {}, {"Note start"}, {}, atHalf};
    for (size_t f = 0; f < slowPerFrame.size(); ++f) {
        sink("Slow").calls.clear();
        sink("Fast").calls.clear();
        frames(1);
        EXPECT_EQ(sink("Slow").calls, slowPerFrame[f]) << "frame " << f;
        // Speed 8 turns a frame of 0.25 s into 2 s of clip, which passes the event at 0.5 s twice.
        // The first frame only enters the clip at 0 s, so it has no calls.
        EXPECT_EQ(sink("Fast").calls, f == 0 ? Calls{} : Calls(2, "Fire 0"))
            << "frame " << f << ": an int argument defaults to 0";
    }
}

// A layer at weight 0 keeps its clip running but stays silent. Its time therefore has to be
// followed through the whole test to know when the event comes round.
TEST_F(AnimTest, EventsOfALayerAtWeightZeroDoNotFire) {
    controller(
        "muted",
        R"({"clips": {"loop": {"length": 1, "loop": true, "events": [{"time": 0.5, "call": "EventSink.Fire", "arg": 1}]}},
      "layers": [{"name": "Base", "default": "idle", "states": {"idle": {}}},
                 {"name": "Gun", "weight": 0, "default": "loop", "states": {"loop": {"clip": "loop"}}}]})");
    w.build(R"({"objects": [)" + animated("M", "muted") + "]}");
    // The clip goes through 0, 0.25 and 0.5 s, so the event's time is reached while the layer is
    // mute.
    frames(3);
    EXPECT_TRUE(sink("M").calls.empty());
    animator("M").setLayerWeight(1, 1);
    frames(3);  // 0.75, 1, 1.25: the event passed at weight 0 is not made up for
    EXPECT_TRUE(sink("M").calls.empty());
    // The clip is at 1.5 s, which is 0.5 s into the second loop: the first time the event is
    // reached with the layer showing.
    frames(1);
    EXPECT_EQ(sink("M").calls, std::vector<std::string>{"Fire 1"});
}

// Three events share one moment: the first fails inside its method, the second finds no component,
// and the third must still arrive. The position track shows that the animation itself also goes
// on.
TEST_F(AnimTest, AFailingEventCallEndsOnlyThatCall) {
    controller("fragile", R"({"clips": {"loop": {"length": 1, "loop": true,
        "tracks": [{"path": "", "property": "position", "keys": [[0, [0, 0]], [1, [1, 0]]]}],
        "events": [{"time": 0.25, "call": "EventSink.Boom"}, {"time": 0.25, "call": "Bystander.Wave"},
                   {"time": 0.25, "call": "EventSink.Fire", "arg": 7}]}},
      "layers": [{"name": "Base", "default": "loop", "states": {"loop": {"clip": "loop"}}}]})");
    w.build(R"({"objects": [)" + animated("F", "fragile") + "]}");
    frames(3);
    EXPECT_EQ(sink("F").calls, (std::vector<std::string>{"Boom", "Fire 7"}));
    EXPECT_FLOAT_EQ(w.named("F").localPosition().x, 0.5f);
    // The clip moves from 0.5 to 1.5 s and passes the events once more at 1.25 s. That doubles the
    // two recorded calls, and the position is back at the middle of the loop, 0.5.
    frames(4);
    EXPECT_EQ(sink("F").calls.size(), 4u) << "the next loop calls both again";
    EXPECT_FLOAT_EQ(w.named("F").localPosition().x, 0.5f);
    EXPECT_FALSE(w.world().log().hasErrors()) << "a missing reference is silent";
    // The event was reached in two loops but is reported once, so a looping clip cannot fill the
    // log.
    EXPECT_EQ(logLines(rt::Log::Level::Warning, "'F' has no Bystander for the animation event Bystander.Wave"), 1);
}

// One clip moves the object that carries the body, and turns and scales its child. The body has to
// follow through physics, so its pose and velocity are checked as well as the object's.
TEST_F(AnimTest, TransformTracksMoveChildrenAndKinematicBodies) {
    controller("mover", R"({"clips": {"move": {"length": 2, "tracks": [
        {"path": "", "property": "position", "keys": [[0, [0, 0]], [2, [4, 2]]]},
        {"path": "arm", "property": "rotation", "keys": [[0, 0], [2, 90]]},
        {"path": "arm", "property": "scale", "interpolation": "step", "keys": [[0, 1], [1, [3, 1]]]}]}},
      "layers": [{"name": "Base", "default": "move", "states": {"move": {"clip": "move"}}}]})");
    w.build(R"({"objects": [{"name": "Platform", "components": [
        {"class": "RigidBody", "bodyType": "kinematic"}, {"class": "BoxCollider", "size": [2, 0.5]},
        {"class": "Animator", "controller": "mover"}],
      "children": [{"name": "arm", "position": [1, 0]}]}]})");
    rt::GameObject& platform = w.named("Platform");
    rt::GameObject& arm = w.named("arm");
    auto body = platform.getComponent<rt::RigidBody>();
    // A kinematic body's animator keeps physics time: one step a frame here, the first
    // entering the clip at 0 s.
    w.frames(26, 0.02);  // the clip is at 0.5 s
    // At 0.5 s of 2 s the track is a quarter of the way to (4, 2), which is (1, 0.5). The arm adds
    // its own offset of 1 to x, and its rotation is a quarter of 90, or 22.5 degrees.
    EXPECT_NEAR(platform.position().x, 1.0f, 1e-4);
    EXPECT_NEAR(platform.position().y, 0.5f, 1e-4);
    // Read from the physics world itself, because the object's transform alone would not show
    // whether the body came along.
    rt::Vec2 bodyAt = w.world().physics().raw().position(body->id());
    EXPECT_NEAR(bodyAt.x, 1.0f, 1e-4) << "the body goes where the animation puts its object";
    EXPECT_NEAR(bodyAt.y, 0.5f, 1e-4);
    // The track covers 4 units in 2 s, so the speed is 2. A body set straight to its place would
    // arrive without this velocity.
    EXPECT_NEAR(body->velocity().x, 2.0f, 1e-3) << "by velocity, not by a jump";
    EXPECT_NEAR(arm.position().x, 2.0f, 1e-4) << "the child rides along";
    EXPECT_NEAR(arm.rotation().z, 22.5f, 1e-3);
    EXPECT_FLOAT_EQ(arm.localScale().x, 1.0f) << "a step track holds its key";
    // Another 26 steps add 0.52 s. At 1.02 s the step track has passed its key at 1 s, and x is 2
    // * 1.02 = 2.04.
    w.frames(26, 0.02);  // 1.02 s
    EXPECT_FLOAT_EQ(arm.localScale().x, 3.0f);
    EXPECT_NEAR(w.world().physics().raw().position(body->id()).x, 2.04f, 1e-4) << "the physics steps keep the pose";
}

// The parameter, not the clock, picks the clip time. The range from -0.5 to 12.5 is 13 wide and
// the clip is 13 s long, so level 3 means 3.5 s, and at -10 units a second x is -35.
TEST_F(AnimTest, MotionTimePlacesTheClipByAParameter) {
    for (const char* damping : {"0", "0.2"}) {
        controller(std::string("strip") + damping, std::string(R"({"parameters": {"Level_Range": "float"},
          "clips": {"slide": {"length": 13, "tracks": [{"path": "", "property": "position", "keys": [[0, [0, 0]], [13, [-130, 0]]]}]}},
          "layers": [{"name": "Base", "default": "placed", "states": {"placed": {"clip": "slide",
            "motionTime": {"parameter": "Level_Range", "from": -0.5, "to": 12.5, "damping": )") +
                                                       damping + "}}}}]}");
    }
    w.build(R"({"objects": [)" + animated("Strip", "strip0") + "," + animated("Smooth", "strip0.2") + "]}");
    rt::Animator& strip = animator("Strip");
    rt::Animator& smooth = animator("Smooth");
    rt::GameObject& s = w.named("Smooth");
    // Set before the first frame, so the damped state already has its target when it is entered.
    // It must start at -(4 + 0.5) * 10 = -45 and not slide there from the clip's start.
    smooth.setFloat("Level_Range", 4);
    struct Case {
        float level;
        float x;
    };
    // Without damping the strip is in place within one frame, even over the whole range. Levels
    // outside it stop at the ends: 20 gives -130 as 12.5 does, and -3 gives 0.
    for (Case c : {Case{3, -35}, Case{-0.5f, 0}, Case{12.5f, -130}, Case{20, -130}, Case{-3, 0}}) {
        strip.setFloat("Level_Range", c.level);
        frames(1);
        EXPECT_NEAR(w.named("Strip").localPosition().x, c.x, 1e-3) << c.level;
    }

    EXPECT_NEAR(s.localPosition().x, -45, 1e-3) << "a damped state starts in place, without sliding";
    // The new target is -(5 + 0.5) * 10 = -55. Each of the next frames has to come closer without
    // passing it.
    smooth.setFloat("Level_Range", 5);
    float last = s.localPosition().x;
    for (int f = 0; f < 6; ++f) {
        frames(1);
        float x = s.localPosition().x;
        EXPECT_LT(x, last) << "frame " << f << ": the strip keeps sliding";
        EXPECT_GE(x, -55.0f) << "frame " << f << ": and never overshoots";
        last = x;
    }
    EXPECT_GT(last, -55.0f) << "1.5 s is not quite there";
    // After 3 s in all the rest of the way is below the tolerance, so the damping does reach its
    // target in practice.
    frames(6);
    EXPECT_NEAR(s.localPosition().x, -55, 1e-3);
}

TEST_F(AnimTest, AnimatorsStandStillWhileTimeIsStoppedOrTheirObjectIsInactive) {
    controller("slider", R"({"parameters": {"Stop": "trigger"},
      "clips": {"move": {"tracks": [{"path": "", "property": "position", "keys": [[0, [0, 0]], [1, [1, 0]]]}]}},
      "layers": [{"name": "Base", "default": "move", "states": {"move": {"clip": "move"}, "stopped": {}},
                  "transitions": [{"from": "move", "to": "stopped", "conditions": [{"parameter": "Stop"}]}]}]})");
    w.build(R"({"objects": [)" + animated("Runner", "slider") + "," +
            animated("Parked", "slider", R"(, "active": false)") + "]}");
    frames(2);
    rt::Animator& runner = animator("Runner");
    EXPECT_FLOAT_EQ(w.named("Runner").localPosition().x, 0.25f);
    w.world().setTimeScale(0);
    // Set while time is stopped, the trigger must be neither acted on nor lost: the first frame
    // after time runs again takes the transition.
    runner.setTrigger("Stop");
    frames(3);
    EXPECT_FLOAT_EQ(w.named("Runner").localPosition().x, 0.25f);
    EXPECT_EQ(runner.stateName(0), "move") << "no transition while time stands still";
    w.world().setTimeScale(1);
    frames(1);
    EXPECT_EQ(runner.stateName(0), "stopped");

    // Looks through the world's full object list, since Parked is inactive at this point.
    rt::GameObject* parked = nullptr;
    for (rt::GameObject* o : w.world().objects())
        if (o->name() == "Parked") parked = o;
    ASSERT_NE(parked, nullptr);
    rt::Animator& p = *parked->getComponent<rt::Animator>();
    EXPECT_EQ(p.stateName(0), "") << "an inactive object's animator has not started";
    // Once active, the animator needs a single frame to start and enter its default state.
    parked->setActive(true);
    frames(1);
    EXPECT_EQ(p.stateName(0), "move");
}

// Each file holds one mistake, and its report must name the file, the exact place inside it and
// the reason. All files are checked in one pass, so a broken one must not keep the others from
// being read.
TEST_F(AnimTest, BrokenControllerFilesAreReportedWithFileAndPlace) {
    struct Case {
        std::string json;
        const char* place;
        const char* message;
    };
    // Shared by the cases whose mistake lies in the clip; its state plays 'walk', so each of them
    // has to define a clip of that name.
    const char* layer = R"("layers": [{"name": "Base", "default": "walk", "states": {"walk": {"clip": "walk"}}}])";
    // In the first case the text has 12 characters and then ends inside the list, so the parser
    // gives up at column 13.
    const std::vector<Case> cases = {
        {R"({"layers": [)", "line 1, column 13", "broken JSON: syntax error"},
        {R"({"clips": {"walk": {"lenght": 1}}, )" + std::string(layer) + "}", "clip 'walk'", "unknown key 'lenght'"},
        {R"({"clips": {"walk": {}}, "layers": [{"name": "Base", "default": "walk", "states": {"walk": {"speed": "fast"}}}]})",
         "layer 'Base' > state 'walk' > speed", "expected a number"},
        {R"({"layers": [{"name": "Base", "default": "walk", "states": {"walk": {}}, "transitions": [{"from": "walk", "to": "run"}]}]})",
         "layer 'Base' > transition #0 > to", "no state \"run\""},
        {R"({"layers": [{"name": "Base", "default": "walk", "states": {"walk": {}},
            "transitions": [{"from": "any", "to": "walk", "conditions": [{"parameter": "sped", "greater": 1}]}]}]})",
         "layer 'Base' > transition #0 > condition #0 > parameter", "no parameter named \"sped\""},
        {R"({"parameters": {"speed": "float"}, "layers": [{"name": "Base", "default": "walk", "states": {"walk": {}},
            "transitions": [{"from": "any", "to": "walk", "conditions": [{"parameter": "speed", "equals": 1}]}]}]})",
         "layer 'Base' > transition #0 > condition #0", "is a float parameter"},
        {R"({"clips": {"walk": {"length": 1, "events": [{"time": 0.5, "call": "EventSink.Fier"}]}}, )" +
             std::string(layer) + "}",
         "clip 'walk' > event #0 > call", "EventSink has no method 'Fier'"},
        {R"({"clips": {"walk": {"length": 1, "events": [{"time": 0.5, "call": "EventSink.Fire", "arg": "x"}]}}, )" +
             std::string(layer) + "}",
         "clip 'walk' > event #0 > arg", "takes int, got \"x\""},
        {R"({"clips": {"walk": {"tracks": [{"path": "arm", "property": "position", "keys": [[0, 1]]}]}}, )" +
             std::string(layer) + "}",
         "clip 'walk' > track #0 (position) > key #0", "expected [x, y]"},
        {R"({"parameters": {"level": "int"}, "clips": {"walk": {"length": 1}}, "layers": [{"name": "Base", "default": "walk",
            "states": {"walk": {"clip": "walk", "motionTime": {"parameter": "level", "from": 0, "to": 1}}}}]})",
         "layer 'Base' > state 'walk' > motionTime > parameter", "must be a float parameter"},
    };
    for (size_t k = 0; k < cases.size(); ++k) controller("broken" + std::to_string(k), cases[k].json);
    rt::Problems problems;
    // The registry is needed for the event cases: only the registered methods can tell that 'Fier'
    // does not exist and that Fire takes an int.
    rt::validateAnimations(w.content(), w.registry(), problems);
    for (size_t k = 0; k < cases.size(); ++k) {
        std::string file = "animations/broken" + std::to_string(k) + ".json";
        // Looks for one matching problem and lets others pass, so a mistake may lead to further
        // reports. File and place must match exactly, the message only in part.
        bool found = false;
        for (const rt::Problem& p : problems.list())
            if (p.file == file && p.place == cases[k].place && p.message.find(cases[k].message) != std::string::npos)
                found = true;
        EXPECT_TRUE(found) << file << ": " << cases[k].place << ": " << cases[k].message;
    }
}

// A and B share a controller whose default state does not exist, and C names a file that was never
// written. All three must live on without layers or parameters and leave their objects where the
// scene put them.
TEST_F(AnimTest, ABrokenControllerLeavesItsAnimatorsStill) {
    controller("broken", R"({"layers": [{"name": "Base", "default": "nowhere", "states": {"idle": {}}}]})");
    w.build(R"({"objects": [)" + animated("A", "broken", R"(, "position": [3, 4])") + "," + animated("B", "broken") +
            "," + animated("C", "missing") + "]}");
    frames(3);
    EXPECT_EQ(logLines(rt::Log::Level::Error, "animations/broken.json: layer 'Base' > default: must name one of"), 1)
        << "reported once for both animators";
    EXPECT_EQ(logLines(rt::Log::Level::Error, "animations/missing.json: cannot open the file"), 1);
    rt::Animator& a = animator("A");
    EXPECT_EQ(a.layerCount(), 0);
    // With no controller loaded there is no parameter to hold the value, so the set is ignored and
    // the read gives 0.
    a.setFloat("speed", 1);
    EXPECT_EQ(a.getFloat("speed"), 0.0f);
    EXPECT_EQ(w.named("A").localPosition().x, 3.0f);
}

// Two objects with the same controller make the same mistakes, so a count of 1 shows that a
// warning is given once for both and not per object, call or frame.
TEST_F(AnimTest, MisusedNamesAndMissingTargetsAreLoggedOnceAndSkipped) {
    controller("partial", R"({"parameters": {"speed": "float"},
      "clips": {"wave": {"tracks": [{"path": "nowhere/hand", "property": "rotation", "keys": [[0, 0], [1, 90]]},
                                    {"path": "", "property": "sprite", "keys": [[0, "hero/wave"]]},
                                    {"path": "", "property": "position", "keys": [[0, [0, 0]], [1, [1, 0]]]}]}},
      "layers": [{"name": "Base", "default": "wave", "states": {"wave": {"clip": "wave"}}}]})");
    w.build(R"({"objects": [)" + animated("P", "partial") + "," + animated("Q", "partial") + "]}");
    for (const char* name : {"P", "Q"}) {
        // 'sped' does not exist and 'speed' is a float used as a bool. Both calls are skipped, and
        // reading an unknown parameter gives 0.
        animator(name).setFloat("sped", 1);
        animator(name).setBool("speed", true);
        EXPECT_EQ(animator(name).getFloat("sped"), 0.0f);
    }
    // Three frames bring the clip to 0.5 s. Of its three tracks, the rotation and the sprite have
    // no target here, and the position must play regardless.
    frames(3);
    EXPECT_FLOAT_EQ(w.named("P").localPosition().x, 0.5f) << "the tracks that found their targets play";
    EXPECT_FLOAT_EQ(w.named("Q").localPosition().x, 0.5f);
    EXPECT_EQ(logLines(rt::Log::Level::Warning,
                       "animations/partial.json: clip 'wave': there is no object at the path 'nowhere/hand'"),
              1);
    EXPECT_EQ(logLines(rt::Log::Level::Warning,
                       "animations/partial.json: clip 'wave': the Animator's own object has no SpriteRenderer"),
              1);
    EXPECT_EQ(logLines(rt::Log::Level::Warning, "parameter 'sped', which the controller lacks"), 1);
    EXPECT_EQ(logLines(rt::Log::Level::Warning, "uses 'speed' as a bool, but it is a float parameter"), 1);
}

// Works on the content alone: no world is built, so a wrong controller name is found before the
// scene is ever played.
TEST_F(AnimTest, ValidationNamesScenesWhoseAnimatorsLackTheirController) {
    controller("hero", R"({"layers": [{"name": "Base", "default": "idle", "states": {"idle": {}}}]})");
    w.addPrefab("Soldier",
                R"({"id": "s", "name": "Soldier", "components": [{"class": "Animator", "controller": "soldeir"}]})");
    w.addScene("Level", R"({"objects": [{"id": "hero", "components": [{"class": "Animator", "controller": "hero"}]},
                                         {"id": "ghost", "components": [{"class": "Animator"}]}]})");
    w.loadContent();
    rt::Problems problems;
    rt::validateScenes(w.content(), problems);
    std::vector<std::string> texts;
    for (const rt::Problem& p : problems.list()) texts.push_back(p.text());
    // The whole list is compared, so 'hero', whose controller exists, must not appear in it. The
    // order is part of the check too: prefabs come before scenes.
    EXPECT_EQ(texts,
              (std::vector<std::string>{
                  "prefabs/Soldier.json: object 's' > Animator.controller: no controller file animations/soldeir.json",
                  "scenes/Level.json: object 'ghost' > Animator.controller: an Animator needs a controller"}));
}

}  // namespace
