/*
 * Registers one preset per lockable level and, when a button's screen begins, reads that level's
 * unlock key once to set three objects. The goal flag of the level before writes that key, so the
 * button of level 5 opens after a touch of level 4's flag.
 */
#include "game/levels/select/LevelButton.h"

#include <memory>
#include <string>

#include "game/frame/Vocabulary.h"
#include "runtime/store/Store.h"

void LevelButton::addPresets(rt::Registry& registry) {
    // Starts at the first level that can be locked; the ones before it have no button to register.
    for (int n = key::kFirstLocked; n <= scene::kLevels; ++n) {
        auto& c = registry.addPreset<LevelButton>(std::string(sceneclass::levelButton(n)).c_str(), "LevelButton",
                                                  "level " + std::to_string(n),
                                                  [n] { return std::make_unique<LevelButton>(n); });
        c.summary("The level select button of level " + std::to_string(n) + ": open once the level is unlocked.");
        describe(c);
    }
}

void LevelButton::describe(rt::ClassInfo<LevelButton>& c) {
    c.setting("LockedSprite", &LevelButton::lockedSprite).describe("shown while the level is locked");
    c.setting("levelsprite", &LevelButton::openSprite).describe("shown while the level is open");
    c.setting("Button", &LevelButton::startButton).describe("starts the level; active only while it is open");
}

// Only exactly 1 opens a level; the goal flag writes nothing else.
void LevelButton::onBegin() {
    const bool open = store().getFloat(key::unlock(level_)) == 1.0f;
    // The start button and the open sprite go together, and the locked sprite is their opposite,
    // so a locked level shows no way to start it.
    startButton->setActive(open);
    lockedSprite->setActive(!open);
    openSprite->setActive(open);
}
