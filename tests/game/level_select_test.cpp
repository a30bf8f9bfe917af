// The level select screen: the level buttons' open and locked pictures, the strip's
// start position, its half-second move lock and its bounds, and the testers' LockLevelsForTesting.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "game/levels/select/LevelStrip.h"
#include "support/GameWorld.h"

using testing_support::field;
using testing_support::GameWorld;

namespace {

struct LevelKey {
    const char* cls;
    const char* key;
};
constexpr LevelKey kLevels[] = {
    {"Level2_Unlocked", "Level2"}, {"Level3", "Level3"},   {"Level4", "Level4"},   {"Level5", "Level5"},
    {"Level6", "Level6"},          {"Level7", "Level7"},   {"Level8", "Level8"},   {"Level9", "Level9"},
    {"Level10", "Level10"},        {"Level11", "Level11"}, {"Level12", "Level12"}, {"Level13", "Level13"},
    {"Level14", "Level14"},
};

// The object of that name, active or not (lookups by name see active objects only).
rt::GameObject& anyNamed(GameWorld& w, const std::string& name) {
    for (rt::GameObject* o : w.world().objects())
        if (o->name() == name) return *o;
    throw std::logic_error("no object " + name);
}

// Every level button with its three pictures, named after its class.
std::string buttonsScene() {
    std::string s = R"({"objects": [)";
    for (const LevelKey& l : kLevels) {
        const std::string c = l.cls;
        s += R"({"id": ")" + c + R"(_locked", "name": ")" + c + R"(_locked"},
                {"id": ")" + c + R"(_open", "name": ")" + c + R"(_open"},
                {"id": ")" + c + R"(_button", "name": ")" + c + R"(_button"},
                {"name": ")" + c + R"(", "components": [{"class": ")" + c + R"(", "LockedSprite": ")" + c +
             R"(_locked", "levelsprite": ")" + c + R"(_open", "Button": ")" + c + R"(_button"}]},)";
    }
    s.back() = ']';
    return s + "}";
}

// Open: the button and open picture shown, the locked picture hidden; locked the reverse.
void expectShown(GameWorld& w, const std::string& cls, bool open) {
    EXPECT_EQ(anyNamed(w, cls + "_button").activeSelf(), open) << cls;
    EXPECT_EQ(anyNamed(w, cls + "_open").activeSelf(), open) << cls;
    EXPECT_EQ(anyNamed(w, cls + "_locked").activeSelf(), !open) << cls;
}

TEST(LevelButtons, AFreshStoreShowsEveryLevelLocked) {
    GameWorld w;
    w.build(buttonsScene());
    w.frames(1);
    for (const LevelKey& l : kLevels) expectShown(w, l.cls, false);
}

// Each class in turn finds exactly 1 under its own key, while every other key holds a
// near miss, so a class reading the wrong key or a loose comparison shows up.
TEST(LevelButtons, EachOpensOnlyOnExactlyOneUnderItsOwnKey) {
    for (const LevelKey& opened : kLevels) {
        GameWorld w;
        float nearMiss = 0.5f;
        for (const LevelKey& l : kLevels) {
            w.store().setFloat(l.key, nearMiss);
            nearMiss = nearMiss == 0.5f ? 2.0f : 0.5f;
        }
        w.store().setFloat(opened.key, 1.0f);
        w.build(buttonsScene());
        w.frames(1);
        for (const LevelKey& l : kLevels) expectShown(w, l.cls, l.cls == std::string(opened.cls));
    }
}

TEST(LevelButtons, LevelsTestLocksEveryLevelFromItsNextFrame) {
    GameWorld w;
    for (int n = 2; n <= 15; ++n) w.store().setFloat("Level" + std::to_string(n), 1.0f);
    w.build(R"({"objects": [{"name": "Tester", "components": [{"class": "LevelsTest"}]}]})");
    auto expectAllLocked = [&w] {
        for (int n = 2; n <= 15; ++n) EXPECT_EQ(w.store().getFloat("Level" + std::to_string(n)), 0.0f) << n;
    };
    w.frames(1);
    expectAllLocked();
    w.store().setFloat("Level7", 1.0f);  // a flag touched meanwhile is locked again
    w.frames(1);
    expectAllLocked();
    w.build(buttonsScene());
    w.frames(1);
    for (const LevelKey& l : kLevels) expectShown(w, l.cls, false);
}

// The strip with its two arrows, begun on its first frame; moves are then timed in
// frames of 1/8 s, so half a second is exactly four frames.
class Strip {
public:
    explicit Strip(float lastLevel = 0) {
        w.store().setFloat("lastLevel", lastLevel);
        w.build(R"({"objects": [
          {"id": "strip", "name": "Strip", "components": [{"class": "Animator"}]},
          {"id": "left", "name": "Left"},
          {"id": "right", "name": "Right"},
          {"name": "Selector", "components": [{"class": "All_LevelsSelector", "AllLevels": "strip",
            "myAnimator": "strip", "leftButton": "left", "rightButton": "right"}]}]})");
        frames(1);
    }
    void frames(int n) { w.frames(n, 0.125); }
    LevelStrip& selector() { return w.the<LevelStrip>("Selector"); }
    float range() { return field<float>(selector(), "Level_Range"); }
    bool leftShown() { return anyNamed(w, "Left").activeSelf(); }
    bool rightShown() { return anyNamed(w, "Right").activeSelf(); }

    GameWorld w;
};

// The level select's cards wear a mark for each level finished: exactly 1 under its own
// key, whatever the unlock keys say.
TEST(FinishedMarks, ShowOnTheCardsOfFinishedLevelsOnly) {
    GameWorld w;
    w.store().setFloat("finished.Game1", 1);
    w.store().setFloat("finished.Game5", 1);
    w.store().setFloat("finished.Game6", 0.5f);  // a near miss
    w.store().setFloat("Level7", 1);             // open, not finished
    for (int n = 2; n <= 6; ++n) w.store().setFloat("Level" + std::to_string(n), 1);
    ASSERT_TRUE(w.world().scenes().loadNow(w.world(), "LevelSelect"));
    w.frames(1);
    for (int n = 1; n <= 14; ++n)
        EXPECT_EQ(anyNamed(w, "Level " + std::to_string(n) + " Finished").activeSelf(), n == 1 || n == 5) << n;
}

TEST(LevelStrip, AFreshStoreOpensAtLevelOneWithOnlyTheForwardArrow) {
    Strip s;
    EXPECT_EQ(s.range(), -0.5f);
    EXPECT_FALSE(s.leftShown());
    EXPECT_TRUE(s.rightShown());
}

TEST(LevelStrip, OpensAtTheLastLevelStartedOnlyWhenThatIsAStripPosition) {
    struct Case {
        float lastLevel, opensAt;
        bool left, right;
    };
    for (Case c : {Case{5.5f, 5.5f, true, true}, Case{12.5f, 12.5f, true, false}, Case{-0.5f, -0.5f, false, true},
                   Case{13.0f, -0.5f, false, true}, Case{-1.0f, -0.5f, false, true}, Case{0.0f, -0.5f, false, true}}) {
        Strip s(c.lastLevel);
        EXPECT_EQ(s.range(), c.opensAt) << c.lastLevel;
        EXPECT_EQ(s.leftShown(), c.left) << c.lastLevel;
        EXPECT_EQ(s.rightShown(), c.right) << c.lastLevel;
    }
}

TEST(LevelStrip, MovesAtMostOncePerHalfSecond) {
    Strip s;
    s.selector().ButtonLeft();
    EXPECT_EQ(s.range(), 0.5f);
    s.frames(4);  // exactly half a second: still blocked
    s.selector().ButtonLeft();
    s.selector().ButtonRight();
    EXPECT_EQ(s.range(), 0.5f);
    s.frames(1);  // more than half a second
    s.selector().ButtonLeft();
    EXPECT_EQ(s.range(), 1.5f);
    s.frames(5);
    s.selector().ButtonRight();
    EXPECT_EQ(s.range(), 0.5f);
    s.frames(1);
    EXPECT_TRUE(s.leftShown());
    EXPECT_TRUE(s.rightShown());
}

TEST(LevelStrip, StopsAtBothEnds) {
    struct Case {
        float lastLevel;
        bool pressLeft;
    };
    for (Case c : {Case{12.5f, true}, Case{-0.5f, false}}) {
        Strip s(c.lastLevel);
        for (int press = 0; press < 3; ++press) {
            if (c.pressLeft) s.selector().ButtonLeft();
            else s.selector().ButtonRight();
            s.frames(5);
        }
        EXPECT_EQ(s.range(), c.lastLevel);
        EXPECT_TRUE(field<bool>(s.selector(), "activB")) << "a refused press does not start the lock";
    }
}

}  // namespace
