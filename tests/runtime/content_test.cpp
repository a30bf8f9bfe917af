// Scene data problems are reported with the file, the place and what is wrong, and a
// broken scene never replaces the running one.
#include <gtest/gtest.h>

#include <string>

#include "runtime/content/ContentJson.h"
#include "runtime/host/Describe.h"
#include "runtime/host/Validate.h"
#include "runtime/ui/Widgets.h"
#include "support/TestWorld.h"

using testing_support::TestWorld;

namespace {

// Carries one setting of each kind the broken scenes need: number, string, object reference,
// component reference, template and layer mask. Renaming a setting here breaks the expected
// messages in the tables below, suggestions such as "did you mean 'speed'?" included.
class Mover : public rt::Component {
public:
    static void describe(rt::ClassInfo<Mover>& c) {
        c.setting("speed", &Mover::speed);
        c.setting("label", &Mover::label);
        c.setting("target", &Mover::target);
        c.setting("text", &Mover::text);
        c.setting("shot", &Mover::shot);
        c.setting("mask", &Mover::mask);
        // Registered as a field and not as a setting, so scene data that gives it a value is
        // refused; the "not a setting" case depends on this.
        c.field("timer", &Mover::timer);
        // takesSceneName() marks the string argument as a scene name, which lets the validator
        // check it against the scene list. The body of go() can stay empty, as these tests look at
        // bindings and never need the call to do anything.
        c.method("Go", &Mover::go).takesSceneName();
    }
    void go(std::string) {}
    float speed = 0;
    std::string label;
    rt::ObjectRef target;
    rt::Ref<rt::Text> text;
    rt::Prefab shot;
    rt::LayerMask mask;
    float timer = 0;
};

void addClasses(rt::Registry& r) { r.add<Mover>("Mover"); }

// Both expected texts are matched as substrings, so a case can name just the part that matters and
// leave the rest of the wording free.
struct BrokenCase {
    const char* what;
    const char* scene;
    const char* place;    // expected in the problem's place
    const char* message;  // expected in the problem's message
};

// Each scene is meant to hold one fault. The broken JSON case uses real newlines, because its
// expected place is the line of the doubled comma, the second one.
const BrokenCase kBroken[] = {
    {"unknown class", R"({"objects": [{"id": "a", "components": [{"class": "Movr"}]}]})", "object 'a'",
     "unknown component class 'Movr' (did you mean 'Mover'?)"},
    {"unknown setting", R"({"objects": [{"id": "a", "components": [{"class": "Mover", "sped": 2}]}]})",
     "object 'a' > Mover.sped", "Mover has no setting 'sped' (did you mean 'speed'?)"},
    {"not a setting", R"({"objects": [{"id": "a", "components": [{"class": "Mover", "timer": 2}]}]})",
     "Mover.timer", "filled by the game"},
    {"wrong type", R"({"objects": [{"id": "a", "components": [{"class": "Mover", "speed": "fast"}]}]})",
     "object 'a' > Mover.speed", "expected a number, got a string \"fast\""},
    {"dangling reference", R"({"objects": [{"id": "a", "components": [{"class": "Mover", "target": "b"}]}]})",
     "Mover.target", "refers to 'b', but no object in this file has that id"},
    {"reference without the component",
     R"({"objects": [{"id": "a", "components": [{"class": "Mover", "text": "b"}]}, {"id": "b"}]})", "Mover.text",
     "'b' has no Text component"},
    {"unknown template", R"({"objects": [{"id": "a", "components": [{"class": "Mover", "shot": "Nope"}]}]})",
     "Mover.shot", "no template named 'Nope'"},
    {"unknown layer in a mask", R"({"objects": [{"id": "a", "components": [{"class": "Mover", "mask": ["Gruond"]}]}]})",
     "Mover.mask", "unknown physics layer \"Gruond\""},
    {"misspelt object key", R"({"objects": [{"id": "a", "positon": [1, 2]}]})", "object 'a'",
     "unknown key 'positon' (did you mean 'position'?)"},
    {"bad position", R"({"objects": [{"id": "a", "position": [1]}]})", "object 'a'", "\"position\" must be"},
    {"duplicate id", R"({"objects": [{"id": "a"}, {"id": "a"}]})", "object 'a'", "used twice"},
    {"broken JSON", "{\"objects\": [\n  {\"id\": \"a\",, }\n]}", "line 2", "broken JSON"},
    {"binding to a missing method",
     R"({"objects": [{"id": "a", "components": [{"class": "Mover"}, {"class": "Button",
         "onClick": {"target": "a", "call": "Mover.Run"}}]}]})",
     "Button.onClick", "Mover has no method 'Run'"},
    {"binding with the wrong argument",
     R"({"objects": [{"id": "a", "components": [{"class": "Mover"}, {"class": "Button",
         "onClick": {"target": "a", "call": "Mover.Go", "arg": 3}}]}]})",
     "Button.onClick", "takes string, got 3"},
};

TEST(ContentProblems, EachIsReportedWithFileAndPlace) {
    TestWorld w{addClasses};
    w.loadContent();
    for (const BrokenCase& c : kBroken) {
        rt::Problems p = w.problemsOf(c.scene);
        ASSERT_FALSE(p.empty()) << c.what;
        bool found = false;
        // All reported problems are searched, not only the first, because one fault may bring
        // others with it. File, place and message must match within the same problem; a right
        // place on one and a right message on another do not count.
        for (const rt::Problem& e : p.list())
            if (e.file == "broken.json" && e.place.find(c.place) != std::string::npos &&
                e.message.find(c.message) != std::string::npos)
                found = true;
        EXPECT_TRUE(found) << c.what << ": got " << p.list()[0].text();
    }
}

// The four expected are three in object 'a' (a bool for speed, a number for label, an unknown id
// for target) and the unknown class in 'b'. One bad setting must stop neither the rest of its
// component nor the next object from being checked.
TEST(ContentProblems, EveryProblemOfAFileIsReportedNotJustTheFirst) {
    TestWorld w{addClasses};
    rt::Problems p = w.problemsOf(R"({"objects": [
      {"id": "a", "components": [{"class": "Mover", "speed": true, "label": 3, "target": "zz"}]},
      {"id": "b", "components": [{"class": "Nothing"}]}]})");
    EXPECT_EQ(p.size(), 4u);
}

TEST(ContentProblems, PathsInDataNeverLeaveTheContentFolder) {
    TestWorld w{addClasses};
    // The third path looks harmless at its start: it enters scenes/, the first ".." returns to
    // content/ and the second one leaves it. A check for a leading ".." alone would let it
    // through.
    for (const char* bad : {"../secret.json", "/etc/passwd", "scenes/../../x.json", ""})
        EXPECT_EQ(w.content().resolve(bad), "") << bad;
    EXPECT_NE(w.content().resolve("scenes/One.json"), "");
}

TEST(ContentProblems, ABrokenSceneIsRefusedAndTheCurrentOneStays) {
    TestWorld w{addClasses};
    w.addScene("Good", R"({"objects": [{"name": "Here"}]})");
    w.addScene("Bad", R"({"objects": [{"name": "X", "components": [{"class": "Mover", "speed": "x"}]}]})");
    w.loadContent();
    ASSERT_TRUE(w.scenes().loadNow(w.world(), "Good"));
    // load() returns true because the name is in the list; the bad speed only comes to light when
    // the scene is read on the following frame, and by then the request must fail without
    // unloading Good.
    EXPECT_TRUE(w.scenes().load("Bad"));
    w.frames(1);
    EXPECT_EQ(w.scenes().currentName(), "Good");
    EXPECT_TRUE(w.world().findByName("Here"));
    EXPECT_TRUE(w.world().log().hasErrors()) << "the problem is logged with its place";
}

// "label" is an id inside the template, while "s2" is an id of the scene, given from outside
// through "set". The test checks that both kinds resolve, each in its own scope.
TEST(ContentProblems, TemplateInstancesTakeOverridesAndKeepTheirInsides) {
    TestWorld w{addClasses};
    w.addPrefab("Sign", R"({"name": "Sign", "children": [{"id": "label", "name": "Label",
        "components": [{"class": "Text", "text": "hello"}]}],
        "components": [{"class": "Mover", "speed": 1, "text": "label"}]})");
    w.loadContent();
    w.build(R"({"objects": [
      {"prefab": "Sign", "id": "s1", "name": "Left", "position": [1, 2], "set": {"Mover": {"speed": 7, "target": "s2"}}},
      {"prefab": "Sign", "id": "s2", "name": "Right"}
    ]})");
    // Left overrides speed to 7 and Right keeps the template's 1, which shows that "set" changes
    // one instance and leaves the template as it was.
    auto left = w.named("Left").getComponent<Mover>();
    EXPECT_EQ(left->speed, 7.0f);
    EXPECT_EQ(left->target.get(), &w.named("Right"));
    EXPECT_EQ(&left->text->object(), w.named("Left").children()[0]) << "each instance keeps its own label";
    EXPECT_EQ(w.named("Right").getComponent<Mover>()->speed, 1.0f);
    EXPECT_FLOAT_EQ(w.named("Left").position().y, 2.0f);
}

// However often a name is repeated, the list says so once, with the count.
TEST(ContentValidation, ARepeatedSceneNameIsReportedOnceWithItsCount) {
    TestWorld w{addClasses};
    w.addScene("One", R"({"objects": []})");
    w.addScene("Two", R"({"objects": []})");
    std::string list = R"({"scenes": [{"name": "Two", "file": "scenes/Two.json"})";
    // These 1001 entries take the indexes 1 to 1001, between the two entries for Two at 0 and
    // 1002. The index in a problem is that of the name's first listing, counted from zero, hence
    // #1 for One and #0 for Two.
    for (int i = 0; i < 1001; ++i) list += R"(, {"name": "One", "file": "scenes/One.json"})";
    list += R"(, {"name": "Two", "file": "scenes/Two.json"}]})";
    testing_support::writeFile(w.dir() / "scenes.json", list);
    rt::Problems p;
    // A repeated name makes the call return false, yet the list remains usable enough for the
    // validation below.
    EXPECT_FALSE(w.content().loadSceneList(p));
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p.list()[0].text(), "scenes.json: scene #1: the scene name 'One' is listed 1001 times");
    EXPECT_EQ(p.list()[1].text(), "scenes.json: scene #0: the scene name 'Two' is listed 2 times");
    // The same Problems object is passed on, so the size staying at 2 means that validation added
    // nothing: neither the repeats again nor a report for each of the 1001 copies.
    rt::validateScenes(w.content(), p);
    EXPECT_EQ(p.size(), 2u) << "each scene is checked once";
}

// A key given twice in one object is a warning naming the object by its JSON pointer and
// the key; the value read is the last one, as it has always been.
TEST(ContentJson, KeysGivenTwiceAreWarnedOfWithTheirObject) {
    struct Case {
        const char* json;
        const char* place;    // empty: no warning
        const char* message;
    };
    // A JSON pointer writes "/" inside a key as "~1" and "~" as "~0", so the object under "a/b"
    // and then "~" is "/a~1b/~0". Array steps are zero-based: "/1/1" is the second element of the
    // outer list's second element. The last case has an "a" in two sibling objects, which must not
    // be taken for a repeat.
    const Case cases[] = {
        {R"({"a": 1, "b": 2})", "", ""},
        {R"({"a": 1, "a": 2})", "the outermost object", "the key 'a' is given 2 times; the game takes the last"},
        {R"({"list": [{}, {"k": 1, "k": 2, "k": 3}]})", "/list/1", "the key 'k' is given 3 times"},
        {R"({"a/b": {"~": {"x": 1, "x": 2}}})", "/a~1b/~0", "the key 'x' is given 2 times"},
        {R"([{"x": 1}, [[], {"y": 1, "y": 2}]])", "/1/1", "the key 'y' is given 2 times"},
        {R"({"o": {"a": {"b": 1, "b": 2}}, "o2": {"a": 1}})", "/o/a", "the key 'b' is given 2 times"},
    };
    for (const Case& c : cases) {
        rt::Problems p;
        nlohmann::json j;
        ASSERT_TRUE(rt::parseContentJson(c.json, "f.json", j, p)) << c.json;
        // empty() speaks of problems alone; a repeated key goes to warnings() and leaves the parse
        // successful.
        EXPECT_TRUE(p.empty()) << c.json;
        if (!*c.place) {
            EXPECT_TRUE(p.warnings().empty()) << c.json;
            continue;
        }
        ASSERT_EQ(p.warnings().size(), 1u) << c.json;
        EXPECT_EQ(p.warnings()[0].file, "f.json");
        EXPECT_EQ(p.warnings()[0].place, c.place) << c.json;
        EXPECT_NE(p.warnings()[0].message.find(c.message), std::string::npos) << p.warnings()[0].message;
    }
    rt::Problems p;
    nlohmann::json j;
    // Another key stands between the two, so a repeat is covered that is not directly next to the
    // first.
    ASSERT_TRUE(rt::parseContentJson(R"({"a": 1, "b": {}, "a": 2})", "f.json", j, p));
    EXPECT_EQ(j["a"], 2) << "the last one counts";
}

// A scene with a key given twice loads as before, with one warning however often it is
// loaded; the validator refuses it.
TEST(ContentValidation, AKeyGivenTwiceIsLoggedOnceAndRefusedByTheValidator) {
    TestWorld w{addClasses};
    w.addScene("Twice", R"({"objects": [{"name": "First", "components": [], "name": "Last"}]})");
    w.loadContent();
    // Loaded three times to show that the warning is not logged again with each load.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(w.scenes().loadNow(w.world(), "Twice"));
    // The object goes by its last name, the same rule the parser test checks on a plain value.
    EXPECT_TRUE(w.world().findByName("Last"));
    int warnings = 0;
    for (const auto& line : w.world().log().lines())
        if (line.text.find("the key 'name' is given 2 times") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
    rt::Problems p;
    // What loading only warns of, the validator puts among the problems, with the JSON pointer of
    // the object as its place.
    rt::validateScenes(w.content(), p);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p.list()[0].text(), "scenes/Twice.json: /objects/0: the key 'name' is given 2 times; the game takes the last");
}

// Menu hands over "Game1", which is listed, and so must stay silent; only the misspelt name in
// Game1 is reported. The binding itself is valid in both scenes, so the one problem comes from the
// scene name check.
TEST(ContentValidation, SceneNamesHandedToMethodsMustBeInTheList) {
    TestWorld w{addClasses};
    w.addScene("Menu", R"({"objects": [{"id": "m", "components": [{"class": "Mover"},
        {"class": "Button", "onClick": {"target": "m", "call": "Mover.Go", "arg": "Game1"}}]}]})");
    w.addScene("Game1", R"({"objects": [{"id": "m", "components": [{"class": "Mover"},
        {"class": "Button", "onClick": {"target": "m", "call": "Mover.Go", "arg": "Gmae2"}}]}]})");
    w.loadContent();
    rt::Problems p;
    rt::validateScenes(w.content(), p);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_NE(p.list()[0].text().find("scenes/Game1.json"), std::string::npos);
    EXPECT_NE(p.list()[0].message.find("'Gmae2', which is not in content/scenes.json"), std::string::npos);
}

}  // namespace

namespace {

// Both copies contain the inner id "nozel" and neither placement has an id of its own to tell them
// apart. The scene must still load without a duplicate id problem, and each target must resolve
// within its own copy.
TEST(ContentProblems, TemplatesWithInnerIdsMayBePlacedTwiceWithoutIds) {
    TestWorld w{addClasses};
    w.addPrefab("Gunner", R"({"name": "Gunner", "children": [{"id": "nozel", "name": "Nozel"}],
        "components": [{"class": "Mover", "target": "nozel"}]})");
    w.loadContent();
    w.build(R"({"objects": [{"prefab": "Gunner"}, {"prefab": "Gunner"}]})");
    std::vector<rt::ObjectRef> both;
    int gunners = 0;
    for (rt::GameObject* o : w.world().objects())
        if (o->name() == "Gunner") {
            ++gunners;
            EXPECT_EQ(o->getComponent<Mover>()->target.get(), o->children()[0]) << "each keeps its own muzzle";
        }
    // Without this count the test would pass even if no Gunner had been made, since the checks in
    // the loop would never run.
    EXPECT_EQ(gunners, 2);
}

}  // namespace

namespace {

// Levels share their interface, screens and sounds through a frame file; each side may
// refer to the other by id, and a level may change the frame's settings.
const char* kFrame = R"({"objects": [
  {"id": "hud", "name": "Hud", "components": [{"class": "Mover", "speed": 1, "target": "player"}]},
  {"id": "clock", "name": "Clock", "components": [{"class": "Mover", "speed": 3, "label": "3:00"}]}
]})";

// References cross the border both ways: the frame's hud targets the scene's player, and the
// scene's flag targets the frame's hud. They can only be resolved once the objects of both files
// are known.
TEST(SceneFrames, FrameObjectsJoinTheSceneAndBothSidesReferToEachOther) {
    TestWorld w{addClasses};
    testing_support::writeFile(w.dir() / "frames" / "Level.json", kFrame);
    w.addPrefab("Flag", R"({"name": "Flag"})");
    // The "set" block is keyed by object id, then class, then setting. It replaces the clock's
    // speed of 3 and label "3:00" from the frame, and Hud is left as the frame has it.
    w.addScene("Game1", R"({"frame": "frames/Level.json",
      "objects": [{"id": "player", "name": "Player"},
                  {"prefab": "Flag", "id": "flag", "components": [{"class": "Mover", "target": "hud"}]}],
      "set": {"clock": {"Mover": {"speed": 2, "label": "2:00"}}}})");
    w.loadContent();
    ASSERT_TRUE(w.scenes().loadNow(w.world(), "Game1"));
    EXPECT_EQ(w.named("Hud").getComponent<Mover>()->target.get(), &w.named("Player"));
    EXPECT_EQ(w.named("Flag").getComponent<Mover>()->target.get(), &w.named("Hud")) << "a placement adds its class";
    auto clock = w.named("Clock").getComponent<Mover>();
    EXPECT_EQ(clock->speed, 2.0f) << "the level's own time limit";
    EXPECT_EQ(clock->label, "2:00");
}

TEST(SceneFrames, ProblemsNameTheFileThatHasThem) {
    struct Case {
        const char* what;
        const char* frame;  // nullptr: no frame file written
        const char* scene;
        const char* file;     // expected at the start of the problem
        const char* message;  // expected in it
    };
    // In the first two cases the frame file is to blame, in the others the scene. kFrame refers to
    // 'player', so the later cases that use it provide that object; otherwise the unresolved
    // reference would be a second fault, and only the first problem is looked at.
    const Case cases[] = {
        {"a reference the level does not provide", kFrame, R"({"frame": "frames/Level.json", "objects": []})",
         "frames/Level.json", "refers to 'player'"},
        {"a bad setting in the frame",
         R"({"objects": [{"id": "hud", "components": [{"class": "Mover", "sped": 1}]}]})",
         R"({"frame": "frames/Level.json", "objects": []})", "frames/Level.json", "no setting 'sped'"},
        {"a missing frame file", nullptr, R"({"frame": "frames/Nope.json", "objects": []})", "scenes/Game1.json",
         "frames/Nope.json"},
        {"a frame outside content", nullptr, R"({"frame": "../Level.json", "objects": []})", "scenes/Game1.json",
         "inside content/"},
        {"setting an id nobody has", kFrame,
         R"({"frame": "frames/Level.json", "objects": [{"id": "player"}], "set": {"clok": {"Mover": {"speed": 2}}}})",
         "scenes/Game1.json", "no object in this scene or its frame has this id"},
        {"setting a class the object lacks", kFrame,
         R"({"frame": "frames/Level.json", "objects": [{"id": "player"}], "set": {"clock": {"Text": {"text": "x"}}}})",
         "scenes/Game1.json", "has no Text to set"},
    };
    // A new world for each case keeps a frame file written for one from being found by the next.
    for (const Case& c : cases) {
        TestWorld w{addClasses};
        if (c.frame) testing_support::writeFile(w.dir() / "frames" / "Level.json", c.frame);
        w.addScene("Game1", c.scene);
        w.loadContent();
        rt::Problems p;
        rt::validateScenes(w.content(), p);
        ASSERT_FALSE(p.list().empty()) << c.what;
        const std::string text = p.list()[0].text();
        // rfind() with position 0 can match only at the very start, so this demands that the text
        // begins with the file's name.
        EXPECT_EQ(text.rfind(c.file, 0), 0u) << c.what << ": " << text;
        EXPECT_NE(text.find(c.message), std::string::npos) << c.what << ": " << text;
    }
}

}  // namespace

namespace {

class Needy : public rt::Component {
public:
    // required() is what the validator goes by; the same kind of reference in Mover may be left
    // out without a report.
    static void describe(rt::ClassInfo<Needy>& c) { c.setting("target", &Needy::target).required(); }
    rt::ObjectRef target;
};

// A reference the game cannot do without is reported by the validator when a scene leaves
// it empty, while loading still takes the scene (its hooks then stop at the empty handle).
TEST(ContentValidation, RequiredReferencesLeftEmptyAreReported) {
    TestWorld w{[](rt::Registry& r) { r.add<Needy>("Needy"); }};
    w.addScene("Good", R"({"objects": [{"id": "a"}, {"id": "n", "components": [{"class": "Needy", "target": "a"}]}]})");
    w.addScene("Bad", R"({"objects": [{"id": "n", "components": [{"class": "Needy"}]},
                                      {"id": "m", "components": [{"class": "Needy", "target": null}]}]})");
    w.loadContent();
    rt::Problems p;
    rt::validateScenes(w.content(), p);
    // Leaving the setting out and giving it as null both count as empty, one problem each. Good
    // fills its target and adds none.
    ASSERT_EQ(p.size(), 2u);
    for (const rt::Problem& pr : p.list()) {
        EXPECT_EQ(pr.file, "scenes/Bad.json");
        EXPECT_NE(pr.place.find("Needy.target"), std::string::npos);
        EXPECT_NE(pr.message.find("must refer to an object"), std::string::npos);
    }
    EXPECT_TRUE(w.scenes().loadNow(w.world(), "Bad"));
}

}  // namespace

namespace {
// One class made under two data names, each with its own level.
class Gate : public rt::Component {
public:
    explicit Gate(int level) : level(level) {}
    static void describe(rt::ClassInfo<Gate>& c) { c.setting("open", &Gate::open); }
    int level;
    bool open = false;
};

// Mover goes in under a data name that differs from its C++ name, and Gate goes in twice as a
// preset. Both tests below rely on this mix.
void addGates(rt::Registry& r) {
    RT_REGISTER_AS(r, Mover, "Mvr").summary("Moves.");
    // Each preset has its own class info, so describe() is called for both. The factory captures n
    // by value because it runs long after the loop variable is gone.
    for (int n : {1, 2})
        Gate::describe(r.addPreset<Gate>(n == 1 ? "GateOne" : "GateTwo", "Gate", "level " + std::to_string(n),
                                         [n] { return std::make_unique<Gate>(n); }));
}
}  // namespace

TEST(Registry, PresetsMakeOneClassWithTheirOwnValuesUnderTheirOwnNames) {
    TestWorld w{addGates};
    w.build(R"({"objects": [{"name": "A", "components": [{"class": "GateOne"}]},
                            {"name": "B", "components": [{"class": "GateTwo", "open": true}]}]})");
    // The level tells which factory made the component, 1 or 2, while open shows that settings
    // from the scene still reach a preset: given as true on B, left at its default on A.
    Gate& one = *w.named("A").getComponent<Gate>();
    Gate& two = *w.named("B").getComponent<Gate>();
    EXPECT_EQ(one.level, 1);
    EXPECT_FALSE(one.open);
    EXPECT_EQ(two.level, 2);
    EXPECT_TRUE(two.open);
    EXPECT_EQ(two.classInfo().name(), "GateTwo") << "a preset's components report its own name";
    // A lookup by C++ type has no single answer for Gate and gives null, so code holding a Gate
    // has to go by its classInfo(). Mover has one registration and is found, under its data name.
    EXPECT_EQ(w.world().registry().find<Gate>(), nullptr) << "two presets share the type: none is found by it";
    EXPECT_EQ(w.world().registry().find<Mover>()->name(), "Mvr");
}

// Needs only a registry, no world or scene. The expected strings include the blank lines, so a
// change to the layout of the list shows up here as well.
TEST(Registry, TheClassListShowsDataNameCppNameSummaryAndPresetValuesOnce) {
    rt::Registry r;
    addGates(r);
    const std::string text = rt::describeClasses(r);
    EXPECT_NE(text.find("## Mvr\n\nMoves.\n\nC++ class `Mover`.\n"), std::string::npos) << text;
    EXPECT_NE(text.find("## GateOne\n\nC++ class `Gate` with level 1.\n"), std::string::npos) << text;
    EXPECT_NE(text.find("| `open` | bool |"), std::string::npos) << text;
    // The second preset has the same settings as the first, so its entry points to GateOne instead
    // of repeating the table.
    EXPECT_NE(text.find("## GateTwo\n\nC++ class `Gate` with level 2.\n\nHooks: none.\n\nSettings as `GateOne`.\n"),
              std::string::npos)
        << text;
}
