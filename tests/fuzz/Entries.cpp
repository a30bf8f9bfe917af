#include "Entries.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/GameClasses.h"
#include "runtime/RuntimeClasses.h"
#include "runtime/anim/Controller.h"
#include "runtime/audio/SoundHeader.h"
#include "runtime/content/Content.h"
#include "runtime/content/ContentJson.h"
#include "runtime/content/TiledMap.h"
#include "runtime/content/TreeParser.h"
#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"
#include "runtime/host/InputScript.h"
#include "runtime/host/RunFile.h"
#include "runtime/render/PictureHeader.h"
#include "runtime/store/StoreFile.h"

#ifndef MIRAGE_TEST_CONTENT_DIR
#define MIRAGE_TEST_CONTENT_DIR "content"
#endif

namespace fuzz {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The shipped content, loaded once: scenes and maps are checked against its templates,
// as in the game.
struct Shipped {
    // Declared before `content`, which is constructed with it, so the registry is destroyed after
    // it.
    rt::Registry registry;
    rt::RuntimeSettings settings;
    std::unique_ptr<rt::Content> content;

    // The order matters: the classes are registered before any content is read, and the settings
    // are loaded before the templates, whose loading takes them.
    Shipped() {
        rt::registerRuntimeClasses(registry);
        registerGameClasses(registry);
        const char* dir = std::getenv("MIRAGE_CONTENT");
        content = std::make_unique<rt::Content>(dir ? dir : MIRAGE_TEST_CONTENT_DIR, registry);
        rt::Problems problems;
        content->loadRuntimeSettings(settings, problems);
        content->loadPrefabs(settings, problems);
    }
};

Shipped& shipped() {
    static Shipped s;
    return s;
}

// A content folder of its own for the loaders that read fixed file names.
const fs::path& scratch() {
    // Runs once per process. mkdtemp replaces the X's in place with a unique ending, so fuzzers
    // running side by side do not overwrite each other's files.
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "mirage_fuzz_XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return fs::path(pattern);
    }();
    return dir;
}

// Binary mode keeps the bytes as they are, and truncation removes the tail of a longer earlier
// input. The stream closes on return, before a loader opens the file.
void put(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void scene(std::string_view bytes) {
    rt::Problems problems;
    shipped().content->parseSceneText(bytes, "scenes/Fuzz.json", problems);
}

void prefab(std::string_view bytes) {
    Shipped& s = shipped();
    rt::Problems problems;
    json j;
    if (!rt::parseContentJson(bytes, "prefabs/Fuzz.json", j, problems)) return;
    // Names in the input resolve to the shipped templates, so a fuzzed template can build on a
    // real one.
    auto lookup = [&s](std::string_view name, bool) { return s.content->prefab(name); };
    rt::PrefabDesc desc;
    rt::TreeParser(s.registry, s.settings, lookup, "prefabs/Fuzz.json", problems).parsePrefab(j, desc);
}

// A map's scene goes through the scene loader, as a level's does.
void convertAndLoad(const json& map, const rt::ReadContentFile& read) {
    rt::Problems problems;
    json converted;
    if (!rt::tiledMapToScene(map, "levels/Fuzz.tmj", read, converted, problems)) return;
    // The converted scene is written out as text because the scene loader starts from text.
    shipped().content->parseSceneText(converted.dump(), "levels/Fuzz.tmj", problems);
}

void map(std::string_view bytes) {
    rt::Problems problems;
    json j;
    if (!rt::parseContentJson(bytes, "levels/Fuzz.tmj", j, problems)) return;
    const rt::Content& content = *shipped().content;
    // Files the map refers to are read from the shipped content, so its tilesets can be real ones.
    convertAndLoad(j, [&content](std::string_view rel, std::string& text, std::string& error) {
        return content.readText(rel, text, error);
    });
}

void tileset(std::string_view bytes) {
    // A small map of every tile the tileset may hold, on a solid layer.
    json data = json::array();
    // Fills the 4 by 4 cells with 0, 1, 2, 3, 4, 0 and so on. In Tiled's format 0 is an empty cell
    // and, with a firstgid of 1, the numbers 1 to 4 are the tileset's tiles 0 to 3.
    for (int i = 0; i < 16; ++i) data.push_back(i % 5);
    const json map = {{"orientation", "orthogonal"},
                      {"width", 4},
                      {"height", 4},
                      {"tilewidth", 32},
                      {"tileheight", 32},
                      {"tilesets", {{{"firstgid", 1}, {"source", "tiles/fuzz.tsj"}}}},
                      {"layers",
                       {{{"type", "tilelayer"},
                         {"name", "Ground"},
                         {"width", 4},
                         {"height", 4},
                         {"data", data},
                         {"properties", {{{"name", "solid"}, {"type", "bool"}, {"value", true}}}}}}}};
    const std::string text(bytes);
    // Whatever path is asked for, the answer is the fuzzed bytes, so tiles/fuzz.tsj need not
    // exist.
    convertAndLoad(map, [&text](std::string_view, std::string& out, std::string&) {
        out = text;
        return true;
    });
}

void animation(std::string_view bytes) {
    rt::Problems problems;
    rt::parseController(bytes, "animations/fuzz.json", shipped().registry, problems);
}

void sceneList(std::string_view bytes) {
    put(scratch() / "scenes.json", bytes);
    rt::Content content(scratch().string(), shipped().registry);
    rt::Problems problems;
    content.loadSceneList(problems);
}

void runtimeSettings(std::string_view bytes) {
    put(scratch() / "runtime.json", bytes);
    rt::Content content(scratch().string(), shipped().registry);
    // Separate from the shared settings, which the template entry parses with and which must not
    // take on fuzzed values.
    rt::RuntimeSettings settings;
    rt::Problems problems;
    content.loadRuntimeSettings(settings, problems);
}

// What decodes must encode to something that decodes to the same values. An input
// without the header is taken as a payload and given a correct header, so the fuzzer
// reaches the payload's reader without having to forge checksums.
void store(std::string_view bytes) {
    std::string file(bytes);
    // Input that already starts with the header's first word is left alone, so damaged headers are
    // tried too.
    if (!bytes.starts_with("MIRAGE-STORE")) {
        // Eight hexadecimal digits, padded with zeros, and the closing null.
        char crc[9];
        std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(rt::storefile::crc32(bytes)));
        // The checksum and the size cover the payload only: 12 bytes give "MIRAGE-STORE 1", the
        // eight digits, "12" and a line break in front of them.
        file = "MIRAGE-STORE 1 " + std::string(crc) + " " + std::to_string(bytes.size()) + "\n" + file;
    }
    rt::StoreValues values;
    std::string problem;
    if (!rt::storefile::decode(file, values, problem)) return;
    rt::StoreValues again;
    const std::string encoded = rt::storefile::encode(values);
    // Compares the encoded texts instead of the values. The decode stands first because it fills
    // `again`; the abort makes the fuzzer keep the input as a crash.
    if (!rt::storefile::decode(encoded, again, problem) || rt::storefile::encode(again) != encoded) std::abort();
}

void inputScript(std::string_view bytes) {
    rt::InputScript script;
    std::string error;
    if (!script.parse(std::string(bytes), "fuzz.txt", error)) return;
    // Each accepted command is also written back as text; the result is dropped, since only the
    // formatting is being exercised.
    for (const rt::ScriptCommand& c : script.commands()) (void)rt::InputScript::line(c);
}

// A run file as --verify reads it. What it takes is written out as it reads, so a run
// file made from it reads back and writes again to the same text.
void runFile(std::string_view bytes) {
    rt::Run run;
    std::string error;
    if (!rt::parseRun(std::string(bytes), "fuzz.run", run, error)) return;
    const std::string written = rt::writeRun(run);
    rt::Run back;
    if (!rt::parseRun(written, "fuzz.run", back, error) || rt::writeRun(back) != written) std::abort();
}

// A picture's header as the game reads it before decoding, with and without a
// renderer's limit: what it accepts is a size it may decode.
void picture(std::string_view bytes) {
    for (const rt::PictureLimits& limits : {rt::PictureLimits{}, rt::PictureLimits{2048, 1024}}) {
        rt::PictureHeader h;
        std::string why;
        if (!rt::readPictureHeader(bytes, limits, h, why)) continue;
        auto within = [](int side, int most) { return side >= 1 && (most == 0 || side <= most); };
        if (!within(h.width, limits.maxTextureWidth) || !within(h.height, limits.maxTextureHeight) ||
            static_cast<long long>(h.width) * h.height > rt::PictureLimits::kPixelBudget)
            std::abort();
    }
}

// A sound's header, as the mixer's is read, of a file of this size and of one far larger.
void sound(std::string_view bytes) {
    for (const uint64_t size : {uint64_t{bytes.size()}, uint64_t{1} << 33}) {
        rt::SoundHeader h;
        std::string why;
        if (!rt::readSoundHeader(bytes.substr(0, rt::kSoundHeaderBytes), size, h, why)) continue;
        if (h.channels < 1 || h.channels > rt::kMostSoundChannels || h.rate < rt::kLowestSoundRate ||
            h.rate > rt::kHighestSoundRate)
            std::abort();
    }
}

}  // namespace

const std::vector<Target>& targets() {
    static const std::vector<Target> all{
        {"scene", scene},         {"template", prefab},         {"map", map},
        {"tileset", tileset},     {"animation", animation},     {"scenelist", sceneList},
        {"runtime", runtimeSettings}, {"store", store},         {"inputscript", inputScript},
        {"picture", picture},     {"sound", sound},             {"run", runFile},
    };
    return all;
}

// The match is exact, and an unknown name gives null, which the caller has to check before calling
// `run`.
const Target* target(std::string_view name) {
    for (const Target& t : targets())
        if (name == t.name) return &t;
    return nullptr;
}

}  // namespace fuzz
