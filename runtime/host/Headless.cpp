#include "runtime/host/Headless.h"

#include <sstream>

#include "runtime/ads/TestAdProvider.h"
#include "runtime/host/Devices.h"
#include "runtime/host/Dump.h"
#include "runtime/host/Engine.h"
#include "runtime/host/FrameDriver.h"
#include "runtime/host/InputScript.h"
#include "runtime/host/TextFile.h"

namespace rt {

HeadlessResult runHeadless(const Registry& registry, const HeadlessOptions& options) {
    HeadlessResult result;
    auto fail = [&](std::string message) {
        result.exitCode = 2;
        result.error = std::move(message);
        return result;
    };

    InputScript script;
    std::string scriptText = options.inputText, scriptName = "input", error;
    if (!options.inputFile.empty()) {
        if (!readTextFile(options.inputFile, kMaxScriptBytes, scriptText, error))
            return fail("cannot read the input script '" + options.inputFile + "': " + error);
        scriptName = options.inputFile;
    }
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
    engine.world().system<TestAdProvider>().setFrameTime(options.dt);
    if (options.screenWidth > 0 && options.screenHeight > 0)
        engine.world().setScreen(options.screenWidth, options.screenHeight);
    engine.world().setSafeArea(options.safeArea);
    if (options.prepare) options.prepare(engine);
    if (!engine.scenes().loadNow(engine.world(), options.scene))
        return fail("the scene '" + options.scene + "' could not be started");

    // The script's keys go through the devices as a window's keys do; no real gamepad is
    // looked for, so the machine's own pads change nothing.
    Devices devices(engine.world(), [&engine] { engine.saveNow(); }, false);
    devices.bindFromStore(options.keyBindings, options.padBindings);
    FrameDriver driver(engine, {});
    driver.setDevices(&devices);
    driver.setFrameTime(options.dt);
    driver.stopAfter(options.frames);
    driver.stopAt(options.untilScene);
    driver.setScript(&script);
    if (options.driver) driver.setBot(options.driver);
    for (bool more = true; more;) {
        const int before = driver.frames();
        more = driver.runOneFrame();
        if (options.afterFrame && driver.frames() > before) options.afterFrame(engine.world(), driver.frames(), !more);
    }
    if (!driver.error().empty()) return fail(driver.error());
    const int f = driver.frames();
    const bool reached = driver.reached();
    result.frames = f;
    engine.saveNow();
    std::ostringstream record;
    // A window's recording stays one, so that its keys replay as they reached the game.
    if (script.keysAsReached()) record << kWindowRecordingLine << "\n";
    for (const ScriptCommand& c : script.commands()) record << InputScript::line(c) << "\n";
    record << driver.botLines();
    result.record = record.str();
    if (!options.recordFile.empty() && !writeTextFile(options.recordFile, result.record, error))
        return fail("cannot write the recording '" + options.recordFile + "': " + error);
    if (!options.untilScene.empty() && !reached) {
        result.exitCode = 1;
        result.error = "the run ended after " + std::to_string(f) + " frames in '" + engine.scenes().currentName() +
                       "', before '" + options.untilScene + "'";
    }
    result.dump = dumpState(engine.world(), engine.scenes());
    return result;
}

}  // namespace rt
