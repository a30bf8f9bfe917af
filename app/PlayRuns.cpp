/*
 * Takes each run from the recorder through a queue to a verdict. The recorder's callbacks enter at
 * started(), which sets up the ghost's replay, and at ended(), which notes the run's time at once
 * and queues the run. slice() then moves the replays on, and checked() decides whether the front
 * run's text can be shared and whether it becomes a best. One digest per scene is kept in
 * contents_, used both to refuse runs played on other content and to stamp fresh ones.
 */
#include "app/PlayRuns.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <random>

#include "app/Page.h"
#include "app/Runs.h"
#include "game/frame/Simulation.h"
#include "game/runs/RaceOverlay.h"
#include "runtime/content/Content.h"
#include "runtime/content/ContentArrival.h"
#include "runtime/host/Engine.h"
#include "runtime/host/InputScript.h"
#include "runtime/platform/Platform.h"
#include "runtime/store/SafeWrite.h"
#include "runtime/store/Store.h"

namespace mirage {

namespace {

// Two draws fill the upper and lower 32 bits; the shifted half has zeros below, so the XOR merely
// joins them.
uint64_t systemSeed() {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

}  // namespace

// The callbacks capture this, and playable() uses contents_, so contents_ and options_ must stay
// declared before bests_ and recorder_. Loading waits for the body, when every member exists.
PlayRuns::PlayRuns(const rt::Registry& registry, rt::Engine& live, Options options)
    : registry_(registry),
      live_(live),
      options_(std::move(options)),
      bests_(
          options_.saveFolder, [this](const rt::Run& run, std::string& why) { return playable(run, why); },
          [this](const std::string& message) { report(message); },
          [this](const std::string& scene) { return levelHere(scene); }),
      recorder_(live, {options_.seeds ? options_.seeds : systemSeed, [this](int level) { started(level); },
                       [this](PlayedRun&& played) { ended(std::move(played)); }}) {
    bests_.load();
}

// Uninstalls only itself, so another LevelRuns installed in the meantime stays in place.
PlayRuns::~PlayRuns() {
    if (LevelRuns::current() == this) LevelRuns::install(nullptr);
}

void PlayRuns::report(const std::string& message) { live_.world().log().warn(message); }

// Only successes are cached: a level whose content could not be read is tried again at the next
// call. digest is meaningful only when this returns true.
bool PlayRuns::contentOf(const std::string& scene, uint64_t& digest, std::string& why) {
    auto it = contents_.find(scene);
    if (it == contents_.end()) {
        if (std::string error; !levelContentDigest(registry_, options_.contentDir, scene, digest, error)) {
            why = "the level's content is not here: " + error;
            return false;
        }
        it = contents_.emplace(scene, digest).first;
    }
    digest = it->second;
    return true;
}

// The version is compared first, which spares computing a digest for a run that is refused anyway.
bool PlayRuns::playable(const rt::Run& run, std::string& why) {
    if (run.simulation != kSimulationVersion) {
        why = "it was played by simulation version " + std::to_string(run.simulation) + ", this build's is " +
              std::to_string(kSimulationVersion);
        return false;
    }
    uint64_t content = 0;
    if (!contentOf(run.scene, content, why)) return false;
    if (content != run.content) {
        why = "the content of " + run.scene + " differs from the one it was played on";
        return false;
    }
    return true;
}

// Without an arrival object everything counts as here, and so does a scene missing from the
// content's list; only a listed file still expected makes this false.
bool PlayRuns::levelHere(const std::string& scene) const {
    const rt::ContentArrival* arrival = live_.content().arrival();
    if (!arrival) return true;
    for (const rt::SceneEntry& e : live_.content().scenes())
        if (e.name == scene) return !arrival->willCome(e.file);
    return true;
}

// raced_ changes only after both checks pass, so a refused run leaves an earlier choice standing.
bool PlayRuns::raceNext(const rt::Run& run, std::string& why) {
    if (levelOf(run.scene) == 0) {
        why = "it is a run of " + run.scene + ", which is no level";
        return false;
    }
    if (!playable(run, why)) return false;
    raced_ = run;
    return true;
}

// The level's first frame: its overlay, and its ghost made from the run raced or the best.
void PlayRuns::started(int level) {
    const std::string scene(scene::level(level));
    // The chosen run survives restarts of its own level and is dropped when another level starts.
    if (raced_ && raced_->scene != scene) raced_.reset();
    addRaceOverlay(live_.world(), level);
    ghost_.reset();
    ghostReplay_.reset();
    ghostLevel_ = level;
    const rt::Run* source = raced_ ? &*raced_ : bests_.best(level);
    // Only a stored 0 turns the ghost off; a store without the key counts as on.
    const bool on = live_.store().getFloat(key::ghost) != 0 || !live_.store().has(key::ghost);
    if (source && on) ghostReplay_ = std::make_unique<RunReplay>(registry_, options_.contentDir, *source, true);
}

void PlayRuns::ended(PlayedRun&& played) {
    LevelTime time;
    time.level = played.level;
    time.finished = played.run.finished;
    // Steps are held at 0 or more here, while in bestBefore -1 means that the level had no best.
    time.steps = std::max(stepsOf(played.run), 0);
    // Read now, because this run's own check may later replace the best.
    time.bestBefore = bests_.best(played.level) ? stepsOf(*bests_.best(played.level)) : -1;
    last_ = time;
    lastText_.clear();
    lastScene_ = played.run.scene;
    // Runs still waiting can become bests, but they may no longer set lastText_ or newBest, which
    // belong to the run that just ended.
    for (Check& c : checks_) c.last = false;
    // Only a finished run is shared or kept; one with an ad in it cannot be replayed.
    if (!played.run.finished || played.adShown) return;
    std::string why;
    if (!contentOf(played.run.scene, played.run.content, why)) {
        report("the run of " + played.run.scene + " cannot be checked: " + why);
        return;
    }
    // Appending to a deque does not move its elements, so the front run that checking_ was made
    // from stays where it is.
    checks_.push_back({std::move(played), true});
}

// advance() returns true while work remains. The ghost is offered the whole budget and a check the
// rest: of 0.004 s, a ghost that finishes after 0.003 leaves 0.001. At most one check is completed
// per call.
void PlayRuns::slice(double seconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    auto left = [&] { return seconds - std::chrono::duration<double>(Clock::now() - start).count(); };
    // The ghost first: the level being played is waiting for it.
    if (ghostReplay_ && !ghostReplay_->advance(seconds)) {
        if (!ghostReplay_->broken()) ghost_ = std::make_unique<GhostPath>(std::move(ghostReplay_->ghostPath()));
        else report("no ghost for " + std::string(scene::level(ghostLevel_)) + ": " + ghostReplay_->error());
        ghostReplay_.reset();
    }
    if (checks_.empty() || left() <= 0) return;
    if (!checking_) checking_ = std::make_unique<RunReplay>(registry_, options_.contentDir, checks_.front().played.run, false);
    if (checking_->advance(left())) return;
    // checked() works on references to both, so they are released only afterwards, the replay
    // before the run it was made from.
    checked(checks_.front(), *checking_);
    checking_.reset();
    checks_.pop_front();
}

void PlayRuns::checked(Check& check, RunReplay& replay) {
    rt::Run& run = check.played.run;
    if (replay.broken() || replay.finished() != run.finished || replay.outcome() != run.outcome) {
        // Only the place is kept for the message: "at second 12 (...)" becomes "at second 12", and
        // an empty text or one starting with "after" becomes "at the end".
        std::string where = firstDifference(check.played.checks, replay.checks());
        if (where.empty() || where.starts_with("after")) where = "at the end";
        else where = where.substr(0, where.find(" ("));  // "at second N"
        report("the run of " + run.scene + " did not replay the same " + where + "; it is not kept");
        return;
    }
    // The digests go in before the run is written as text or kept, so both forms carry them.
    run.digests = replay.digests();
    // Set before the comparison with the best, so a slower run can be shared too.
    if (check.last) lastText_ = rt::writeRun(run);
    if (!bests_.beats(check.played.level, run)) return;
    bests_.keep(check.played.level, run);
    if (check.last && last_) last_->newBest = true;
}

// checking_ needs no test of its own: it exists only while its run is at the front of checks_.
bool PlayRuns::idle() const { return !ghostReplay_ && checks_.empty(); }

void PlayRuns::reloadBests() { bests_.load(); }

// Levels outside 1 to kLevels give -1, as does a level without a best, and bests_ is not asked
// about them.
int PlayRuns::bestSteps(int level) const {
    const rt::Run* best = level >= 1 && level <= scene::kLevels ? bests_.best(level) : nullptr;
    return best ? stepsOf(*best) : -1;
}

// Null while the replay is still running or for another level. The pointer holds only until the
// next started() replaces the ghost.
const GhostPath* PlayRuns::ghost(int level) const { return level == ghostLevel_ ? ghost_.get() : nullptr; }

std::optional<LevelTime> PlayRuns::lastRun() const { return last_; }

bool PlayRuns::shareLastRun(std::string& message) {
    if (lastText_.empty()) {
        message = last_ && last_->finished && !checks_.empty() ? "the run is still being checked; try again in a moment"
                                                               : "there is no finished run to share";
        return false;
    }
    // The browser has no folder to show: the page makes a link of the run instead.
    if (options_.shareFolder.empty()) return page::shareRun(lastText_, message);
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string file = options_.shareFolder + "/" + lastScene_ + "-" + stamp + ".run";
    // With ec, a folder that cannot be made does not throw; the write below then fails and
    // supplies the message.
    std::error_code ec;
    std::filesystem::create_directories(options_.shareFolder, ec);
    std::string failure;
    if (!rt::replaceFileSafely(rt::platform::saveFileOps(), file, lastText_, failure)) {
        message = "the run could not be written: " + failure;
        return false;
    }
    message = "the run is in " + file;
    return true;
}

}  // namespace mirage
