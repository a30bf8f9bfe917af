// mirage: the game, its headless runner and its content validator. The options are in
// app/CommandLine.cpp (`mirage --help` lists them); this file runs what they ask for.
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/Play.h"
#include "app/ProgressFiles.h"
#include "app/Runs.h"
#include "game/GameClasses.h"
#include "game/frame/Vocabulary.h"
#include "runtime/RuntimeClasses.h"
#include "runtime/core/ClassInfo.h"
#include "runtime/host/Describe.h"
#include "runtime/host/Engine.h"
#include "runtime/host/Headless.h"
#include "runtime/host/Systems.h"
#include "runtime/host/TextFile.h"
#include "runtime/host/Validate.h"
#include "runtime/platform/Platform.h"
#include "runtime/store/Store.h"

#ifndef MIRAGE_DEFAULT_CONTENT_DIR
// Used only when the build doesn't define the folder itself; being relative, it is resolved
// against the directory the program is started from.
#define MIRAGE_DEFAULT_CONTENT_DIR "content"
#endif

namespace {

// Gathers the problems of booting and of checking the scenes in one list, so a single run reports
// both kinds. Any entry at all makes the exit code 1, even when the boot itself succeeded.
int validate(const rt::Registry& registry, const std::string& contentDir) {
    rt::EngineOptions eo;
    eo.contentDir = contentDir;
    eo.echoLog = false;
    rt::Engine engine(registry, eo);
    rt::Problems problems;
    // The result is ignored on purpose here: a failed boot has put its reasons in `problems`, and
    // the scene check below still runs and adds its own.
    engine.boot(problems);
    rt::validateScenes(engine.content(), problems);
    for (const rt::Problem& p : problems.list()) std::fprintf(stderr, "%s\n", p.text().c_str());
    if (!problems.empty()) {
        std::fprintf(stderr, "%zu problem(s) in %s\n", problems.size(), contentDir.c_str());
        return 1;
    }
    std::printf("content is valid: %zu scene(s), %zu template(s)\n", engine.content().scenes().size(),
                engine.content().prefabNames().size());
    return 0;
}

int writeTiledTypes(const rt::Registry& registry, const mirage::CommandLine& line) {
    rt::EngineOptions eo;
    eo.contentDir = line.run.contentDir;
    eo.echoLog = false;
    rt::Engine engine(registry, eo);
    rt::Problems problems;
    // A failed boot is handed to validate(), which boots a second engine to print the problems and
    // supplies the exit code; nothing has been written by then.
    if (!engine.boot(problems)) return validate(registry, line.run.contentDir);
    // Both texts are built before the loop body first runs. The files are then written in this
    // order, so a failure on the second leaves the first in place.
    for (const auto& [file, text] : {std::pair{std::string("objecttypes.json"), rt::tiledObjectTypes(engine.content())},
                                     std::pair{std::string("mirage.tiled-project"), rt::tiledProject(registry)}}) {
        if (std::string error; !rt::writeTextFile(line.tiledTypesDir + "/" + file, text, error)) {
            std::fprintf(stderr, "mirage: cannot write %s/%s: %s\n", line.tiledTypesDir.c_str(), file.c_str(),
                         error.c_str());
            return 1;
        }
    }
    return 0;
}

int runHeadless(const rt::Registry& registry, const mirage::CommandLine& line) {
    rt::HeadlessOptions h;
    // Assigns only the RunOptions base of `h`; the fields HeadlessOptions adds keep their defaults
    // until they are set below.
    static_cast<rt::RunOptions&>(h) = line.run;
    // Without a frame count on the command line, the default in HeadlessOptions stands.
    if (line.framesGiven) h.frames = line.frames;
    h.untilScene = line.untilScene;
    if (line.autoplay) h.driver = mirage::autoplay(line.jumps);
    // The player's own keys, kept in the store, hold for a script's keys as in a window.
    h.keyBindings = std::string(key::keyBindingPrefix);
    h.padBindings = std::string(key::padBindingPrefix);
    // Both branches take the same options and give the same kind of result, so the error and dump
    // handling below serves a recorded run too.
    rt::HeadlessResult r = line.runOut.empty() ? rt::runHeadless(registry, h) : mirage::recordRun(registry, h, line.runOut);
    if (r.exitCode != 0) {
        std::fprintf(stderr, "%s\n", r.error.c_str());
        // Code 2 ends here without a dump. Any other failure still writes the dump, which shows
        // the state the run ended in, and its code is returned at the end.
        if (r.exitCode == 2) return r.exitCode;
    }
    if (!line.dumpFile.empty()) {
        // With the `replace` handler, invalid UTF-8 in a string becomes a replacement character;
        // the library's default handler would throw and lose the whole dump.
        std::string text = r.dump.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        if (line.dumpFile == "-") {
            // The flush is part of the condition because a full disk or closed pipe may only show
            // once the buffer is written out. A failed write returns 1, whatever code the run had.
            if (!(std::cout << text << std::flush)) {
                std::fprintf(stderr, "mirage: cannot write the dump to standard output\n");
                return 1;
            }
        } else if (std::string error; !rt::writeTextFile(line.dumpFile, text, error)) {
            std::fprintf(stderr, "mirage: cannot write the dump to '%s': %s\n", line.dumpFile.c_str(), error.c_str());
            return 1;
        }
    }
    return r.exitCode;
}

int playInWindow(const rt::Registry& registry, const mirage::CommandLine& line) {
    mirage::PlayOptions p;
    static_cast<rt::RunOptions&>(p) = line.run;
    p.screenshot = line.screenshot;
    p.frameLog = line.frameLog;
    p.importFile = line.importFile;
    // An explicit frame count wins. Otherwise asking for a screenshot limits the game to one
    // frame, and with neither, `p.frames` keeps its default.
    if (line.framesGiven) p.frames = line.frames;
    else if (!line.screenshot.empty()) p.frames = 1;
    // The run to race is read before the game starts, so an unreadable file ends with code 2 and
    // no window.
    if (!line.raceRun.empty()) {
        rt::Run run;
        if (std::string error; !mirage::readRun(line.raceRun, run, error)) {
            std::fprintf(stderr, "mirage: %s\n", error.c_str());
            return 2;
        }
        // The race decides the scene, replacing one taken from the command line. It must be copied
        // before the next line moves `run` away.
        p.scene = run.scene;
        p.race = std::move(run);
    }
    return mirage::play(registry, p);
}

// The progress the game would play with (--store, or the save folder's) as one file.
int exportProgress(const rt::Registry& registry, const mirage::CommandLine& line) {
    // The platform's save folder is asked for only when no store file was named, so an export with
    // --store works without one.
    const std::string progress = !line.run.storeFile.empty() ? line.run.storeFile : rt::platform::progressFile();
    if (progress.empty()) {
        std::fprintf(stderr, "mirage: no save folder, so no progress to export\n");
        return 1;
    }
    rt::Store store(rt::systemFileOps(), [](const std::string& warning) { std::fprintf(stderr, "%s\n", warning.c_str()); });
    store.open(progress);
    mirage::ProgressFiles files(store, rt::systemFileOps(), mirage::folderOf(progress),
                                mirage::raceableHere(registry, line.run.contentDir));
    std::string message;
    // `message` has two uses: the reason when the export fails, and the destination printed below
    // when it succeeds.
    if (!files.exportTo(line.exportFile, message)) {
        std::fprintf(stderr, "mirage: %s\n", message.c_str());
        return 1;
    }
    std::printf("exported the progress of %s to %s\n", progress.c_str(), message.c_str());
    return 0;
}

int verify(const rt::Registry& registry, const mirage::CommandLine& line) {
    std::string message;
    const int code = mirage::verifyRun(registry, line.run.contentDir, line.verifyRun, message);
    // The verdict goes to standard output only when the run verifies; for any other code the
    // message goes to standard error.
    std::fprintf(code == 0 ? stdout : stderr, "%s\n", message.c_str());
    return code;
}

// The run's own start and input in a window; it closes after the run's last frame.
int watch(const rt::Registry& registry, const mirage::CommandLine& line) {
    rt::Run run;
    if (std::string error; !mirage::readRun(line.watchRun, run, error)) {
        std::fprintf(stderr, "mirage: %s\n", error.c_str());
        return 2;
    }
    // Only the content folder and the run's file name are taken from the command line; the rest of
    // the options come from the run.
    return mirage::play(registry, mirage::watchOptions(run, line.run.contentDir, line.watchRun));
}

}  // namespace

int main(int argc, char** argv) {
    mirage::CommandLine line;
    // Set before parsing, so that an option naming another folder can override it.
    line.run.contentDir = MIRAGE_DEFAULT_CONTENT_DIR;
    // A value means the command line is already dealt with and is the exit code; an empty optional
    // means there is a mode to run.
    if (std::optional<int> done = mirage::parseCommandLine(argc, argv, line, std::cout, std::cerr)) return *done;

    // Outlives main(): a browser runs the game's frames after main() has returned.
    static rt::Registry registry;
    // Both registrations must come before the switch, since each mode reads the registry.
    rt::registerRuntimeClasses(registry);
    registerGameClasses(registry);
    switch (line.mode) {
    case mirage::Mode::Classes:
        std::cout << rt::describeClasses(registry);
        return 0;
    case mirage::Mode::Systems:
        std::cout << rt::scheduleText(registry);
        return 0;
    case mirage::Mode::Validate: return validate(registry, line.run.contentDir);
    case mirage::Mode::TiledTypes: return writeTiledTypes(registry, line);
    case mirage::Mode::Verify: return verify(registry, line);
    case mirage::Mode::Watch: return watch(registry, line);
    case mirage::Mode::Export: return exportProgress(registry, line);
    case mirage::Mode::Headless: return runHeadless(registry, line);
    case mirage::Mode::Play: return playInWindow(registry, line);
    }
    // Reached only if `mode` holds none of the values above, as each case returns.
    return 2;
}
