// A bot that plays a level as a careful beginner would, for recording the replays that
// prove every level can be finished: it runs right, fires all the time, and jumps over
// pits, up steps and over walkers. Its commands are input script lines, so a recording
// of its run replays the same run in the headless runner.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace rt {
class World;
}

namespace mirage {

// A driver for the headless runner (rt::HeadlessOptions::driver). `jumpAt` adds jumps
// the bot cannot see coming: it jumps once when it passes each of those x positions.
std::function<std::string(rt::World&, int frame)> autoplay(std::vector<float> jumpAt = {});

}  // namespace mirage
