// The goal flag of a level. Each level's flag is this class with the level's number; the
// scene data names it by a class name of its own per level (`Level1_Flag` ... `Flag14`),
// registered as a preset that makes the flag of that level.
//
// onBegin records the level being played ("CurLevel", "lastLevel"). A touch by the
// player raises the flag, unlocks the next level, marks this one finished with the game
// time it took since the scene began (for the level select and the result screen), hides the in-game interface, stops
// the music and, 20 frames on, plays the win sound. Every frame the level's sections
// follow the player's x, and past the goal line the next scene is asked for (again in
// every frame until the scene changes).
#pragma once

#include "runtime/anim/Animator.h"
#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"

class GoalFlag : public rt::Component {
public:
    // The flag of level `level` (1 to 14).
    explicit GoalFlag(int level);

    // Registers the flag of every level under its scene class name.
    static void addPresets(rt::Registry& registry);

    void onBegin();
    void onSensorEnter(rt::Collider& other);
    void onFrame();

    // Whether the flag was touched and the win sound is still to come.
    bool isWinSoundDue() { return winSoundDue; }
    // The player has touched the flag in this run of the level (the store's finished key
    // may say so of an earlier one).
    bool reached() const { return reached_; }

    rt::ObjectRef healthLayer;
    rt::ObjectRef controlsLayer;
    rt::ObjectRef Player;  // scene data only
    rt::ObjectRef levelManagerObject;
    rt::ObjectRef section1, section2, section3;

private:
    enum class Sections {
        Standard,  // thresholds firstThreshold and secondThreshold
        Fixed,     // thresholds 250, 350 and 650
        None,
    };
    // Which groups of settings a level's scene data gives.
    enum FieldGroup : unsigned {
        kSectionObjects = 1,  // half_1, half_2, half_3
        kThresholds = 2,      // firstposition, secondposition
        kGoalLine = 4,        // lastposition
        kAllFields = kSectionObjects | kThresholds | kGoalLine,
    };
    // What differs from level to level; one row per level in GoalFlag.cpp.
    struct Level {
        const char* sceneClass;  // the class name scene data gives this level's flag
        Sections sections;
        unsigned fields;         // FieldGroup bits
        float fixedGoalLine;     // the goal line's x where the data gives none (kGoalLine unset)
        bool lowersFlag;         // onBegin sets "EndLevel1" false; else the scene's animation stands
    };
    static const Level kLevels[];

    static void describe(rt::ClassInfo<GoalFlag>& c, unsigned fields);
    void switchStandardSections(float x);
    void switchFixedSections(float x);

    rt::Ref<rt::Animator> animator;
    float firstThreshold = 0;
    float secondThreshold = 0;
    float goalLine = 0;
    float framesSinceTouch = 0;
    bool winSoundDue = false;

    int level_;
    float startedAt_ = 0;   // game time when the level began
    bool reached_ = false;  // the player has touched the flag
};
