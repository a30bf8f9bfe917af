#include "game/levels/select/LockLevelsForTesting.h"

#include "game/frame/Vocabulary.h"
#include "runtime/store/Store.h"

void LockLevelsForTesting::onBegin() { lockedValue = 0; }

void LockLevelsForTesting::onFrame() {
    // "Level15" too: the goal flag of the last level writes it.
    for (std::string_view unlockKey : key::kUnlockKeys) store().setFloat(unlockKey, lockedValue);
}
