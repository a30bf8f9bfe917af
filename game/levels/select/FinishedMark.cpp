/*
 * Sets the mark once, at the start: it is shown only if the level's finished key holds exactly 1.
 */
#include "game/levels/select/FinishedMark.h"

#include <algorithm>

#include "game/frame/Vocabulary.h"
#include "runtime/store/Store.h"

void FinishedMark::describe(rt::ClassInfo<FinishedMark>& c) {
    c.setting("level", &FinishedMark::level).describe("the level's number, 1 to 14");
    c.setting("mark", &FinishedMark::mark).required().describe("shown while the level is finished");
}

void FinishedMark::onBegin() {
    // A number out of range is pulled to the nearest end, so 0 reads the key of level 1.
    const int n = std::clamp(level, 1, scene::kLevels);
    mark->setActive(store().getFloat(key::finished(n)) == 1);
}
