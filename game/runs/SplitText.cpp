/*
 * Turns a step difference into a signed time, with the sign taken from the steps.
 */
#include "game/runs/SplitText.h"

#include <cstdlib>

#include "game/runs/LevelRuns.h"

std::string formatSplit(int stepsBehind, float stepSeconds) {
    std::string t = formatSteps(std::abs(stepsBehind), stepSeconds);
    // Under a minute the leading zeros go: "0:01.24" becomes "1.24", "0:12.50" becomes "12.50".
    if (t.starts_with("0:")) t.erase(0, t[2] == '0' ? 3 : 2);
    return (stepsBehind < 0 ? "-" : "+") + t;
}
