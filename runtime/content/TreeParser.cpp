/*
 * Turns scene and template JSON into a flat list of object descriptions, and later writes the
 * described settings into live components. Objects are appended depth first, parents before
 * children, and refer to one another by list index. An id may name an object that comes later, so
 * parseSetting leaves a fixup for it and resolveReferences fills in the indices once everything is
 * read. Mistakes go to a shared problem list and parsing carries on where it can, so one load can
 * report many. applySetting comes last, when the objects and their components exist.
 */
#include "runtime/content/TreeParser.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "runtime/content/ContentJson.h"
#include "runtime/core/World.h"

namespace rt {

using nlohmann::json;

namespace {

// Words for the "got ..." part of messages. The JSON library keeps signed and unsigned integers as
// separate types, so both map to one phrase; the default covers its binary and discarded values.
const char* jsonKind(const json& v) {
    switch (v.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "true/false";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "a whole number";
        case json::value_t::number_float: return "a number";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "a list";
        case json::value_t::object: return "an object";
        default: return "something else";
    }
}

// Far beyond any level or setting the game uses, and small enough that the physics'
// sums of positions, sizes and masses stay finite.
constexpr float kMaxMagnitude = 1e6f;

// `out` is written only on success, so a caller's default survives a refused value. Exactly
// 1000000 still passes; anything larger in size does not.
bool readNumber(const json& v, float& out) {
    float f = 0;
    if (!floatValue(v, f) || std::fabs(f) > kMaxMagnitude) return false;
    out = f;
    return true;
}

// `out` must have room for maxN floats. Elements the list leaves out keep what the caller put
// there: [3, 4] read into {0, 0, 0} gives {3, 4, 0}. A bad element stops the loop after earlier
// ones were already written.
bool readVec(const json& v, size_t minN, size_t maxN, float* out) {
    if (!v.is_array() || v.size() < minN || v.size() > maxN) return false;
    for (size_t i = 0; i < v.size(); ++i)
        if (!readNumber(v[i], out[i])) return false;
    return true;
}

// Appended to messages about vectors and placement numbers; the million is kMaxMagnitude, so
// change the two together.
const std::string kRange = " (numbers within a million either side of 0)";

// Edit distance, for "did you mean" hints on misspelt settings.
size_t distance(std::string_view a, std::string_view b) {
    // One row of the usual table is enough: before pass i, row[j] holds the cost of turning the
    // first i-1 characters of `a` into the first j of `b`. "helth" to "health" costs 1, a single
    // insertion.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t prev = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // row[j] still belongs to the previous pass here. It is kept because the next column
            // needs it as its diagonal, the cost before a match or a replacement.
            size_t cur = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, prev + (a[i - 1] == b[j - 1] ? 0 : 1)});
            prev = cur;
        }
    }
    return row[b.size()];
}

std::string suggestion(std::string_view wrong, const std::vector<std::string>& candidates) {
    std::string best;
    // Starting at 3 with a strict comparison allows at most two edits: "healht" still finds
    // "health" at distance 2, while a word three edits away gets no hint. On a tie the earlier
    // candidate wins.
    size_t bestD = 3;
    for (const std::string& c : candidates) {
        size_t d = distance(wrong, c);
        if (d < bestD) {
            bestD = d;
            best = c;
        }
    }
    return best.empty() ? "" : " (did you mean '" + best + "'?)";
}

// The keys a plain object may have. parseObject reports any other key, so a new key must be added
// here as well as read there.
const std::set<std::string, std::less<>> kObjectKeys{"id", "name", "tag", "active", "outsideSimulation", "layer",
                                                     "position", "rotation", "scale", "components", "children"};
// The keys of an object that places a template: the plain ones plus "prefab" and "set".
// expandInstance checks against this list instead of the one above.
const std::set<std::string, std::less<>> kInstanceKeys{"prefab", "id", "name", "tag", "active", "outsideSimulation",
                                                       "layer", "position", "rotation", "scale", "set",
                                                       "components", "children"};

}  // namespace

std::string lineColumn(std::string_view text, size_t byte) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

TreeParser::TreeParser(const Registry& registry, const RuntimeSettings& settings, PrefabLookup prefabs,
                       std::string file, Problems& problems)
    : registry_(registry), settings_(settings), prefabs_(std::move(prefabs)), file_(std::move(file)),
      problems_(problems) {}

void TreeParser::problem(const std::string& place, const std::string& message) {
    problems_.add(file_, place, message);
}

// tooLong answers with a reason, or with an empty string when the text is short enough. The reason
// is reported here, so callers only have to skip the value when this returns false.
bool TreeParser::fits(const std::string& text, std::size_t longest, const std::string& place) {
    std::string why = tooLong(text, longest);
    if (!why.empty()) problem(place, why);
    return why.empty();
}

// Messages prefer the id, since that is what other entries refer to. For an object without one the
// name is used, and parseObject gives nameless objects a fallback.
std::string TreeParser::placeOf(const ObjectTreeDesc& out, int object) const {
    const ObjectDesc& o = out.objects[static_cast<size_t>(object)];
    if (!o.id.empty()) return "object '" + o.id + "'";
    return "object named '" + o.name + "'";
}

// The order matters: frame objects first, then the scene's own, then "set", which needs every id,
// and references last. `frame` may be null, for a scene without one.
void TreeParser::parseScene(const json& root, ObjectTreeDesc& out, const SceneFrame* frame) {
    if (!root.is_object()) {
        problem("", "a scene file holds an object with an \"objects\" list");
        return;
    }
    // An unknown key is reported but does not stop the parse, so the objects below still get
    // checked.
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "objects" && it.key() != "frame" && it.key() != "set")
            problem("", "unknown key '" + it.key() + "' (a scene holds \"objects\", \"frame\" and \"set\")");
    auto objs = root.find("objects");
    if (objs == root.end() || !objs->is_array()) {
        problem("", "\"objects\" must be a list of objects");
        return;
    }
    if (frame) {
        // The frame's objects share the scene's ids, so each side may refer to the other.
        std::string sceneFile = std::exchange(file_, frame->file);
        // A root that is not an object yields end(), so the test below catches a wrong root, a
        // missing list and extra keys alike. After such a problem the scene's own objects are
        // still parsed.
        auto fobjs = frame->root.is_object() ? frame->root.find("objects") : frame->root.end();
        if (fobjs == frame->root.end() || !fobjs->is_array() || frame->root.size() != 1)
            problem("", "a frame file holds only an \"objects\" list");
        else
            for (const json& o : *fobjs) parseObject(o, -1, "", out);
        // Restored before the scene's objects are read, because problems and fixups take file_ as
        // the file to name.
        file_ = std::move(sceneFile);
    }
    for (const json& o : *objs) parseObject(o, -1, "", out);
    if (auto set = root.find("set"); set != root.end()) {
        if (!set->is_object()) problem("set", "\"set\" maps object ids to {class: settings}");
        else
            for (auto it = set->begin(); it != set->end(); ++it) {
                // Keys are full ids, so an object inside a placed template can be reached too:
                // "lamp1/bulb" is the object "bulb" of the instance "lamp1".
                auto id = ids_.find(it.key());
                if (id == ids_.end()) problem("set > " + it.key(), "no object in this scene or its frame has this id");
                else applyOverrides(out, id->second, it.value(), "set > " + it.key());
            }
    }
    // Runs after "set" so that references written in overrides are resolved along with the others.
    resolveReferences(out);
}

// With `out` empty at the start, the template's root gets index 0 and the rest follow it.
// expandInstance relies on that when it treats entry 0 as the root and shifts the other indices.
void TreeParser::parsePrefab(const json& root, ObjectTreeDesc& out) {
    if (!root.is_object()) {
        problem("", "a template file holds one object");
        return;
    }
    parseObject(root, -1, "", out);
    resolveReferences(out);
}

// Shared by plain objects and template instances. Only keys that are present change `d`, so an
// instance keeps the template's placement for whatever it leaves out.
void TreeParser::parsePlacement(const json& j, ObjectDesc& d, const std::string& where) {
    if (auto v = j.find("layer"); v != j.end()) {
        // Layers are given by name only: a value that is not a string becomes -1 and is reported
        // like an unknown name.
        int layer = v->is_string() ? settings_.layerIndex(v->get<std::string>()) : -1;
        if (layer < 0) problem(where, "unknown physics layer " + excerpt(*v) + " (see content/runtime.json)");
        else d.layer = layer;
    }
    if (auto v = j.find("position"); v != j.end()) {
        float p[3] = {0, 0, 0};
        if (!readVec(*v, 2, 3, p)) problem(where, "\"position\" must be [x, y] or [x, y, z]" + kRange);
        d.position = {p[0], p[1], p[2]};
    }
    if (auto v = j.find("rotation"); v != j.end()) {
        // A single number turns about z, so 90 becomes {0, 0, 90}; a list must name all three
        // axes.
        float r[3] = {0, 0, 0};
        if (v->is_number() ? !readNumber(*v, r[2]) : !readVec(*v, 3, 3, r))
            problem(where, "\"rotation\" must be degrees about z or [x, y, z] in degrees" + kRange);
        d.rotation = {r[0], r[1], r[2]};
    }
    if (auto v = j.find("scale"); v != j.end()) {
        // Axes not given stay at 1. The number 2 scales x and y and gives {2, 2, 1}, and [2, 3]
        // gives {2, 3, 1}.
        float sc[3] = {1, 1, 1};
        if (v->is_number() ? !readNumber(*v, sc[0]) : !readVec(*v, 2, 3, sc))
            problem(where, "\"scale\" must be a number, [x, y] or [x, y, z]" + kRange);
        else if (v->is_number()) sc[1] = sc[0];
        d.scale = {sc[0], sc[1], sc[2]};
    }
}

// Appends the object and then, recursively, its children. Returns the object's index in
// out.objects, or -1 when nothing was added; `parent` is such an index, or -1 for a top-level
// object.
int TreeParser::parseObject(const json& j, int parent, const std::string& idPrefix, ObjectTreeDesc& out) {
    // Until an id is known, messages use the index the object is about to get.
    std::string where = "object #" + std::to_string(out.objects.size());
    if (!j.is_object()) {
        problem(where, "expected an object, got " + std::string(jsonKind(j)));
        return -1;
    }
    if (j.contains("prefab")) return expandInstance(j, parent, idPrefix, out);

    ObjectDesc d;
    d.parent = parent;
    // Set before "tag" is read, so an object without a usable tag keeps the neutral one.
    d.tag = settings_.neutralTag;
    if (auto id = j.find("id"); id != j.end()) {
        if (!id->is_string()) problem(where, "\"id\" must be a string");
        else if (fits(id->get<std::string>(), kMaxNameLength, where + " > id")) d.id = idPrefix + id->get<std::string>();
    }
    if (!d.id.empty()) where = "object '" + d.id + "'";
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!kObjectKeys.count(it.key())) {
            std::vector<std::string> keys(kObjectKeys.begin(), kObjectKeys.end());
            problem(where, "unknown key '" + it.key() + "'" + suggestion(it.key(), keys));
        }
    // Reads an optional string key. A wrong type or an overlong text is reported and leaves `dst`
    // as it was.
    auto str = [&](const char* key, std::string& dst) {
        if (auto v = j.find(key); v != j.end()) {
            if (!v->is_string()) problem(where, std::string("\"") + key + "\" must be a string, got " + jsonKind(*v));
            else if (fits(v->get<std::string>(), kMaxNameLength, where + " > " + key)) dst = v->get<std::string>();
        }
    };
    str("name", d.name);
    str("tag", d.tag);
    // The fallback name is the last part of the id: "gate/lamp" gives "lamp". Without a slash
    // rfind returns npos, and npos + 1 wraps to 0, which keeps the whole id.
    if (d.name.empty()) d.name = d.id.empty() ? "Object" : d.id.substr(d.id.rfind('/') + 1);
    if (auto v = j.find("active"); v != j.end()) {
        if (v->is_boolean()) d.active = v->get<bool>();
        else problem(where, "\"active\" must be true or false");
    }
    if (auto v = j.find("outsideSimulation"); v != j.end()) {
        if (v->is_boolean()) d.outsideSimulation = v->get<bool>();
        else problem(where, "\"outsideSimulation\" must be true or false");
    }
    parsePlacement(j, d, where);

    int index = static_cast<int>(out.objects.size());
    if (!d.id.empty()) {
        // The first object keeps a doubled id, so references go to that one. The second is still
        // appended, which lets its components and children be checked as well.
        if (ids_.count(d.id)) problem(where, "the id '" + d.id + "' is used twice in this file");
        else ids_[d.id] = index;
    }
    // `d` is empty from here on. The object is addressed by index, because parsing children
    // appends to this vector and may move its elements.
    out.objects.push_back(std::move(d));

    // This has to follow the push_back: parseComponents adds to the object already stored in the
    // list.
    if (auto comps = j.find("components"); comps != j.end()) {
        if (comps->is_array()) parseComponents(out, index, *comps);
        else problem(where, "\"components\" must be a list");
    }
    if (auto kids = j.find("children"); kids != j.end()) {
        if (!kids->is_array()) problem(where, "\"children\" must be a list");
        else
            for (const json& k : *kids) parseObject(k, index, idPrefix, out);
    }
    return index;
}

// Copies a template's resolved objects to the end of the list, then applies what the placement
// changes, from name and tag through placement and components to "set" and children. Returns the
// index of the instance's root, or -1 when there is no template to copy.
int TreeParser::expandInstance(const json& j, int parent, const std::string& idPrefix, ObjectTreeDesc& out) {
    std::string where = "object #" + std::to_string(out.objects.size());
    // Reading a missing key of a const json is undefined, so call this only when "prefab" is
    // present, as parseObject checks.
    const json& p = j["prefab"];
    if (!p.is_string()) {
        problem(where, "\"prefab\" must be the name of a template");
        return -1;
    }
    std::string prefabName = p.get<std::string>();
    std::string id;
    if (auto v = j.find("id"); v != j.end() && v->is_string() && fits(v->get<std::string>(), kMaxNameLength, where + " > id"))
        id = idPrefix + v->get<std::string>();
    if (!id.empty()) where = "object '" + id + "'";
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!kInstanceKeys.count(it.key())) {
            std::vector<std::string> keys(kInstanceKeys.begin(), kInstanceKeys.end());
            problem(where, "unknown key '" + it.key() + "'" + suggestion(it.key(), keys));
        }
    const PrefabDesc* prefab = prefabs_(prefabName, true);
    // A description without objects is refused too, since the code below needs a root at `base`.
    if (!prefab || prefab->objects.empty()) {
        problem(where, "no template named '" + prefabName + "' (content/prefabs/" + prefabName + ".json)");
        return -1;
    }
    // The template's indices count from its own root, so adding `base` turns them into indices of
    // this list.
    int base = static_cast<int>(out.objects.size());
    // Inner ids stay unique per instance, also for instances without an id of their own.
    std::string prefix = (id.empty() ? "#" + std::to_string(base) : id) + "/";
    for (size_t k = 0; k < prefab->objects.size(); ++k) {
        ObjectDesc d = prefab->objects[k];
        // The root hangs under the placement's parent. With base 5, a template object whose parent
        // is 0 gets parent 5.
        d.parent = k == 0 ? parent : base + d.parent;
        // The root takes the placement's id, even an empty one, in place of its id in the
        // template. Inner objects get the prefix: "bulb" becomes "lamp1/bulb", or "#12/bulb" for
        // an instance without an id at base 12.
        if (k == 0) d.id = id;
        else if (!d.id.empty()) d.id = prefix + d.id;
        for (ComponentDesc& c : d.components)
            for (SettingDesc& s : c.settings) {
                // References in a template are already indices, so they are shifted like the
                // parents: with base 5, index 2 becomes 7. A negative index means no object and
                // must stay negative. Single references, lists and binding targets each need this;
                // a new kind of value holding an index would too.
                if (auto* r = std::get_if<LocalRef>(&s.value); r && r->index >= 0) r->index += base;
                if (auto* rs = std::get_if<std::vector<LocalRef>>(&s.value))
                    for (LocalRef& r2 : *rs)
                        if (r2.index >= 0) r2.index += base;
                if (auto* b = std::get_if<BindingDesc>(&s.value); b && b->target.index >= 0) b->target.index += base;
            }
        if (!d.id.empty()) {
            if (ids_.count(d.id)) problem(where, "the id '" + d.id + "' is used twice in this file");
            else ids_[d.id] = static_cast<int>(out.objects.size());
        }
        out.objects.push_back(std::move(d));
    }
    // Taken only after the loop, whose push_back calls may move the elements. For the same reason
    // it must not be used once the children below are parsed.
    ObjectDesc& root = out.objects[static_cast<size_t>(base)];
    for (auto [key, dst] : {std::pair{"name", &root.name}, std::pair{"tag", &root.tag}})
        if (auto v = j.find(key); v != j.end() && v->is_string() &&
                                  fits(v->get<std::string>(), kMaxNameLength, where + " > " + key))
            *dst = v->get<std::string>();
    if (auto v = j.find("active"); v != j.end() && v->is_boolean()) root.active = v->get<bool>();
    if (auto v = j.find("outsideSimulation"); v != j.end() && v->is_boolean()) root.outsideSimulation = v->get<bool>();
    // Works on the copied root, so the placement's values replace the template's, and the template
    // itself stays unchanged for later instances.
    parsePlacement(j, root, where);
    // A placement may add components of its own (a level's goal flag class on the shared
    // flag); "set" may then change them like the template's own.
    if (auto comps = j.find("components"); comps != j.end()) {
        if (comps->is_array()) parseComponents(out, base, *comps);
        else problem(where, "\"components\" must be a list");
    }
    // Overrides reach only the root's components here; objects further inside are changed through
    // the scene's own "set".
    if (auto v = j.find("set"); v != j.end()) applyOverrides(out, base, *v, where);
    // Children added by the placement get the caller's prefix, not the instance's: a child "key"
    // placed under "chest" has the id "key", not "chest/key".
    if (auto kids = j.find("children"); kids != j.end() && kids->is_array())
        for (const json& k : *kids) parseObject(k, base, idPrefix, out);
    return base;
}

// Merges {class: {setting: value}} into components the object already has; it adds settings but no
// components. Each class is handled alone, so a problem with one does not stop the others.
void TreeParser::applyOverrides(ObjectTreeDesc& out, int object, const json& set, const std::string& place) {
    if (!set.is_object()) {
        problem(place, "\"set\" must map class names to settings, e.g. {\"SdrScript\": {\"health\": 20}}");
        return;
    }
    for (auto it = set.begin(); it != set.end(); ++it) {
        ObjectDesc& o = out.objects[static_cast<size_t>(object)];
        // Finds the first component with exactly this class name. When an object has two of a
        // class, the override changes the earlier one.
        size_t ci = 0;
        while (ci < o.components.size() && o.components[ci].cls->name() != it.key()) ++ci;
        if (ci == o.components.size()) {
            problem(place, "the template has no " + it.key() + " to set");
            continue;
        }
        // A copy, because the "class" key added below must not end up in the caller's json.
        json fake = it.value();
        if (!fake.is_object()) {
            problem(place + " > " + it.key(), "expected an object of settings");
            continue;
        }
        // Parse the overrides like a component of their own, then merge them in.
        fake["class"] = it.key();
        // The index the temporary component will get. Its fixups carry this number, which is how
        // they are found again below.
        size_t before = o.components.size();
        parseComponents(out, object, json::array({fake}));
        ObjectDesc& o2 = out.objects[static_cast<size_t>(object)];
        // Nothing was appended, so there is nothing to merge or to take off again.
        if (o2.components.size() <= before) continue;
        // Taken off again at once, so the object keeps its number of components and the next class
        // in "set" gets the same temporary index.
        ComponentDesc extra = std::move(o2.components.back());
        o2.components.pop_back();
        for (size_t k = 0; k < extra.settings.size(); ++k) {
            SettingDesc& s = extra.settings[k];
            auto& dst = o2.components[ci].settings;
            // Settings are the same when they point to the same FieldInfo. If the component holds
            // health and speed, an override of health replaces slot 0, and one of a setting it
            // lacks is appended as slot 2.
            auto same = std::find_if(dst.begin(), dst.end(), [&](const SettingDesc& e) { return e.field == s.field; });
            size_t at;
            if (same != dst.end()) {
                *same = s;
                at = static_cast<size_t>(same - dst.begin());
            } else {
                dst.push_back(s);
                at = dst.size() - 1;
            }
            // References in the override now live in the template's component.
            for (RefFixup& f : fixups_)
                if (f.object == object && f.component == before && f.setting == k) {
                    // With three components, an override of component 1 is parsed as component 3,
                    // so its fixup moves from (3, k) to (1, at). Left alone it would point past
                    // the end and be skipped by resolveReferences, or be mistaken for one of the
                    // next class in "set".
                    f.component = ci;
                    f.setting = at;
                }
        }
    }
}

// Appends one description per valid entry. An unknown class drops the whole component, while a bad
// setting drops only itself, so the remaining settings are still checked.
void TreeParser::parseComponents(ObjectTreeDesc& out, int object, const json& list) {
    std::string where = placeOf(out, object);
    for (const json& cj : list) {
        if (!cj.is_object() || !cj.contains("class") || !cj["class"].is_string()) {
            problem(where, "each component needs a \"class\" name");
            continue;
        }
        std::string clsName = cj["class"].get<std::string>();
        const ClassInfoBase* cls = registry_.find(clsName);
        if (!cls) {
            std::vector<std::string> names;
            for (const auto& c : registry_.all()) names.push_back(c->name());
            problem(where, "unknown component class '" + clsName + "'" + suggestion(clsName, names));
            continue;
        }
        ComponentDesc cd;
        cd.cls = cls;
        ObjectDesc& o = out.objects[static_cast<size_t>(object)];
        // The component is appended only after its settings are parsed, so this size is the index
        // it will have, and fixups can use it already.
        size_t componentIndex = o.components.size();
        for (auto it = cj.begin(); it != cj.end(); ++it) {
            if (it.key() == "class") continue;
            std::string place = where + " > " + clsName + "." + it.key();
            const FieldInfo* f = cls->findField(it.key());
            if (!f) {
                // Only fields that scene data may set are offered as hints; the others would be
                // refused just below.
                std::vector<std::string> names;
                for (const FieldInfo& fi : cls->fields())
                    if (fi.setting) names.push_back(fi.name);
                problem(place, clsName + " has no setting '" + it.key() + "'" + suggestion(it.key(), names));
                continue;
            }
            if (!f->setting) {
                problem(place, "'" + it.key() + "' is filled by the game, not by scene data");
                continue;
            }
            SettingDesc sd;
            sd.field = f;
            // parseSetting cannot know where its value will be stored. The fixups it adds are the
            // ones from this position on, and they get their object, component and setting here.
            size_t fixupsBefore = fixups_.size();
            if (!parseSetting(*f, it.value(), sd.value, place)) continue;
            for (size_t k = fixupsBefore; k < fixups_.size(); ++k) {
                fixups_[k].object = object;
                fixups_[k].component = componentIndex;
                // The setting is pushed right after this loop, so the current size is its index.
                fixups_[k].setting = cd.settings.size();
            }
            cd.settings.push_back(std::move(sd));
        }
        out.objects[static_cast<size_t>(object)].components.push_back(std::move(cd));
    }
}

// Checks a json value against the field's type and stores the matching alternative in `out`. On a
// wrong value it reports the problem at `place` and returns false, and the caller then leaves the
// setting out.
bool TreeParser::parseSetting(const FieldInfo& f, const json& v, SettingValue& out, const std::string& place) {
    // Reports and returns false in one go, so a case can end with "return bad(...)".
    auto bad = [&](const std::string& expected) {
        problem(place, "expected " + expected + ", got " + jsonKind(v) + " " + excerpt(v));
        return false;
    };
    switch (f.type) {
        case FieldType::Bool:
            if (!v.is_boolean()) return bad("true or false");
            out = v.get<bool>();
            return true;
        case FieldType::Int: {
            int i = 0;
            if (!intValue(v, i)) return bad("a whole number from -2147483648 to 2147483647");
            out = i;
            return true;
        }
        case FieldType::Float: {
            float number = 0;
            // Tested apart from the range so that a string and a number that is too large get
            // different messages.
            if (!v.is_number()) return bad("a number");
            if (!readNumber(v, number)) return bad("a number within a million either side of 0");
            out = number;
            return true;
        }
        case FieldType::String:
            if (!v.is_string()) return bad("a string");
            if (!fits(v.get<std::string>(), kMaxTextLength, place)) return false;
            // An empty list of choices means any text is allowed; otherwise the match must be
            // exact, including case.
            if (!f.choices.empty() && std::find(f.choices.begin(), f.choices.end(), v.get<std::string>()) == f.choices.end()) {
                std::string words;
                for (const auto& c : f.choices) words += (words.empty() ? "" : ", ") + c;
                problem(place, "must be one of " + words + ", got " + excerpt(v));
                return false;
            }
            out = v.get<std::string>();
            return true;
        case FieldType::Vec2: {
            // Needs no starting values: with both limits at 2, readVec either fills the two or
            // fails.
            float p[2];
            if (!readVec(v, 2, 2, p)) return bad("[x, y]" + kRange);
            out = Vec2{p[0], p[1]};
            return true;
        }
        case FieldType::Vec3: {
            float p[3] = {0, 0, 0};
            if (!readVec(v, 2, 3, p)) return bad("[x, y] or [x, y, z]" + kRange);
            out = Vec3{p[0], p[1], p[2]};
            return true;
        }
        case FieldType::Vec2List: {
            if (!v.is_array()) return bad("a list of [x, y] points");
            std::vector<Vec2> pts;
            for (const json& e : v) {
                float p[2];
                if (!readVec(e, 2, 2, p)) return bad("a list of [x, y] points");
                pts.push_back({p[0], p[1]});
            }
            out = std::move(pts);
            return true;
        }
        case FieldType::Color: {
            // Alpha starts at 1, so [1, 0, 0] is a fully opaque red.
            float c[4] = {1, 1, 1, 1};
            if (!readVec(v, 3, 4, c)) return bad("[r, g, b] or [r, g, b, a], each 0 to 1");
            out = Color{c[0], c[1], c[2], c[3]};
            return true;
        }
        case FieldType::Object:
        case FieldType::Component:
            if (v.is_null()) {
                out = LocalRef{};
                return true;
            }
            if (!v.is_string()) return bad("the id of an object in this file, or null");
            out = LocalRef{};
            // The object may come later in the file, so only its id is noted. The -1 marks a fixup
            // that no setting owns yet; parseComponents replaces it. The file is stored now
            // because file_ changes between a frame and its scene.
            fixups_.push_back({-1, 0, 0, {v.get<std::string>()}, {}, place, file_});
            return true;
        case FieldType::ObjectList: {
            if (!v.is_array()) return bad("a list of object ids");
            std::vector<std::string> ids;
            for (const json& e : v) {
                // A null keeps its place as an empty id: ["a", null, "b"] gives three entries, and
                // the middle one resolves to no object without a problem.
                if (e.is_null()) ids.emplace_back();
                else if (e.is_string()) ids.push_back(e.get<std::string>());
                else return bad("a list of object ids");
            }
            // Sized now, because resolveReferences fills the entries by position.
            out = std::vector<LocalRef>(ids.size());
            fixups_.push_back({-1, 0, 0, std::move(ids), {}, place, file_});
            return true;
        }
        case FieldType::Prefab: {
            if (v.is_null()) {
                // The cast picks the pointer alternative of the value; a bare nullptr would not
                // name its type.
                out = static_cast<const PrefabDesc*>(nullptr);
                return true;
            }
            if (!v.is_string()) return bad("the name of a template, or null");
            // Only the pointer is stored and no objects are copied, so the template's description
            // must outlive this tree.
            const PrefabDesc* p = prefabs_(v.get<std::string>(), false);
            if (!p) {
                problem(place, "no template named '" + v.get<std::string>() + "' (content/prefabs/" +
                                   v.get<std::string>() + ".json)");
                return false;
            }
            out = p;
            return true;
        }
        case FieldType::LayerMask: {
            LayerMask m;
            auto addLayer = [&](const json& e) {
                int i = e.is_string() ? settings_.layerIndex(e.get<std::string>()) : -1;
                if (i < 0) {
                    problem(place, "unknown physics layer " + excerpt(e));
                    return false;
                }
                // One bit per layer index: layers 0 and 3 add 1 and 8. Naming a layer twice
                // changes nothing.
                m.bits |= 1u << i;
                return true;
            };
            if (v.is_string()) {
                if (!addLayer(v)) return false;
            } else if (v.is_array()) {
                for (const json& e : v)
                    if (!addLayer(e)) return false;
            } else {
                return bad("a layer name or a list of layer names");
            }
            out = m;
            return true;
        }
        case FieldType::Clip:
            if (!v.is_string()) return bad("the name of an audio clip");
            if (!fits(v.get<std::string>(), kMaxNameLength, place)) return false;
            out = ClipRef{v.get<std::string>()};
            return true;
        // The class, method and argument are checked here, as they need only the registry. Whether
        // the target has such a component waits for resolveReferences, when all objects are known.
        case FieldType::Binding: {
            if (!v.is_object() || !v.contains("target") || !v.contains("call") || !v["call"].is_string() ||
                !v["target"].is_string())
                return bad("{\"target\": id, \"call\": \"Class.Method\", \"arg\": value}");
            std::string call = v["call"].get<std::string>();
            // Splits at the first dot: "Door.Open" is the class "Door" and the method "Open".
            size_t dot = call.find('.');
            if (dot == std::string::npos) {
                problem(place, "\"call\" must be Class.Method, got '" + call + "'");
                return false;
            }
            BindingDesc b;
            b.cls = registry_.find(std::string_view(call).substr(0, dot));
            if (!b.cls) {
                problem(place, "unknown class '" + call.substr(0, dot) + "'");
                return false;
            }
            b.method = b.cls->findMethod(std::string_view(call).substr(dot + 1));
            if (!b.method) {
                std::vector<std::string> names;
                for (const MethodInfo& m : b.cls->methods()) names.push_back(m.name);
                problem(place, b.cls->name() + " has no method '" + call.substr(dot + 1) + "' that controls may call" +
                                   suggestion(call.substr(dot + 1), names));
                return false;
            }
            if (auto pv = v.find("passValue"); pv != v.end()) {
                if (!pv->is_boolean()) return bad("{\"target\": id, \"call\": ..., \"passValue\": true or false}");
                b.passValue = pv->get<bool>();
            }
            // A toggle passes its state, a slider its value.
            if (b.passValue && b.method->arg != ArgType::Bool && b.method->arg != ArgType::Float) {
                problem(place, call + " takes " + argTypeName(b.method->arg) +
                                   ", so it cannot take a toggle's state or a slider's value");
                return false;
            }
            if (auto a = v.find("arg"); a != v.end()) {
                // Each case stores the argument only when the json value fits the method's type.
                // Otherwise b.arg keeps the value it was made with, and the comparison after the
                // switch reports the mismatch.
                switch (b.method->arg) {
                    case ArgType::Bool:
                        if (a->is_boolean()) b.arg = a->get<bool>();
                        break;
                    case ArgType::Int:
                        // A number written with a decimal point is refused for an int argument,
                        // even 2.0.
                        if (int i = 0; a->is_number_integer() && intValue(*a, i)) b.arg = i;
                        break;
                    case ArgType::Float:
                        if (float n = 0; readNumber(*a, n)) b.arg = n;
                        break;
                    case ArgType::String:
                        // Returns at once, so a text that is too long is reported for its length
                        // and not a second time for its type.
                        if (a->is_string() && !fits(a->get<std::string>(), kMaxTextLength, place + " > arg")) return false;
                        if (a->is_string()) b.arg = a->get<std::string>();
                        break;
                    case ArgType::None: break;
                }
                if (argTypeOf(b.arg) != b.method->arg) {
                    problem(place, call + " takes " + argTypeName(b.method->arg) + ", got " + excerpt(*a));
                    return false;
                }
            } else if (b.method->arg != ArgType::None && !b.passValue && b.method->arg != ArgType::Int) {
                // An int argument may be left out (animation events pass 0 by default).
                problem(place, call + " needs an \"arg\" (" + argTypeName(b.method->arg) + ")");
                return false;
            }
            out = std::move(b);
            // A binding has no list of ids; its target travels in the fixup's own field, which
            // resolveReferences reads for this kind of value.
            fixups_.push_back({-1, 0, 0, {}, v["target"].get<std::string>(), place, file_});
            return true;
        }
    }
    return false;
}

// Tells whether a component of class `cls` would fit the field. The field's matcher needs a real
// component, so a throwaway one is created and the answer is kept per class and field. The cache
// is keyed by address, so classes and fields must stay where they are while the parser lives.
bool TreeParser::classIsA(const ClassInfoBase& cls, const FieldInfo& f) {
    auto& perClass = isA_[&cls];
    auto it = perClass.find(&f);
    if (it != perClass.end()) return it->second;
    std::unique_ptr<Component> probe = cls.create();
    bool yes = f.componentMatches && f.componentMatches(*probe);
    perClass[&f] = yes;
    return yes;
}

// Second pass: replaces the noted ids with object indices. It needs the complete list and ids_, so
// the parse functions call it last.
void TreeParser::resolveReferences(ObjectTreeDesc& out) {
    auto lookup = [&](const std::string& id, const std::string& place) -> int {
        // An empty id stands for a null in the data and is no problem. An unknown id is reported,
        // and both give -1.
        if (id.empty()) return -1;
        auto it = ids_.find(id);
        if (it == ids_.end()) {
            problem(place, "refers to '" + id + "', but no object in this file has that id");
            return -1;
        }
        return it->second;
    };
    const std::string ownFile = file_;
    for (const RefFixup& f : fixups_) {
        if (f.object < 0) continue;
        file_ = f.file;  // problems name the file that wrote the reference: the scene or its frame
        auto& comps = out.objects[static_cast<size_t>(f.object)].components;
        // Skips a fixup whose setting is not in the list, instead of reading past its end.
        if (f.component >= comps.size() || f.setting >= comps[f.component].settings.size()) continue;
        SettingDesc& s = comps[f.component].settings[f.setting];
        if (auto* b = std::get_if<BindingDesc>(&s.value)) {
            int target = lookup(f.bindingTarget, f.place);
            b->target.index = target;
            // lookup has already reported a missing target, so the check for the class would only
            // add a second message.
            if (target < 0) continue;
            bool found = false;
            for (const ComponentDesc& c : out.objects[static_cast<size_t>(target)].components) {
                if (c.cls == b->cls) found = true;
                else {
                    // Not the same class, but perhaps one derived from it; isInstance needs an
                    // object to ask, so one is created for the test and dropped.
                    std::unique_ptr<Component> probe = c.cls->create();
                    if (b->cls->isInstance(*probe)) found = true;
                }
            }
            if (!found) problem(f.place, "'" + f.bindingTarget + "' has no " + b->cls->name() + " to call");
        } else if (auto* list = std::get_if<std::vector<LocalRef>>(&s.value)) {
            for (size_t k = 0; k < f.ids.size() && k < list->size(); ++k) (*list)[k].index = lookup(f.ids[k], f.place);
        } else if (auto* r = std::get_if<LocalRef>(&s.value)) {
            r->index = lookup(f.ids.empty() ? std::string() : f.ids[0], f.place);
            // A component reference needs more than an existing object: one of its components must
            // match the field. If none does, the index goes back to -1.
            if (r->index >= 0 && s.field->type == FieldType::Component) {
                bool found = false;
                for (const ComponentDesc& c : out.objects[static_cast<size_t>(r->index)].components)
                    if (classIsA(*c.cls, *s.field)) found = true;
                if (!found) {
                    // The field may name a type that is not registered itself, and then the
                    // message says "matching" instead of a class name.
                    const ClassInfoBase* want = registry_.find(s.field->componentType);
                    problem(f.place, "'" + f.ids[0] + "' has no " + (want ? want->name() : std::string("matching")) +
                                         " component");
                    r->index = -1;
                }
            }
        }
    }
    // Cleared so that another call cannot resolve the same entries twice. ids_ is kept, so ids
    // read by this parser stay known to it.
    fixups_.clear();
    file_ = ownFile;
}

// --- turning descriptions into objects ---

void applySetting(Component& c, const SettingDesc& s, const std::vector<GameObject*>& made) {
    // The address is a plain void pointer, so the casts below are right only if field->type names
    // the member's real type. The value must hold the same kind, or std::get throws; parseSetting
    // pairs them up.
    void* p = s.field->address(c);
    // `made` must follow the order of the tree's objects, since references are indices into it. An
    // index of -1, one beyond the end or an object that was not made gives an empty reference.
    auto objectAt = [&](LocalRef r) -> ObjectRef {
        if (r.index < 0 || static_cast<size_t>(r.index) >= made.size() || !made[static_cast<size_t>(r.index)]) return {};
        return made[static_cast<size_t>(r.index)]->ref();
    };
    switch (s.field->type) {
        case FieldType::Bool: *static_cast<bool*>(p) = std::get<bool>(s.value); break;
        case FieldType::Int: *static_cast<int*>(p) = std::get<int>(s.value); break;
        case FieldType::Float: *static_cast<float*>(p) = std::get<float>(s.value); break;
        case FieldType::String: *static_cast<std::string*>(p) = std::get<std::string>(s.value); break;
        case FieldType::Vec2: *static_cast<Vec2*>(p) = std::get<Vec2>(s.value); break;
        case FieldType::Vec3: *static_cast<Vec3*>(p) = std::get<Vec3>(s.value); break;
        case FieldType::Vec2List: *static_cast<std::vector<Vec2>*>(p) = std::get<std::vector<Vec2>>(s.value); break;
        case FieldType::Color: *static_cast<Color*>(p) = std::get<Color>(s.value); break;
        case FieldType::Object: *static_cast<ObjectRef*>(p) = objectAt(std::get<LocalRef>(s.value)); break;
        case FieldType::ObjectList: {
            auto& dst = *static_cast<std::vector<ObjectRef>*>(p);
            // The list from the data replaces the component's own entries instead of adding to
            // them. References without an object stay in as empty entries, so positions are kept.
            dst.clear();
            for (LocalRef r : std::get<std::vector<LocalRef>>(s.value)) dst.push_back(objectAt(r));
            break;
        }
        case FieldType::Component: {
            auto& dst = *static_cast<ComponentRefBase*>(p);
            // Emptied first, so the reference stays empty when the object is missing or nothing on
            // it matches. The first match in component order wins, so the target's components must
            // exist before this runs.
            dst = {};
            if (ObjectRef o = objectAt(std::get<LocalRef>(s.value)))
                for (Component* k : o->components())
                    if (s.field->componentMatches(*k)) {
                        dst = k->selfRef();
                        break;
                    }
            break;
        }
        case FieldType::Prefab: static_cast<Prefab*>(p)->desc = std::get<const PrefabDesc*>(s.value); break;
        case FieldType::LayerMask: *static_cast<LayerMask*>(p) = std::get<LayerMask>(s.value); break;
        case FieldType::Clip: *static_cast<ClipRef*>(p) = std::get<ClipRef>(s.value); break;
        case FieldType::Binding: {
            const BindingDesc& b = std::get<BindingDesc>(s.value);
            Binding& dst = *static_cast<Binding*>(p);
            // Only the target object is stored; the component to call is not looked up here.
            dst.target = objectAt(b.target);
            dst.cls = b.cls;
            dst.method = b.method;
            dst.arg = b.arg;
            dst.passValue = b.passValue;
            break;
        }
    }
}

}  // namespace rt
