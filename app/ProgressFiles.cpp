/*
 * Carries progress and best runs out as one encoded text and brings such a text back in two steps.
 * give() decodes the bytes and holds the file with a plan of what it would change; confirm() then
 * writes the changes, or cancel() drops them. file_ and plan_ are set and cleared together, and
 * refusal_ says why the latest file was turned down. An empty folder_ means that nothing is kept
 * on disk, so no runs are read or written.
 */
#include "app/ProgressFiles.h"

#include <cerrno>
#include <ctime>
#include <map>
#include <memory>

#include "app/Page.h"
#include "app/Runs.h"
#include "game/frame/Simulation.h"
#include "runtime/host/RunFile.h"

namespace mirage {
namespace {

// Far beyond a level's run (some kilobytes): nothing larger in the runs folder is read.
constexpr std::size_t kMaxRunBytes = 1u << 20;

// The longest format used here gives 20 characters and a terminator. strftime leaves the array
// unspecified when the result does not fit, so a longer format needs a larger array.
std::string timeText(const char* format, bool utc) {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    if (utc) gmtime_r(&now, &parts);
    else localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, format, &parts);
    return text;
}

std::string exportName() { return "mirage-progress-" + timeText("%Y%m%d-%H%M%S", false) + ".json"; }

// Zero takes the plural: "0 KEYS", "1 KEY", "2 KEYS".
std::string plural(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

// The returned check refers to registry, which must outlive it, but owns its copy of contentDir.
// The digests sit behind a shared pointer, so copies of the check share one cache and each level
// is digested once; a failed digest is not remembered.
RunCheck raceableHere(const rt::Registry& registry, const std::string& contentDir) {
    auto digests = std::make_shared<std::map<std::string, uint64_t>>();
    return [&registry, contentDir, digests](const rt::Run& run, std::string& why) {
        if (run.simulation != kSimulationVersion) {
            why = "played by another version of the game (simulation " + std::to_string(run.simulation) +
                  "; this one plays " + std::to_string(kSimulationVersion) + ")";
            return false;
        }
        auto it = digests->find(run.scene);
        if (it == digests->end()) {
            uint64_t digest = 0;
            std::string error;
            if (!levelContentDigest(registry, contentDir, run.scene, digest, error)) {
                why = "a run of no level of this game (" + error + ")";
                return false;
            }
            it = digests->emplace(run.scene, digest).first;
        }
        if (it->second != run.content) {
            why = "played on other content of " + run.scene + " than this version's";
            return false;
        }
        return true;
    };
}

// The result ends in a slash so that names can be appended directly: "a/b.json" gives "a/",
// "b.json" gives "./". An empty path stays empty, which callers take as no folder.
std::string folderOf(const std::string& progressFile) {
    const std::size_t slash = progressFile.rfind('/');
    return slash == std::string::npos ? std::string(progressFile.empty() ? "" : "./") : progressFile.substr(0, slash + 1);
}

ProgressFiles::ProgressFiles(rt::Store& store, rt::FileOps& files, std::string folder, RunCheck check)
    : store_(store), files_(files), folder_(std::move(folder)), check_(std::move(check)) {}

// Level n is in slot n - 1. A slot keeps its initial value when the file is missing or holds a run
// without finish steps.
KeptRuns ProgressFiles::keptRuns() const {
    KeptRuns kept;
    if (folder_.empty()) return kept;
    for (int level = 1; level <= scene::kLevels; ++level) {
        const std::string path = folder_ + levelRunPath(level);
        std::string text, error;
        rt::FileKind found = rt::FileKind::Missing;
        const int err = files_.readFile(path, kMaxRunBytes, text, found);
        KeptRun& k = kept[level - 1];
        if (err == ENOENT) continue;
        rt::Run run;
        // The read error is tested first, so parseRun() sees only text that was read whole and
        // within the size limit.
        if (err != 0 || !rt::parseRun(text, path, run, error)) {
            k.state = KeptRun::State::Unreadable;
        } else if (finishSteps(run) >= 0) {
            k = {KeptRun::State::Good, finishSteps(run), run.step};
        }
    }
    return kept;
}

// Runs are stored under their path relative to folder_, so the text does not depend on where this
// progress lives.
std::string ProgressFiles::exportText(bool withRuns) const {
    rt::transfer::Transfer t;
    t.game = kGameName;
    t.made = timeText("%Y-%m-%dT%H:%M:%SZ", true);
    std::string problem;
    rt::storefile::fromJson(store_.toJson(), t.values, problem);
    const KeptRuns kept = withRuns ? keptRuns() : KeptRuns{};
    for (int level = 1; level <= scene::kLevels; ++level) {
        if (kept[level - 1].state != KeptRun::State::Good) continue;
        std::string text;
        rt::FileKind found = rt::FileKind::Missing;
        // keptRuns() hands back no text, so the file is read a second time; if that fails, the run
        // is left out and the export goes on.
        if (files_.readFile(folder_ + levelRunPath(level), kMaxRunBytes, text, found) == 0)
            t.files.emplace(levelRunPath(level), std::move(text));
    }
    return rt::transfer::encode(t);
}

// message is the bare path on success and a full sentence on failure; exportProgress() builds its
// own text on that.
bool ProgressFiles::exportTo(const std::string& file, std::string& message) const {
    if (std::string error; !rt::replaceFile(files_, file, exportText(true), error)) {
        message = "cannot export the progress: " + error;
        return false;
    }
    message = file;
    return true;
}

// The page is tried before the folder, so a browser can export even when folder_ is empty. It is
// offered two texts, with and without the runs.
bool ProgressFiles::exportProgress(std::string& message) {
    if (page::present()) {
        page::offerDownload(exportName(), exportText(true), exportText(false));
        message = "EXPORTED: THE FILE IS DOWNLOADED.";
        return true;
    }
    if (folder_.empty()) {
        message = "PROGRESS IS NOT KEPT ON THIS DEVICE: NOTHING TO EXPORT.";
        return false;
    }
    const std::string folder = folder_ + "exports";
    if (int err = rt::makeFolder(folder)) {
        message = "CANNOT EXPORT: " + folder + ": " + rt::describeError(err);
        return false;
    }
    std::string written;
    if (!exportTo(folder + "/" + exportName(), written)) {
        message = written;
        return false;
    }
    message = "EXPORTED TO\n" + written;
    return true;
}

// Returns the words to show and reads nothing itself; the chosen file comes in later through
// give() or giveFile().
std::string ProgressFiles::askForFile() {
    if (!page::present()) return "DROP A PROGRESS FILE ON THIS WINDOW\n(OR START THE GAME WITH --import FILE).";
    page::askForProgressFile();
    return "CHOOSE A FILE, DROP ONE ON THE PAGE OR PASTE A CODE.";
}

ImportPlan ProgressFiles::plan(const rt::transfer::Transfer& file) const {
    rt::StoreValues here;
    std::string problem;
    rt::storefile::fromJson(store_.toJson(), here, problem);
    return planImport(here, keptRuns(), file, check_);
}

// given_ also counts refused files. The file held before is dropped first, so a refusal cannot
// leave an older one to be confirmed.
bool ProgressFiles::give(std::string_view bytes, const std::string& from) {
    ++given_;
    file_.reset();
    plan_.reset();
    rt::transfer::Transfer file;
    std::string problem;
    if (!rt::transfer::decode(bytes, kGameName, file, problem)) {
        refusal_ = from + " " + problem + "; nothing was changed";
        return false;
    }
    refusal_.clear();
    // The plan is made before the file is moved into file_, while it still has its contents.
    plan_ = plan(file);
    file_ = std::move(file);
    return true;
}

// A failed read does the same bookkeeping as give(); a good one leaves it to give(), so given_
// rises once either way.
bool ProgressFiles::giveFile(const std::string& path) {
    std::string bytes;
    rt::FileKind found = rt::FileKind::Missing;
    if (int err = rt::systemFileOps().readFile(path, rt::transfer::kMaxFileBytes, bytes, found)) {
        ++given_;
        file_.reset();
        plan_.reset();
        // The most telling reason wins: too large, then a path that is no plain file, then the
        // system's error.
        refusal_ = "'" + path + "' " +
                   (err == EFBIG ? std::string("is larger than any progress file")
                                 : "cannot be read: " + (found != rt::FileKind::File && found != rt::FileKind::Missing
                                                             ? std::string("it is ") + rt::describeKind(found)
                                                             : rt::describeError(err))) +
                   "; nothing was changed";
        return false;
    }
    return give(bytes, "'" + path + "'");
}

// Runs are written first, then the keys. A failure in one part does not stop or undo the others,
// so false can mean a partly done import, with the details in message.
bool ProgressFiles::confirm(std::string& message) {
    if (!file_) {
        message = "NO FILE WAITS TO BE IMPORTED.";
        return false;
    }
    // Planned again: the progress may have moved on since the file was given.
    const ImportPlan now = plan(*file_);
    // Cleared before anything is written, so a second confirm finds nothing, and trying again
    // after a failure needs the file given anew.
    file_.reset();
    plan_.reset();
    std::string failures;
    std::size_t runsWritten = 0;
    if (!now.runs.empty()) {
        const std::string folder = folder_ + "runs";
        // Without a folder the runs fail as ENOENT, but the keys below are still set.
        if (int err = folder_.empty() ? ENOENT : rt::makeFolder(folder)) {
            failures += "\nNO RUN WRITTEN: " + folder + ": " + rt::describeError(err);
        } else {
            for (const ImportPlan::BetterRun& run : now.runs) {
                std::string error;
                if (rt::replaceFile(files_, folder_ + levelRunPath(run.level), run.text, error)) ++runsWritten;
                else failures += "\n" + error;
            }
        }
    }
    // Called once the files are in place, so that a listener can read them again, and not at all
    // when no run was written.
    if (runsWritten > 0 && runsImported_) runsImported_();
    // The value's type picks the setter; whatever is neither float nor int must be a string, or
    // std::get throws.
    for (const ImportPlan::Write& w : now.writes) {
        if (const float* f = std::get_if<float>(&w.value)) store_.setFloat(w.key, *f);
        else if (const int* i = std::get_if<int>(&w.value)) store_.setInt(w.key, *i);
        else store_.setString(w.key, std::get<std::string>(w.value));
    }
    // A flush that succeeds is not enough: a store that is not saving counts as a failure too.
    if (!store_.flush() || !store_.saving()) failures += "\nTHE PROGRESS COULD NOT BE SAVED (THE GAME SAID WHY)";
    message = "IMPORTED: " + plural(now.writes.size(), "KEY", "KEYS") + ", " +
              plural(runsWritten, "BEST RUN", "BEST RUNS") + "." + failures;
    return failures.empty();
}

// given_ and refusal_ stay as they are; only the waiting file and its plan go.
void ProgressFiles::cancel() {
    file_.reset();
    plan_.reset();
}

}  // namespace mirage
