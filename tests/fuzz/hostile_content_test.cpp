// Damaged and hostile content files: whatever a file holds, validation ends with a
// problem naming the file and the place, never with an abort, a signal or a hang. Each
// case changes one file of a copy of the shipped content.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/GameClasses.h"
#include "runtime/RuntimeClasses.h"
#include "runtime/core/ClassInfo.h"
#include "runtime/host/Engine.h"
#include "runtime/host/Headless.h"
#include "runtime/host/Validate.h"
#include "support/GameRegistry.h"

#ifndef MIRAGE_TEST_CONTENT_DIR
#error "MIRAGE_TEST_CONTENT_DIR must name the content folder"
#endif

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Reads the bytes unformatted, so white space and line ends survive. A file that cannot be opened
// gives an empty string rather than an error, which is why DamagedFile checks for an empty
// original before it writes anything.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file, in binary so that NUL bytes and line ends land as given. The stream
// closes on return, so the bytes are in the file before a following validate() opens it.
void writeAll(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Gives well-formed JSON whose only fault is its depth: nested(3) is "[[[]]]".
std::string nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The text with `extra` (a key and a value) put first into its outermost object.
std::string withKey(std::string text, const std::string& extra) {
    // Works on the text because a parsed json could hold neither 1e999 nor a key given twice.
    // {"a": 1} with "z": 1e999 becomes {"z": 1e999,"a": 1}. The added comma needs an object that
    // already has a member, and the extra key comes first, so an existing key of the same name
    // stays the last one. Without any brace, find gives npos, npos + 1 wraps to 0 and the extra
    // lands at the front of the text.
    text.insert(text.find('{') + 1, extra + ",");
    return text;
}

// The text with `extra` put first into the first object that opens after `after`.
std::string withKeyAfter(std::string text, const std::string& after, const std::string& extra) {
    // The inner find locates the marker and the outer one the next brace after it: with "objects"
    // as the marker, "objects": [{"id": 1}] takes the extra inside the first element. The marker
    // has to occur before that object, and its first occurrence in the text is the one that
    // counts.
    text.insert(text.find('{', text.find(after)) + 1, extra + ",");
    return text;
}

// For changes that leave valid JSON. The text goes through a parse and a dump, so layout and key
// order may differ from the original, and a key given twice would collapse into one; cases that
// need such a key use withKey instead. An original that does not parse throws and fails the test.
std::string edited(const std::string& text, const std::function<void(json&)>& edit) {
    json j = json::parse(text);
    edit(j);
    return j.dump(1);
}

// Returns a reference into the map, so assigning through it changes the document being edited.
// Throwing when no layer matches makes the case fail, where a silent return would leave the map
// undamaged.
json& firstLayerOfType(json& map, const char* type) {
    for (json& l : map["layers"])
        if (l["type"] == type) return l;
    throw std::runtime_error("no such layer");
}

// One row of the table: which file to damage, how, and what validation must then say. Place and
// message must both be found in the same problem; an empty place matches every problem, so only
// the message decides there.
struct Case {
    const char* what;
    const char* file;  // relative to content/
    // Takes the file's full original text and returns the full damaged text; writing it and
    // putting the original back is left to the test.
    std::function<std::string(const std::string&)> change;
    const char* place;    // expected in a problem's file and place, or its message's subject
    const char* message;  // expected in that problem's message
};

const char* const kMap = "levels/Game1.tmj";
const char* const kTileset = "levels/tiles/desert.tsj";

// Rows do not depend on each other, since the test restores the file after each. Many reach into
// the shipped files by index or key, such as objects[1] or components[0], so reordering that
// content can break a row's expected place without any change in the loaders.
const Case kCases[] = {
    // Numbers beyond the double range, in every kind of content file.
    {"1e999 in a scene", "scenes/Menu.json", [](auto& t) { return withKey(t, "\"z\": 1e999"); }, "", "too large"},
    {"1e999 in a template", "prefabs/Coin.json", [](auto& t) { return withKey(t, "\"z\": -1e999"); }, "", "too large"},
    {"1e999 in a map", kMap, [](auto& t) { return withKey(t, "\"z\": 1e999"); }, "", "too large"},
    {"1e999 in a tileset", kTileset, [](auto& t) { return withKey(t, "\"z\": 1e999"); }, "", "too large"},
    {"1e999 in an animation", "animations/hero.json", [](auto& t) { return withKey(t, "\"z\": 1e999"); }, "",
     "too large"},
    {"1e999 in the scene list", "scenes.json", [](auto& t) { return withKey(t, "\"z\": 1e999"); }, "", "too large"},
    {"1e999 in the runtime settings", "runtime.json", [](auto& t) { return withKey(t, "\"z\": 1e999"); }, "",
     "too large"},
    // Values of the wrong type.
    {"a tile written as text", kMap,
     [](auto& t) { return edited(t, [](json& m) { firstLayerOfType(m, "tilelayer")["data"][0] = "1"; }); },
     "layer 'Ground' > tile (0, 0)", "expected a tile number"},
    {"a negative tile", kMap,
     [](auto& t) { return edited(t, [](json& m) { firstLayerOfType(m, "tilelayer")["data"][1] = -3; }); },
     "layer 'Ground' > tile (1, 0)", "expected a tile number"},
    {"gravity as text", "runtime.json", [](auto& t) { return edited(t, [](json& r) { r["gravity"] = {"a", 1}; }); },
     "gravity", "expected [x, y]"},
    {"infinite as text", kMap, [](auto& t) { return edited(t, [](json& m) { m["infinite"] = "no"; }); }, "",
     "\"infinite\" must be true or false"},
    // Nesting deep enough to overflow the stack of a recursive reader or writer.
    {"a scene nested 100000 deep", "scenes/Menu.json",
     [](auto& t) { return withKey(t, "\"z\": " + nested(100000)); }, "line 1", "nested more than"},
    {"a map nested 100000 deep", kMap, [](auto& t) { return withKey(t, "\"z\": " + nested(100000)); }, "line 1",
     "nested more than"},
    {"a scene nested 1000 deep", "scenes/Menu.json", [](auto& t) { return withKey(t, "\"z\": " + nested(1000)); },
     "line 1", "nested more than"},
    // A file name longer than any file system takes.
    {"a very long file name", "scenes.json",
     [](auto& t) {
         // The path comes to 7 + 5000 + 5 = 5012 characters, far over the 255 bytes common file
         // systems allow for one name.
         return edited(t, [](json& l) { l["scenes"][0]["file"] = "scenes/" + std::string(5000, 'a') + ".json"; });
     },
     "scene #0", "File name too long"},
    // Numbers that fit a double but not the float the physics takes, or not a sane size.
    {"a map object turned 1e39 degrees", kMap,
     [](auto& t) {
         // The largest float is about 3.4e38, so 1e39 is a finite double that has no finite float.
         return edited(t, [](json& m) { firstLayerOfType(m, "objectgroup")["objects"][0]["rotation"] = 1e39; });
     },
     "rotation", "within a million"},
    {"a scene position of 1e+39", "scenes/Menu.json",
     [](auto& t) { return edited(t, [](json& s) { s["objects"][0]["position"] = {1e39, 0}; }); }, "position",
     "within a million"},
    {"a map area 1e308 high", kMap,
     [](auto& t) {
         return edited(t, [](json& m) {
             json& o = firstLayerOfType(m, "objectgroup")["objects"][0];
             // The object must be an area and not a point for its width and height to matter.
             // 1e308 is still below the largest double, about 1.8e308, so the JSON itself reads
             // without an overflow.
             o["point"] = false;
             o["width"] = 32;
             o["height"] = 1e308;
         });
     },
     "scale", "within a million"},
    {"a setting of 1e39", "prefabs/Coin.json",
     [](auto& t) {
         return edited(t, [](json& p) { p["components"][0]["radius"] = 1e39; });
     },
     "radius", "within a million"},
    // Runtime settings out of range.
    {"negative steps per frame", "runtime.json",
     [](auto& t) { return edited(t, [](json& r) { r["maxStepsPerFrame"] = -5; }); }, "maxStepsPerFrame",
     "from 1 to 100"},
    {"a negative frame time cap", "runtime.json",
     [](auto& t) { return edited(t, [](json& r) { r["maxFrameTime"] = -1; }); }, "maxFrameTime", "from 0.001"},
    {"a vanishing fixed step", "runtime.json",
     [](auto& t) { return edited(t, [](json& r) { r["fixedStep"] = 1e-30; }); }, "fixedStep", "from 0.001 to 0.1"},
    {"gravity past the float range", "runtime.json",
     [](auto& t) { return edited(t, [](json& r) { r["gravity"] = {0, -1e39}; }); }, "gravity", "within 1000"},
    {"sorting layers of numbers", "runtime.json",
     [](auto& t) { return edited(t, [](json& r) { r["sortingLayers"] = {1, 2}; }); }, "sortingLayers",
     "expected a list of sorting layer names"},
    // Content after the value is not ignored.
    {"a tileset padded with NUL bytes", kTileset, [](auto& t) { return t + std::string(4096, '\0'); }, "line",
     "NUL byte"},
    {"a tileset followed by more JSON", kTileset, [](auto& t) { return t + "{}"; }, "line", "broken JSON"},
    // A value quoted in a message is cut short.
    {"a 5 MB wrong-typed value", "prefabs/Coin.json",
     [](auto& t) { return edited(t, [](json& p) { p["components"][0]["radius"] = std::string(5 << 20, 'x'); }); },
     "radius", "characters)"},
    // A key given twice, which a run reads as it always has (the last one counts).
    {"a key twice in the runtime settings", "runtime.json", [](auto& t) { return withKey(t, "\"fixedStep\": 0.5"); },
     "runtime.json: the outermost object", "the key 'fixedStep' is given 2 times"},
    {"a key twice in the scene list", "scenes.json", [](auto& t) { return withKey(t, "\"scenes\": []"); },
     "scenes.json: the outermost object", "the key 'scenes' is given 2 times"},
    {"a key twice in a scene", "scenes/Menu.json", [](auto& t) { return withKeyAfter(t, "\"objects\"", "\"id\": \"x\""); },
     "scenes/Menu.json: /objects/0", "the key 'id' is given 2 times"},
    {"a key twice in a template's component", "prefabs/Coin.json",
     [](auto& t) { return withKeyAfter(t, "\"components\"", "\"radius\": 9"); }, "prefabs/Coin.json: /components/0",
     "the key 'radius' is given 2 times"},
    {"a key twice in a map object", kMap, [](auto& t) { return withKeyAfter(t, "\"objects\"", "\"name\": \"x\""); },
     "/objects/0", "the key 'name' is given 2 times"},
    {"a key twice in an animation", "animations/hero.json", [](auto& t) { return withKey(t, "\"clips\": {}"); },
     "animations/hero.json: the outermost object", "the key 'clips' is given 2 times"},
    {"a key twice in a sprite sidecar", "sprites/hero/rig.json", [](auto& t) { return withKey(t, "\"note\": \"\""); },
     "sprites/hero/rig.json: the outermost object", "the key 'note' is given 2 times"},
    {"a key twice in the font", "fonts/pixel.json", [](auto& t) { return withKey(t, "\"columns\": 1"); },
     "fonts/pixel.json: the outermost object", "the key 'columns' is given 2 times"},
    {"a key twice in the ads' settings", "ads.json", [](auto& t) { return withKey(t, "\"initSeconds\": 1"); },
     "ads.json: the outermost object", "the key 'initSeconds' is given 2 times"},
    {"a broken sprite sidecar", "sprites/hero/rig.json", [](auto& t) { return t + "]"; }, "sprites/hero/rig.json: line",
     "broken JSON"},
    // Names and texts longer than any the game needs, which copies would multiply.
    {"a 1 MB neutral tag", "runtime.json",
     [](auto& t) { return edited(t, [](json& r) { r["neutralTag"] = std::string(1 << 20, 't'); }); }, "neutralTag",
     "longer than the 256 bytes"},
    {"a 1 MB physics layer name", "runtime.json",
     [](auto& t) { return edited(t, [](json& r) { r["layers"][1] = std::string(1 << 20, 'l'); }); }, "layers",
     "longer than the 256 bytes"},
    {"a 1 MB sorting layer name", "runtime.json",
     [](auto& t) { return edited(t, [](json& r) { r["sortingLayers"][0] = std::string(1 << 20, 's'); }); },
     "sortingLayers", "longer than the 256 bytes"},
    {"a 1 MB object name in a scene", "scenes/Menu.json",
     [](auto& t) { return edited(t, [](json& s) { s["objects"][1]["name"] = std::string(1 << 20, 'n'); }); },
     "object 'dunes_far' > name", "longer than the 256 bytes"},
    {"a 1 MB string setting in a scene", "scenes/Menu.json",
     [](auto& t) {
         // A string setting has a higher limit than a name, 4096 bytes against 256; 1 << 20 is
         // 1,048,576 bytes and exceeds both.
         return edited(t, [](json& s) { s["objects"][1]["components"][0]["sprite"] = std::string(1 << 20, 'x'); });
     },
     "SpriteRenderer.sprite", "longer than the 4096 bytes"},
    {"a 1 MB tag in a template", "prefabs/Coin.json",
     [](auto& t) { return edited(t, [](json& p) { p["tag"] = std::string(1 << 20, 'g'); }); }, "> tag",
     "longer than the 256 bytes"},
    {"a 1 MB object name in a map", kMap,
     [](auto& t) {
         return edited(t, [](json& m) {
             firstLayerOfType(m, "objectgroup")["objects"][0]["name"] = std::string(1 << 20, 'o');
         });
     },
     "levels/Game1.tmj", "longer than the 256 bytes"},
    {"a 1 MB layer name in a map", kMap,
     [](auto& t) {
         return edited(t, [](json& m) { firstLayerOfType(m, "tilelayer")["name"] = std::string(1 << 20, 'L'); });
     },
     "levels/Game1.tmj", "longer than the 256 bytes"},
    {"a 5 MB template name in a map", kMap,
     [](auto& t) {
         return edited(t, [](json& m) {
             // The expected message holds only the first few letters of these 5,242,880, as the
             // quoted name is to be cut; the size check in the test catches a message that carries
             // it whole.
             firstLayerOfType(m, "objectgroup")["objects"][0]["type"] = std::string(5 << 20, 'T');
         });
     },
     "levels/Game1.tmj", "no template named 'TTTT"},
};

// Tests of a suite share one copy of the content, made once and deleted at the end. Whatever a
// test changes there it must put back, or the tests after it in the same process see the damage.
class HostileContent : public ::testing::Test {
protected:
    // DamagedFile inherits this and is a suite of its own, so it runs again for that suite and
    // points root_ at a new folder.
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "hostile_content_XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so it needs the string's own
        // buffer. On failure the assertion returns before root_ is set.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // The copy sits one level below root_, which leaves room beside it for files that lie
        // outside the content folder but still go away with root_.
        fs::copy(MIRAGE_TEST_CONTENT_DIR, root_ / "content", fs::copy_options::recursive);
    }
    static void TearDownTestSuite() { fs::remove_all(root_); }

    static fs::path content() { return root_ / "content"; }

    static const rt::Registry& registry() { return testing_support::gameRegistry(); }

    // What `mirage --validate` reports for the content as it now is.
    static rt::Problems validate() {
        // A new engine for each call reads the folder afresh, so no state carries over from an
        // earlier validation in the same process.
        rt::EngineOptions eo;
        eo.contentDir = content().string();
        eo.echoLog = false;
        rt::Engine engine(registry(), eo);
        rt::Problems problems;
        // The result of boot is not looked at: scenes are validated even after a failed boot, and
        // the problems of both steps gather in one list.
        engine.boot(problems);
        rt::validateScenes(engine.content(), problems);
        return problems;
    }

    // Cuts each problem to 300 characters, so a message that wrongly quotes megabytes does not
    // flood the test's output.
    static std::string report(const rt::Problems& problems) {
        std::string all;
        for (const rt::Problem& p : problems.list()) all += "\n  " + p.text().substr(0, 300);
        return all;
    }

    // Static because the suite's set-up runs without a fixture object and each test gets a new
    // one.
    static fs::path root_;
};

fs::path HostileContent::root_;

// The baseline for the other tests: problems in the undamaged copy would blur what a damaged file
// adds. The second validate() runs only if the check fails, since the streamed message is not
// evaluated otherwise.
TEST_F(HostileContent, TheShippedCopyIsValid) { EXPECT_TRUE(validate().empty()) << report(validate()); }

// One test per case, so the suite runs them side by side (each process has its own copy).
class DamagedFile : public HostileContent, public ::testing::WithParamInterface<Case> {};

// The order matters: read the original, damage the file, validate, play, restore, and only then
// judge the problems. The one fatal assertion stands before the write, so a failed check cannot
// skip the restoring.
TEST_P(DamagedFile, IsReportedWithItsPlace) {
    const Case& c = GetParam();
    const fs::path file = content() / c.file;
    const std::string original = readAll(file);
    // An empty text means the case names a missing file; stopping here keeps writeAll from
    // creating it.
    ASSERT_FALSE(original.empty()) << file;
    writeAll(file, c.change(original));
    const rt::Problems problems = validate();
    // Play meets the same refusal: a level's run ends with the reason, or plays on
    // without the broken part, but always ends.
    rt::HeadlessOptions o;
    o.contentDir = content().string();
    o.scene = "Game1";
    // Five frames bound the run in case the level plays on despite the damage.
    o.frames = 5;
    o.echoLog = false;
    const rt::HeadlessResult r = rt::runHeadless(registry(), o);
    std::istringstream lines(r.error);
    // A run that played on may leave the error empty; then there are no lines to check, and that
    // passes.
    for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 400u);
    writeAll(file, original);

    // The file is named where the problem lies (a tileset's problem may be the map's).
    bool found = false;
    // Goes through all problems without stopping at a match, so the length of each one is checked.
    for (const rt::Problem& p : problems.list()) {
        // A file name and a place of at most 160 characters, a message of at most 1000.
        EXPECT_LT(p.text().size(), 1400u) << "a message quotes too much: " << p.text().substr(0, 300);
        // The place is sought in the full text, which also carries the file name, but the message
        // only in the problem's own message, so the words of a place cannot stand in for it.
        if (p.text().find(c.place) != std::string::npos && p.message.find(c.message) != std::string::npos)
            found = true;
    }
    EXPECT_TRUE(found) << "expected '" << c.place << "' / '" << c.message << "' in" << report(problems);
}

// Test names may hold only letters, digits and underscores. Spaces become underscores and other
// characters are dropped, so "a key twice in a template's component" ends in
// "templates_component". Two rows whose texts differ only in dropped characters would clash, as
// names must be unique.
INSTANTIATE_TEST_SUITE_P(HostileContent, DamagedFile, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& c) {
                             std::string name;
                             // The cast is needed because isalnum is undefined for negative
                             // values, which a plain char can have.
                             for (const char* p = c.param.what; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                                 else if (*p == ' ') name += '_';
                             return name;
                         });

TEST_F(HostileContent, ALinkOutOfTheContentFolderIsRefused) {
    const fs::path outside = root_ / "Outside.json";
    // The target is a copy of a valid scene, so its location is the only thing left to refuse.
    fs::copy_file(content() / "scenes/Menu.json", outside, fs::copy_options::overwrite_existing);
    fs::create_symlink(outside, content() / "scenes/Link.json");
    const fs::path list = content() / "scenes.json";
    const std::string original = readAll(list);
    writeAll(list, edited(original, [](json& l) { l["scenes"][0]["file"] = "scenes/Link.json"; }));
    const rt::Problems problems = validate();
    // The list and the link are put back before any check, for the sake of the other tests on this
    // copy.
    writeAll(list, original);
    fs::remove(content() / "scenes/Link.json");

    bool found = false;
    for (const rt::Problem& p : problems.list())
        if (p.file == "scenes.json" && p.place == "scene #0" && p.message.find("outside content/") != std::string::npos)
            found = true;
    EXPECT_TRUE(found) << report(problems);
}

// A link that points at itself cannot be followed: listing the folders that hold one
// reports it by name and goes on with the other files.
TEST_F(HostileContent, ALinkInALoopIsReportedByName) {
    const char* const loops[] = {"animations/enemies/Loop.json", "prefabs/Loop.json"};
    // A relative link target is resolved from the link's own folder, so the bare name makes each
    // link point at itself in both folders.
    for (const char* loop : loops) fs::create_symlink("Loop.json", content() / loop);
    const rt::Problems problems = validate();
    // remove deletes the link itself and does not follow it, so it works on a loop too.
    for (const char* loop : loops) fs::remove(content() / loop);

    for (const char* loop : loops) {
        bool found = false;
        for (const rt::Problem& p : problems.list())
            if (p.file == loop && p.message.find("symbolic links") != std::string::npos) found = true;
        EXPECT_TRUE(found) << loop << report(problems);
    }
    // Exactly one problem per link: the loops must not cause further complaints about the files
    // around them.
    EXPECT_EQ(problems.size(), 2u) << report(problems);
}

TEST_F(HostileContent, AHugeSceneNameFromTheProgressIsCutShortInTheLog) {
    rt::Registry registry;
    rt::registerRuntimeClasses(registry);
    registerGameClasses(registry);
    rt::EngineOptions eo;
    eo.contentDir = content().string();
    eo.echoLog = false;
    rt::Engine engine(registry, eo);
    rt::Problems problems;
    // Fatal, because the steps below need a world and a store from an engine that has booted.
    ASSERT_TRUE(engine.boot(problems));
    // The name goes through the store and back, so load receives a 5 MiB string as saved progress
    // would supply it.
    engine.world().store().setString("CurLevel", std::string(5 << 20, 'L'));
    EXPECT_FALSE(engine.scenes().load(engine.world().store().getString("CurLevel")));
    // Without this an empty log would let the loop below pass without checking a line.
    ASSERT_FALSE(engine.world().log().lines().empty());
    for (const auto& line : engine.world().log().lines()) EXPECT_LT(line.text.size(), 300u) << line.text.substr(0, 300);
}

}  // namespace
