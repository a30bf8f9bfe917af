// A whole game run with the shipped content, driven like a player would: buttons are
// clicked by their object names, and the hero is steered through his on-screen control
// methods by a small driver that runs right, fires and jumps where the level asks for it.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "game/player/Hero.h"
#include "runtime/ads/TestAdProvider.h"
#include "runtime/host/Devices.h"
#include "runtime/host/InputScript.h"
#include "runtime/ui/Widgets.h"
#include "support/GameWorld.h"


namespace testing_support {

class Play {
public:
    static constexpr double kFrame = 1.0 / 60;

    Play() { world().system<rt::TestAdProvider>().setFrameTime(kFrame); }

    void start(const std::string& scene) { ASSERT_TRUE(world().scenes().loadNow(world(), scene)) << scene; }
    void frames(int n) { game_.frames(n, kFrame); }
    // Runs frames until the scene is `name` and has had its first frame, at most `limit`.
    bool until(const std::string& name, int limit) {
        for (int i = 0; i < limit && scene() != name; ++i) frames(1);
        if (scene() != name) return false;
        frames(1);
        return true;
    }

    // A click on an active button, found by its object name, as a finger or the mouse gives it.
    void click(const std::string& buttonName) {
        rt::GameObject* o = world().findByName(buttonName).get();
        ASSERT_TRUE(o) << "no active button '" << buttonName << "' in " << scene();
        rt::Button* b = o->getComponent<rt::Button>().get();
        ASSERT_TRUE(b) << buttonName << " is not a button";
        b->press();
        frames(1);
        b->release();
        b->click();
        frames(1);
    }

    // Plays the running level: runs right, fires every few frames and jumps once when the
    // hero stands within half a unit before each of `jumpAt`. Stops when `done` holds, the
    // hero is dead or `limit` frames have passed; returns the frames played.
    template <class Done>
    int run(const std::vector<float>& jumpAt, Done done, int limit) {
        std::vector<bool> jumped(jumpAt.size(), false);
        int f = 0;
        for (; f < limit && !done(); ++f) {
            rt::ObjectRef hero = world().findByName("PlayerObject");
            if (!hero) break;
            Hero& p = *hero->getComponent<Hero>();
            if (p.health.points <= 0) break;
            const float x = hero->position().x;
            // Guarded like the on-screen controls' own calls.
            world().guarded(p, [&] {
                if (p.movement.direction != 1) p.BMovement(1);
                if (f % 12 == 0) p.BAttack();
                for (size_t j = 0; j < jumpAt.size(); ++j)
                    if (!jumped[j] && x > jumpAt[j] - 0.5f && x < jumpAt[j] && grounded(p)) {
                        p.BJump();
                        jumped[j] = true;
                    }
            });
            frames(1);
        }
        return f;
    }

    // Lets the bot play until `done` holds or `limit` frames have passed.
    template <class Done>
    void autoplay(Done done, int limit) {
        auto bot = mirage::autoplay();
        rt::InputScript commands;
        for (int f = 0; f < limit && !done(); ++f) {
            std::string lines, error;
            ASSERT_TRUE(commands.appendFrame(f, bot(world(), f), "bot", error, lines)) << error;
            commands.apply(world(), f, keys());
            frames(1);
        }
    }

    // Where a script's keys enter: the devices, as a window's keys do.
    rt::InputScript::Events keys() {
        return [this](const SDL_Event& e) { devices_.handle(e); };
    }

    std::string scene() { return world().scenes().currentName(); }
    rt::World& world() { return game_.world(); }
    rt::Store& store() { return game_.store(); }
    rt::GameObject* named(const std::string& name) { return world().findByName(name).get(); }
    Hero* hero() {
        rt::GameObject* o = named("PlayerObject");
        return o ? o->getComponent<Hero>().get() : nullptr;
    }

private:
    static bool grounded(Hero& p) {
        return *static_cast<bool*>(p.classInfo().findField("isGrounded")->address(p));
    }

    GameWorld game_;
    rt::Devices devices_{world(), nullptr, false};
};

}  // namespace testing_support
