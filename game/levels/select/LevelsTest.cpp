#include "game/levels/select/LevelsTest.h"

#include "runtime/store/Store.h"

namespace {
// "Level15" too: the goal flag of the last level writes it.
constexpr const char* kKeys[] = {"Level2", "Level3",  "Level4",  "Level5",  "Level6",  "Level7",  "Level8",
                                 "Level9", "Level10", "Level11", "Level12", "Level13", "Level14", "Level15"};
}  // namespace

void LevelsTest::onBegin() { i = 0; }

void LevelsTest::onFrame() {
    for (const char* key : kKeys) store().setFloat(key, i);
}
