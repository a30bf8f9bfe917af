// What the game's screens know of the runs of levels: each level's best finished run, the
// ghost to race, and the run that just ended. The app keeps the runs (it records the
// player's, replays them to check them and to make their ghosts, and writes them to the
// save folder) and installs itself here while a window or the browser plays. Without it
// (a headless run, a screen's test) there are no runs, and the screens show no times.
#pragma once

#include <optional>
#include <string>
#include <vector>

// A run's hero as the ghost draws him: per frame of the run, the hero's visible parts
// (the sprite renderers of his object and its children) where the replay drew them.
struct GhostPath {
    struct Part {
        int sprite = -1;  // into `sprites`; -1: the part was hidden
        float x = 0, y = 0, angle = 0;  // world position and angle (degrees)
        float scaleX = 1, scaleY = 1;   // world scale; the sign of scaleX is the facing
        int order = 0;                  // the renderer's sorting order
    };
    struct Frame {
        int steps = 0;  // physics steps since the level's start, at the end of this frame
        int firstPart = 0;
        int partCount = 0;
    };
    std::vector<std::string> sprites;
    std::vector<Part> parts;
    std::vector<Frame> frames;  // from the run's first frame (the level's first)
    int finishedAtStep = -1;    // steps until the goal flag; -1: the run did not finish
};

// A level's run as the result screen tells it.
struct LevelTime {
    int level = 0;           // 1 to 14
    bool finished = false;   // the goal flag was touched
    int steps = 0;           // physics steps from the level's start to the flag
    int bestBefore = -1;     // the best's steps before this run; -1: there was none
    bool newBest = false;    // this run is now the level's best
};

class LevelRuns {
public:
    virtual ~LevelRuns() = default;
    // The runs the app installed, or none.
    static LevelRuns* current();
    static void install(LevelRuns* runs);

    // The physics steps of level 1 to 14's best finished run; -1 when it has none.
    virtual int bestSteps(int level) const = 0;
    // The ghost for the level being played: the best run's (or a shared run chosen with
    // RACE); null when there is none, the ghost setting is off, or it is still being made.
    virtual const GhostPath* ghost(int level) const = 0;
    // The run that ended last, once it has (the result screen's times).
    virtual std::optional<LevelTime> lastRun() const = 0;
    // SHARE on the result screen: the last run written to a file (desktop) or put in a
    // link (browser). `message` says where it went, or why it could not.
    virtual bool shareLastRun(std::string& message) = 0;
};

// Physics steps as the speedrun clock shows them: m:ss.cc.
std::string formatSteps(int steps, float stepSeconds);
