/*
 * Compares a progress file with this device and lists what to take from it, writing nothing
 * itself. planImport sorts the file's keys and treats each by the rule ruleFor gives it, then
 * planRuns weighs the file's level runs against those kept here. What passes ends up in writes and
 * runs, and refused runs go to leftOut with a reason. The totals for both sides are gathered last,
 * and summary() turns the plan into the text for the player.
 */
#include "game/transfer/ImportPlan.h"

#include <algorithm>
#include <cmath>

#include <cstdint>

namespace {

// Open takes a 1 from the file, Higher takes the larger number, Kept ignores the file, and Fill
// takes the file's value only where this device has no such key.
enum class Rule { Open, Higher, Kept, Fill };

// The keys of a level in play: taken over they would put the player at another device's
// checkpoint, or count its coins on this one's result screen.
constexpr std::array<std::string_view, 10> kLevelInPlay = {
    key::CurLevel, key::Coines,     key::Diamonds, key::adson,      key::xposition,
    key::yposition, key::LayerWeight, key::ads_nmb,  key::SolderDied, key::levelSeconds,
};

// The first match decides, and a key not named in these lists falls through to Fill.
Rule ruleFor(std::string_view k) {
    auto in = [k](const auto& keys) { return std::find(keys.begin(), keys.end(), k) != keys.end(); };
    if (in(key::kUnlockKeys) || in(key::kFinishedKeys)) return Rule::Open;
    if (k == key::bestScoor1) return Rule::Higher;
    if (in(kLevelInPlay)) return Rule::Kept;
    return Rule::Fill;
}

// A missing key and a value of another type both read as 0, so callers need no check of their own.
float floatOf(const rt::StoreValues& values, std::string_view k) {
    auto it = values.find(k);
    const float* f = it != values.end() ? std::get_if<float>(&it->second) : nullptr;
    return f ? *f : 0.0f;
}

// Level 1 is always open; level n when "Level<n>" is exactly 1.
int levelsOpen(const rt::StoreValues& values) {
    int open = 1;
    // The highest open level wins, even over a gap: with level 5 open and level 4 not, the result
    // is 5.
    for (int n = key::kFirstLocked; n <= scene::kLevels; ++n)
        if (floatOf(values, key::unlock(n)) == 1) open = n;
    return open;
}

int levelsFinished(const rt::StoreValues& values) {
    int count = 0;
    for (int n = 1; n <= scene::kLevels; ++n) count += floatOf(values, key::finished(n)) == 1;
    return count;
}

// Changes only a to z; other bytes, such as those of UTF-8 letters, pass through as they are.
std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return s;
}

// Rounds down, so a score is not shown higher than it is: 1234.9 reads "1234".
std::string scoreText(float score) { return std::to_string(static_cast<long long>(std::floor(score))); }

// The file's runs: the one for each level that this build could race, or why not.
void planRuns(const KeptRuns& runsHere, const rt::transfer::Transfer& file, const RunCheck& check, ImportPlan& plan) {
    for (int level = 1; level <= scene::kLevels; ++level) {
        // Files are looked up by the path expected for each level, so a file under another name is
        // neither taken nor reported.
        auto it = file.files.find(levelRunPath(level));
        if (it == file.files.end()) continue;
        const std::string name(scene::kLevelScenes[level - 1]);
        auto leave = [&](const std::string& why) { plan.leftOut.push_back(upper(name) + "'S RUN: " + why); };
        rt::Run run;
        std::string why;
        if (!rt::parseRun(it->second, it->first, run, why)) {
            leave("not a run file (" + why + ")");
            continue;
        }
        // The path alone does not prove which level was run; the scene recorded in the run must
        // agree with it.
        if (run.scene != name) {
            leave("a run of " + run.scene + ", not of this level");
            continue;
        }
        const int steps = finishSteps(run);
        if (steps < 0) {
            leave("it did not finish the level");
            continue;
        }
        // The caller's check comes after the parse, scene and finish tests, so it is given only
        // finished runs of the right level, and it fills in the reason when it refuses.
        if (!check(run, why)) {
            leave(why);
            continue;
        }
        const KeptRun& here = runsHere[level - 1];
        // An unreadable run has no step count to compare with, so it is not replaced.
        if (here.state == KeptRun::State::Unreadable) {
            leave("the run kept here cannot be read, and is left as it is");
            continue;
        }
        const int stepsHere = here.state == KeptRun::State::Good ? here.steps : -1;
        // A tie keeps this device's run and is counted with the slower ones: 3000 steps here stay
        // against 3000 in the file, while 2999 would replace them.
        if (stepsHere >= 0 && stepsHere <= steps) {
            ++plan.slowerRuns;
            continue;
        }
        // The file's text is carried over unchanged rather than written out again from the parsed
        // run.
        plan.runs.push_back({level, it->second, steps, run.step, stepsHere});
    }
}

}  // namespace

// Levels count from 1 and the array from 0; at() throws for a level outside the range instead of
// reading past the array.
std::string levelRunPath(int level) { return "runs/" + std::string(scene::kLevelScenes.at(level - 1)) + ".run"; }

int finishSteps(const rt::Run& run) {
    if (!run.finished) return -1;
    // The first count named "steps" decides. A negative value, or one too large for an int, is
    // treated like a run that did not finish.
    for (const rt::RunCount& count : run.outcome)
        if (count.name == "steps") return count.value >= 0 && count.value <= INT32_MAX ? static_cast<int>(count.value) : -1;
    return -1;
}

ImportPlan planImport(const rt::StoreValues& here, const KeptRuns& runsHere, const rt::transfer::Transfer& file,
                      const RunCheck& check) {
    ImportPlan plan;
    plan.made = file.made;
    std::vector<std::string> keys;
    for (const auto& entry : file.values) keys.push_back(entry.first);
    // Sorting gives the planned writes a fixed order that does not depend on how the store's
    // container orders its keys.
    std::sort(keys.begin(), keys.end());
    for (const std::string& k : keys) {
        const rt::StoreValue& theirs = file.values.find(k)->second;
        const auto mine = here.find(k);
        const float* f = std::get_if<float>(&theirs);
        switch (ruleFor(k)) {
        case Rule::Open:
            // Only an exact 1 opens anything, and a key already at 1 here is left out, so an
            // import with nothing to add stays empty.
            if (f && *f == 1 && floatOf(here, k) != 1) plan.writes.push_back({k, 1.0f});
            break;
        case Rule::Higher:
            // An infinite score would be impossible to beat, so it is refused. A missing score
            // here counts as 0, so the file's must be above 0 to be taken.
            if (f && std::isfinite(*f) && *f > floatOf(here, k)) plan.writes.push_back({k, *f});
            break;
        case Rule::Kept: break;
        case Rule::Fill:
            // Copied with whatever type the file holds, since nothing here depends on it.
            if (mine == here.end()) plan.writes.push_back({k, theirs});
            break;
        }
    }
    planRuns(runsHere, file, check, plan);

    // These totals describe each side as it stands now, not the result of the import.
    plan.levelsOpenHere = levelsOpen(here);
    plan.levelsOpen = levelsOpen(file.values);
    plan.finishedHere = levelsFinished(here);
    plan.finished = levelsFinished(file.values);
    plan.bestScoreHere = floatOf(here, key::bestScoor1);
    plan.bestScore = floatOf(file.values, key::bestScoor1);
    return plan;
}

std::string ImportPlan::summary() const {
    std::string s;
    // "2025-01-03T14:20:05Z" as "2025-01-03 14:20 UTC"
    if (made.size() >= 16 && made[10] == 'T') s += "MADE " + made.substr(0, 10) + " " + made.substr(11, 5) + " UTC\n";
    s += "LEVELS OPEN: " + std::to_string(levelsOpen) + " (HERE " + std::to_string(levelsOpenHere) + ")\n";
    s += "FINISHED: " + std::to_string(finished) + " (HERE " + std::to_string(finishedHere) + ")\n";
    s += "BEST SCORE: " + scoreText(bestScore) + " (HERE " + scoreText(bestScoreHere) + ")\n";
    int newRuns = 0, faster = 0;
    // A negative stepsHere marks a level with no good run on this device, so the run counts as new
    // rather than faster.
    for (const BetterRun& r : runs) (r.stepsHere < 0 ? newRuns : faster) += 1;
    s += "BEST RUNS: " + std::to_string(faster) + " FASTER, " + std::to_string(newRuns) + " NEW";
    if (slowerRuns > 0) s += ", " + std::to_string(slowerRuns) + " SLOWER (KEPT HERE)";
    s += "\n";
    for (const std::string& line : leftOut) s += "LEFT OUT: " + upper(line) + "\n";
    s += changesAnything() ? "NOTHING HERE GETS WORSE." : "NOTHING IN IT IS BETTER THAN HERE.";
    return s;
}
