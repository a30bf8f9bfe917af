// Progress moved between devices (docs/progress-transfer.md): EXPORT makes one file of
// the store and the levels' best runs of the save folder (runtime/store/TransferFile.h),
// and a file given (dropped on the window, named by --import, chosen or pasted on the
// page) is read, checked and planned against this device (game/transfer/ImportPlan.h),
// then written only once the player confirms. A file that is damaged, another game's or
// of a newer format is refused with the reason, and nothing changes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/transfer/ProgressTransfer.h"
#include "runtime/store/FileOps.h"
#include "runtime/store/Store.h"
#include "runtime/store/TransferFile.h"

namespace rt {
class Registry;
}

namespace mirage {

// The save folder's app name, which a progress file names as its game.
inline constexpr std::string_view kGameName = "mirage-run";

// A run this build can race and watch: of its simulation version, on its level's content
// (the content digests of `contentDir`, worked out once a level).
RunCheck raceableHere(const rt::Registry& registry, const std::string& contentDir);

// The folder a progress file lives in, with its '/'; "" for a store kept in memory.
std::string folderOf(const std::string& progressFile);

class ProgressFiles final : public ProgressTransfer {
public:
    // `folder`: the save folder ("" for none: no runs, and EXPORT says so). All must
    // outlive this.
    ProgressFiles(rt::Store& store, rt::FileOps& files, std::string folder, RunCheck check);

    // The export: every key of the store and, with `withRuns`, each level's best run.
    std::string exportText(bool withRuns) const;
    bool exportTo(const std::string& file, std::string& message) const;

    // A file given, named `from` in messages. True when it is good and waits for the
    // player's answer; false when refused (refusal() says why).
    bool give(std::string_view bytes, const std::string& from);
    bool giveFile(const std::string& path);
    // Whether this build can race and watch `run` (the check it was made with).
    bool raceable(const rt::Run& run, std::string& why) const { return check_(run, why); }
    // Called after an import wrote best runs, so whoever holds the bests reads them again.
    void onRunsImported(std::function<void()> then) { runsImported_ = std::move(then); }

    bool exportProgress(std::string& message) override;
    std::string askForFile() override;
    int filesGiven() const override { return given_; }
    const ImportPlan* waiting() const override { return plan_ ? &*plan_ : nullptr; }
    const std::string& refusal() const override { return refusal_; }
    bool confirm(std::string& message) override;
    void cancel() override;

private:
    KeptRuns keptRuns() const;
    ImportPlan plan(const rt::transfer::Transfer& file) const;

    rt::Store& store_;
    rt::FileOps& files_;
    std::string folder_;
    RunCheck check_;
    std::function<void()> runsImported_;
    int given_ = 0;
    std::optional<rt::transfer::Transfer> file_;  // the file waiting for an answer
    std::optional<ImportPlan> plan_;
    std::string refusal_;
};

}  // namespace mirage
