/*
 * Runs one scene of the game frame by frame under a benchmark's control. Constructing a LevelRun
 * boots an engine on the shared class registry and loads the scene; play() then chooses the input
 * script, and each step() feeds that script's commands for the frame to the world and devices
 * before advancing the engine. The frame counter is never reset, so scripts can be swapped in the
 * middle of a run.
 */
#include "bench/Levels.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "game/GameClasses.h"
#include "runtime/RuntimeClasses.h"
#include "runtime/ads/TestAdProvider.h"

namespace bench {

const rt::Registry& registry() {
    static const rt::Registry all = [] {
        rt::Registry r;
        rt::registerRuntimeClasses(r);
        registerGameClasses(r);
        return r;
    }();
    return all;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (!in || !(text << in.rdbuf())) throw std::runtime_error("cannot read '" + path + "'");
    return text.str();
}

std::string sceneAfter(int level) { return level == 14 ? "Credit_Scene" : "GameWin"; }

LevelRun::LevelRun(const std::string& contentDir, const std::string& scene) {
    rt::EngineOptions eo;
    eo.contentDir = contentDir;
    eo.loadMode = rt::SceneManager::LoadMode::Stepped;
    eo.echoLog = false;
    engine_ = std::make_unique<rt::Engine>(registry(), eo);
    rt::Problems problems;
    if (!engine_->boot(problems)) {
        std::string all = "the content in '" + contentDir + "' is broken:";
        for (const rt::Problem& p : problems.list()) all += "\n" + p.text();
        throw std::runtime_error(all);
    }
    engine_->world().system<rt::TestAdProvider>().setFrameTime(kFrameTime);
    devices_ = std::make_unique<rt::Devices>(engine_->world(), nullptr, false);
    if (!engine_->scenes().loadNow(engine_->world(), scene))
        throw std::runtime_error("the scene '" + scene + "' could not be started");
}

void LevelRun::play(const std::string& scriptText, const std::string& name, int start) {
    std::string error;
    rt::InputScript script;
    if (!script.parse(scriptText, name, error)) throw std::runtime_error(error);
    // Replaced only after a successful parse, so a bad script leaves the current one in place.
    script_ = std::move(script);
    // With 120 frames run, the default -1 makes the script's frame 0 the next step; a start of 0
    // reads its frame numbers as counted from the beginning of this run.
    scriptStart_ = start < 0 ? frame_ : start;
}

void LevelRun::step() {
    script_.apply(world(), frame_ - scriptStart_, [this](const SDL_Event& e) { devices_->handle(e); });
    engine_->frame(kFrameTime);
    ++frame_;
}

}  // namespace bench
