// A run: a scene played from a fresh start, kept as the input that reached it, frame by
// frame, with what it needs to be played again the same way (the simulation's version,
// the digest of the content, the seed, the frame time and physics step, the screen, the
// settings that change the simulation), what came of it (the outcome) and digests of the
// simulation's state every kDigestEvery frames and at the end, so that a replay can show
// that it reproduces the run and, if not, from when. The layout is docs/run-files.md.
//
// A run file is text: short, diffable and readable. Its input section is an input script
// (runtime/host/InputScript.h), so one parser reads both; its commands are in frame order.
// The parser refuses anything else with the file, the line and the reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/core/World.h"

namespace rt {

// Format 2 holds the safe area (a header line) and screen changes (an input command), and
// its digests take each object's position relative to its parent (1 took its world
// position). A file of format 1 still reads, with no safe area; its runs were played by
// the first simulation, so --verify names that as the reason they do not verify here.
inline constexpr int kRunFormat = 2;
// A second at the default frame time: state digests are taken after every 60th frame.
inline constexpr int kDigestEvery = 60;
// Longer than a player would enter; a name is shown, never interpreted.
inline constexpr std::size_t kMaxPlayerName = 64;

struct RunSetting {
    std::string key;  // a key of the progress store, read as a number
    float value = 0;
    bool operator==(const RunSetting&) const = default;
};

struct RunCount {
    std::string name;  // lowercase letters
    int64_t value = 0;
    bool operator==(const RunCount&) const = default;
};

struct RunDigest {
    int frame = 0;  // the digest is taken after this many frames have run
    uint64_t value = 0;
    bool operator==(const RunDigest&) const = default;
};

struct Run {
    int simulation = 0;     // the simulation's version that played it
    std::string scene;      // the scene it started in, by its name in the scene list
    uint64_t content = 0;   // rt::contentDigest of that scene
    uint64_t seed = 1;
    double frameTime = 1.0 / 60.0;  // seconds each frame counts
    float step = 0.02f;             // the physics step, in seconds
    int screenWidth = 1920, screenHeight = 1080;
    World::Insets safeArea;  // pixels the interface kept clear at each edge
    int frames = 0;  // frames played, at least 1
    // The keys are those that reached the game in a window (InputScript::keysAsReached)
    // rather than those pressed.
    bool keysAsReached = false;
    std::vector<RunSetting> settings;  // written into the fresh progress before the start
    std::string player;                // the name the player chose; may be empty
    bool finished = false;
    std::vector<RunCount> outcome;  // in the order written
    std::vector<std::string> input;  // input script lines, "frame command ...", in frame order
    int inputLine = 0;               // the file's line of input[0] (for messages)
    std::vector<RunDigest> digests;  // after frames 60, 120, ... and after the last frame

    // The frames after which a digest is taken, in order.
    static std::vector<int> digestFrames(int frames);
    // The input as an input script whose line numbers are those of the file.
    std::string script() const;
};

// False with "FILE: line N: why" when the text is not a run file.
bool parseRun(const std::string& text, const std::string& file, Run& run, std::string& error);
std::string writeRun(const Run& run);

}  // namespace rt
