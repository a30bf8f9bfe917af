/*
 * Runs the end of a level from one table row per level, which says how sections switch, which
 * settings the scene data gives and where a fixed goal line lies. addPresets registers a preset
 * per row, and the constructor keeps the level number that later picks the row again. At run time
 * onBegin records the level, onSensorEnter reacts to the touch, and onFrame does the rest from the
 * player's x: goal line, sections and the delayed win sound. The store carries the results on to
 * the level select and the result screen.
 */
#include "game/levels/flags/GoalFlag.h"

#include <memory>
#include <string>

#include "game/audio/PickupSoundBank.h"
#include "game/frame/Vocabulary.h"
#include "game/levels/LevelManager.h"
#include "runtime/physics/Body.h"
#include "runtime/store/Store.h"

// Level N's flag records N - 1.5 as the strip position of the level select, unlocks
// level N + 1 and, past its goal line, leads to the result screen (after the last
// level, to the credits).
const GoalFlag::Level GoalFlag::kLevels[scene::kLevels] = {
    // scene class   sections           settings given                    fixed goal line  lowers flag
    {"Level1_Flag", Sections::Standard, kAllFields,                       0,   true},
    {"Level2_Flag", Sections::Fixed,    kSectionObjects | kGoalLine,      0,   true},
    {"Level3_Flag", Sections::Standard, kAllFields,                       0,   true},
    {"Level4_Flag", Sections::Standard, kAllFields,                       0,   true},
    {"Level5_Flag", Sections::None,     kGoalLine,                        0,   true},
    {"Level6_Flag", Sections::None,     kGoalLine,                        0,   true},
    {"Flag7",       Sections::Standard, kAllFields,                       0,   true},
    {"Flag8",       Sections::Standard, kAllFields,                       0,   true},
    {"Flag9",       Sections::Standard, kAllFields,                       0,   true},
    {"Flag10",      Sections::Standard, kAllFields,                       0,   true},
    {"Flag11",      Sections::Standard, kAllFields,                       0,   true},
    {"Flag12",      Sections::Standard, kAllFields,                       0,   true},
    {"Flag13",      Sections::None,     kThresholds,                      900, false},
    {"Flag14",      Sections::None,     kGoalLine,                        0,   true},
};

// The level counts from 1 and the rows from 0, and the index is not checked, so it has to be 1 to
// 14. Only level 13's row lacks kGoalLine, so only its flag takes a goal line from the table, 900;
// the others start at 0 and get theirs as a setting.
GoalFlag::GoalFlag(int level) : level_(level) {
    if (!(kLevels[level - 1].fields & kGoalLine)) goalLine = kLevels[level - 1].fixedGoalLine;
}

void GoalFlag::addPresets(rt::Registry& registry) {
    for (int n = 1; n <= scene::kLevels; ++n) {
        const Level& row = kLevels[n - 1];
        // The factory holds its own copy of n, so each preset still makes the flag of its own
        // level after the loop has moved on.
        auto& c = registry.addPreset<GoalFlag>(row.sceneClass, "GoalFlag", "level " + std::to_string(n),
                                               [n] { return std::make_unique<GoalFlag>(n); });
        const std::string level = std::to_string(n);
        c.summary(n < scene::kLevels
                      ? "The goal flag of level " + level + ": reaching it finishes the level and opens the next."
                      : "The goal flag of level " + level + ", the last: reaching it leads to the credits.");
        describe(c, row.fields);
    }
}

// Offers just the settings the row's bits name. Level 2 has kSectionObjects | kGoalLine, 1 + 4 =
// 5, so it gets the three sections and the goal line but no thresholds.
void GoalFlag::describe(rt::ClassInfo<GoalFlag>& c, unsigned fields) {
    c.field("myAnimator", &GoalFlag::animator);
    c.setting("healthcanvas", &GoalFlag::healthLayer).required();
    c.setting("canvas", &GoalFlag::controlsLayer).required();
    c.setting("Player", &GoalFlag::Player);
    c.setting("levelmngr", &GoalFlag::levelManagerObject).required();
    if (fields & kSectionObjects) {
        c.setting("half_1", &GoalFlag::section1);
        c.setting("half_2", &GoalFlag::section2);
        c.setting("half_3", &GoalFlag::section3);
    }
    if (fields & kThresholds) {
        c.setting("firstposition", &GoalFlag::firstThreshold);
        c.setting("secondposition", &GoalFlag::secondThreshold);
    }
    if (fields & kGoalLine) c.setting("lastposition", &GoalFlag::goalLine);
    c.field("time", &GoalFlag::framesSinceTouch);
    c.field("goToend", &GoalFlag::winSoundDue);
    c.method("GetifEnds", &GoalFlag::isWinSoundDue);
}

namespace {
// A section that is already gone is never switched again.
void setSectionActive(const rt::ObjectRef& section, bool active) {
    if (section) section->setActive(active);
}
}  // namespace

// The start time has to be taken here, since the touch subtracts it to get the level's duration.
// For level 3 the strip position stored is 3 - 1.5 = 1.5; level 1 gives -0.5, the strip's first
// position.
void GoalFlag::onBegin() {
    startedAt_ = timeSinceStart();
    store().setString(key::CurLevel, scene::level(level_));
    store().setFloat(key::lastLevel, level_ - 1.5f);
    animator = object().getComponentInChildren<rt::Animator>();
    if (kLevels[level_ - 1].lowersFlag) animator->setBool(param::EndLevel1, false);
}

void GoalFlag::onSensorEnter(rt::Collider& other) {
    if (!other.object().compareTag(tag::Player)) return;
    animator->setBool(param::EndLevel1, true);
    store().setFloat(key::unlock(level_ + 1), 1);
    // The sensor can be entered more than once. Only the first touch writes the duration; a later
    // one would replace it with a longer time.
    if (!reached_) {
        reached_ = true;
        store().setFloat(key::finished(level_), 1);
        store().setFloat(key::levelSeconds, timeSinceStart() - startedAt_);
    }
    healthLayer->setActive(false);
    controlsLayer->setActive(false);
    // After the first touch the music is gone and the lookup finds nothing, hence the test.
    if (rt::ObjectRef music = findByName(objname::Music)) destroy(music);
    winSoundDue = true;
}

void GoalFlag::onFrame() {
    rt::ObjectRef player = findWithTag(tag::Player);
    // Without a player there is no x to go by, and the win sound's frame count stands still too.
    if (!player) return;
    const float x = player->position().x;
    if (x > goalLine) {
        const std::string_view next = level_ == scene::kLevels ? scene::Credit_Scene : scene::GameWin;
        // The switch waits for the end of the frame, so the sections and the win sound below are
        // still handled after this call.
        levelManagerObject->getComponent<LevelManager>()->LoadScene(std::string(next));
    }
    switch (kLevels[level_ - 1].sections) {
        case Sections::Standard: switchStandardSections(x); break;
        case Sections::Fixed: switchFixedSections(x); break;
        case Sections::None: break;
    }
    // Counts frames, not seconds, so a pause does not hold the sound back.
    if (winSoundDue && ++framesSinceTouch > 20) {
        // The count goes up only while the sound is due, and the 21st counted frame is the first
        // past 20. Clearing the flag ends the count and keeps the sound from playing again in the
        // next frame.
        PickupSoundBank::PlaySound(world(), sound::LevelWin);
        winSoundDue = false;
    }
}

// With thresholds 100 and 200, x = 50 shows sections 1 and 2 and hides 3, x = 150 destroys 1 and
// shows 3, and x = 250 destroys 2. Destroying is final: when the player walks back, the earlier
// branches pass over a section that is gone.
void GoalFlag::switchStandardSections(float x) {
    if (x < firstThreshold) {
        setSectionActive(section1, true);
        setSectionActive(section2, true);
        setSectionActive(section3, false);
    } else if (x < secondThreshold) {
        if (section1) destroy(section1);
        setSectionActive(section3, true);
    } else if (section2) {
        destroy(section2);
    }
}

// An x of exactly 250, 350 or 650 belongs to the band above. From 250 section 2 joins section 1;
// from 350 section 3 is shown and section 1 destroyed for good. From 650 on nothing is switched,
// so sections 2 and 3 stay as they are.
void GoalFlag::switchFixedSections(float x) {
    if (x < 250) {
        setSectionActive(section1, true);
        setSectionActive(section2, false);
        setSectionActive(section3, false);
    } else if (x < 350) {
        setSectionActive(section2, true);
    } else if (x < 650) {
        setSectionActive(section2, true);
        setSectionActive(section3, true);
        if (section1) destroy(section1);
    }
}
