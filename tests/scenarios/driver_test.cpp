// The one frame driver: when it stops, what each frame counts, and the window's own keys.
#include <gtest/gtest.h>

#include <SDL.h>

#include <map>
#include <vector>

#include "runtime/host/FrameDriver.h"
#include "support/GameWorld.h"

namespace {

// Tests the frame driver without a window, over the game's real Menu scene. A scripted platform
// hands the driver queued SDL events, counts presents and full-screen toggles, and reports a
// constant clock. Each test sets the driver up first, then makes a fixed number of runOneFrame
// calls and compares return values, counters and world time. Events are keyed by the driver's own
// frame count, so an entry reaches the driver in the frame of that number.
SDL_Event key(SDL_Keycode k, Uint16 mod = 0, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = k;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

SDL_Event quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

// Runs the driver over the menu with these events before the given frames.
struct DriverRun {
    testing_support::GameWorld game;
    std::map<int, std::vector<SDL_Event>> events;
    std::vector<SDL_Event> queue;
    int presents = 0, toggles = 0;
    double seconds = 1.0 / 60;  // each display frame's, on the platform's clock
    // Declared last because platform() runs while the members are being built and its lambdas
    // capture this: game, queue and the counters exist by then. The captured address also means a
    // DriverRun must stay where it was made.
    rt::FrameDriver driver{game.engine(), platform()};

    rt::FrameDriver::Platform platform() {
        rt::FrameDriver::Platform p;
        p.nextEvent = [this](SDL_Event& e) {
            if (queue.empty()) return false;
            e = queue.front();
            queue.erase(queue.begin());
            return true;
        };
        p.present = [this] { ++presents; };
        p.toggleFullscreen = [this] { ++toggles; };
        p.clock = [this] { return seconds; };
        return p;
    }
    // Calls runOneFrame `calls` times; what each returned.
    std::vector<bool> calls(int calls) {
        EXPECT_TRUE(game.world().scenes().loadNow(game.world(), "Menu"));
        std::vector<bool> returned;
        for (int i = 0; i < calls; ++i) {
            if (auto it = events.find(driver.frames()); it != events.end()) queue = it->second;
            returned.push_back(driver.runOneFrame());
        }
        return returned;
    }
};

TEST(FrameDriver, StopsAfterItsLastFrameAndThenRunsNoMore) {
    struct Case {
        const char* name;
        int limit;
        std::map<int, std::vector<SDL_Event>> events;
        std::vector<bool> returned;  // by five calls
        int frames;
    };
    const Case cases[] = {
        {"no limit", -1, {}, {true, true, true, true, true}, 5},
        {"a limit of 0 runs no frame", 0, {}, {false, false, false, false, false}, 0},
        {"a limit of 3", 3, {}, {true, true, false, false, false}, 3},
        {"a quit event lets its frame run, as the last", -1, {{1, {quit()}}}, {true, false, false, false, false}, 2},
    };
    for (const Case& c : cases) {
        DriverRun run;
        run.driver.stopAfter(c.limit);
        run.events = c.events;
        EXPECT_EQ(run.calls(5), c.returned) << c.name;
        EXPECT_EQ(run.driver.frames(), c.frames) << c.name;
        EXPECT_EQ(run.presents, c.frames) << c.name << ": every frame run is shown, once";
        EXPECT_EQ(run.game.world().frameCount(), c.frames) << c.name;
    }
}

// Each world frame counts the frame time, however long the display frame took; a display
// frame with no world frame due reads no events but is still shown.
TEST(FrameDriver, TheDisplaysClockDecidesTheWorldFramesEachCountingTheFrameTime) {
    struct Case {
        double hz;
        int calls, frames;
    } cases[] = {{60, 6, 6}, {120, 6, 3}, {30, 6, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hz);
        DriverRun run;
        run.seconds = 1.0 / c.hz;
        run.driver.setFrameTime(0.02);
        run.seconds *= 0.02 * 60;  // the same display, for frames of 0.02 s
        const float before = run.game.world().timeSinceStart();
        run.calls(c.calls);
        EXPECT_EQ(run.driver.frames(), c.frames);
        EXPECT_EQ(run.game.world().frameCount(), c.frames);
        EXPECT_NEAR(run.game.world().timeSinceStart() - before, 0.02 * c.frames, 1e-5);
        EXPECT_EQ(run.presents, c.calls) << "every display frame is shown";
    }
}

TEST(FrameDriver, ADisplayFrameWithNoWorldFrameDueLeavesItsEventsForTheNext) {
    DriverRun run;
    run.seconds = 1.0 / 120;
    EXPECT_TRUE(run.game.world().scenes().loadNow(run.game.world(), "Menu"));
    std::vector<int> frames;
    for (int i = 0; i < 6; ++i) {
        run.queue = {key(SDLK_F11)};
        run.driver.runOneFrame();
        frames.push_back(run.driver.frames());
    }
    // The first display frame runs one at once, then every other one runs one.
    EXPECT_EQ(frames, (std::vector<int>{1, 1, 2, 2, 3, 3}));
    EXPECT_EQ(run.toggles, 3) << "events are read only in display frames that run the world";
}

TEST(FrameDriver, TheWindowsFullScreenKeysToggleOncePerPress) {
    DriverRun run;
    run.events = {{0, {key(SDLK_F11)}},
                  {1, {key(SDLK_F11, 0, 1)}},  // the key held down repeats: no toggle
                  {2, {key(SDLK_RETURN, KMOD_LALT)}},
                  {3, {key(SDLK_RETURN)}}};
    run.calls(5);
    EXPECT_EQ(run.toggles, 2);
}

}  // namespace
