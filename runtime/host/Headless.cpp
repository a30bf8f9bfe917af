#include "runtime/host/Headless.h"

#include <fstream>
#include <sstream>

#include "runtime/ads/TestAds.h"
#include "runtime/host/Dump.h"
#include "runtime/host/Engine.h"
#include "runtime/host/InputScript.h"

namespace rt {

HeadlessResult runHeadless(const Registry& registry, const HeadlessOptions& options) {
    HeadlessResult result;
    auto fail = [&](std::string message) {
        result.exitCode = 2;
        result.error = std::move(message);
        return result;
    };

    InputScript script;
    std::string scriptText = options.inputText, scriptName = "input";
    if (!options.inputFile.empty()) {
        std::ifstream in(options.inputFile, std::ios::binary);
        if (!in) return fail("cannot read the input script '" + options.inputFile + "'");
        std::ostringstream ss;
        ss << in.rdbuf();
        scriptText = ss.str();
        scriptName = options.inputFile;
    }
    std::string error;
    if (!script.parse(scriptText, scriptName, error)) return fail(error);

    EngineOptions eo;
    eo.contentDir = options.contentDir;
    eo.storePath = options.storeFile;
    eo.loadMode = SceneManager::LoadMode::Stepped;
    eo.seed = options.seed;
    eo.echoLog = options.echoLog;
    Engine engine(registry, eo);
    Problems problems;
    if (!engine.boot(problems)) {
        std::string all;
        for (const Problem& p : problems.list()) all += p.text() + "\n";
        return fail(all);
    }
    // Test ads count the run's own frame time, so a run with ads is the same every time.
    engine.world().service<TestAds>().setFrameTime(options.dt);
    if (options.screenWidth > 0 && options.screenHeight > 0)
        engine.world().setScreen(options.screenWidth, options.screenHeight);
    if (!engine.scenes().loadNow(engine.world(), options.scene))
        return fail("the scene '" + options.scene + "' could not be started");

    std::ostringstream record;
    for (const ScriptCommand& c : script.commands()) record << InputScript::line(c) << "\n";
    InputScript driven;  // the driver's commands, which let their keys go a frame later
    bool reached = false;
    int untilFrames = 0;  // ends of frames seen in `untilScene`: the first is the switch itself
    int f = 0;
    for (; f < options.frames && !reached; ++f) {
        script.apply(engine.world(), f);
        if (options.driver) {
            std::string lines;
            if (!driven.appendFrame(f, options.driver(engine.world(), f), "driver", error, lines)) return fail(error);
            driven.apply(engine.world(), f);
            record << lines;
        }
        engine.frame(options.dt);
        if (!options.untilScene.empty() && engine.scenes().currentName() == options.untilScene)
            reached = ++untilFrames == 2;
        if (engine.scenes().quitRequested()) break;
    }
    result.frames = f;
    engine.saveNow();
    if (!options.recordFile.empty()) {
        std::ofstream out(options.recordFile, std::ios::binary);
        if (!out || !(out << record.str())) return fail("cannot write the recording '" + options.recordFile + "'");
    }
    if (!options.untilScene.empty() && !reached) {
        result.exitCode = 1;
        result.error = "the run ended after " + std::to_string(f) + " frames in '" + engine.scenes().currentName() +
                       "', before '" + options.untilScene + "'";
    }
    result.dump = dumpState(engine.world(), engine.scenes());
    return result;
}

}  // namespace rt
