// The shipped game makes every runtime system at start-up, and playing its scenes (with
// animators, interface layers, ads and scene changes) makes none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameWorld.h"

namespace {

TEST(GameSystems, TheGameMakesEverySystemAtStartUpAndNoneWhilePlaying) {
    testing_support::GameWorld game;
    rt::World& world = game.world();
    std::vector<std::string> names;
    for (const rt::System* s : world.systems()) names.push_back(s->name());
    EXPECT_EQ(names, (std::vector<std::string>{"input", "physics", "audio", "scenes", "sprites", "animation", "drawing",
                                               "interface", "ads", "visibility"}));
    const std::vector<const rt::System*> atBoot(world.systems().begin(), world.systems().end());
    // Scenes with animators, interface layers, ads and a scene change in between.
    for (const char* scene : {"Menu", "Game1", "LevelSelect"}) {
        ASSERT_TRUE(world.scenes().loadNow(world, scene)) << scene;
        game.frames(120, 1.0 / 60);
    }
    EXPECT_EQ(std::vector<const rt::System*>(world.systems().begin(), world.systems().end()), atBoot);
    for (const rt::Log::Line& line : world.log().lines())
        EXPECT_NE(line.level, rt::Log::Level::Error) << line.text;
}

}  // namespace
