// Each level's best run, kept as a run file in the save folder: runs/Game1.run ...
// (the folder of the progress file; in a browser, the one copied to IndexedDB). Best is
// the fewest physics steps to the goal flag, and of two as quick the higher score.
//
// They are read at the start. A file that is not a run file (damaged, cut short) is
// reported by name and left where it is, and the level counts as having no best; a run
// of another simulation version or other content of its level is kept but beaten by any
// run. Whether a best is of this content is judged once its level's files are here (a
// browser downloads a level's map when the level is first asked for); until then it
// counts as the best. Nothing is lost: before a new best is written over either, the old file is moved
// aside to GameN.run.damaged or GameN.run.old (or .1, .2 ...). Files are written as the
// store writes its own (rt::replaceFileSafely): a new file swapped in whole.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "game/frame/Vocabulary.h"
#include "runtime/host/RunFile.h"

namespace mirage {

class BestRuns {
public:
    // Whether a run of this simulation version is on the content here (Runs.h playable()).
    using Playable = std::function<bool(const rt::Run&, std::string& why)>;
    using Report = std::function<void(const std::string& message)>;
    // Whether the files of a level (by its scene's name) are here to judge a run of it.
    using Here = std::function<bool(const std::string& scene)>;
    // `folder` empty: the bests are kept in memory only (no save folder).
    BestRuns(std::string folder, Playable playable, Report report, Here here);

    void load();
    // The best that this build can play (and race), or none.
    const rt::Run* best(int level) const;
    // True when `run` (finished, checked) beats the level's best.
    bool beats(int level, const rt::Run& run) const;
    // Makes `run` the best and writes it; false (reported) when the file cannot be written,
    // though it is still the best of this session.
    bool keep(int level, const rt::Run& run);
    std::string fileOf(int level) const;

private:
    enum class Old { None, Damaged, Stale };
    struct Entry {
        std::optional<rt::Run> run;
        Old old = Old::None;  // what is in the file when it is no usable best
        bool judged = true;   // false: read before its level's files were here
    };
    bool moveAside(const std::string& file, const char* suffix);
    // Judges a best read before its level's files were here, once they are.
    void judge(Entry& e) const;

    std::string folder_;
    Playable playable_;
    Report report_;
    Here here_;
    // Mutable: reading a best judges it once its level's files have come.
    mutable std::array<Entry, scene::kLevels> levels_;
};

// Steps of a finished run; -1 otherwise.
int stepsOf(const rt::Run& run);

}  // namespace mirage
