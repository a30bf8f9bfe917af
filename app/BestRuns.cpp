/*
 * Holds one entry per level in memory, fills the entries from run files with load and writes a new
 * one out through keep. keep does not compare, so a caller asks beats first. Reading can change an
 * entry: best judges a run whose level files have come since, and drops it if it cannot be played.
 * What is wrong with a file is marked in old, which tells keep to move that file aside before
 * writing.
 */
#include "app/BestRuns.h"

#include <cerrno>
#include <filesystem>

#include "runtime/host/InputScript.h"
#include "runtime/platform/Platform.h"
#include "runtime/store/SafeWrite.h"

namespace mirage {

namespace {

// Gives -1 for a count the run does not hold; stepsOf passes that on, so such a run counts as
// unfinished.
int64_t countOf(const rt::Run& run, const char* name) {
    for (const rt::RunCount& c : run.outcome)
        if (c.name == name) return c.value;
    return -1;
}

}  // namespace

int stepsOf(const rt::Run& run) { return run.finished ? static_cast<int>(countOf(run, "steps")) : -1; }

BestRuns::BestRuns(std::string folder, Playable playable, Report report, Here here)
    : folder_(std::move(folder)), playable_(std::move(playable)), report_(std::move(report)), here_(std::move(here)) {}

std::string BestRuns::fileOf(int level) const {
    return folder_ + "/runs/" + std::string(scene::level(level)) + ".run";
}

void BestRuns::load() {
    if (folder_.empty()) return;
    rt::FileOps& files = rt::platform::saveFileOps();
    for (int level = 1; level <= scene::kLevels; ++level) {
        Entry& e = levels_[static_cast<size_t>(level - 1)];
        const std::string file = fileOf(level);
        std::string text, error;
        rt::FileKind found = rt::FileKind::Missing;
        const int err = files.readFile(file, rt::kMaxScriptBytes, text, found);
        // With no file the entry stays empty and unmarked, so keep has nothing to move aside.
        if (err == ENOENT) continue;
        rt::Run run;
        // A failed parse leaves its reason in error; the last test asks for an empty error so that
        // reason is not overwritten.
        if (err != 0) error = file + ": " + rt::describeError(err);
        else if (rt::parseRun(text, file, run, error) && run.scene != scene::level(level))
            error = file + ": it is a run of " + run.scene;
        else if (error.empty() && stepsOf(run) < 0)
            error = file + ": it is a run that did not finish";
        if (!error.empty()) {
            report_("the best run " + error + "; it is left as it is");
            e.old = Old::Damaged;
            continue;
        }
        e.run = std::move(run);
        // judge skips judged entries, so this comes first; it stays false until the level's files
        // are here.
        e.judged = false;
        judge(e);
    }
}

void BestRuns::judge(Entry& e) const {
    if (e.judged || !e.run || !here_(e.run->scene)) return;
    e.judged = true;
    if (std::string why; !playable_(*e.run, why)) {
        e.run.reset();
        e.old = Old::Stale;
    }
}

const rt::Run* BestRuns::best(int level) const {
    Entry& e = levels_[static_cast<size_t>(level - 1)];
    judge(e);
    return e.run ? &*e.run : nullptr;
}

bool BestRuns::beats(int level, const rt::Run& run) const {
    const rt::Run* now = best(level);
    if (stepsOf(run) < 0) return false;
    if (!now) return true;
    // 900 steps beat 950 whatever the scores; a full tie keeps the present best.
    if (stepsOf(run) != stepsOf(*now)) return stepsOf(run) < stepsOf(*now);
    return countOf(run, "score") > countOf(*now, "score");
}

bool BestRuns::moveAside(const std::string& file, const char* suffix) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // With Game1.run.old taken, the next name tried is Game1.run.old.1.
    for (int n = 0; n < 1000; ++n) {
        const std::string target = file + suffix + (n > 0 ? "." + std::to_string(n) : "");
        // Looks at the link itself, so a dangling link also counts as a taken name.
        if (fs::exists(fs::symlink_status(target, ec))) continue;
        if (rt::platform::saveFileOps().rename(file, target) != 0) break;
        report_("kept the old best run '" + file + "' as '" + target + "'");
        return true;
    }
    report_("the best run '" + file + "' cannot be moved aside; the new best is not written");
    return false;
}

bool BestRuns::keep(int level, const rt::Run& run) {
    Entry& e = levels_[static_cast<size_t>(level - 1)];
    // Set before any file work, so the run is this session's best even if moving or writing fails.
    e.run = run;
    if (folder_.empty()) return true;
    const std::string file = fileOf(level);
    if (e.old != Old::None && !moveAside(file, e.old == Old::Damaged ? ".damaged" : ".old")) return false;
    // Cleared only after the move worked; after a failed one the next keep tries again.
    e.old = Old::None;
    std::error_code ec;
    std::filesystem::create_directories(folder_ + "/runs", ec);
    std::string failure;
    if (!rt::replaceFileSafely(rt::platform::saveFileOps(), file, rt::writeRun(run), failure)) {
        report_("the best run of " + run.scene + " is not kept: " + failure);
        return false;
    }
    return true;
}

}  // namespace mirage
