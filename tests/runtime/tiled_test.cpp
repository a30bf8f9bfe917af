// Levels drawn in Tiled: tiles become sprites and merged colliders, objects become
// template placements with their settings, and every problem names the map and the place.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include <nlohmann/json.hpp>

#include "runtime/host/Validate.h"
#include "runtime/physics/Body.h"
#include "runtime/render/SpriteRenderer.h"
#include "support/TestWorld.h"

using nlohmann::json;
using testing_support::TestWorld;

namespace {

// A component whose settings cover a number, a text and an object reference. The tests read its
// fields after a load to see which value won: the default here, the template's, or one set in the
// map.
class Mover : public rt::Component {
public:
    // The names given here are the ones a map may use after the class name, as in "Mover.speed". A
    // name that is not described, such as "Mover.sped", has to be reported as a problem.
    static void describe(rt::ClassInfo<Mover>& c) {
        c.setting("speed", &Mover::speed);
        c.setting("label", &Mover::label);
        c.setting("target", &Mover::target);
    }
    // Differs from the 1 in the Walker template, so reading 1 back proves that the template was
    // applied.
    float speed = 0;
    std::string label;
    // The map gives this as a Tiled object id. Once loaded, get() yields the object itself.
    rt::ObjectRef target;
};

// Handed to each TestWorld. The string is the class name that templates and map properties refer
// to.
void addClasses(rt::Registry& r) { r.add<Mover>("Mover"); }

// One entry of a Tiled "properties" array. The type is written as given and not checked against
// the value's use, so a case can offer text where a number belongs.
json prop(const char* name, const char* type, json value) { return {{"name", name}, {"type", type}, {"value", value}}; }

// A map 6 tiles wide and 4 high, 32 px tiles, one tile of height 0 below the ground:
//   row 2:  T T T . T T     (T: top, a gap in column 3)
//   row 3:  F F F F F F     (F: fill)
json baseMap() {
    // Cells run row by row from the top, so column c of row r is at r * 6 + c. The tileset's
    // firstgid is 1: a cell of 1 is its tile 0 (top), 2 is its tile 1 (fill), and 0 is an empty
    // cell.
    json ground = json::array();
    for (int i = 0; i < 12; ++i) ground.push_back(0);
    // The empty cell in column 3 splits the row into runs of three and two tiles, which keeps the
    // merging from making one box of the whole row.
    for (int c = 0; c < 6; ++c) ground.push_back(c == 3 ? 0 : 1);
    for (int c = 0; c < 6; ++c) ground.push_back(2);
    // The tests rely on the order of layers, objects and properties here: the problem cases edit
    // them by index, and the children of "half_1" are checked by position. An originY of 1 puts
    // world y 0 one tile above the map's bottom edge, so row 3 spans y -1 to 0 and row 2 spans 0
    // to 1.
    return {{"orientation", "orthogonal"}, {"infinite", false}, {"width", 6}, {"height", 4}, {"tilewidth", 32},
            {"tileheight", 32}, {"tilesets", json::array({{{"firstgid", 1}, {"source", "../tiles/desert.tsj"}}})},
            {"properties", json::array({prop("originY", "int", 1), prop("clock.Mover.label", "string", "3:00")})},
            {"layers",
             json::array({{{"type", "tilelayer"}, {"id", 1}, {"name", "Ground"}, {"width", 6}, {"height", 4},
                           {"data", ground}, {"properties", json::array({prop("solid", "bool", true)})}},
                          {{"type", "objectgroup"}, {"id", 2}, {"name", "Things"},
                           {"objects", json::array({
                                           {{"id", 1}, {"name", "clock"}, {"type", "Walker"}, {"x", 16}, {"y", 64}, {"point", true}},
                                           {{"id", 2}, {"name", "Flag_2"}, {"x", 150}, {"y", 64}, {"point", true}},
                                           {{"id", 6}, {"name", "Barrier"}, {"x", 160}, {"y", 64}, {"point", true},
                                            {"properties", json::array({prop("add", "string", "Mover"),
                                                                        prop("Mover.label", "string", "held")})}},
                                           {{"id", 3}, {"class", "Zone"}, {"x", 64}, {"y", 96}, {"width", 64}, {"height", 32}},
                                       })}},
                          {{"type", "group"}, {"id", 3}, {"name", "half_1"},
                           {"layers", json::array({{{"type", "objectgroup"}, {"id", 4}, {"name", "Enemies"},
                                                    {"objects", json::array({
                                                                    {{"id", 4}, {"type", "Walker"}, {"x", 100}, {"y", 64}, {"point", true},
                                                                     {"properties", json::array({prop("Mover.speed", "float", 7),
                                                                                                 prop("Mover.target", "object", 2)})}},
                                                                    {{"id", 5}, {"type", "Walker"}, {"x", 120}, {"y", 64}, {"point", true}},
                                                                    {{"id", 7}, {"type", "Walker"}, {"x", 130}, {"y", 64}, {"point", true},
                                                                     {"properties", json::array({{{"name", "Mover"}, {"type", "class"},
                                                                                                  {"propertytype", "Mover"},
                                                                                                  {"value", {{"speed", 9}, {"label", "c"}}}}})}},
                                                                })}}})}}})}};
}

// Image paths are relative to the tileset's own folder, so "../sprites/t/top.png" seen from
// "tiles" becomes the sprite "t/top".
const char* kTileset = R"({"name": "desert", "tilewidth": 32, "tileheight": 32, "tilecount": 2,
  "tiles": [{"id": 0, "image": "../sprites/t/top.png"}, {"id": 1, "image": "../sprites/t/fill.png"}]})";

// Call this before loadContent, which has to find the files in place. The Zone's box is 1 by 1, so
// the scale an area gives it equals the area's size in tiles.
void addCommon(TestWorld& w) {
    testing_support::writeFile(w.dir() / "tiles" / "desert.tsj", kTileset);
    w.addPrefab("Walker", R"({"name": "Walker", "components": [{"class": "Mover", "speed": 1}]})");
    w.addPrefab("Zone", R"({"name": "Zone", "components": [{"class": "BoxCollider", "size": [1, 1], "isTrigger": true}]})");
}

TEST(TiledMaps, EveryLoadModeMakesTheSameSceneAndSlicedSpreadsIt) {
    // The browser loads a map a layer per frame, the window on a thread, headless runs in
    // three frames: the scene must come out the same.
    std::vector<std::string> first;
    int steppedFrames = 0;
    // Stepped has to come first: it fills the object list and the frame count that the other two
    // modes are compared with.
    for (auto mode : {rt::SceneManager::LoadMode::Stepped, rt::SceneManager::LoadMode::Sliced,
                      rt::SceneManager::LoadMode::Background}) {
        // A new world per mode, so that no objects of the previous load end up in the list.
        TestWorld w{addClasses};
        addCommon(w);
        w.addMap("L1", baseMap().dump());
        w.loadContent(mode);
        auto load = w.scenes().loadAsync("L1");
        ASSERT_NE(load, nullptr);
        int frames = 0;
        // The load advances as frames run. The limit turns a load that never finishes into a
        // failed assertion instead of a hanging test.
        while (!load->done() && frames < 5000) {
            // Empty frames pass very quickly; without the pause all 5000 could be used up before
            // the loading thread is done.
            if (mode == rt::SceneManager::LoadMode::Background) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            w.frames(1);
            ++frames;
        }
        ASSERT_TRUE(load->done());
        std::vector<std::string> objects;
        for (rt::GameObject* o : w.world().objects()) {
            // Each object is reduced to its name, position and component count. The lists are
            // compared in order, so a mode that creates the same objects in another sequence fails
            // too.
            char text[160];
            std::snprintf(text, sizeof text, "%s at %g,%g with %zu", o->name().c_str(), o->position().x, o->position().y,
                          o->components().size());
            objects.push_back(text);
        }
        if (mode == rt::SceneManager::LoadMode::Stepped) {
            first = objects;
            steppedFrames = frames;
            EXPECT_EQ(frames, 3);
        } else {
            EXPECT_EQ(objects, first);
        }
        if (mode == rt::SceneManager::LoadMode::Sliced) {
            EXPECT_GT(frames, steppedFrames) << "a step per frame";
        }
    }
}

TEST(TiledMaps, TilesObjectsGroupsAndPropertiesBecomeTheScene) {
    TestWorld w{addClasses};
    addCommon(w);
    w.addMap("L1", baseMap().dump());
    w.loadContent();
    ASSERT_TRUE(w.scenes().loadNow(w.world(), "L1"));

    rt::GameObject& ground = w.named("Ground");
    EXPECT_EQ(ground.tag(), "Ground");
    std::vector<std::string> boxes;  // "size at offset"
    for (rt::Component* c : ground.components())
        if (auto* b = dynamic_cast<rt::BoxCollider*>(c)) {
            char text[64];
            std::snprintf(text, sizeof text, "%gx%g at %g,%g", b->size.x, b->size.y, b->offset.x, b->offset.y);
            boxes.push_back(text);
        }
    // Row 2 has two runs, row 3 one: three boxes, none per tile.
    std::sort(boxes.begin(), boxes.end());
    // Offsets are box centres. In row 2, columns 0 to 2 centre on x 1.5 and columns 4 to 5 on x 5,
    // both at y 0.5; row 3 centres on 3, -0.5. Sorting as text makes the order of the colliders
    // irrelevant.
    EXPECT_EQ(boxes, (std::vector<std::string>{"2x1 at 5,0.5", "3x1 at 1.5,0.5", "6x1 at 3,-0.5"}));
    std::vector<std::string> sprites;
    for (rt::GameObject* tiles : ground.children()) sprites.push_back(tiles->getComponent<rt::SpriteRenderer>()->sprite());
    EXPECT_EQ(sprites.size(), 3u) << "runs of one tile are one repeated sprite";
    // The gap gives row 2 two sprites of the top tile; the third sprite is the fill row.
    EXPECT_EQ(std::count(sprites.begin(), sprites.end(), "t/top"), 2);

    rt::GameObject& clock = w.named("clock");
    // Positions are in tiles: 16 px / 32 = 0.5. For y, 64 px is two tiles down from the top of a
    // map four high, and the origin takes one more: 4 - 2 - 1 = 1.
    EXPECT_FLOAT_EQ(clock.position().x, 0.5f);
    EXPECT_FLOAT_EQ(clock.position().y, 1.0f) << "on top of the ground, row 2";
    EXPECT_EQ(clock.getComponent<Mover>()->label, "3:00") << "set from a map property";
    EXPECT_TRUE(w.world().findByName("Flag_2")) << "a named marker without a class";
    EXPECT_EQ(w.named("Barrier").getComponent<Mover>()->label, "held") << "a plain object adds a class and sets it";
    rt::GameObject& zone = w.named("Zone");
    // The area is 64 by 32 px, thus two tiles by one. Its middle is at 96 + 16 = 112 px or 3.5
    // tiles down, which gives y = 4 - 3.5 - 1 = -0.5.
    EXPECT_FLOAT_EQ(zone.localScale().x, 2.0f) << "an area stretches its template";
    EXPECT_FLOAT_EQ(zone.position().y, -0.5f) << "placed at the area's middle";

    rt::GameObject& section = w.named("half_1");
    // The three Walkers are direct children of the group's object; the "Enemies" layer between
    // them adds no level of its own. They keep the map's order: ids 4, 5 and 7.
    ASSERT_EQ(section.children().size(), 3u) << "a group holds what its layers hold";
    EXPECT_EQ(section.children()[2]->getComponent<Mover>()->speed, 9.0f) << "a class-typed property sets several";
    EXPECT_EQ(section.children()[2]->getComponent<Mover>()->label, "c");
    Mover& first = *section.children()[0]->getComponent<Mover>();
    EXPECT_EQ(first.speed, 7.0f);
    // Flag_2 is in the "Things" layer, outside this group, so ids must resolve across the whole
    // map. Comparing addresses shows it is the very same object.
    EXPECT_EQ(first.target.get(), &w.named("Flag_2")) << "an object property refers by Tiled id";
    EXPECT_EQ(section.children()[1]->getComponent<Mover>()->speed, 1.0f) << "the template's own value stays";
}

// Each case breaks the base map one way; the problem names the file and the place.
TEST(TiledMaps, ProblemsNameTheMapLayerAndObject) {
    // A case passes when a single problem has exactly this file and contains both the place and
    // the message as substrings, so a case may give just the telling part of a longer path.
    struct Case {
        const char* what;
        std::function<void(json&)> breakIt;
        const char* file;
        const char* place;
        const char* message;
    };
    // Layer 1 is "Things", with clock, Flag_2 and Barrier at indexes 0 to 2. The explicit json&
    // matters: without it the lambda would return a copy and the edits would never reach the map.
    auto things = [](json& m) -> json& { return m["layers"][1]["objects"]; };
    // The numbers follow from the base map. Its width is 6 * 32 = 192 px, so x 500 is outside;
    // object ids end at 7, so 99 is missing; the tileset covers ids 1 and 2, so 9 belongs to none.
    // Cell 12 is 2 * 6 + 0, hence tile (0, 2), and the top bit set on its id 1 marks it as
    // flipped. Erasing Barrier's first property removes "add" but leaves "Mover.label" behind.
    const Case cases[] = {
        {"unknown template", [&](json& m) { things(m)[0]["type"] = "Walkr"; }, "levels/L1.tmj", "object 'clock'",
         "no template named 'Walkr'"},
        {"unknown setting", [&](json& m) { things(m)[0]["properties"] = json::array({prop("Mover.sped", "float", 1)}); },
         "levels/L1.tmj", "Mover.sped", "no setting 'sped'"},
        {"ill-typed setting",
         [&](json& m) { things(m)[0]["properties"] = json::array({prop("Mover.speed", "string", "fast")}); },
         "levels/L1.tmj", "Mover.speed", "expected a number"},
        {"unknown property", [&](json& m) { things(m)[0]["properties"] = json::array({prop("speed", "float", 1)}); },
         "levels/L1.tmj", "layer 'Things' > object 1 'clock' > property 'speed'", "Class.setting"},
        {"reference to a missing object",
         [&](json& m) { things(m)[0]["properties"] = json::array({prop("Mover.target", "object", 99)}); },
         "levels/L1.tmj", "object 1 'clock' > property 'Mover.target'", "object 99, which is not in this map"},
        {"outside the map", [&](json& m) { things(m)[1]["x"] = 500; }, "levels/L1.tmj", "object 2 'Flag_2'",
         "outside the map"},
        {"neither class nor name", [&](json& m) { things(m)[1]["name"] = ""; }, "levels/L1.tmj", "object 2",
         "neither a class"},
        {"settings of a class not added", [&](json& m) { things(m)[2]["properties"].erase(0); }, "levels/L1.tmj",
         "object 6 'Barrier'", "which the object does not add"},
        {"tiles not stored as CSV", [](json& m) { m["layers"][0]["data"] = "AAAA"; }, "levels/L1.tmj",
         "layer 'Ground'", "CSV"},
        {"a flipped tile", [](json& m) { m["layers"][0]["data"][12] = 0x80000001u; }, "levels/L1.tmj",
         "layer 'Ground' > tile (0, 2)", "flipped"},
        {"a tile of no tileset", [](json& m) { m["layers"][0]["data"][12] = 9; }, "levels/L1.tmj", "tile (0, 2)",
         "none of the map's tilesets"},
        {"a missing tileset", [](json& m) { m["tilesets"][0]["source"] = "../tiles/nope.tsj"; }, "levels/L1.tmj",
         "tileset '../tiles/nope.tsj'", "cannot"},
        {"an unknown map property", [](json& m) { m["properties"].push_back(prop("gravity", "float", 1)); },
         "levels/L1.tmj", "map property 'gravity'", "unknown map property"},
        {"a map property setting an unknown id", [](json& m) { m["properties"].push_back(prop("clok.Mover.speed", "float", 1)); },
         "levels/L1.tmj", "set > clok", "no object"},
    };
    for (const Case& c : cases) {
        TestWorld w{addClasses};
        addCommon(w);
        // Built anew for each case, so one case's damage never carries over to the next.
        json m = baseMap();
        c.breakIt(m);
        w.addMap("L1", m.dump());
        w.loadContent();
        rt::Problems p;
        // The problems are collected in p without loading the scene into the world.
        rt::validateScenes(w.content(), p);
        ASSERT_FALSE(p.list().empty()) << c.what;
        bool found = false;
        std::string all;
        for (const rt::Problem& pr : p.list()) {
            all += pr.text() + "\n";
            // All three parts must match on the same problem. Further problems in the list are
            // tolerated, and their texts are printed if none matches.
            found |= pr.file == c.file && pr.place.find(c.place) != std::string::npos &&
                     pr.message.find(c.message) != std::string::npos;
        }
        EXPECT_TRUE(found) << c.what << ":\n" << all;
    }
}

TEST(TiledMaps, TheTilesetsImagesMustBeSpritesInsideContent) {
    TestWorld w{addClasses};
    addCommon(w);
    // Replaces the tileset written by addCommon, so it must come after that call and before
    // loadContent. From "tiles", the first image lies above the content folder; the second is
    // inside it, but not under "sprites".
    testing_support::writeFile(w.dir() / "tiles" / "desert.tsj",
                               R"({"tiles": [{"id": 0, "image": "../../outside.png"}, {"id": 1, "image": "t.png"}]})");
    w.addMap("L1", baseMap().dump());
    w.loadContent();
    rt::Problems p;
    rt::validateScenes(w.content(), p);
    int images = 0;
    for (const rt::Problem& pr : p.list()) images += pr.file == "tiles/desert.tsj" && pr.message.find("content/sprites/") != std::string::npos;
    // Both images have to be reported, so checking may not stop at the first bad one.
    EXPECT_EQ(images, 2);
}

// A platform tile is half a tile high: Tiled draws it on its cell's bottom, and so does
// the game, collider included. originX moves world x 0 into the map.
TEST(TiledMaps, ShortTilesSitOnTheirCellsBottomAndOriginsShiftTheWorld) {
    TestWorld w{addClasses};
    // The image is 16 px high in a map of 32 px cells, which makes the tile half a unit high.
    testing_support::writeFile(w.dir() / "tiles" / "ledges.tsj",
                               R"({"tiles": [{"id": 0, "image": "../sprites/t/plank.png", "imagewidth": 32, "imageheight": 16}]})");
    // The tiles fill columns 0 to 2 of the bottom row. With no originY given, the map's bottom
    // edge is at world y 0.
    json map = {{"orientation", "orthogonal"}, {"width", 4}, {"height", 2}, {"tilewidth", 32}, {"tileheight", 32},
                {"tilesets", json::array({{{"firstgid", 1}, {"source", "../tiles/ledges.tsj"}}})},
                {"properties", json::array({prop("originX", "int", 2)})},
                {"layers", json::array({{{"type", "tilelayer"}, {"id", 1}, {"name", "Planks"}, {"width", 4}, {"height", 2},
                                         {"data", {0, 0, 0, 0, 1, 1, 1, 0}},
                                         {"properties", json::array({prop("solid", "bool", true)})}}})}};
    w.addMap("L1", map.dump());
    w.loadContent();
    ASSERT_TRUE(w.scenes().loadNow(w.world(), "L1"));
    rt::GameObject& planks = w.named("Planks");
    auto* box = planks.getComponent<rt::BoxCollider>().get();
    ASSERT_TRUE(box);
    EXPECT_FLOAT_EQ(box->size.x, 3);
    EXPECT_FLOAT_EQ(box->size.y, 0.5f);
    // The three tiles merge into one box; its middle, column 1.5, less the origin of 2 gives -0.5.
    EXPECT_FLOAT_EQ(box->offset.x, -0.5f) << "columns 0 to 3 lie at world x -2 to 1";
    // The tile reaches from y 0 to 0.5, so its centre is 0.25. Centring it in the cell would give
    // 0.5 instead.
    EXPECT_FLOAT_EQ(box->offset.y, 0.25f) << "the bottom half of the lowest row";
    ASSERT_EQ(planks.children().size(), 1u);
    // The sprite has to share the collider's centre and height, or what is drawn and what is solid
    // would drift apart.
    EXPECT_FLOAT_EQ(planks.children()[0]->position().y, 0.25f);
    EXPECT_FLOAT_EQ(planks.children()[0]->getComponent<rt::SpriteRenderer>()->size.y, 0.5f);
}

}  // namespace
