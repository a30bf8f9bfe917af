// Switches scenes at once, without a loading screen: buttons, the goal flags and the
// death screen's replay go through here.
#pragma once

#include <string>

#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"

class LevelManager : public rt::Component {
public:
    static void describe(rt::ClassInfo<LevelManager>& c);

    // The switch happens at the end of the frame; the caller's hook runs on.
    void LoadScene(const std::string& name);
    // Reloads the level recorded under "CurLevel" by its goal flag.
    void reloadLevel();
    void QuitGame();
};
