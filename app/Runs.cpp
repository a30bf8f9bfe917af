/*
 * Makes, reads and checks run files. recordRun() plays the options headless under a RunObserver
 * and writes down the start, the input, the digests and the outcome; verifyRun() reads such a
 * file, asks playable() whether this build can play it, plays it through RunReplay and compares
 * the results. Both sides take digests with the same observer and the same content digest, so a
 * change to either changes what older files are compared with.
 */
#include "app/Runs.h"

#include "app/RunReplay.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "game/frame/Simulation.h"
#include "game/frame/Vocabulary.h"
#include "game/levels/ResultCountUp.h"
#include "game/pause/DeathScreen.h"
#include "runtime/content/Content.h"
#include "runtime/core/World.h"
#include "runtime/host/ContentDigest.h"
#include "runtime/host/Engine.h"
#include "runtime/host/InputScript.h"
#include "runtime/host/StateDigest.h"
#include "runtime/host/TextFile.h"
#include "runtime/platform/Platform.h"
#include "runtime/store/Store.h"

namespace mirage {

namespace {

// The headless runner's screen when none is given.
constexpr int kDefaultWidth = 1920, kDefaultHeight = 1080;

// The commands of a run's recording that acted within its frames, in frame order (a bot's
// follow the script's, and in one frame the script's come first, as they were applied).
std::vector<std::string> inputLines(const std::string& record, int frames) {
    // The frame is kept beside its line for sorting. A command at the frame count itself is
    // dropped: in a run of 100 frames, 99 is the last one kept.
    std::vector<std::pair<int, std::string>> commands;
    std::istringstream in(record);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        // stoi reads the leading number and stops at the first character after it; it throws on a
        // line that does not begin with one.
        const int frame = std::stoi(line);  // written by InputScript::line, frame first
        if (frame < frames) commands.emplace_back(frame, line);
    }
    // Must be stable: commands of one frame keep the order of the record, which is the order they
    // were applied in.
    std::stable_sort(commands.begin(), commands.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> lines;
    for (auto& c : commands) lines.push_back(std::move(c.second));
    return lines;
}

}  // namespace

std::string outcomeText(bool finished, const std::vector<rt::RunCount>& outcome) {
    std::string s = finished ? "finished" : "not finished";
    for (const rt::RunCount& c : outcome) s += ", " + c.name + " " + std::to_string(c.value);
    return s;
}

// Takes over both hooks of the options, replacing what was there, and they capture this object: it
// must outlive the run, and options.scene must be set beforehand.
RunObserver::RunObserver(rt::HeadlessOptions& options, std::vector<rt::RunSetting> settings)
    : settings_(std::move(settings)), level_(options.scene) {
    options.prepare = [this](rt::Engine& engine) {
        rt::World& world = engine.world();
        // Only what differs from the fresh progress: a setting at its missing value stays missing.
        for (const rt::RunSetting& s : settings_)
            if (world.store().getFloat(s.key) != s.value) world.store().setFloat(s.key, s.value);
        // Kept here so that step() can still answer after the engine is gone.
        step_ = world.fixedStep();
    };
    options.afterFrame = [this](rt::World& world, int frames, bool last) { afterFrame(world, frames, last); };
}

void RunObserver::afterFrame(rt::World& world, int frames, bool last) {
    level_.afterFrame(world, frames, last);
    // A last frame that also falls on the digest interval gives one digest, not two. The last
    // frame is digested at any count, so the end state is always compared.
    if (frames % rt::kDigestEvery == 0 || last) digests_.push_back({frames, rt::stateDigest(world)});
    if (last) outcome_ = level_.counts(world);
}

bool levelContentDigest(const rt::Registry& registry, const std::string& contentDir, const std::string& scene,
                        uint64_t& digest, std::string& error) {
    rt::Content content(contentDir, registry);
    content.setArrival(rt::platform::contentArrival());  // the browser's other levels may be on their way
    rt::Problems problems;
    if (!content.loadSceneList(problems)) {
        // The first problem is reported when there is one; the fixed text covers a failure that
        // left none.
        error = problems.empty() ? "cannot read content/scenes.json" : problems.list().front().text();
        return false;
    }
    return rt::contentDigest(content, scene, digest, error);
}

// The options are taken by value because the screen size and the hooks are changed below.
rt::HeadlessResult recordRun(const rt::Registry& registry, rt::HeadlessOptions options, const std::string& runFile) {
    rt::HeadlessResult refused;
    refused.exitCode = 2;
    if (!options.storeFile.empty()) {
        refused.error = "mirage: a run starts from a fresh progress: --run-out takes no --store";
        return refused;
    }
    rt::Run run;
    run.simulation = kSimulationVersion;
    run.scene = options.scene;
    if (!levelContentDigest(registry, options.contentDir, run.scene, run.content, refused.error)) return refused;
    run.seed = options.seed;
    run.frameTime = options.dt;
    // The size chosen is written back to the options, so the file names the very screen the run
    // was played on: with 0 by 0 given, both hold 1920 by 1080.
    run.screenWidth = options.screenWidth > 0 ? options.screenWidth : kDefaultWidth;
    run.screenHeight = options.screenHeight > 0 ? options.screenHeight : kDefaultHeight;
    options.screenWidth = run.screenWidth;
    options.screenHeight = run.screenHeight;
    run.safeArea = options.safeArea;
    // A fresh progress holds each setting at its missing value, 0: the game as it always played.
    std::vector<rt::RunSetting> settings;
    for (std::string_view key : kSimulationSettings) settings.push_back({std::string(key), 0});
    // Made after the scene and screen are settled and before the run, which calls its hooks.
    RunObserver observer(options, settings);
    rt::HeadlessResult result = rt::runHeadless(registry, options);
    // Exit code 2 ends here with no file. A run with another code is written, and that code is
    // returned unless the writing fails.
    if (result.exitCode == 2) return result;
    run.step = observer.step();
    run.frames = result.frames;
    run.settings = observer.settings();
    run.finished = observer.finished();
    run.outcome = observer.outcome();
    // Cut at the frames really played, which result.frames gives, not at the number asked for.
    run.input = inputLines(result.record, result.frames);
    run.keysAsReached = result.record.starts_with(rt::kWindowRecording);
    run.digests = observer.digests();
    if (std::string error; !rt::writeTextFile(runFile, rt::writeRun(run), error)) {
        result.exitCode = 2;
        result.error = "mirage: cannot write the run '" + runFile + "': " + error;
    }
    return result;
}

// Frames, input and settings are left to the caller: RunReplay sets the first two itself and gives
// the settings to its RunObserver.
void startAsRun(const rt::Run& run, rt::RunOptions& options) {
    options.scene = run.scene;
    options.seed = run.seed;
    options.dt = run.frameTime;
    options.screenWidth = run.screenWidth;
    options.screenHeight = run.screenHeight;
    options.safeArea = run.safeArea;
}

bool readRun(const std::string& runFile, rt::Run& run, std::string& error) {
    std::string text;
    if (!rt::readTextFile(runFile, rt::kMaxScriptBytes, text, error)) {
        error = "cannot read the run '" + runFile + "': " + error;
        return false;
    }
    return rt::parseRun(text, runFile, run, error);
}

// The version is compared first since it costs nothing, while the content digest has to read the
// level's content.
bool playable(const rt::Registry& registry, const std::string& contentDir, const rt::Run& run, std::string& why) {
    if (run.simulation != kSimulationVersion) {
        why = "it was played by simulation version " + std::to_string(run.simulation) + ", this build's is " +
              std::to_string(kSimulationVersion);
        return false;
    }
    uint64_t content = 0;
    if (std::string error; !levelContentDigest(registry, contentDir, run.scene, content, error)) {
        why = "the level's content is not here: " + error;
        return false;
    }
    if (content != run.content) {
        why = "the content of " + run.scene + " differs from the one it was played on";
        return false;
    }
    return true;
}

int verifyRun(const rt::Registry& registry, const std::string& contentDir, const std::string& runFile,
              std::string& message) {
    rt::Run run;
    if (!readRun(runFile, run, message)) return 2;
    // Sets the message and gives exit code 1, so each failed comparison below is a single return.
    auto differs = [&](const std::string& why) {
        message = runFile + ": does not reproduce: " + why;
        return 1;
    };
    if (std::string why; !playable(registry, contentDir, run, why)) return differs(why);
    RunReplay replay(registry, contentDir, run, false);
    // The budget, some 31 years, never runs out, but advance() also returns after each step of the
    // start, so the loop is needed.
    while (replay.advance(1e9)) {
    }
    // Asked before any comparison: a replay that could not be played is exit code 2, not a
    // difference.
    if (replay.broken()) {
        message = replay.error();
        return 2;
    }
    // Compared exactly, and before the digests: another step would make the states differ too, and
    // this names the cause.
    if (replay.step() != run.step)
        return differs("its physics step is " + std::to_string(run.step) + " s, this content's " +
                       std::to_string(replay.step()) + " s");
    if (const std::string where = firstDifference(run.digests, replay.digests()); !where.empty()) {
        // A text beginning with "after" is reported as a replay of another length, giving both
        // frame counts; other texts name the place where the states part.
        if (where.starts_with("after"))
            return differs("the replay ended after " + std::to_string(replay.frames()) + " frames of its " +
                           std::to_string(run.frames));
        return differs("the state first differs " + where);
    }
    if (replay.finished() != run.finished || replay.outcome() != run.outcome)
        return differs("its outcome is " + outcomeText(run.finished, run.outcome) + "; the replay's " +
                       outcomeText(replay.finished(), replay.outcome()));
    message = runFile + ": reproduces its " + std::to_string(run.digests.size()) + " state digests and its outcome (" +
              outcomeText(run.finished, run.outcome) + ")";
    return 0;
}

}  // namespace mirage
