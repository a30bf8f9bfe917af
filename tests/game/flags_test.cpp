// The goal flags: the level record at the start, the touch, the win-sound countdown, the
// level sections and the goal line, over the flags of all fourteen levels.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/GameClasses.h"
#include "game/levels/flags/GoalFlag.h"
#include "runtime/physics/Body.h"
#include "runtime/store/Store.h"
#include "support/GameWorld.h"
#include "support/TestWorld.h"

using testing_support::TestWorld;

namespace {

// The settings each kind of flag takes (Level5_Flag's kind: the goal line only).
const char* kStandard = R"("half_1": "h1", "half_2": "h2", "half_3": "h3",
                           "firstposition": 100, "secondposition": 200, "lastposition": 1000)";
// This kind takes no first or second position, because its thresholds are fixed in the class.
const char* kFixedSections = R"("half_1": "h1", "half_2": "h2", "half_3": "h3", "lastposition": 1000)";
const char* kGoalLineOnly = R"("lastposition": 1000)";
// This kind takes no lastposition; its goal line lies at 900.
const char* kNoGoalLine = R"("firstposition": 100, "secondposition": 200)";

// A level around one flag: the interface, the music, three sections, a level manager,
// a player (tagged, not the real character) and a crate that is not the player.
class FlagLevel {
public:
    // The scenes a flag can load exist here as empty ones, so reaching the goal really changes the
    // current scene. The level starts in Game1 whichever kind of flag is tested.
    FlagLevel(const std::string& flagClass, const std::string& settings, int playerX = 0) {
        for (const char* scene : {"Game1", "GameWin", "Credit_Scene"}) w.addScene(scene, R"({"objects": []})");
        testing_support::writeFile(w.dir() / "sounds" / "A_08.wav", "");
        w.loadContent();
        w.world().setContent(&w.content());  // the sound bank looks for its clips
        EXPECT_TRUE(w.scenes().loadNow(w.world(), "Game1"));
        w.build(R"({"objects": [
          {"id": "mgr", "name": "Managers", "components": [{"class": "LevelManager"}]},
          {"id": "hc", "name": "Health"}, {"id": "cv", "name": "Canvas"}, {"name": "Music"},
          {"id": "h1", "name": "Half1"}, {"id": "h2", "name": "Half2"}, {"id": "h3", "name": "Half3"},
          {"name": "Runner", "tag": "Player", "position": [)" + std::to_string(playerX) + R"(, 0], "components": [{"class": "BoxCollider", "size": [1, 1]}]},
          {"name": "Crate", "components": [{"class": "BoxCollider", "size": [1, 1]}]},
          {"name": "Pickup Sounds", "components": [{"class": "SoundPlayer"}, {"class": "AudioPickUp"}]},
          {"name": "Flag", "position": [500, 0], "components": [{"class": "Animator"},
            {"class": ")" + flagClass + R"(", "healthcanvas": "hc", "canvas": "cv", "levelmngr": "mgr", )" +
                settings + "}]}]}");
        // The references are taken before the first frame, because the flag may already destroy a
        // section in it. A start at x 250 loses Half2 that way.
        for (const char* name : {"Health", "Canvas", "Music", "Half1", "Half2", "Half3"}) objects[name] = w.world().findByName(name);
        w.frames(1);
    }
    // Calls the sensor callback directly with the object's collider, so a touch needs no overlap
    // and no physics step, and the runner can stay where it is.
    void touchBy(const std::string& name) { flag().onSensorEnter(*w.named(name).getComponent<rt::Collider>()); }
    void runTo(float x, int frames = 1) {
        w.named("Runner").setPosition({x, 0, 0});
        w.frames(frames);
    }
    // Asking for the base class finds the flag whichever of the fourteen kinds was built.
    GoalFlag& flag() { return *w.named("Flag").getComponent<GoalFlag>(); }
    int winSounds() {
        int n = 0;
        for (const auto& s : w.world().audio().played()) n += s.bank == "AudioPickUp" && s.sound == "LevelWin";
        return n;
    }
    // Found once at the start: the lookup by name skips inactive objects.
    rt::GameObject& at(const char* name) { return *objects.at(name); }
    // A reference turns false once its object is destroyed. Test this before calling at(), which
    // would follow the empty reference.
    bool gone(const char* name) { return !objects.at(name); }
    std::map<std::string, rt::ObjectRef> objects;

    TestWorld w{[](rt::Registry& r) { registerGameClasses(r); }, "flags"};
};

struct LevelCase {
    const char* cls;
    const char* settings;
    const char* scene;
    float strip;
    const char* unlockKey;
    float goalX;  // just past the goal line
    const char* nextScene;
};
// The strip value of level n is n - 1.5, from -0.5 for the first to 12.5 for the fourteenth, and
// the unlock key names level n + 1. Level 13 has its own goal line, and level 14 leads to the
// credits.
const LevelCase kLevels[] = {
    {"Level1_Flag", kStandard, "Game1", -0.5f, "Level2", 1000.5f, "GameWin"},
    {"Level2_Flag", kFixedSections, "Game2", 0.5f, "Level3", 1000.5f, "GameWin"},
    {"Level3_Flag", kStandard, "Game3", 1.5f, "Level4", 1000.5f, "GameWin"},
    {"Level4_Flag", kStandard, "Game4", 2.5f, "Level5", 1000.5f, "GameWin"},
    {"Level5_Flag", kGoalLineOnly, "Game5", 3.5f, "Level6", 1000.5f, "GameWin"},
    {"Level6_Flag", kGoalLineOnly, "Game6", 4.5f, "Level7", 1000.5f, "GameWin"},
    {"Flag7", kStandard, "Game7", 5.5f, "Level8", 1000.5f, "GameWin"},
    {"Flag8", kStandard, "Game8", 6.5f, "Level9", 1000.5f, "GameWin"},
    {"Flag9", kStandard, "Game9", 7.5f, "Level10", 1000.5f, "GameWin"},
    {"Flag10", kStandard, "Game10", 8.5f, "Level11", 1000.5f, "GameWin"},
    {"Flag11", kStandard, "Game11", 9.5f, "Level12", 1000.5f, "GameWin"},
    {"Flag12", kStandard, "Game12", 10.5f, "Level13", 1000.5f, "GameWin"},
    {"Flag13", kNoGoalLine, "Game13", 11.5f, "Level14", 900.5f, "GameWin"},
    {"Flag14", kGoalLineOnly, "Game14", 12.5f, "Level15", 1000.5f, "Credit_Scene"},
};

TEST(GoalFlags, RecordTheLevelUnlockTheNextOnTouchAndLoadTheNextSceneAtTheGoal) {
    for (const LevelCase& c : kLevels) {
        FlagLevel l(c.cls, c.settings);
        rt::Store& store = l.w.store();
        // Game1 is the loaded scene in every case, so the recorded name comes from the kind of
        // flag and not from the scene manager.
        EXPECT_EQ(store.getString("CurLevel"), c.scene) << c.cls;
        EXPECT_EQ(store.getFloat("lastLevel"), c.strip) << c.cls;
        EXPECT_EQ(store.getFloat(c.unlockKey), 0.0f) << c.cls;
        const std::string finished = "finished." + std::string(c.scene);
        EXPECT_EQ(store.getFloat(finished), 0.0f) << c.cls;
        l.touchBy("Runner");
        EXPECT_EQ(store.getFloat(c.unlockKey), 1.0f) << c.cls << ": at once, before the goal line";
        EXPECT_EQ(store.getFloat(finished), 1.0f) << c.cls << ": marked finished for the level select";
        // The touch alone does not change the scene; that takes the player's x beyond the goal
        // line.
        l.runTo(c.goalX);
        EXPECT_EQ(l.w.scenes().currentName(), c.nextScene) << c.cls;
    }
}

// The result screen shows the game time from the level's start to the first touch; a
// pause stops it, and touching the flag again changes nothing.
TEST(GoalFlags, TheFirstTouchRecordsTheTimeTheLevelTook) {
    FlagLevel l("Level1_Flag", kStandard);  // one frame played
    // With the frame played in the constructor this makes 50 frames of 0.02 s, the 1.0 s expected
    // below. The 100 paused frames add nothing.
    l.w.frames(49);
    l.w.world().setTimeScale(0);
    l.w.frames(100);
    l.w.world().setTimeScale(1);
    l.touchBy("Runner");
    EXPECT_NEAR(l.w.store().getFloat("result.levelSeconds"), 1.0f, 1e-4);
    // Another second passes before the second touch, so a time written again would read 2.0.
    l.w.frames(50);
    l.touchBy("Runner");
    EXPECT_NEAR(l.w.store().getFloat("result.levelSeconds"), 1.0f, 1e-4);
}

TEST(GoalFlags, ATouchByThePlayerHidesTheInterfaceAndStopsTheMusic) {
    FlagLevel l("Level1_Flag", kStandard);
    // The crate's touch is the counter-check: it must neither unlock the next level nor stop the
    // music.
    l.touchBy("Crate");
    EXPECT_EQ(l.w.store().getFloat("Level2"), 0.0f) << "only the player counts";
    EXPECT_FALSE(l.gone("Music"));
    l.touchBy("Runner");
    EXPECT_FALSE(l.at("Health").activeSelf());
    EXPECT_FALSE(l.at("Canvas").activeSelf());
    EXPECT_TRUE(l.gone("Music"));
    l.w.frames(1);
    l.touchBy("Runner");  // no music left: the rest of the touch still happens
    EXPECT_TRUE(testing_support::field<bool>(l.flag(), "goToend"));
}

TEST(GoalFlags, TheGoalLineWithoutATouchLoadsTheResultWithNoUnlock) {
    FlagLevel l("Level1_Flag", kStandard);
    // At exactly 1000 the level goes on; x has to be greater.
    l.runTo(1000);
    EXPECT_EQ(l.w.scenes().currentName(), "Game1") << "the goal test is strict";
    l.runTo(1000.5f);
    EXPECT_EQ(l.w.scenes().currentName(), "GameWin");
    EXPECT_EQ(l.w.store().getFloat("Level2"), 0.0f);
}

TEST(GoalFlags, Level13EndsOnlyAbove900) {
    FlagLevel l("Flag13", kNoGoalLine);
    l.runTo(900);
    EXPECT_EQ(l.w.scenes().currentName(), "Game1");
    l.runTo(900.01f);
    EXPECT_EQ(l.w.scenes().currentName(), "GameWin");
}

TEST(GoalFlags, Level13TellsWhetherTheWinSoundIsStillToCome) {
    FlagLevel l("Flag13", kNoGoalLine);
    GoalFlag& flag = l.flag();
    // The sound is due from the touch until the frame that plays it, and at no other time here.
    EXPECT_FALSE(flag.isWinSoundDue());
    l.touchBy("Runner");
    EXPECT_TRUE(flag.isWinSoundDue());
    l.w.frames(21);
    EXPECT_FALSE(flag.isWinSoundDue());
    EXPECT_EQ(l.winSounds(), 1);
}

TEST(GoalFlags, TheWinSoundPlaysInThe21stFrameFromTheTouchAndAtOnceOnASecondTouch) {
    FlagLevel l("Level1_Flag", kStandard);
    l.touchBy("Runner");
    l.w.frames(20);
    EXPECT_EQ(l.winSounds(), 0);
    l.w.frames(1);
    EXPECT_EQ(l.winSounds(), 1);
    l.w.frames(30);
    EXPECT_EQ(l.winSounds(), 1) << "once per touch";
    // The second touch does not set the countdown back to zero, so the sound needs one frame this
    // time instead of 21.
    l.touchBy("Runner");
    l.w.frames(1);
    EXPECT_EQ(l.winSounds(), 2) << "the countdown is already past 20";
}

TEST(GoalFlags, TheCountdownIgnoresAPause) {
    FlagLevel l("Level1_Flag", kStandard);
    // At time scale 0 no game time passes, yet the sound still comes after 21 frames, so the
    // countdown goes by frames.
    l.w.world().setTimeScale(0);
    l.touchBy("Runner");
    l.w.frames(21);
    EXPECT_EQ(l.winSounds(), 1);
}

// Off is an inactive object that can be switched on again; Gone is a destroyed one, which cannot
// come back.
enum class Section { On, Off, Gone };
struct SectionStep {
    float x;
    Section h1, h2, h3;
};

void expectSections(FlagLevel& l, const SectionStep& s) {
    const char* names[] = {"Half1", "Half2", "Half3"};
    const Section want[] = {s.h1, s.h2, s.h3};
    for (int i = 0; i < 3; ++i) {
        // Gone is tested first, because asking a destroyed section for its active state would
        // follow an empty reference.
        Section got = l.gone(names[i]) ? Section::Gone : l.at(names[i]).activeSelf() ? Section::On : Section::Off;
        EXPECT_EQ(got, want[i]) << names[i] << " at x = " << s.x;
    }
}

TEST(GoalFlags, StandardSectionsFollowThePlayerAndNeverComeBack) {
    using enum Section;
    // The steps build on each other, so their order matters. Section 3 is off at 200 only because
    // the walk back to 50 switched it off just before; at 150 it was on.
    const SectionStep walk[] = {
        {50, On, On, Off},
        {100, Gone, On, On},   // first threshold reached
        {150, Gone, On, On},
        {50, Gone, On, Off},   // walking back: section 2 on, 3 off
        {200, Gone, Gone, Off},  // second threshold: section 3 keeps its state
        {50, Gone, Gone, Off},
    };
    FlagLevel l("Level1_Flag", kStandard);
    for (const SectionStep& s : walk) {
        l.runTo(s.x);
        expectSections(l, s);
    }
}

TEST(GoalFlags, AStartBeyondTheSecondThresholdNeverSwitchesSectionThree) {
    using enum Section;
    // The first frame already finds the player past both thresholds. Only section 2 goes; section
    // 1 stays, although 250 is also past the first threshold.
    FlagLevel l("Level1_Flag", kStandard, 250);  // continuing from a checkpoint
    expectSections(l, {250, On, Gone, On});
    // Switched off by hand to show that the flag leaves section 3 alone here: five more frames
    // beyond the threshold do not turn it back on.
    l.at("Half3").setActive(false);
    l.runTo(260, 5);
    expectSections(l, {260, On, Gone, Off});
}

TEST(GoalFlags, Level2SwitchesItsSectionsAtFixedThresholds) {
    using enum Section;
    // Section 2 comes on at 250. At 350 section 1 is destroyed and section 3 comes on, and back at
    // the start section 3 is off again while section 1 stays gone.
    FlagLevel l("Level2_Flag", kFixedSections);
    expectSections(l, {0, On, Off, Off});
    l.runTo(250);
    expectSections(l, {250, On, On, Off});
    // Switching section 2 off by hand shows where the flag turns it on again: it does at 349.9,
    // but no longer at 650 further down.
    l.at("Half2").setActive(false);
    l.runTo(349.9f);
    expectSections(l, {349.9f, On, On, Off});
    l.runTo(350);
    expectSections(l, {350, Gone, On, On});
    l.at("Half2").setActive(false);
    l.runTo(650);
    expectSections(l, {650, Gone, Off, On});
    l.runTo(0);
    expectSections(l, {0, Gone, Off, Off});
}

TEST(GoalFlags, WithoutAPlayerNothingHappens) {
    FlagLevel l("Level1_Flag", kStandard);
    l.touchBy("Runner");
    l.w.world().destroy(l.w.named("Runner"));
    // 25 frames would be enough for the 21-frame countdown. With the player destroyed after the
    // touch, the countdown stays at 0 and no sound plays.
    l.w.frames(25);
    EXPECT_EQ(l.winSounds(), 0);
    EXPECT_EQ(testing_support::field<float>(l.flag(), "time"), 0.0f);
}

}  // namespace
