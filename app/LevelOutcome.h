// What came of a level's run, followed frame by frame the same way in play and in a
// replay: the goal flag touched (by the flag's own state: the store's finished key may
// be 1 from an earlier run), the death screen coming up, and the counts of the outcome.
// Every kDigestEvery frames it also notes a check of the hero's whereabouts and the
// counts so far, cheap enough to take in play: where a replay's checks part from the
// play's is the second the replay first differs in.
#pragma once

#include <string_view>
#include <vector>

#include "runtime/core/Handle.h"
#include "runtime/host/RunFile.h"

class DeathScreen;
class GoalFlag;

namespace rt {
class World;
}

namespace mirage {

class LevelOutcome {
public:
    // `scene` is the level's (a scene that is no level never finishes).
    explicit LevelOutcome(std::string_view scene);

    // After each frame of the run; `frames` counts the run's frames so far. The last may
    // have left the level already (its scene change is in it): it takes no check.
    void afterFrame(rt::World& world, int frames, bool last);
    bool finished() const { return finishedAtStep_ >= 0; }
    // steps (to the flag, or of the whole run), score, coins, diamonds, deaths, in that order.
    std::vector<rt::RunCount> counts(rt::World& world) const;
    const std::vector<rt::RunDigest>& checks() const { return checks_; }
    int level() const { return level_; }

private:
    void countDeaths(rt::World& world);

    int level_ = 0;  // 1 to 14, 0: the scene is no level
    int finishedAtStep_ = -1;
    int deaths_ = 0;
    rt::Ref<GoalFlag> flag_;
    rt::Ref<DeathScreen> deathScreen_;  // the level's, while there is one
    bool deathShown_ = false;
    std::vector<rt::RunDigest> checks_;
};

// The level (1 to 14) a scene is, or 0.
int levelOf(std::string_view scene);

// Where two lists of digests taken at the same frames first part: "at second N (frame
// F)", "at the end (frame F)", or "after frame F" when `got` stops short; empty when they
// agree.
std::string firstDifference(const std::vector<rt::RunDigest>& want, const std::vector<rt::RunDigest>& got);

}  // namespace mirage
