/*
 * Turns sprite names into sheets and frames, reading a sheet's picture header and sidecar when its
 * name is first asked for. A request passes from frameOf, which remembers its answer in the sprite
 * renderer, through frame, which splits off the frame number, to sheet, the cache in front of
 * load. Sheets, broken ones included, stay cached as long as the catalog lives, so the pointers in
 * frames hold while the map grows but not after the catalog is gone. The rectangle functions give
 * the area a frame covers.
 */
#include "runtime/render/SpriteCatalog.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "runtime/content/Content.h"
#include "runtime/content/ContentJson.h"
#include "runtime/render/PictureHeader.h"
#include "runtime/render/SpriteRenderer.h"

namespace rt {

// Negating swaps the roles of min and max, so the two trade places to keep min the lower one: x
// from 1 to 3 becomes -3 to -1. The y step works on the result of the x step, so both may apply.
WorldRect WorldRect::mirrored(bool x, bool y) const {
    WorldRect r = *this;
    if (x) r = {{-r.max.x, r.min.y}, {-r.min.x, r.max.y}};
    if (y) r = {{r.min.x, -r.max.y}, {r.max.x, -r.min.y}};
    return r;
}

// After a rotation any corner can be the extreme one, so all four are mapped. The box grows from
// the first corner, not from an empty rectangle, which would pull in the origin.
WorldRect WorldRect::mapped(const Affine2& m) const {
    // Corner by corner rather than through an array, which went through memory.
    auto corner = [&m](Vec2 p) {
        Vec2 c = m.apply(p);
        return WorldRect{c, c};
    };
    WorldRect r = corner(min);
    r = r.united(corner({max.x, min.y}));
    r = r.united(corner(max));
    return r.united(corner({min.x, max.y}));
}

namespace {

Content* contentOf(World& world) {
    try {
        return &world.content();
    } catch (const MissingReference&) {
        return nullptr;
    }
}

}  // namespace

SpriteCatalog::SpriteCatalog(World& world) : System("sprites", {}), world_(world) {
    static std::atomic<uint64_t> catalogs{0};
    // Counts from 1, leaving 0 to mean "no answer yet" in a renderer. A serial is used because a
    // later catalog could have the same address as a destroyed one, whose sheets are gone.
    serial_ = ++catalogs;
}

// Writes the remembered answer into the renderer although it is const, so two threads must not ask
// about the same renderer at once.
SpriteFrame SpriteCatalog::frameOf(const SpriteRenderer& sr) {
    SpriteRenderer::Resolved& r = sr.resolved_;
    if (r.catalog != serial_ || r.name != sr.sprite_) {
        SpriteFrame f = frame(sr.sprite_);
        r.catalog = serial_;
        r.name = sr.sprite_;
        r.sheet = f.sheet;
        r.index = f.index;
    }
    return {r.sheet, r.index};
}

const SpriteSheet& SpriteCatalog::sheet(std::string_view groupAndName) {
    auto it = sheets_.find(groupAndName);
    // The lookup takes the string_view as it is; a std::string is built only on a miss. Broken
    // sheets are stored too, so load warns once per name.
    if (it == sheets_.end()) it = sheets_.emplace(std::string(groupAndName), load(groupAndName)).first;
    return *it->second;
}

SpriteFrame SpriteCatalog::frame(std::string_view sprite) {
    if (sprite.empty()) return {};
    size_t hash = sprite.find('#');
    // Without a '#' hash is npos and substr takes the whole name; "hero/head#3" asks for sheet
    // "hero/head".
    SpriteFrame f{&sheet(sprite.substr(0, hash)), 0};
    if (hash == std::string_view::npos) return f;
    std::string_view digits = sprite.substr(hash + 1);
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), f.index);
    // The end check rejects digits followed by something else: "3a" parses as 3 but stops early.
    if (ec != std::errc() || end != digits.data() + digits.size() || f.index < 0 || f.index >= f.sheet->frames) {
        if (badNames_.emplace(std::string(sprite)).second)
            world_.log().warn("sprite '" + std::string(sprite) + "': " + f.sheet->file + " has frames 0 to " +
                              std::to_string(f.sheet->frames - 1) + "; drawing frame 0");
        // Needed because from_chars may already have stored a number that is out of range, such as
        // 9 for a sheet of 4 frames.
        f.index = 0;
    }
    return f;
}

std::unique_ptr<SpriteSheet> SpriteCatalog::load(std::string_view groupAndName) {
    auto s = std::make_unique<SpriteSheet>();
    std::string base = "sprites/" + std::string(groupAndName);
    s->file = base + ".png";
    Content* content = contentOf(world_);
    std::string path = content ? content->resolve(s->file) : "";
    // Chosen in advance for an empty path, where readPictureFile is not called and cannot give a
    // reason.
    std::string why = content ? "the name leaves the content folder" : "there is no content folder";
    // Read before the picture, so that a placeholder is sized by the sidecar's pixelsPerUnit.
    if (!path.empty()) readSidecar(*s, base + ".json", content);
    // Read from the header and checked against the budget even headless, so a picture
    // too large to decode is the same placeholder in every run.
    PictureHeader header;
    if (path.empty() || !readPictureFile(path, {}, header, why)) {
        world_.log().warn("sprite '" + std::string(groupAndName) + "': cannot read " + s->file + " (" + why +
                          "); drawing a placeholder");
        s->broken = true;
        // Undoes a frame count from the sidecar, which would otherwise divide the placeholder: 32
        // by 32 pixels at 32 per unit must stay one frame of one unit.
        s->frames = 1;
        s->width = s->height = static_cast<int>(s->pixelsPerUnit);
        return s;
    }
    s->width = header.width;
    s->height = header.height;
    // Only a warning: frameWidth() rounds down, so 100 pixels in 3 frames give 33 each and the
    // last column is not used.
    if (s->width % s->frames != 0) {
        world_.log().warn(s->file + ": the width " + std::to_string(s->width) + " is not a whole number of " +
                          std::to_string(s->frames) + " frames");
    }
    return s;
}

void SpriteCatalog::readSidecar(SpriteSheet& s, const std::string& sidecar, Content* content) {
    std::error_code ec;
    // With an error code exists() does not throw; a failed check counts as no sidecar.
    if (!std::filesystem::exists(content->resolve(sidecar), ec)) return;  // the sidecar is optional
    std::string text, error;
    auto complain = [&](const std::string& what) { world_.log().warn(sidecar + ": " + what); };
    if (!content->readText(sidecar, text, error)) return complain(error);
    nlohmann::json j;
    Problems problems;
    if (!parseContentJson(text, sidecar, j, problems))
        return complain(problems.list()[0].message + "; using the defaults");
    if (!j.is_object()) return complain("not an object; using the defaults");

    // Each bad value is named and keeps its default; the rest of the sidecar still counts.
    auto positive = [&](const char* key, auto& dst, bool whole) {
        auto v = j.find(key);
        if (v == j.end()) return;
        // The type is tested before get, which throws on a value that is not a number.
        bool ok = whole ? v->is_number_integer() && v->get<int>() >= 1 : v->is_number() && v->get<double>() > 0;
        if (!ok)
            return complain(std::string("'") + key + "' must be " +
                            (whole ? "a whole number of at least 1" : "a number above 0"));
        dst = v->get<std::remove_reference_t<decltype(dst)>>();
    };
    positive("frames", s.frames, true);
    positive("pixelsPerUnit", s.pixelsPerUnit, false);
    positive("fps", s.fps, false);
    if (auto v = j.find("pivot"); v != j.end()) {
        if (v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number())
            s.pivot = {(*v)[0].get<float>(), (*v)[1].get<float>()};
        else
            complain("'pivot' must be [x, y]");
    }
    if (auto v = j.find("border"); v != j.end()) {
        bool ok = v->is_array() && v->size() == 4;
        // All four are checked before any is stored, so a bad border leaves the sheet without one.
        for (size_t i = 0; ok && i < 4; ++i) ok = (*v)[i].is_number_integer() && (*v)[i].get<int>() >= 0;
        if (!ok) return complain("'border' must be four whole numbers of pixels: left, right, top, bottom");
        s.hasBorder = true;
        for (size_t i = 0; i < 4; ++i) s.border[i] = (*v)[i].get<int>();
    }
}

WorldRect SpriteCatalog::localRect(const SpriteRenderer& sr, const SpriteFrame& frame) {
    Vec2 size = sr.drawMode == "tiled" ? sr.size : frame.sheet->frameSize();
    Vec2 pivot = frame.sheet->pivot;
    // Puts the pivot at the origin: a 2 by 1 sprite with pivot (0.5, 0) spans x -1 to 1 and y 0 to
    // 1, and flipY makes that y -1 to 0.
    WorldRect r{{-pivot.x * size.x, -pivot.y * size.y}, {(1 - pivot.x) * size.x, (1 - pivot.y) * size.y}};
    return r.mirrored(sr.flipX, sr.flipY);  // flips turn the sprite over about its pivot
}

}  // namespace rt
