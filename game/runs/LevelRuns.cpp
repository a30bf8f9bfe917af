#include "game/runs/LevelRuns.h"

#include <cmath>
#include <cstdio>

namespace {
LevelRuns* installed = nullptr;
}

LevelRuns* LevelRuns::current() { return installed; }
void LevelRuns::install(LevelRuns* runs) { installed = runs; }

std::string formatSteps(int steps, float stepSeconds) {
    // Whole hundredths, rounded down as a stopwatch does, from the exact step count. The
    // step is taken to the microsecond first: 0.02f is a little under 0.02.
    const double step = std::round(static_cast<double>(stepSeconds) * 1e6) / 1e6;
    const long long hundredths = static_cast<long long>(std::floor(static_cast<double>(steps) * step * 100.0 + 1e-6));
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
    return text;
}
