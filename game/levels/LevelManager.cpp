/*
 * Passes each scene switch straight on to the scene manager; a replay takes its scene name from
 * the store, where the goal flag put it when the level began.
 */
#include "game/levels/LevelManager.h"

#include "game/frame/Vocabulary.h"
#include "runtime/content/SceneManager.h"
#include "runtime/store/Store.h"

void LevelManager::describe(rt::ClassInfo<LevelManager>& c) {
    c.method("LoadScene", &LevelManager::LoadScene).takesSceneName();
    c.method("Loadreplay", &LevelManager::reloadLevel);
    c.method("QuitGame", &LevelManager::QuitGame);
}

void LevelManager::LoadScene(const std::string& name) { scenes().load(name); }

void LevelManager::reloadLevel() { scenes().load(store().getString(key::CurLevel)); }

void LevelManager::QuitGame() { scenes().quit(); }
