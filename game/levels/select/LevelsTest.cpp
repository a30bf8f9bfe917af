#include "game/levels/select/LevelsTest.h"

#include "game/frame/Vocabulary.h"
#include "runtime/store/Store.h"

void LevelsTest::onBegin() { i = 0; }

void LevelsTest::onFrame() {
    // "Level15" too: the goal flag of the last level writes it.
    for (std::string_view unlockKey : key::kUnlockKeys) store().setFloat(unlockKey, i);
}
