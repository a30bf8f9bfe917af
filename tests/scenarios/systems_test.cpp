// The shipped game plays the schedule that `mirage --systems` prints, with every system
// made at start-up: playing its scenes (with animators, interface layers, ads and scene
// changes) asks for none that was not made.
#include <gtest/gtest.h>

#include <string>

#include "game/GameClasses.h"
#include "runtime/RuntimeClasses.h"
#include "runtime/host/Systems.h"
#include "support/GameWorld.h"

namespace {

TEST(GameSystems, TheGamePlaysTheScheduleThatMirageSystemsPrints) {
    testing_support::GameWorld game;
    rt::World& world = game.world();
    rt::Registry registry;
    rt::registerRuntimeClasses(registry);
    registerGameClasses(registry);
    EXPECT_EQ(world.scheduleText(), rt::scheduleText(registry)) << "the engine made other systems than --systems shows";
    // Asking for a system that was not made is an error, which the log would show.
    for (const char* scene : {"Menu", "Game1", "LevelSelect"}) {
        ASSERT_TRUE(world.scenes().loadNow(world, scene)) << scene;
        game.frames(120, 1.0 / 60);
    }
    for (const rt::Log::Line& line : world.log().lines())
        EXPECT_NE(line.level, rt::Log::Level::Error) << line.text;
}

}  // namespace
