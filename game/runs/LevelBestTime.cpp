/*
 * Writes the label once, as the component begins; later changes to the runs do not reach it.
 */
#include "game/runs/LevelBestTime.h"

#include <algorithm>

#include "game/frame/Vocabulary.h"
#include "game/runs/LevelRuns.h"

void LevelBestTime::describe(rt::ClassInfo<LevelBestTime>& c) {
    c.setting("level", &LevelBestTime::level).describe("the level's number, 1 to 14");
    c.setting("label", &LevelBestTime::label).required().describe("shows the best time; empty when there is none");
}

void LevelBestTime::onBegin() {
    const LevelRuns* runs = LevelRuns::current();
    // A level outside the range is clamped, so 0 asks for level 1.
    const int best = runs ? runs->bestSteps(std::clamp(level, 1, scene::kLevels)) : -1;
    label->setText(best < 0 ? "" : "BEST " + formatSteps(best, fixedStep()));
}
