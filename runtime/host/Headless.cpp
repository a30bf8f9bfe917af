/*
 * Plays a scene from an input script without a window, in slices the caller chooses. startStep()
 * moves the start on by one stage per call: script and engine boot, then the scene's parse step by
 * step, then the scene with its devices and frame driver. advance() runs frames through that
 * driver until it reports the end, and result() saves, writes the recording and gathers the
 * outcome. The stages share one State: `startOver` closes the start and `more` says whether frames
 * are left.
 */
#include "runtime/host/Headless.h"

#include <sstream>

#include "runtime/ads/TestAdProvider.h"
#include "runtime/host/Devices.h"
#include "runtime/host/Dump.h"
#include "runtime/content/Content.h"
#include "runtime/host/Engine.h"
#include "runtime/host/FrameDriver.h"
#include "runtime/host/InputScript.h"
#include "runtime/host/TextFile.h"

namespace rt {

// Members go in reverse order of declaration, so the driver goes before the devices and script it
// was given pointers to, and the engine outlives both driver and devices. The registry is held by
// reference and must outlive the run.
struct HeadlessRun::State {
    State(const Registry& r, HeadlessOptions o) : registry(r), options(std::move(o)) {}
    const Registry& registry;
    const HeadlessOptions options;
    HeadlessResult result;
    InputScript script;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Devices> devices;
    std::unique_ptr<FrameDriver> driver;
    // The start's progress: the engine is booted once `engine` is set, `parse` is the
    // scene's parse under way, and the start is over once the scene is made (or failed).
    std::unique_ptr<SceneParse> parse;
    Problems parseProblems;
    bool startOver = false;
    bool more = false;

    // Closes the start and the frame loop together. It returns false so that startStep() can end
    // with it: no steps left, and started() is false because `more` is.
    bool fail(std::string message) {
        result.exitCode = 2;
        result.error = std::move(message);
        more = false;
        startOver = true;
        return false;
    }
};

HeadlessRun::HeadlessRun(const Registry& registry, HeadlessOptions options)
    : s_(std::make_unique<State>(registry, std::move(options))) {}

HeadlessRun::~HeadlessRun() = default;

bool HeadlessRun::start() {
    while (startStep()) {
    }
    return started();
}

// False while the start is still under way, after a failed start, and again once advance() has run
// the last frame.
bool HeadlessRun::started() const { return s_->startOver && s_->more; }

// The stage to run follows from what is already set: no engine means boot, an unfinished parse
// means one more parse step, and otherwise the scene is made. Good or bad, the last step returns
// false.
bool HeadlessRun::startStep() {
    State& s = *s_;
    if (s.startOver) return false;
    const HeadlessOptions& options = s.options;
    if (!s.engine) {
        std::string scriptText = options.inputText, scriptName = "input", error;
        if (!options.inputFile.empty()) {
            if (!readTextFile(options.inputFile, kMaxScriptBytes, scriptText, error))
                return s.fail("cannot read the input script '" + options.inputFile + "': " + error);
            scriptName = options.inputFile;
        }
        // Parsed before the engine is made, so a bad script ends the start without a boot.
        if (!s.script.parse(scriptText, scriptName, error)) return s.fail(error);

        EngineOptions eo;
        eo.contentDir = options.contentDir;
        eo.storePath = options.storeFile;
        // A window's recording replays to the same state only if scenes load stepped here as they
        // did there.
        eo.loadMode = SceneManager::LoadMode::Stepped;
        eo.seed = options.seed;
        eo.echoLog = options.echoLog;
        s.engine = std::make_unique<Engine>(s.registry, eo);
        Engine& engine = *s.engine;
        engine.content().setArrival(options.arrival);
        Problems problems;
        if (!engine.boot(problems)) {
            std::string all;
            for (const Problem& p : problems.list()) all += p.text() + "\n";
            return s.fail(all);
        }
        // Test ads count the run's own frame time, so a run with ads is the same every time.
        engine.world().system<TestAdProvider>().setFrameTime(options.dt);
        // Both sides must be positive to count; with 0 for either one the world keeps the screen
        // it has.
        if (options.screenWidth > 0 && options.screenHeight > 0)
            engine.world().setScreen(options.screenWidth, options.screenHeight);
        engine.world().setSafeArea(options.safeArea);
        if (options.prepare) options.prepare(engine);
        // An unknown scene is left to loadNow, which reports it.
        if (const int index = engine.scenes().indexOf(options.scene); index >= 0)
            s.parse = std::make_unique<SceneParse>(engine.content(), engine.content().scenes()[static_cast<size_t>(index)],
                                                   s.parseProblems);
        return true;
    }
    // With an unknown scene `parse` is null, so this stage is skipped and the next one reports the
    // name.
    if (s.parse && s.parse->stage() != SceneParse::Stage::Done) {
        s.parse->step();
        return true;
    }
    Engine& engine = *s.engine;
    // Set before the load, so no later call can enter this last stage again, whichever way it
    // ends.
    s.startOver = true;
    const bool made = s.parse ? engine.scenes().loadNow(engine.world(), options.scene, s.parse->take(), s.parseProblems)
                              : engine.scenes().loadNow(engine.world(), options.scene);
    s.parse.reset();
    if (!made) return s.fail("the scene '" + options.scene + "' could not be started");

    // The script's keys go through the devices as a window's keys do; no real gamepad is
    // looked for, so the machine's own pads change nothing.
    s.devices = std::make_unique<Devices>(engine.world(), [&engine] { engine.saveNow(); }, false);
    s.devices->bindFromStore(options.keyBindings, options.padBindings);
    s.driver = std::make_unique<FrameDriver>(engine, FrameDriver::Platform{});
    s.driver->setDevices(s.devices.get());
    s.driver->setFrameTime(options.dt);
    s.driver->stopAfter(options.frames);
    s.driver->stopAt(options.untilScene);
    s.driver->setScript(&s.script);
    if (options.driver) s.driver->setBot(options.driver);
    // The one place that sets `more`: until the start has succeeded, advance() runs nothing and
    // returns false.
    s.more = true;
    return false;
}

bool HeadlessRun::advance(int frames) {
    State& s = *s_;
    for (int i = 0; i < frames && s.more; ++i) {
        // A call of runOneFrame() that leaves the count unchanged still uses up one of the
        // `frames` turns, but afterFrame is not told of it.
        const int before = s.driver->frames();
        s.more = s.driver->runOneFrame();
        if (s.options.afterFrame && s.driver->frames() > before)
            s.options.afterFrame(s.engine->world(), s.driver->frames(), !s.more);
    }
    return s.more;
}

int HeadlessRun::frames() const { return s_->driver ? s_->driver->frames() : 0; }

// Needs a start that is over: after a failed one it returns at once, as there may be no driver or
// engine to ask. Each call after a good start saves and writes the recording again.
HeadlessResult HeadlessRun::result() {
    State& s = *s_;
    const HeadlessOptions& options = s.options;
    HeadlessResult& result = s.result;
    if (result.exitCode == 2) return result;
    FrameDriver& driver = *s.driver;
    Engine& engine = *s.engine;
    if (!driver.error().empty()) {
        s.fail(driver.error());
        return result;
    }
    const int f = driver.frames();
    const bool reached = driver.reached();
    result.frames = f;
    engine.saveNow();
    std::ostringstream record;
    // A window's recording stays one, so that its keys replay as they reached the game.
    if (s.script.keysAsReached()) record << kWindowRecordingLine << "\n";
    // The bot's lines follow all of the script's, whatever their frames. parse() sorts them when
    // the recording is read: a script line for frame 10 and a bot line for frame 3 play as 3, then
    // 10, and within one frame the script's come first.
    for (const ScriptCommand& c : s.script.commands()) record << InputScript::line(c) << "\n";
    record << driver.botLines();
    result.record = record.str();
    if (std::string error; !options.recordFile.empty() && !writeTextFile(options.recordFile, result.record, error)) {
        s.fail("cannot write the recording '" + options.recordFile + "': " + error);
        return result;
    }
    // Exit code 1 does not cut the result short: the recording is already in it and the dump still
    // follows.
    if (!options.untilScene.empty() && !reached) {
        result.exitCode = 1;
        result.error = "the run ended after " + std::to_string(f) + " frames in '" + engine.scenes().currentName() +
                       "', before '" + options.untilScene + "'";
    }
    if (options.dump) result.dump = dumpState(engine.world(), engine.scenes());
    return result;
}

HeadlessResult runHeadless(const Registry& registry, const HeadlessOptions& options) {
    HeadlessRun run(registry, options);
    // One slice holds 1 << 30 frames, and the loop covers longer runs. After a failed start no
    // frame runs and result() hands back the error.
    if (run.start())
        while (run.advance(1 << 30)) {
        }
    return run.result();
}

}  // namespace rt
