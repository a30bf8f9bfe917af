// mirage: the game, its headless runner and its content validator.
//
//   mirage                                   play in a window
//   mirage --scene Game3                     play, starting in that scene
//   mirage --screenshot FILE [--frames N]    play N frames (default 1), save the picture as PNG, exit
//   mirage --window WxH                      the window's size (default 1280x720)
//   mirage --record FILE | --input FILE      write the player's input as a script that the headless
//          [--dt SECONDS] [--seed N]         runner replays, or play a script; either runs at a fixed
//                                            frame time (default 1/60) with seeded randomness
//   mirage --headless --scene NAME [--frames N] [--dt SECONDS] [--seed N] [--window WxH]
//          [--input FILE] [--store FILE] [--dump FILE|-]
//          [--until SCENE] [--autoplay [--jump X,X...]] [--record FILE]
//                                            --until stops once SCENE runs (exit 1 if never);
//                                            --autoplay lets a bot play; --record writes the
//                                            run's input as a script that replays it;
//                                            --window is the screen size the scene sees
//   mirage --validate                        check every scene and template
//   mirage --classes                         print the component reference (docs/classes.md)
//   mirage --systems                         print the runtime systems' schedule
//   mirage --tiled-types DIR                 write the Tiled project and object types for the
//                                            level maps (content/levels)
//   --content DIR                            where content/ is (also MIRAGE_CONTENT)
//   --store FILE                             the progress file (also MIRAGE_STORE)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/Play.h"
#include "game/GameClasses.h"
#include "runtime/RuntimeClasses.h"
#include "runtime/core/ClassInfo.h"
#include "runtime/host/Describe.h"
#include "runtime/host/Engine.h"
#include "runtime/host/Headless.h"
#include "runtime/host/Systems.h"
#include "runtime/host/Validate.h"

#ifndef MIRAGE_DEFAULT_CONTENT_DIR
#define MIRAGE_DEFAULT_CONTENT_DIR "content"
#endif

namespace {

int usage(const std::string& why) {
    std::fprintf(stderr,
                 "mirage: %s\n"
                 "usage: mirage [--scene NAME] [--content DIR] [--store FILE] [--screenshot FILE [--frames N]]\n"
                 "              [--window WxH] [--record FILE | --input FILE] [--dt SECONDS] [--seed N]\n"
                 "       mirage --headless --scene NAME [--frames N] [--dt SECONDS] [--seed N] [--window WxH]\n"
                 "              [--input FILE] [--store FILE] [--dump FILE|-]\n"
                 "              [--until SCENE] [--autoplay [--jump X,X...]] [--record FILE]\n"
                 "       mirage --validate [--content DIR]\n"
                 "       mirage --classes\n"
                 "       mirage --systems\n"
                 "       mirage --tiled-types DIR [--content DIR]\n",
                 why.c_str());
    return 2;
}

// "1280x720" into its two numbers, both above 0.
bool windowSize(const std::string& text, int& width, int& height) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    size_t used = 0;
    width = std::stoi(text.substr(0, x), &used);
    if (used != x) return false;
    height = std::stoi(text.substr(x + 1), &used);
    return used == text.size() - x - 1 && width > 0 && height > 0;
}

int validate(const rt::Registry& registry, const std::string& contentDir) {
    rt::EngineOptions eo;
    eo.contentDir = contentDir;
    eo.echoLog = false;
    rt::Engine engine(registry, eo);
    rt::Problems problems;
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

}  // namespace

int main(int argc, char** argv) {
    std::string contentDir = std::getenv("MIRAGE_CONTENT") ? std::getenv("MIRAGE_CONTENT") : MIRAGE_DEFAULT_CONTENT_DIR;
    std::string store = std::getenv("MIRAGE_STORE") ? std::getenv("MIRAGE_STORE") : "";
    bool headless = false, validateOnly = false, classes = false, autoplayOn = false, systems = false;
    std::string tiledDir;
    std::vector<float> jumps;
    std::string dumpFile, screenshot;
    bool framesGiven = false;
    rt::HeadlessOptions h;

    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)name;
            return argv[++i];
        };
        const char* v = nullptr;
        try {
            if (a == "--headless") headless = true;
            else if (a == "--validate") validateOnly = true;
            else if (a == "--classes") classes = true;
            else if (a == "--systems") systems = true;
            else if (a == "--tiled-types" && (v = value("tiled-types"))) tiledDir = v;
            else if (a == "--scene" && (v = value("scene"))) h.scene = v;
            else if (a == "--frames" && (v = value("frames"))) {
                h.frames = std::stoi(v);
                framesGiven = true;
            } else if (a == "--screenshot" && (v = value("screenshot"))) screenshot = v;
            else if (a == "--dt" && (v = value("dt"))) h.dt = std::stod(v);
            else if (a == "--seed" && (v = value("seed"))) h.seed = std::stoull(v);
            else if (a == "--input" && (v = value("input"))) h.inputFile = v;
            else if (a == "--window" && (v = value("window"))) {
                if (!windowSize(v, h.screenWidth, h.screenHeight)) return usage("--window takes WIDTHxHEIGHT, e.g. 1280x720");
            }
            else if (a == "--until" && (v = value("until"))) h.untilScene = v;
            else if (a == "--record" && (v = value("record"))) h.recordFile = v;
            else if (a == "--autoplay") autoplayOn = true;
            else if (a == "--jump" && (v = value("jump"))) {
                std::istringstream list(v);
                for (std::string x; std::getline(list, x, ',');) jumps.push_back(std::stof(x));
            }
            else if (a == "--store" && (v = value("store"))) store = v;
            else if (a == "--dump" && (v = value("dump"))) dumpFile = v;
            else if (a == "--content" && (v = value("content"))) contentDir = v;
            else if (a == "--help" || a == "-h") return usage("help") == 2 ? 0 : 0;
            else return usage("unknown or incomplete option '" + a + "'");
        } catch (const std::exception&) {
            return usage("bad value for " + a);
        }
    }
    if (h.frames < 0 || h.dt <= 0) return usage("--frames must be 0 or more and --dt above 0");
    if (!screenshot.empty() && framesGiven && h.frames == 0) return usage("--screenshot needs at least one frame");

    // Outlives main(): a browser runs the game's frames after main() has returned.
    static rt::Registry registry;
    rt::registerRuntimeClasses(registry);
    registerGameClasses(registry);

    if (systems) {
        std::cout << rt::scheduleText(registry);
        return 0;
    }
    if (classes) {
        std::cout << rt::describeClasses(registry);
        return 0;
    }
    if (validateOnly) return validate(registry, contentDir);
    if (!tiledDir.empty()) {
        rt::EngineOptions eo;
        eo.contentDir = contentDir;
        eo.echoLog = false;
        rt::Engine engine(registry, eo);
        rt::Problems problems;
        if (!engine.boot(problems)) return validate(registry, contentDir);
        for (const auto& [file, text] : {std::pair{std::string("objecttypes.json"), rt::tiledObjectTypes(engine.content())},
                                         std::pair{std::string("mirage.tiled-project"), rt::tiledProject(registry)}}) {
            std::ofstream out(tiledDir + "/" + file, std::ios::binary);
            if (!out || !(out << text)) {
                std::fprintf(stderr, "mirage: cannot write %s/%s\n", tiledDir.c_str(), file.c_str());
                return 1;
            }
        }
        return 0;
    }

    if (headless) {
        if (h.scene.empty()) return usage("--headless needs --scene NAME");
        h.contentDir = contentDir;
        h.storeFile = store;
        if (autoplayOn) h.driver = mirage::autoplay(jumps);
        rt::HeadlessResult r = rt::runHeadless(registry, h);
        if (r.exitCode != 0) {
            std::fprintf(stderr, "%s\n", r.error.c_str());
            if (r.exitCode == 2) return r.exitCode;
        }
        if (!dumpFile.empty()) {
            std::string text = r.dump.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
            if (dumpFile == "-") {
                std::cout << text;
            } else {
                std::ofstream out(dumpFile, std::ios::binary);
                if (!out || !(out << text)) {
                    std::fprintf(stderr, "mirage: cannot write the dump to '%s'\n", dumpFile.c_str());
                    return 1;
                }
            }
        }
        return r.exitCode;
    }

    mirage::PlayOptions p;
    p.contentDir = contentDir;
    p.storeFile = store;
    p.scene = h.scene;
    p.screenshot = screenshot;
    if (h.screenWidth > 0) {
        p.width = h.screenWidth;
        p.height = h.screenHeight;
    }
    if (!h.recordFile.empty() && !h.inputFile.empty())
        return usage("in a window, --record writes the player's input and cannot take an --input script too");
    p.recordFile = h.recordFile;
    p.inputFile = h.inputFile;
    p.frameTime = h.dt;
    p.seed = h.seed;
    if (framesGiven) p.frames = h.frames;
    else if (!screenshot.empty()) p.frames = 1;
    return mirage::play(registry, p);
}
