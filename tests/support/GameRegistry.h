// Every class of the runtime and the game, registered once for the tests that run levels
// or read runs as `mirage` does.
#pragma once

#include "game/GameClasses.h"
#include "runtime/RuntimeClasses.h"
#include "runtime/core/ClassInfo.h"

namespace testing_support {

inline const rt::Registry& gameRegistry() {
    static const rt::Registry registry = [] {
        rt::Registry made;
        rt::registerRuntimeClasses(made);
        registerGameClasses(made);
        return made;
    }();
    return registry;
}

}  // namespace testing_support
