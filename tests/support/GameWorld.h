// A world with the game's classes and the shipped content (templates, animations,
// sounds), for tests that build a small scene around the real player or enemies.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/GameClasses.h"
#include "runtime/RuntimeClasses.h"
#include "runtime/audio/Audio.h"
#include "runtime/host/Engine.h"
#include "runtime/input/Input.h"

#ifndef MIRAGE_TEST_CONTENT_DIR
#error "MIRAGE_TEST_CONTENT_DIR must name the content folder"
#endif

namespace testing_support {

class GameWorld {
public:
    GameWorld() {
        rt::registerRuntimeClasses(registry_);
        registerGameClasses(registry_);
        rt::EngineOptions o;
        o.contentDir = MIRAGE_TEST_CONTENT_DIR;
        o.echoLog = false;
        engine_ = std::make_unique<rt::Engine>(registry_, o);
        rt::Problems p;
        if (!engine_->boot(p))
            for (const auto& e : p.list()) ADD_FAILURE() << e.text();
    }

    // Makes the objects of scene text (which may place templates of the shipped content).
    void build(const std::string& sceneJson) {
        rt::Problems p;
        auto desc = engine_->content().parseSceneText(sceneJson, "test.json", p);
        for (const auto& e : p.list()) ADD_FAILURE() << e.text();
        if (desc) world().instantiate(*desc);
    }
    void frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) engine_->frame(dt);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) world().physicsStep();
    }

    rt::World& world() { return engine_->world(); }
    rt::Engine& engine() { return *engine_; }
    rt::Store& store() { return engine_->store(); }
    rt::GameObject& named(const std::string& name) { return *world().findByName(name); }
    template <class T>
    T& the(const std::string& objectName) {
        return *named(objectName).getComponent<T>();
    }
    // The sounds played so far, as "Bank.sound@volume".
    std::vector<std::string> sounds() const {
        std::vector<std::string> out;
        for (const auto& s : engine_->world().audio().played()) {
            char v[16];
            std::snprintf(v, sizeof v, "%.2f", s.volume);
            out.push_back(s.bank + "." + s.sound + "@" + v);
        }
        return out;
    }

private:
    rt::Registry registry_;
    std::unique_ptr<rt::Engine> engine_;
};

// A field by its described name, private ones included, as the headless dump reads it.
template <class V>
V& field(rt::Component& c, const char* name) {
    const rt::FieldInfo* f = c.classInfo().findField(name);
    if (!f) throw std::logic_error(std::string("no field ") + name);
    return *static_cast<V*>(f->address(c));
}

// The three sound banks, as every level has them.
inline const char* kBanks = R"(
    {"name": "Player Sounds", "components": [{"class": "SoundPlayer"}, {"class": "AudioManager"}]},
    {"name": "Pickup Sounds", "components": [{"class": "SoundPlayer"}, {"class": "AudioPickUp"}]},
    {"name": "Enemy Sounds", "components": [{"class": "SoundPlayer"}, {"class": "EnemySounds"}]})";

}  // namespace testing_support
