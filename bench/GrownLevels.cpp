#include "bench/GrownLevels.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "bench/Levels.h"

namespace bench {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr double kTile = 32.0;          // pixels a tile
constexpr double kStandingFeet = 1.6;   // level 1's characters stand this far above the ground
constexpr double kCoinHeight = 48.0;    // coins float a tile and a half over the ground
constexpr int kClearOfHero = 24;        // columns right of the hero left empty, out of the soldiers' range
constexpr double kPatrolWidth = 4.0;    // columns of ground a spread soldier patrols

int intProperty(const json& map, const std::string& name) {
    for (const json& p : map.at("properties"))
        if (p.at("name") == name) return p.at("value").get<int>();
    throw std::runtime_error("the map has no property '" + name + "'");
}

json& layerNamed(json& layers, const std::string& name) {
    for (json& l : layers)
        if (l.at("name") == name) return l;
    throw std::runtime_error("the map has no layer '" + name + "'");
}

// Every object layer, those inside groups too.
void objectLayers(json& layers, std::vector<json*>& out) {
    for (json& l : layers) {
        if (l.at("type") == "group") objectLayers(l.at("layers"), out);
        else if (l.at("type") == "objectgroup") out.push_back(&l);
    }
}

class LevelEditor {
public:
    explicit LevelEditor(json& map) : map_(map) {
        json& ground = layerNamed(map_.at("layers"), "Ground");
        const int width = ground.at("width").get<int>();
        const int surface = ground.at("height").get<int>() - intProperty(map_, "originY");
        surfaceY_ = surface * kTile;
        const json& data = ground.at("data");
        const int heroColumn = static_cast<int>(heroX() / kTile);
        for (int c = heroColumn + kClearOfHero; c < width; ++c)
            if (data.at(static_cast<size_t>(surface * width + c)).get<int>() != 0) groundColumns_.push_back(c);
    }

    int groundColumnCount() const { return static_cast<int>(groundColumns_.size()); }

    void removeAll(const std::string& type) {
        std::vector<json*> layers;
        objectLayers(map_.at("layers"), layers);
        for (json* l : layers) {
            json kept = json::array();
            for (json& o : l->at("objects"))
                if (o.at("type") != type) kept.push_back(std::move(o));
            l->at("objects") = std::move(kept);
        }
    }

    json& addLayer(const std::string& name) {
        json layer = {{"id", map_.at("nextlayerid").get<int>()}, {"name", name}, {"type", "objectgroup"},
                      {"objects", json::array()}, {"opacity", 1}, {"visible", true}, {"x", 0}, {"y", 0}};
        map_["nextlayerid"] = map_.at("nextlayerid").get<int>() + 1;
        map_.at("layers").push_back(std::move(layer));
        return map_.at("layers").back();
    }

    json point(const std::string& type, double x, double y) {
        return {{"id", nextId()}, {"name", ""}, {"type", type}, {"rotation", 0}, {"visible", true},
                {"x", x},         {"y", y},     {"width", 0},   {"height", 0},   {"point", true}};
    }

    int nextId() {
        const int id = map_.at("nextobjectid").get<int>();
        map_["nextobjectid"] = id + 1;
        return id;
    }

    // n places evenly along the ground's columns (right of the hero), as pixels from
    // the map's left edge; several share a column once n outnumbers the columns.
    std::vector<double> spreadOverGround(int n) const {
        std::vector<double> xs;
        const double columns = static_cast<double>(groundColumns_.size());
        for (int i = 0; i < n; ++i) {
            const double at = (i + 0.5) * columns / n;
            const double whole = std::floor(at);
            xs.push_back((groundColumns_[static_cast<size_t>(whole)] + (at - whole)) * kTile);
        }
        return xs;
    }

    // The first and last column of every unbroken stretch of ground holding one of xs.
    std::vector<std::pair<int, int>> stretchesUnder(const std::vector<double>& xs) const {
        std::vector<std::pair<int, int>> out;
        size_t next = 0;
        for (size_t i = 0; i < groundColumns_.size();) {
            size_t j = i;
            while (j + 1 < groundColumns_.size() && groundColumns_[j + 1] == groundColumns_[j] + 1) ++j;
            const double end = (groundColumns_[j] + 1) * kTile;
            const size_t before = next;
            while (next < xs.size() && xs[next] < end) ++next;
            if (next > before) out.emplace_back(groundColumns_[i], groundColumns_[j]);
            i = j + 1;
        }
        return out;
    }

    double surfaceY() const { return surfaceY_; }

private:
    double heroX() {
        for (const json& o : layerNamed(map_.at("layers"), "Characters").at("objects"))
            if (o.at("type") == "Player") return o.at("x").get<double>();
        throw std::runtime_error("the map has no Player");
    }

    json& map_;
    double surfaceY_ = 0;
    std::vector<int> groundColumns_;
};

// The soldiers of the sections in play at the start (half_3 starts switched off),
// shared out over their places: piles where each stood.
void pileSoldiers(json& map, int n) {
    LevelEditor level(map);
    std::vector<std::pair<json*, json>> places;
    for (const char* section : {"half_1", "half_2"}) {
        std::vector<json*> layers;
        objectLayers(layerNamed(map.at("layers"), section).at("layers"), layers);
        for (json* l : layers)
            for (const json& o : l->at("objects"))
                if (o.at("type") == "Soldier") places.emplace_back(l, o);
    }
    if (places.empty()) throw std::runtime_error("level 1 has no soldiers in play");
    level.removeAll("Soldier");
    for (int i = 0; i < n; ++i) {
        auto& [layer, original] = places[static_cast<size_t>(i) % places.size()];
        json copy = original;
        copy["id"] = level.nextId();
        layer->at("objects").push_back(std::move(copy));
    }
}

void spreadCoins(json& map, int n) {
    LevelEditor level(map);
    level.removeAll("Coin");
    json& layer = level.addLayer("grown coins");
    for (double x : level.spreadOverGround(n))
        layer.at("objects").push_back(level.point("Coin", x, level.surfaceY() - kCoinHeight));
}

// The ground and the platforms repeated n times end to end.
void repeatTiles(json& map, int n) {
    int width = 0;
    for (json& l : map.at("layers")) {
        if (l.at("type") != "tilelayer") continue;
        width = l.at("width").get<int>();
        const json& data = l.at("data");
        const int height = l.at("height").get<int>();
        json longer = json::array();
        for (int r = 0; r < height; ++r)
            for (int k = 0; k < n; ++k)
                for (int c = 0; c < width; ++c) longer.push_back(data.at(static_cast<size_t>(r * width + c)));
        l["data"] = std::move(longer);
        l["width"] = width * n;
    }
    map["width"] = width * n;
}

// As a designer spreads them: each soldier patrols a stretch of its own between two
// turn markers, a few units wide; the ground is laid end to end as often as they need.
void spreadSoldiers(json& map, int n) {
    const int groundColumns = LevelEditor(map).groundColumnCount();
    repeatTiles(map, std::max(1, static_cast<int>(std::ceil(n * kPatrolWidth / groundColumns))));
    LevelEditor level(map);
    level.removeAll("Soldier");
    json& layer = level.addLayer("grown soldiers");
    const std::vector<double> xs = level.spreadOverGround(n);
    for (double x : xs) layer.at("objects").push_back(level.point("Soldier", x, level.surfaceY() - kStandingFeet));
    // A marker at each end of a stretch of ground, and halfway between two soldiers
    // that share one.
    for (auto [first, last] : level.stretchesUnder(xs)) {
        const double begin = first * kTile + kTile / 4, end = (last + 1) * kTile - kTile / 4;
        double previous = begin;
        layer.at("objects").push_back(level.point("TurnMarker", begin, level.surfaceY()));
        for (double x : xs)
            if (x > begin && x < end) {
                if (previous > begin)
                    layer.at("objects").push_back(level.point("TurnMarker", (previous + x) / 2, level.surfaceY()));
                previous = x;
            }
        layer.at("objects").push_back(level.point("TurnMarker", end, level.surfaceY()));
    }
}

// Level 1 n times over: the ground, the platforms and every section's objects; the
// hero, the camera, the backdrop and the goal flag stay once.
void lengthen(json& map, int n) {
    const int width = map.at("width").get<int>();
    repeatTiles(map, n);
    LevelEditor level(map);
    std::vector<json*> layers;
    objectLayers(map.at("layers"), layers);
    for (json* l : layers) {
        const std::string name = l->at("name");
        if (name == "Characters" || name == "Scenery") continue;
        json& objects = l->at("objects");
        const size_t count = objects.size();
        for (int k = 1; k < n; ++k)
            for (size_t i = 0; i < count; ++i) {
                if (objects[i].at("type") == "GoalFlag") continue;
                json copy = objects[i];
                copy["id"] = level.nextId();
                copy["x"] = copy.at("x").get<double>() + k * width * kTile;
                objects.push_back(std::move(copy));
            }
    }
}

}  // namespace

Growth growthNamed(const std::string& name) {
    if (name == "spread-soldiers") return Growth::SpreadSoldiers;
    if (name == "piled-soldiers") return Growth::PiledSoldiers;
    if (name == "coins") return Growth::Coins;
    if (name == "length") return Growth::Length;
    throw std::runtime_error("no growth named '" + name + "' (spread-soldiers, piled-soldiers, coins, length)");
}

GrownContent::GrownContent(const std::string& contentDir, Growth what, int n) {
    std::string pattern = (fs::temp_directory_path() / "mirage-grown-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
    dir_ = pattern;
    try {
        // A real copy: the game refuses links that lead out of its content folder.
        fs::copy(contentDir, dir_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        const std::string file = dir_ + "/levels/Game1.tmj";
        json map = json::parse(readFile(file));
        switch (what) {
            case Growth::SpreadSoldiers: spreadSoldiers(map, n); break;
            case Growth::PiledSoldiers: pileSoldiers(map, n); break;
            case Growth::Coins: spreadCoins(map, n); break;
            case Growth::Length: lengthen(map, n); break;
        }
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        if (!out || !(out << map.dump())) throw std::runtime_error("cannot write '" + file + "'");
    } catch (...) {
        std::error_code ec;
        fs::remove_all(dir_, ec);
        throw;
    }
}

GrownContent::~GrownContent() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

}  // namespace bench
