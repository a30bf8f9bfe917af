/*
 * Turns a parsed Tiled JSON map into the JSON of a scene description. The work goes in steps: the
 * first checks the header, reads map properties and tilesets and gives the objects their ids, each
 * later one converts a top-level layer, and the last adds the settings that map properties make.
 * Tile layers become merged sprite rectangles and, if solid, box colliders; map objects become
 * placed templates or plain named objects. Bad input is added to a shared list of problems and
 * conversion mostly goes on, so one run can report many mistakes; success means that the list did
 * not grow. Ids and tilesets must be complete before a layer is converted, since properties and
 * tiles look them up.
 */
#include "runtime/content/TiledMap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <vector>

#include "runtime/content/ContentJson.h"

namespace rt {

using nlohmann::json;

namespace {

constexpr uint32_t kFlipBits = 0xE0000000u;  // horizontal, vertical and diagonal flips of a tile
// Object properties with these names are written straight to the scene object under the same key,
// not into the settings of a class.
const std::set<std::string> kObjectKeys{"active", "tag", "layer", "scale"};

// A path written relative to `file`, made relative to content/ (it may still climb out:
// reading it is refused then).
std::string besides(const std::string& file, const std::string& path) {
    // Works on the text of the path alone, without touching the disk: "maps/a.tmj" with
    // "../sprites/b.png" gives "sprites/b.png". The normal form matters to the prefix check on
    // tile images, which would otherwise see "maps/../sprites/".
    return (std::filesystem::path(file).parent_path() / path).lexically_normal().generic_string();
}

// A missing key, a value of another type and a j that is no object all give the empty string, so
// callers test for empty instead of checking types.
std::string str(const json& j, const char* key) {
    auto v = j.find(key);
    return v != j.end() && v->is_string() ? v->get<std::string>() : std::string();
}

// Like str, but a missing or ill-typed number gives the fallback; text such as "12" is not
// converted.
double num(const json& j, const char* key, double fallback = 0) {
    auto v = j.find(key);
    return v != j.end() && v->is_number() ? v->get<double>() : fallback;
}

// Whole numbers (sizes, ids) cut to the range of their type, so an absurd one fails the
// checks that follow instead of wrapping around.
int whole(const json& j, const char* key, int fallback = 0) {
    // The clamp comes before the cast because casting a double outside the range of int is
    // undefined. Fractions are cut towards zero, so 2.9 gives 2.
    const double d = num(j, key, fallback);
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(d, lo, hi));
}
// The unsigned counterpart of whole, for tile ids and first tile numbers: negative input becomes
// 0, too large input the greatest uint32_t.
uint32_t tileNumber(double d) {
    return static_cast<uint32_t>(std::clamp(d, 0.0, double(std::numeric_limits<uint32_t>::max())));
}

// Anything but a JSON true counts as false, the text "true" included.
bool flag(const json& j, const char* key) {
    auto v = j.find(key);
    return v != j.end() && v->is_boolean() && v->get<bool>();
}

// j[key], or null when j holds no such key (or is no object).
const json& field(const json& j, const char* key) {
    // Static, so that the reference returned for a missing key stays valid. Otherwise the result
    // points into j and must not outlive it.
    static const json kNull;
    auto v = j.find(key);
    return v != j.end() ? *v : kNull;
}

// Far larger than any tile the game draws; keeps the map's arithmetic finite.
constexpr double kMaxTileSize = 4096;

struct Tile {
    // The image's path without "sprites/" and ".png": "sprites/ground/grass.png" is kept as
    // "ground/grass".
    std::string sprite;
    double height = 0;  // of its image, in pixels (0: the full cell)
};

// Map cells hold numbers that run on across all tilesets; a tile's id within its set is that
// number minus firstGid.
struct Tileset {
    uint32_t firstGid = 0;
    std::map<uint32_t, Tile> tiles;  // by tile id
};

// A rectangle of tiles: columns [c0, c1), rows [r0, r1), rows counted from the top.
struct TileRect {
    int c0, c1, r0, r1;
    // The key the cells were merged by. This is a tile number when sprites are made, but the
    // height key of solidKey when colliders are made.
    uint32_t gid;
};

// Covers the cells for which key(c, r) is not 0 with rectangles of equal keys: runs
// along each row first, then runs of the same extent in the rows below join them.
template <class Key>
std::vector<TileRect> mergeRects(int width, int height, Key key) {
    // Example with the rows 5 5 0 and 5 5 7: row 0 opens columns [0, 2) with key 5, row 1 extends
    // that rectangle to r1 = 2 and opens one for the 7, so two rectangles come out. Each cell that
    // isn't 0 ends up in exactly one rectangle.
    std::vector<TileRect> done;
    std::map<std::pair<int, uint32_t>, TileRect> open;  // (c0, key) of rects ending at the row above
    for (int r = 0; r < height; ++r) {
        std::map<std::pair<int, uint32_t>, TileRect> next;
        for (int c = 0; c < width;) {
            uint32_t k = key(c, r);
            if (!k) {
                ++c;
                continue;
            }
            int c1 = c + 1;
            while (c1 < width && key(c1, r) == k) ++c1;
            // The map finds a rectangle with the same left edge and key; the right edge must be
            // compared as well, or a wider or narrower run would make a shape that is no
            // rectangle.
            auto it = open.find({c, k});
            if (it != open.end() && it->second.c1 == c1) {
                TileRect grown = it->second;
                grown.r1 = r + 1;
                // Taken out of open, so that what is left there after the row is just the
                // rectangles that did not continue.
                open.erase(it);
                next[{c, k}] = grown;
            } else {
                next[{c, k}] = TileRect{c, c1, r, r + 1, k};
            }
            c = c1;
        }
        // No run of this row joined these, so they are finished. The rectangles of this row become
        // the candidates for the next.
        for (auto& [k, rect] : open) done.push_back(rect);
        open = std::move(next);
    }
    // Rectangles that reach the bottom row have no row after them to close them.
    for (auto& [k, rect] : open) done.push_back(rect);
    return done;
}

}  // namespace

// Does the work behind TiledMapConversion. Call begin first, then convertTopLayer for each index
// below layerCount, then finish, all with the same scene.
class TiledMapConversion::Converter {
public:
    // The map, the reader and the problem list are held by reference and used in later steps, so
    // they must outlive the converter; the file name is its own copy.
    Converter(const json& map, std::string file, const ReadContentFile& read, Problems& problems)
        : map_(map), file_(std::move(file)), read_(read), problems_(problems) {}

    // The map's header, tilesets and names; false when the map cannot be converted.
    bool begin(json& scene) {
        // finish compares against this count, so problems already in the list from other content
        // do not fail this map.
        before_ = problems_.size();
        if (!map_.is_object()) {
            problem("", "a Tiled map holds an object (save the map as JSON, .tmj)");
            return false;
        }
        // This and the checks on "infinite" report and go on, so the remaining mistakes are found
        // in the same run; finish then gives false because of the added problem.
        if (str(map_, "orientation") != "orthogonal") problem("", "the map must be orthogonal");
        // flag reads a value of the wrong type as false, which would quietly pass for a finite
        // map, so the type is checked by itself.
        if (auto v = map_.find("infinite"); v != map_.end() && !v->is_boolean())
            problem("", "\"infinite\" must be true or false");
        if (flag(map_, "infinite")) problem("", "the map must not be infinite (Map > Map Properties)");
        width_ = whole(map_, "width");
        height_ = whole(map_, "height");
        tileW_ = num(map_, "tilewidth");
        tileH_ = num(map_, "tileheight");
        // A missing or ill-typed size has been read as 0 and is caught here. After this check,
        // dividing by the tile size or the map's width cannot divide by zero.
        if (width_ <= 0 || height_ <= 0 || !(tileW_ >= 1 && tileW_ <= kMaxTileSize) ||
            !(tileH_ >= 1 && tileH_ <= kMaxTileSize)) {
            problem("", "the map needs a width, a height and a tile size (1 to 4096 pixels)");
            return false;
        }
        // The order counts: the origin must be known before a position is computed, tilesets
        // before tiles are looked up, and all names must be counted before the first id is given.
        readMapProperties(scene);
        readTilesets();
        const json& layers = map_.contains("layers") ? map_["layers"] : kNoLayers;
        std::multiset<std::string> names;
        countNames(layers, names);
        assignIds(layers, names);
        // Pointers into the caller's map, which must therefore not be changed until the last step.
        for (const json& l : layers) topLayers_.push_back(&l);
        scene["objects"] = json::array();
        return true;
    }
    size_t layerCount() const { return topLayers_.size(); }
    // One top-level layer (a group with all it holds).
    void convertTopLayer(size_t index, json& scene) { convertLayer(*topLayers_[index], "", scene["objects"]); }
    // The map properties that change settings of the frame's objects; true without problems.
    bool finish(json& scene) {
        // Done last because map properties are read before ids exist, and value() needs the ids
        // for a property that refers to an object. If two properties name the same setting, the
        // later one wins.
        for (const PendingSet& s : pendingSets_)
            set_[s.id][s.cls][s.setting] = value(*s.property, "map property '" + str(*s.property, "name") + "'");
        if (!set_.empty()) scene["set"] = set_;
        return problems_.size() == before_;
    }

private:
    // Puts the map file's name on the problem; mistakes inside a separate tileset file are added
    // directly with that file's name instead.
    void problem(const std::string& place, const std::string& message) { problems_.add(file_, place, message); }

    // A layer's or object's name within the length of a name, checked before it is copied
    // into the places, ids and names made from it. (A class too long is no template's name.)
    bool nameFits(const std::string& name, const std::string& place) {
        std::string why = tooLong(name, kMaxNameLength);
        if (!why.empty()) problem(place, why);
        return why.empty();
    }

    // One tile is one world unit across; world x 0 lies originX tiles right of the map's
    // left edge and world height 0 originY tiles above its bottom edge.
    double worldX(double px) const { return px / tileW_ - originX_; }
    // Tiled's y grows downwards and the world's upwards, hence the subtraction. In a map 20 tiles
    // high with 16-pixel tiles and originY 0, y = 320 (the bottom edge) gives 0 and y = 0 gives
    // 20.
    double worldY(double py) const { return height_ - py / tileH_ - originY_; }

    void readMapProperties(json& scene) {
        if (!map_.contains("properties")) return;
        for (const json& p : map_["properties"]) {
            const std::string name = str(p, "name");
            const std::string place = "map property '" + name + "'";
            if (name == "frame") {
                std::string path = str(p, "value");
                // A property of Tiled's file type holds a path relative to the map; plain text is
                // taken as it stands.
                scene["frame"] = str(p, "type") == "file" ? besides(file_, path) : path;
            } else if (name == "originX") {
                originX_ = num(p, "value");
            } else if (name == "originY") {
                originY_ = num(p, "value");
            } else if (std::count(name.begin(), name.end(), '.') == 2) {
                // id.Class.setting of an object of the frame or the map
                size_t a = name.find('.'), b = name.find('.', a + 1);
                // With exactly two dots, "door.Lock.open" splits at a = 4 and b = 9 into "door",
                // "Lock" and "open". The property itself is kept as a pointer into the map and
                // turned into a value in finish.
                pendingSets_.push_back({name.substr(0, a), name.substr(a + 1, b - a - 1), name.substr(b + 1), &p});
            } else {
                problem(place, "unknown map property (use frame, originX, originY or id.Class.setting)");
            }
        }
    }

    void readTilesets() {
        if (!map_.contains("tilesets")) return;
        for (const json& ref : map_["tilesets"]) {
            Tileset ts;
            ts.firstGid = tileNumber(num(ref, "firstgid"));
            std::string source = str(ref, "source");
            std::string where = file_;
            // Starts out as a tileset embedded in the map, whose image paths are relative to the
            // map file. With a "source", both where and data are replaced by those of the separate
            // file.
            json data = ref;
            if (!source.empty()) {
                where = besides(file_, source);
                std::string text, error;
                if (!read_(where, text, error)) {
                    problem("tileset '" + source + "'", error);
                    // A tileset that cannot be read or parsed is left out and the others are still
                    // loaded; its tiles are then reported again by the layers that use them.
                    continue;
                }
                if (!parseContentJson(text, where, data, problems_)) continue;
            }
            if (data.contains("image")) {
                problems_.add(where, "", "a tileset of one image is not used; make it a collection of images");
                continue;
            }
            if (data.contains("tiles"))
                for (const json& t : data["tiles"]) {
                    // Relative to the file that holds the tileset, which may lie in another folder
                    // than the map.
                    std::string image = besides(where, str(t, "image"));
                    const std::string prefix = "sprites/", suffix = ".png";
                    // The length test comes before the suffix comparison, so the subtraction there
                    // cannot wrap below zero. It also refuses "sprites/.png", which is 12
                    // characters long and leaves no name between prefix and suffix.
                    if (image.rfind(prefix, 0) != 0 || image.size() <= prefix.size() + suffix.size() ||
                        image.compare(image.size() - suffix.size(), suffix.size(), suffix) != 0) {
                        problems_.add(where, "tile " + std::to_string(tileNumber(num(t, "id"))),
                                      "the image '" + image + "' must be a .png under content/sprites/");
                        continue;
                    }
                    // If an id is listed twice, the later entry replaces the earlier.
                    ts.tiles[tileNumber(num(t, "id"))] = {
                        image.substr(prefix.size(), image.size() - prefix.size() - suffix.size()),
                        num(t, "imageheight")};
                }
            tilesets_.push_back(std::move(ts));
        }
    }

    // The owner of a number is the tileset with the greatest firstGid not above it, whatever the
    // order of the list. With sets starting at 1 and 101, number 105 is tile 4 of the second. Null
    // when no set begins that low or the set has no tile of that id.
    const Tile* tileOf(uint32_t gid) const {
        const Tileset* best = nullptr;
        for (const Tileset& ts : tilesets_)
            if (ts.firstGid <= gid && (!best || ts.firstGid > best->firstGid)) best = &ts;
        if (!best) return nullptr;
        auto it = best->tiles.find(gid - best->firstGid);
        return it == best->tiles.end() ? nullptr : &it->second;
    }
    // Tiled draws an image shorter than its cell on the cell's bottom: a thin platform.
    double shortfall(uint32_t gid) const {
        // The empty part at the top of the cell as a fraction of its height: an image 4 pixels
        // high in a 16-pixel cell gives 0.75. Unknown tiles, unknown heights and images as high as
        // the cell or higher give 0.
        const Tile* t = tileOf(gid);
        return t && t->height > 0 && t->height < tileH_ ? 1 - t->height / tileH_ : 0;
    }

    // The template's name may stand under either key; "class" wins when both are filled.
    static std::string className(const json& o) {
        std::string c = str(o, "class");
        return c.empty() ? str(o, "type") : c;
    }

    // Counts object names together with the names of groups and tile layers, through all nested
    // groups, so an object that shares its name with a group doesn't get the bare name as its id.
    // An object layer that holds objects adds their names, not its own.
    void countNames(const json& layers, std::multiset<std::string>& names) const {
        for (const json& l : layers) {
            const std::string type = str(l, "type");
            if (type == "objectgroup" && l.contains("objects")) {
                for (const json& o : l["objects"])
                    if (!str(o, "name").empty()) names.insert(str(o, "name"));
            } else {
                names.insert(str(l, "name"));
                if (type == "group" && l.contains("layers")) countNames(l["layers"], names);
            }
        }
    }

    // Scene ids, known before any object is converted so properties may refer ahead. A
    // name used once in the map is the id itself; the rest take their Tiled id along.
    void assignIds(const json& layers, const std::multiset<std::string>& names) {
        for (const json& l : layers) {
            const std::string type = str(l, "type");
            const std::string layerName = str(l, "name");
            // A name too long refuses its layer when it is converted: no id is made of it
            // for each of its objects meanwhile.
            if (layerName.size() > kMaxNameLength) continue;
            if (type == "objectgroup" && l.contains("objects")) {
                for (const json& o : l["objects"]) {
                    const std::string name = str(o, "name");
                    int tid = whole(o, "id");
                    // A single "door" gets the id "door"; two of them with Tiled ids 7 and 9
                    // become "door#7" and "door#9"; a nameless object 12 in layer "Props" becomes
                    // "Props#12".
                    ids_[tid] = !name.empty() && names.count(name) == 1
                                    ? name
                                    : (name.empty() ? layerName : name) + "#" + std::to_string(tid);
                }
            } else if (type == "group" && l.contains("layers")) {
                assignIds(l["layers"], names);
            }
        }
    }

    std::string layerId(const json& l) const {
        // The word "layer" keeps this apart from the ids of nameless objects: tile layer 3 named
        // "Walls" is "Walls#layer3", while object 3 of such a layer would be "Walls#3".
        return str(l, "name") + "#layer" + std::to_string(whole(l, "id"));
    }

    void convertLayers(const json& layers, const std::string& path, json& out) {
        for (const json& l : layers) convertLayer(l, path, out);
    }

    // Appends what the layer becomes to out: one object for a tile layer or a group, and the
    // objects themselves for an object layer, which leaves no object of its own. The path holds
    // the names of the enclosing groups and serves the problem messages.
    void convertLayer(const json& l, const std::string& path, json& out) {
        const std::string type = str(l, "type");
        if (!nameFits(str(l, "name"), "layer '" + path + excerptText(str(l, "name")) + "'")) return;
        const std::string place = "layer '" + path + str(l, "name") + "'";
        if (type == "tilelayer") {
            out.push_back(tileLayer(l, place));
        } else if (type == "objectgroup") {
            if (l.contains("objects"))
                for (const json& o : l["objects"]) {
                    json made = object(o, place);
                    // Null stands for an object that was refused, with its problem already
                    // reported.
                    if (!made.is_null()) out.push_back(std::move(made));
                }
        } else if (type == "group") {
            json group = {{"id", str(l, "name")}, {"name", str(l, "name")}, {"children", json::array()}};
            readLayerFlags(l, group, place);
            // The children go into the group's own list, so Tiled's nesting of groups is kept in
            // the scene.
            if (l.contains("layers")) convertLayers(l["layers"], path + str(l, "name") + "/", group["children"]);
            out.push_back(std::move(group));
        } else {
            problem(place, "a layer of type '" + type + "' is not used (backgrounds are templates)");
        }
    }

    // The layer properties every layer may have: "active" (starts switched off when false).
    void readLayerFlags(const json& l, json& obj, const std::string& place) {
        if (!l.contains("properties")) return;
        for (const json& p : l["properties"]) {
            const std::string name = str(p, "name");
            if (name == "active" && field(p, "value").is_boolean()) obj["active"] = field(p, "value");
            else if (str(l, "type") != "tilelayer") problem(place + " > property '" + name + "'", "unknown layer property");
        }
    }

    // Makes one object with a child for each sprite rectangle; colliders go on the object itself.
    // It gets no position, so the layer's offset is worked into each child's position and each
    // collider's offset.
    json tileLayer(const json& l, const std::string& place) {
        json obj = {{"id", layerId(l)}, {"name", str(l, "name")}, {"children", json::array()}};
        bool solid = false;
        std::string sortingLayer = "Ground";
        int order = 0;
        double friction = 0.2;
        if (l.contains("properties"))
            for (const json& p : l["properties"]) {
                const std::string name = str(p, "name");
                const json& v = field(p, "value");
                // Each test checks name and type together, so a known name with a value of the
                // wrong type falls through to the problem at the end. intValue writes order
                // itself, which leaves nothing to do in that branch.
                if (name == "solid" && v.is_boolean()) solid = v.get<bool>();
                else if (name == "sortingLayer" && v.is_string()) sortingLayer = v.get<std::string>();
                else if (name == "order" && intValue(v, order)) continue;
                else if (name == "friction" && v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 1e6)
                    friction = v.get<double>();
                else if (name == "tag" && v.is_string()) obj["tag"] = v;
                else if (name == "physicsLayer" && v.is_string()) obj["layer"] = v;
                else if (name == "active" && v.is_boolean()) obj["active"] = v;
                else
                    problem(place + " > property '" + name + "'",
                            "unknown or ill-typed tile layer property (solid, sortingLayer, order, friction, tag, "
                            "physicsLayer, active)");
            }
        const json* data = l.contains("data") ? &l["data"] : nullptr;
        if (!data || !data->is_array()) {
            problem(place, "the layer's tiles must be stored as CSV (Map > Map Properties > Tile Layer Format)");
            // The object without tiles is enough here: the problem just added makes finish return
            // false.
            return obj;
        }
        const int w = whole(l, "width", width_), h = whole(l, "height", height_);
        // Multiplied in 64 bits, since width times height of an absurd map could overflow an int.
        // From here on, r * w + c is a valid index for each cell of the map.
        if (w != width_ || h != height_ || data->size() != static_cast<size_t>(int64_t{w} * h)) {
            problem(place, "the layer must cover the whole map");
            return obj;
        }
        std::vector<uint32_t> gids(data->size());
        for (size_t i = 0; i < data->size(); ++i) {
            const json& cell = (*data)[i];
            // Cells are stored row by row from the top: with w = 10, index 23 is column 3, row 2.
            int c = static_cast<int>(i) % w, r = static_cast<int>(i) / w;
            std::string at = place + " > tile (" + std::to_string(c) + ", " + std::to_string(r) + ")";
            // Refuses negative numbers, fractions and text, and compares in 64 bits before
            // narrowing, so a number too large is reported instead of wrapping to some other tile.
            if (!cell.is_number_unsigned() || cell.get<uint64_t>() > std::numeric_limits<uint32_t>::max()) {
                problem(at, "expected a tile number (a whole number from 0), got " + excerpt(cell));
                gids[i] = 0;
                continue;
            }
            uint32_t g = cell.get<uint32_t>();
            if (g & kFlipBits) {
                problem(at, "flipped or rotated tiles are not used");
                // The flip bits sit above the tile number, so 0x80000005 becomes 5 and the lookup
                // below can still tell whether that tile exists.
                g &= ~kFlipBits;
            }
            if (g && !tileOf(g)) {
                problem(at, "tile " + std::to_string(g) + " is in none of the map's tilesets");
                // Unknown tiles become empty cells. The sprite code below relies on this when it
                // uses the result of tileOf without a null check.
                g = 0;
            }
            gids[i] = g;
        }
        // The offsets are in pixels with y downwards: an offsety of 8 with 16-pixel tiles moves
        // the layer half a unit down.
        const double ox = num(l, "offsetx") / tileW_, oy = -num(l, "offsety") / tileH_;
        // A rectangle's middle and size in world units; a short tile's top row is shorter.
        auto center = [&](const TileRect& t, double cut) {
            // The middle is half the sum of the opposite edges, with the top edge lowered by the
            // cut. In a map 10 tiles high with 16-pixel cells and originY 0, a tile in row 8 with
            // cut 0.75 gives (8.75 + 9) * 16 / 2 = 142 pixels, or y = 1.125. With its height of
            // 0.25 it fills 1 to 1.25, standing on the bottom of its cell.
            return json::array({worldX((t.c0 + t.c1) * tileW_ / 2) + ox,
                                worldY((t.r0 + cut + t.r1) * tileH_ / 2) + oy});
        };
        auto size = [&](const TileRect& t, double cut) { return json::array({t.c1 - t.c0, t.r1 - t.r0 - cut}); };
        // Merged by tile number, so each rectangle shows a single sprite, repeated over its size.
        for (const TileRect& t : mergeRects(w, h, [&](int c, int r) { return gids[static_cast<size_t>(r * w + c)]; })) {
            const double cut = shortfall(t.gid);
            obj["children"].push_back(
                {{"name", str(l, "name") + " Tiles"},
                 {"position", center(t, cut)},
                 {"components", json::array({{{"class", "SpriteRenderer"},
                                              {"sprite", tileOf(t.gid)->sprite},
                                              {"sortingLayer", sortingLayer},
                                              {"order", order},
                                              {"drawMode", "tiled"},
                                              {"size", size(t, cut)}}})}});
        }
        if (solid) {
            // Defaults for solid layers, set after the properties were read so that the layer's
            // own tag and physicsLayer win.
            if (!obj.contains("tag")) obj["tag"] = "Ground";
            if (!obj.contains("layer")) obj["layer"] = "Ground";
            json colliders = json::array();
            // Full tiles merge with full tiles, short ones only with ones of their own height.
            auto solidKey = [&](int c, int r) -> uint32_t {
                uint32_t g = gids[static_cast<size_t>(r * w + c)];
                if (!g) return 0;
                const double cut = shortfall(g);
                // Full tiles share the key 1 whatever their sprite, so a floor of mixed tiles
                // becomes few boxes. Short tiles get 2 plus the missing pixels, which keeps them
                // clear of 0 (empty) and 1.
                return cut > 0 ? 2 + static_cast<uint32_t>(std::lround(cut * tileH_)) : 1;
            };
            for (TileRect t : mergeRects(w, h, solidKey)) {
                // Undoes solidKey: with 16-pixel cells a cut of 0.75 was stored as 2 + 12 = 14,
                // and (14 - 2) / 16 gives 0.75 again.
                const double cut = t.gid > 1 ? (t.gid - 2) / tileH_ : 0;
                colliders.push_back({{"class", "BoxCollider"},
                                     {"size", size(t, cut)},
                                     {"offset", center(t, cut)},
                                     {"friction", friction}});
            }
            obj["components"] = std::move(colliders);
        }
        return obj;
    }

    // Converts one map object, or returns null after reporting why it cannot be placed. Problems
    // with a position or a single property are reported too, but the object is still returned.
    json object(const json& o, const std::string& layerPlace) {
        const int tid = whole(o, "id");
        const std::string cls = className(o), name = str(o, "name");
        if (!nameFits(name, layerPlace + " > object " + std::to_string(tid))) return nullptr;
        const std::string place = layerPlace + " > object " + std::to_string(tid) +
                                  (name.empty() ? std::string() : " '" + name + "'");
        if (o.contains("template")) {
            problem(place, "object templates (.tx) are not used; give the object its class");
            return nullptr;
        }
        if (flag(o, "ellipse") || o.contains("polygon") || o.contains("polyline") || o.contains("text")) {
            problem(place, "only points, rectangles and tile objects place templates");
            return nullptr;
        }
        json out;
        // assignIds has filled this in for each object of a layer that gets this far; layers it
        // skipped for a long name were refused in convertLayer.
        out["id"] = ids_[tid];
        if (!cls.empty()) {
            out["prefab"] = cls;
            if (!name.empty()) out["name"] = name;
        } else if (!name.empty()) {
            out["name"] = name;  // a plain marker that the game finds by name
        } else {
            problem(place, "the object has neither a class (the template to place) nor a name");
            return nullptr;
        }
        double x = num(o, "x"), y = num(o, "y");
        const double w = num(o, "width"), h = num(o, "height");
        // Tests the point Tiled stores, before it is moved to the middle below. The right and
        // bottom edges themselves still count as inside.
        if (x < 0 || y < 0 || x > width_ * tileW_ || y > height_ * tileH_)
            problem(place, "the object lies outside the map");
        if (o.contains("gid")) {
            // For a tile object Tiled's point is the bottom left corner, so just x moves.
            x += w / 2;  // a tile object stands on its bottom middle
        } else if (!flag(o, "point") && w > 0 && h > 0) {
            // An area (a kill zone): its template is a unit square stretched over it.
            x += w / 2;
            // A rectangle's point is its top left corner, so both axes move to the middle. With
            // 16-pixel tiles, an area of 32 by 64 pixels gets the scale [2, 4].
            y += h / 2;
            out["scale"] = json::array({w / tileW_, h / tileH_});
        }
        out["position"] = json::array({worldX(x), worldY(y)});
        if (double r = num(o, "rotation"); r != 0) out["rotation"] = -r;  // Tiled turns clockwise
        if (o.contains("properties"))
            for (const json& p : o["properties"]) {
                const std::string pname = str(p, "name");
                const std::string pplace = place + " > property '" + pname + "'";
                size_t dot = pname.find('.');
                if (str(p, "type") == "class") {
                    // One property of a class type holds several settings of that class.
                    std::string setCls = str(p, "propertytype").empty() ? pname : str(p, "propertytype");
                    // The members are copied as they stand and do not pass through value(), so
                    // references, colours and paths in them are not converted.
                    if (p.contains("value") && p["value"].is_object())
                        for (auto& [k, v] : p["value"].items()) out["set"][setCls][k] = v;
                } else if (dot != std::string::npos && dot > 0 && dot + 1 < pname.size()) {
                    // Split at the first dot, so "Mover.speed.max" sets "speed.max" of Mover. The
                    // condition above demands text on both sides of that dot.
                    out["set"][pname.substr(0, dot)][pname.substr(dot + 1)] = value(p, pplace);
                } else if (pname == "add") {
                    // Classes the template lacks, e.g. the level's own goal flag class.
                    std::string list = str(p, "value");
                    for (size_t at = 0; at <= list.size();) {
                        // Without a further comma the end of the text is used; at then becomes
                        // size + 1 and ends the loop. Spaces around names are cut off and empty
                        // entries skipped, so "A, B," adds A and B.
                        size_t comma = std::min(list.find(',', at), list.size());
                        std::string cls2 = list.substr(at, comma - at);
                        cls2.erase(0, cls2.find_first_not_of(' '));
                        cls2.erase(cls2.find_last_not_of(' ') + 1);
                        if (!cls2.empty()) out["components"].push_back({{"class", cls2}});
                        at = comma + 1;
                    }
                } else if (kObjectKeys.count(pname)) {
                    // Runs after the area's size was worked out, so an explicit scale property
                    // replaces the computed one.
                    out[pname] = value(p, pplace);
                } else {
                    problem(pplace,
                            "unknown property (settings are written Class.setting, e.g. SdrScript.health; the object "
                            "itself takes active, tag, layer, scale and add, a list of classes to add)");
                }
            }
        // Without a template there is nothing for "set" to override, so the settings move into the
        // added components and "set" is dropped. This waits until all properties are read, because
        // "add" may come after the settings that need it.
        if (cls.empty() && out.contains("set")) {
            // A plain object's settings go to the classes it adds.
            for (auto& [setCls, settings] : out["set"].items()) {
                json* into = nullptr;
                if (out.contains("components"))
                    for (json& c : out["components"])
                        if (c["class"] == setCls) into = &c;
                if (!into) {
                    problem(place, "settings of " + setCls + ", which the object does not add (property add)");
                    continue;
                }
                for (auto& [k, v] : settings.items()) (*into)[k] = v;
            }
            out.erase("set");
        }
        return out;
    }

    // Turns a Tiled property into a scene value by its declared type. Null stands for an empty
    // reference and is also returned after a problem was reported.
    json value(const json& p, const std::string& place) {
        const std::string type = str(p, "type");
        const json& v = field(p, "value");
        if (type == "object") {
            int id = 0;
            // Id 0 is Tiled's empty object reference, so it gives null without a problem.
            if (!intValue(v, id) || id == 0) return nullptr;
            auto it = ids_.find(id);
            if (it == ids_.end()) {
                problem(place, "refers to object " + std::to_string(id) + ", which is not in this map");
                return nullptr;
            }
            // The scene id as text. It may belong to an object in a layer not converted yet, as
            // ids are given out in begin.
            return it->second;
        }
        if (type == "color") {
            // "#AARRGGBB" (or "#RRGGBB")
            std::string s = v.is_string() ? v.get<std::string>() : std::string();
            // Seven characters mean that alpha is left out: "#336699" becomes "#ff336699", fully
            // opaque.
            if (s.size() == 7) s.insert(1, "ff");
            // Checking the length and every digit here keeps std::stoi below from throwing on bad
            // text.
            if (s.size() != 9 || s[0] != '#' || s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
                problem(place, "a colour is written #AARRGGBB");
                return nullptr;
            }
            auto byte = [&](int at) { return std::stoi(s.substr(static_cast<size_t>(at), 2), nullptr, 16) / 255.0; };
            // Alpha moves from the front to the end and each part is scaled to 0..1: "#80ff0000"
            // gives [1, 0, 0, 0.502].
            return json::array({byte(3), byte(5), byte(7), byte(1)});
        }
        if (type == "file") {
            if (v.is_string()) return besides(file_, v.get<std::string>());
            problem(place, "a file property holds a path");
            return nullptr;
        }
        if (type == "class") {
            problem(place, "a map property cannot be of a class type; write id.Class.setting");
            return nullptr;
        }
        // A vector or a list is written as JSON text, e.g. [1.5, 2].
        if (v.is_string() && !v.get<std::string>().empty() && v.get<std::string>()[0] == '[') {
            json parsed;
            Problems ignored;  // not JSON after all: the text itself is the value
            if (parseContentJson(v.get<std::string>(), file_, parsed, ignored)) return parsed;
        }
        // Numbers, booleans and other text pass through unchanged; a property without a value
        // gives null.
        return v;
    }

    // A map property that sets an object's setting, kept until every id is known.
    struct PendingSet {
        std::string id, cls, setting;
        // Points into the map, so it is valid as long as the map is.
        const json* property;
    };

    const json& map_;
    std::string file_;
    const ReadContentFile& read_;
    Problems& problems_;
    int width_ = 0, height_ = 0;
    double tileW_ = 0, tileH_ = 0;
    double originX_ = 0, originY_ = 0;
    std::vector<Tileset> tilesets_;
    // From an object's Tiled id to its scene id; filled in begin and read by object and value.
    std::map<int, std::string> ids_;
    std::vector<PendingSet> pendingSets_;
    std::vector<const json*> topLayers_;
    size_t before_ = 0;  // problems found before this map's
    // A named array rather than a temporary, so begin can bind a reference to it when the map has
    // no layers.
    static inline const json kNoLayers = json::array();
    // Nested as object id, class, setting, which is the form written to the scene's "set".
    json set_ = json::object();
};

// Converts the whole map in one call, for callers that need not spread the work. On false the
// scene may be partly filled.
bool tiledMapToScene(const json& map, const std::string& mapFile, const ReadContentFile& read, json& scene,
                     Problems& problems) {
    TiledMapConversion conversion(map, mapFile, read, problems);
    while (conversion.step(scene)) {
    }
    return conversion.ok();
}

TiledMapConversion::TiledMapConversion(const json& map, const std::string& mapFile, const ReadContentFile& read,
                                       Problems& problems)
    : converter_(std::make_unique<Converter>(map, mapFile, read, problems)) {}

// Defined here because destroying the unique_ptr needs the full Converter, which is known in this
// file alone.
TiledMapConversion::~TiledMapConversion() = default;

// Does one piece of work and returns true while more remains. A map with three top-level layers
// takes five calls: begin, the three layers, and finish, which returns false. Further calls do
// nothing and return false.
bool TiledMapConversion::step(json& scene) {
    if (done_) return false;
    if (next_ == 0) {
        // Drops whatever the scene held. Later steps add to it, so the caller must pass the same
        // scene each time and leave it alone in between.
        scene = json::object();
        if (!converter_->begin(scene)) {
            done_ = true;
            return false;
        }
    } else if (next_ <= converter_->layerCount()) {
        // next_ counts steps, and step 0 was begin, so step 1 converts layer 0.
        converter_->convertTopLayer(next_ - 1, scene);
    } else {
        // The result is set here, so ok() tells of success only once step has returned false.
        ok_ = converter_->finish(scene);
        done_ = true;
        return false;
    }
    ++next_;
    return true;
}

}  // namespace rt
