// Levels drawn in the Tiled editor: a map (.tmj) with its tilesets (.tsj) is turned into
// the same scene data a scene file holds, so the loader, the validator and the dump treat
// both alike. docs/level-maps.md is the designers' page.
//
// - Tile layers draw their tiles (runs of one tile become one repeated sprite); a layer
//   with the property "solid" also gets colliders, merged into as few boxes as the
//   shape allows.
// - Object layers place templates: an object's class (or type, as older Tiled versions
//   write it) names the template, properties "Class.setting" change its settings, an
//   object property refers to another object.
// - Group layers become objects holding what their layers hold, so a level's sections
//   can be switched as a whole.
// - Map properties: "frame" names the level frame, "originY" says how many tiles of the
//   map lie below world height 0, and "id.Class.setting" changes a setting of an
//   object of the frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "runtime/content/Content.h"

namespace rt {

// Reads a file given relative to content/ (false, with a reason, when it cannot).
using ReadContentFile = std::function<bool(std::string_view relative, std::string& text, std::string& error)>;

// `mapFile` is relative to content/; tilesets are found relative to it. False when the
// map had problems (all of them are added, each naming the file, layer and object).
bool tiledMapToScene(const nlohmann::json& map, const std::string& mapFile, const ReadContentFile& read,
                     nlohmann::json& scene, Problems& problems);

// The same conversion a piece at a time, for loads spread over frames: the map's header,
// tilesets and names, then one top-level layer per step, then the map properties. The
// map, the reader and the problems must outlive it.
class TiledMapConversion {
public:
    TiledMapConversion(const nlohmann::json& map, const std::string& mapFile, const ReadContentFile& read,
                       Problems& problems);
    ~TiledMapConversion();
    TiledMapConversion(const TiledMapConversion&) = delete;
    TiledMapConversion& operator=(const TiledMapConversion&) = delete;

    // Runs the next step into `scene` (the same json every time); false when none is left.
    bool step(nlohmann::json& scene);
    // Done without problems.
    bool ok() const { return ok_; }

private:
    class Converter;
    std::unique_ptr<Converter> converter_;
    size_t next_ = 0;
    bool done_ = false;
    bool ok_ = false;
};

}  // namespace rt
