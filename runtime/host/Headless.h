// The headless runner: a scene with no window and no audio device, driven by an input
// script at a fixed frame time with seeded random numbers, so the same arguments give
// the same run. Tests, benchmarks and bots all drive the game through it.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace rt {

class Registry;

struct HeadlessOptions {
    std::string contentDir;
    std::string scene;
    int frames = 600;
    double dt = 1.0 / 60.0;
    uint64_t seed = 1;
    std::string inputFile;  // empty: no input
    std::string inputText;  // used when inputFile is empty (tests)
    std::string storeFile;  // empty: progress in memory only
    bool echoLog = true;
};

struct HeadlessResult {
    int exitCode = 0;  // 0 ran; 2 content or arguments were bad
    std::string error;
    nlohmann::json dump;
};

HeadlessResult runHeadless(const Registry& registry, const HeadlessOptions& options);

}  // namespace rt
