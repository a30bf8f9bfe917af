#include "app/Runs.h"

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
#include "runtime/store/Store.h"

namespace mirage {

namespace {

// The headless runner's screen when none is given.
constexpr int kDefaultWidth = 1920, kDefaultHeight = 1080;

std::string outcomeText(bool finished, const std::vector<rt::RunCount>& outcome) {
    std::string s = finished ? "finished" : "not finished";
    for (const rt::RunCount& c : outcome) s += ", " + c.name + " " + std::to_string(c.value);
    return s;
}

// The commands of a run's recording that acted within its frames, in frame order (a bot's
// follow the script's, and in one frame the script's come first, as they were applied).
std::vector<std::string> inputLines(const std::string& record, int frames) {
    std::vector<std::pair<int, std::string>> commands;
    std::istringstream in(record);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const int frame = std::stoi(line);  // written by InputScript::line, frame first
        if (frame < frames) commands.emplace_back(frame, line);
    }
    std::stable_sort(commands.begin(), commands.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> lines;
    for (auto& c : commands) lines.push_back(std::move(c.second));
    return lines;
}

}  // namespace

RunObserver::RunObserver(rt::HeadlessOptions& options, std::vector<rt::RunSetting> settings)
    : settings_(std::move(settings)), scene_(options.scene) {
    for (int n = 1; n <= scene::kLevels; ++n)
        if (scene::level(n) == scene_) level_ = n;
    options.prepare = [this](rt::Engine& engine) {
        rt::World& world = engine.world();
        // Only what differs from the fresh progress: a setting at its missing value stays missing.
        for (const rt::RunSetting& s : settings_)
            if (world.store().getFloat(s.key) != s.value) world.store().setFloat(s.key, s.value);
        step_ = world.fixedStep();
    };
    options.afterFrame = [this](rt::World& world, int frames, bool last) { afterFrame(world, frames, last); };
}

void RunObserver::afterFrame(rt::World& world, int frames, bool last) {
    countDeaths(world);
    if (level_ > 0 && finishedAtStep_ < 0 && world.store().getFloat(key::finished(level_)) == 1)
        finishedAtStep_ = world.stepCount();
    if (frames % rt::kDigestEvery == 0 || last) digests_.push_back({frames, rt::stateDigest(world)});
    if (!last) return;
    const float coins = world.store().getFloat(key::Coines), diamonds = world.store().getFloat(key::Diamonds);
    const float score = coins * ResultCountUp::kPointsPerCoin + diamonds * ResultCountUp::kPointsPerDiamond;
    outcome_ = {{"steps", finished() ? finishedAtStep_ : world.stepCount()},
                {"score", std::llround(score)},
                {"coins", std::llround(coins)},
                {"diamonds", std::llround(diamonds)},
                {"deaths", deaths_}};
}

// A death is the death screen coming up: the hero out of health, or fallen out of the
// level. (Sounds are no guide: they are not recorded while muted.)
void RunObserver::countDeaths(rt::World& world) {
    if (!deathScreen_) {
        deathShown_ = false;
        for (rt::GameObject* o : world.objects())
            if (!o->destroyed())
                if (rt::Ref<DeathScreen> d = o->getComponent<DeathScreen>()) deathScreen_ = d;
        if (!deathScreen_) return;
    }
    const rt::GameObject* layer = deathScreen_->deathLayer.get();
    const bool shown = layer && layer->activeSelf();
    if (shown && !deathShown_) ++deaths_;
    deathShown_ = shown;
}

bool levelContentDigest(const rt::Registry& registry, const std::string& contentDir, const std::string& scene,
                        uint64_t& digest, std::string& error) {
    rt::Content content(contentDir, registry);
    rt::Problems problems;
    if (!content.loadSceneList(problems)) {
        error = problems.empty() ? "cannot read content/scenes.json" : problems.list().front().text();
        return false;
    }
    return rt::contentDigest(content, scene, digest, error);
}

rt::HeadlessResult recordRun(const rt::Registry& registry, rt::HeadlessOptions options, const std::string& runFile) {
    rt::HeadlessResult refused;
    refused.exitCode = 2;
    if (!options.storeFile.empty() || options.safeArea.left != 0 || options.safeArea.top != 0 ||
        options.safeArea.right != 0 || options.safeArea.bottom != 0) {
        refused.error = "mirage: a run starts from a fresh progress on a whole screen: --run-out takes no --store "
                        "and no --safe-area";
        return refused;
    }
    rt::Run run;
    run.simulation = kSimulationVersion;
    run.scene = options.scene;
    if (!levelContentDigest(registry, options.contentDir, run.scene, run.content, refused.error)) return refused;
    run.seed = options.seed;
    run.frameTime = options.dt;
    run.screenWidth = options.screenWidth > 0 ? options.screenWidth : kDefaultWidth;
    run.screenHeight = options.screenHeight > 0 ? options.screenHeight : kDefaultHeight;
    options.screenWidth = run.screenWidth;
    options.screenHeight = run.screenHeight;
    // A fresh progress holds each setting at its missing value, 0: the game as it always played.
    std::vector<rt::RunSetting> settings;
    for (std::string_view key : kSimulationSettings) settings.push_back({std::string(key), 0});
    RunObserver observer(options, settings);
    rt::HeadlessResult result = rt::runHeadless(registry, options);
    if (result.exitCode == 2) return result;
    run.step = observer.step();
    run.frames = result.frames;
    run.settings = observer.settings();
    run.finished = observer.finished();
    run.outcome = observer.outcome();
    run.input = inputLines(result.record, result.frames);
    run.keysAsReached = result.record.starts_with(rt::kWindowRecording);
    run.digests = observer.digests();
    if (std::string error; !rt::writeTextFile(runFile, rt::writeRun(run), error)) {
        result.exitCode = 2;
        result.error = "mirage: cannot write the run '" + runFile + "': " + error;
    }
    return result;
}

void startAsRun(const rt::Run& run, rt::RunOptions& options) {
    options.scene = run.scene;
    options.seed = run.seed;
    options.dt = run.frameTime;
    options.screenWidth = run.screenWidth;
    options.screenHeight = run.screenHeight;
}

bool readRun(const std::string& runFile, rt::Run& run, std::string& error) {
    std::string text;
    if (!rt::readTextFile(runFile, rt::kMaxScriptBytes, text, error)) {
        error = "cannot read the run '" + runFile + "': " + error;
        return false;
    }
    return rt::parseRun(text, runFile, run, error);
}

int verifyRun(const rt::Registry& registry, const std::string& contentDir, const std::string& runFile,
              std::string& message) {
    rt::Run run;
    if (!readRun(runFile, run, message)) return 2;
    auto differs = [&](const std::string& why) {
        message = runFile + ": does not reproduce: " + why;
        return 1;
    };
    if (run.simulation != kSimulationVersion)
        return differs("it was played by simulation version " + std::to_string(run.simulation) +
                       ", this build's is " + std::to_string(kSimulationVersion));
    uint64_t content = 0;
    if (std::string error; !levelContentDigest(registry, contentDir, run.scene, content, error))
        return differs("the level's content is not here: " + error);
    if (content != run.content) return differs("the content of " + run.scene + " differs from the one it was played on");

    rt::HeadlessOptions options;
    options.contentDir = contentDir;
    startAsRun(run, options);
    options.frames = run.frames;
    options.inputText = run.script();
    options.echoLog = false;
    RunObserver observer(options, run.settings);
    rt::HeadlessResult result = rt::runHeadless(registry, options);
    if (result.exitCode == 2) {
        message = result.error;
        return 2;
    }
    if (observer.step() != run.step)
        return differs("its physics step is " + std::to_string(run.step) + " s, this content's " +
                       std::to_string(observer.step()) + " s");
    const std::vector<rt::RunDigest>& replayed = observer.digests();
    for (size_t i = 0; i < run.digests.size(); ++i) {
        const rt::RunDigest& want = run.digests[i];
        if (i >= replayed.size() || replayed[i].frame != want.frame)
            return differs("the replay ended after " + std::to_string(result.frames) + " frames of its " +
                           std::to_string(run.frames));
        if (replayed[i].value == want.value) continue;
        if (want.frame % rt::kDigestEvery == 0)
            return differs("the state first differs at second " + std::to_string(want.frame / rt::kDigestEvery) +
                           " (frame " + std::to_string(want.frame) + ")");
        return differs("the state first differs at the end (frame " + std::to_string(want.frame) + ")");
    }
    if (observer.finished() != run.finished || observer.outcome() != run.outcome)
        return differs("its outcome is " + outcomeText(run.finished, run.outcome) + "; the replay's " +
                       outcomeText(observer.finished(), observer.outcome()));
    message = runFile + ": reproduces its " + std::to_string(run.digests.size()) + " state digests and its outcome (" +
              outcomeText(run.finished, run.outcome) + ")";
    return 0;
}

}  // namespace mirage
