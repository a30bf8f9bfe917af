// What every level's goal flag does; each level's class only gives its literals.
//
// onBegin records the level being played ("CurLevel", "lastLevel"). A touch by the
// player raises the flag, unlocks the next level, marks this one finished with the game
// time it took since the scene began (for the level select and the result screen), hides the in-game interface, stops
// the music and, 20 frames on, plays the win sound. Every frame the level's sections
// follow the player's x, and past the goal line the next scene is asked for (again in
// every frame until the scene changes).
#pragma once

#include <string_view>

#include "runtime/anim/Animator.h"
#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"

class GoalFlag : public rt::Component {
public:
    enum class Sections {
        Standard,  // thresholds firstposition and secondposition
        Fixed,     // level 2: thresholds 250, 350 and 650
        None,
    };
    struct Level {
        std::string_view scene;  // "CurLevel"
        float stripPosition;     // "lastLevel": level N sits at N - 1.5 on the level select strip
        std::string_view unlockKey;
        std::string_view nextScene;  // loaded past the goal line
        Sections sections;
    };

    void onBegin();
    void onSensorEnter(rt::Collider& other);
    void onFrame();

    rt::ObjectRef healthcanvas;
    rt::ObjectRef canvas;
    rt::ObjectRef Player;  // scene data only
    rt::ObjectRef levelmngr;
    rt::ObjectRef half_1, half_2, half_3;

protected:
    explicit GoalFlag(const Level& level) : level_(level) {}

    // Which groups of the standard field set a class describes.
    enum FieldGroup : unsigned {
        kSectionObjects = 1,  // half_1, half_2, half_3
        kThresholds = 2,      // firstposition, secondposition
        kGoalLine = 4,        // lastposition
        kAllFields = kSectionObjects | kThresholds | kGoalLine,
    };
    template <class T>
    static void describeFields(rt::ClassInfo<T>& c, unsigned groups);

    // onBegin without its last step: the level is recorded and the animator taken.
    void recordLevel();

    rt::Ref<rt::Animator> myAnimator;
    float firstposition = 0;
    float secondposition = 0;
    float lastposition = 0;
    float time = 0;  // frames since the touch
    bool goToend = false;

private:
    void switchStandardSections(float x);
    void switchFixedSections(float x);

    Level level_;
    float startedAt_ = 0;   // game time when the level began
    bool reached_ = false;  // the player has touched the flag
};

template <class T>
void GoalFlag::describeFields(rt::ClassInfo<T>& c, unsigned groups) {
    c.field("myAnimator", &GoalFlag::myAnimator);
    c.setting("healthcanvas", &GoalFlag::healthcanvas).required();
    c.setting("canvas", &GoalFlag::canvas).required();
    c.setting("Player", &GoalFlag::Player);
    c.setting("levelmngr", &GoalFlag::levelmngr).required();
    if (groups & kSectionObjects) {
        c.setting("half_1", &GoalFlag::half_1);
        c.setting("half_2", &GoalFlag::half_2);
        c.setting("half_3", &GoalFlag::half_3);
    }
    if (groups & kThresholds) {
        c.setting("firstposition", &GoalFlag::firstposition);
        c.setting("secondposition", &GoalFlag::secondposition);
    }
    if (groups & kGoalLine) c.setting("lastposition", &GoalFlag::lastposition);
    c.field("time", &GoalFlag::time);
    c.field("goToend", &GoalFlag::goToend);
}
