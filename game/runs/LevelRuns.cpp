#include "game/runs/LevelRuns.h"

#include <cmath>
#include <cstdio>

namespace {
LevelRuns* installed = nullptr;
}

LevelRuns* LevelRuns::current() { return installed; }
void LevelRuns::install(LevelRuns* runs) { installed = runs; }

std::string formatSteps(int steps, float stepSeconds) {
    // Whole hundredths, rounded down as a stopwatch does, from the exact step count.
    const long long hundredths =
        static_cast<long long>(std::floor(static_cast<double>(steps) * static_cast<double>(stepSeconds) * 100.0 + 1e-6));
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
    return text;
}
