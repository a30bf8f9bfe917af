/*
 * Turns the JSON text of an animation controller into a Controller whose parts refer to each other
 * by index, and samples its tracks at a given time. parseController reads the text and hands the
 * tree to a Parser, which fills the Controller in a fixed order: parameters, then clips with their
 * tracks and events, then layers, since states look up clips and parameters, and transitions look
 * up states. Bad input is recorded in the Problems list and parsing goes on where it can, so one
 * run can report many mistakes. A single recorded problem makes parseController drop the whole
 * result, so half-filled data never leaves it.
 */
#include "runtime/anim/Controller.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "runtime/content/Content.h"
#include "runtime/content/ContentJson.h"
#include "runtime/content/TreeParser.h"
#include "runtime/core/ClassInfo.h"

namespace rt {

using nlohmann::json;

// Also tells which value list of a Track is filled: numbers for these properties, sprites or flags
// for the rest. Track::sample and parseKey both depend on that split, so a property added here
// needs a case in parseKey that fills numbers.
bool isNumeric(Property p) {
    return p == Property::Position || p == Property::Rotation || p == Property::Scale || p == Property::Alpha;
}

// Not the opposite of isNumeric: alpha satisfies both, and active satisfies neither.
bool needsSprite(Property p) { return p == Property::Alpha || p == Property::Sprite || p == Property::Visible; }

// These names are part of the file format as well as message text: parseTrack finds a track's
// property by comparing its "property" string with them, so changing one makes existing files
// fail.
const char* propertyName(Property p) {
    switch (p) {
        case Property::Position:
            return "position";
        case Property::Rotation:
            return "rotation";
        case Property::Scale:
            return "scale";
        case Property::Alpha:
            return "alpha";
        case Property::Sprite:
            return "sprite";
        case Property::Visible:
            return "visible";
        case Property::Active:
            return "active";
    }
    return "?";
}

// Needs at least one key and a value list as long as times, which parseTrack ensures. Time is not
// wrapped here: before the first key the first value holds, after the last key the last one, so
// looping is up to the caller. For a sprite the result points into this track's own list and is
// valid only while the track lives and the list is unchanged.
TrackValue Track::sample(Property property, float time) const {
    // Index of the last key at or before `time` (0 before the first key).
    size_t i = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    // upper_bound finds the first key later than `time`, so the key wanted is the one before it.
    // With keys at 0, 1, 1 and 2 s, time 1 finds index 3 and steps back to 2: of two keys at the
    // same time the later one wins, which lets a track jump.
    i = i == 0 ? 0 : i - 1;
    TrackValue v;
    // Sprites and flags cannot blend, so a key's value holds until the time of the next key. Only
    // the field that fits the property is set; the others keep their defaults.
    if (!isNumeric(property)) {
        if (property == Property::Sprite)
            v.sprite = &sprites[i];
        else
            v.flag = flags[i] != 0;
        return v;
    }
    v.number = numbers[i];
    // Numbers blend in a straight line: with 10 at 1 s and 20 at 3 s, time 1.5 gives f = 0.25 and
    // the value 12.5. Rotation gets no special treatment, so from 350 to 10 degrees it turns back
    // through 180 instead of taking the short way over 360.
    if (!step && i + 1 < times.size() && time > times[i]) {
        float span = times[i + 1] - times[i];
        float f = span > 0 ? (time - times[i]) / span : 1.0f;
        v.number = numbers[i] + (numbers[i + 1] - numbers[i]) * f;
    }
    return v;
}

// States and conditions store this index instead of the name, so params must keep its order once
// the layers are parsed. An unknown name gives -1.
int Controller::findParam(std::string_view name) const {
    for (size_t i = 0; i < params.size(); ++i)
        if (params[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string controllerFile(std::string_view name) { return "animations/" + std::string(name) + ".json"; }

// Serves the messages only. parseParams spells out the same words itself when it reads a type, so
// a new or renamed kind has to change in both places.
const char* paramKindName(ParamKind k) {
    switch (k) {
        case ParamKind::Bool:
            return "bool";
        case ParamKind::Float:
            return "float";
        case ParamKind::Int:
            return "int";
        case ParamKind::Trigger:
            return "trigger";
    }
    return "?";
}

namespace {

// Clip times, key values and parameters: within a million either side of 0, which keeps
// what the tracks drive (positions, velocities of moving bodies) finite.
bool bounded(const json& v, float& out) {
    // Reading into a local leaves `out` untouched on failure, so callers can preset a default and
    // carry on with it after a bad value. Exactly a million is still accepted.
    float f = 0;
    if (!floatValue(v, f) || std::fabs(f) > 1e6f) return false;
    out = f;
    return true;
}

// Holds references only, so the file name, registry and problem list must outlive it;
// parseController uses it as a temporary within one statement. number, flag, parseTrack and
// parseCondition record the problem themselves before they return false, while readValue leaves
// that to its caller.
class Parser {
public:
    Parser(const std::string& file, const Registry& registry, Problems& problems)
        : file_(file), registry_(registry), problems_(problems) {}

    // Parameters and clips may be missing, layers may not. nlohmann's default json keeps object
    // members sorted by key, so parameters, clips and states get their indices in name order, not
    // in file order. Lists such as layers, tracks and transitions keep the order of the file,
    // which decides what a layer lies on top of.
    void parse(const json& root, Controller& c) {
        if (!root.is_object()) {
            problem("", "a controller file holds an object with \"parameters\", \"clips\" and \"layers\"");
            return;
        }
        allowKeys(root, "", {"parameters", "clips", "layers"});
        if (auto p = root.find("parameters"); p != root.end()) parseParams(*p, c);
        if (auto k = root.find("clips"); k != root.end()) {
            if (!k->is_object())
                problem("clips", "must map clip names to clips");
            else
                for (auto it = k->begin(); it != k->end(); ++it) parseClip(it.key(), it.value(), c);
        }
        auto layers = root.find("layers");
        if (layers == root.end() || !layers->is_array() || layers->empty()) {
            problem("layers", "a controller needs a list of at least one layer");
            return;
        }
        for (size_t i = 0; i < layers->size(); ++i) parseLayer(i, (*layers)[i], c);
    }

private:
    void problem(const std::string& place, const std::string& message) { problems_.add(file_, place, message); }

    // Builds the trail that tells where a problem is, e.g. "clip 'run' > track #0 > path". An
    // empty first part adds no separator.
    static std::string join(const std::string& a, const std::string& b) { return a.empty() ? b : a + " > " + b; }

    // An unknown key is a problem like the others, so a misspelt optional key such as "lop"
    // rejects the controller instead of silently leaving the default in place. `j` must be an
    // object, which the callers check first.
    void allowKeys(const json& j, const std::string& place, std::initializer_list<const char*> keys) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; })) {
                std::string list;
                for (const char* k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
                problem(place, "unknown key '" + it.key() + "' (expected " + list + ")");
            }
    }

    // An optional number at `key`; false (and a problem) when it is there but not a number.
    bool number(const json& j, const char* key, float& out, const std::string& place) {
        auto v = j.find(key);
        // A missing key counts as success and leaves the caller's preset value. Callers chain
        // their range checks on the result, as parseState does for speed, so a value of the wrong
        // type gets one message and not a second one about its range.
        if (v == j.end()) return true;
        if (!bounded(*v, out)) {
            problem(join(place, key), "expected a number within a million either side of 0, got " + excerpt(*v));
            return false;
        }
        return true;
    }

    // Same contract as number: a missing key leaves `out` alone and returns true. Only JSON true
    // and false are taken; 0 and 1 are problems.
    bool flag(const json& j, const char* key, bool& out, const std::string& place) {
        auto v = j.find(key);
        if (v == j.end()) return true;
        if (!v->is_boolean()) {
            problem(join(place, key), "expected true or false, got " + excerpt(*v));
            return false;
        }
        out = v->get<bool>();
        return true;
    }

    // A parameter is given either as its type alone, "speed": "float", or as an object with "type"
    // and "default". Both forms are reduced to two pointers into the parsed tree, null where the
    // part is absent, so the code after that need not care which form was used.
    void parseParams(const json& j, Controller& c) {
        if (!j.is_object()) {
            problem("parameters", "must map parameter names to their types, e.g. {\"speed\": \"float\"}");
            return;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            std::string place = "parameters > '" + it.key() + "'";
            const json* type = &it.value();
            const json* initial = nullptr;
            if (it->is_object()) {
                allowKeys(*it, place, {"type", "default"});
                // The contains test has to come first: operator[] on a const json requires the key
                // to exist.
                type = it->contains("type") ? &(*it)["type"] : nullptr;
                if (it->contains("default")) initial = &(*it)["default"];
            }
            ParamDef p;
            p.name = it.key();
            std::string t = type && type->is_string() ? type->get<std::string>() : "";
            if (t == "bool")
                p.kind = ParamKind::Bool;
            else if (t == "float")
                p.kind = ParamKind::Float;
            else if (t == "int")
                p.kind = ParamKind::Int;
            else if (t == "trigger")
                p.kind = ParamKind::Trigger;
            else {
                // The parameter is not added, so a state or condition that names it reports a
                // problem of its own.
                problem(place, "the type must be bool, float, int or trigger");
                continue;
            }
            if (initial && !readValue(p.kind, *initial, p.initial))
                problem(join(place, "default"), std::string("expected a ") + paramKindName(p.kind) + " value, got " +
                                                    excerpt(*initial) +
                                                    (p.kind == ParamKind::Trigger ? " (a trigger starts unset)" : ""));
            c.params.push_back(std::move(p));
        }
    }

    // Sets the one field of `out` that belongs to the kind and leaves the rest alone. A trigger
    // takes no value, so a "default" on one always fails here; parseCondition handles triggers
    // before it would call this.
    static bool readValue(ParamKind kind, const json& v, ParamValue& out) {
        switch (kind) {
            case ParamKind::Bool:
                if (!v.is_boolean()) return false;
                out.flag = v.get<bool>();
                return true;
            case ParamKind::Float:
                return bounded(v, out.number);
            case ParamKind::Int:
                return intValue(v, out.integer);
            case ParamKind::Trigger:
                return false;
        }
        return false;
    }

    // Gives each pair of path and property one index shared by the whole controller, so tracks in
    // different clips that animate the same thing meet in one channel. If clips "idle" and "run"
    // both rotate "arm", the second track finds the entry the first one added.
    int channel(Controller& c, const std::string& path, Property property) {
        for (size_t i = 0; i < c.channels.size(); ++i)
            if (c.channels[i].path == path && c.channels[i].property == property) return static_cast<int>(i);
        c.channels.push_back({path, property});
        return static_cast<int>(c.channels.size() - 1);
    }

    void parseClip(const std::string& name, const json& j, Controller& c) {
        std::string place = "clip '" + name + "'";
        Clip clip;
        clip.name = name;
        if (!j.is_object()) {
            problem(place, "expected an object with \"length\", \"loop\", \"tracks\" and \"events\"");
            // The empty clip is added all the same, so that states naming it do not report a
            // missing clip on top of this problem.
            c.clips.push_back(std::move(clip));
            return;
        }
        allowKeys(j, place, {"length", "fps", "loop", "tracks", "events"});
        // The rate matters only to "frames" tracks, but must be settled before the tracks are read
        // because parseTrack divides by it. length starts at -1 to mean "not given", which keeps
        // an explicit 0 apart from a missing length.
        float fps = 12;
        float length = -1;
        number(j, "fps", fps, place);
        if (fps <= 0) {
            problem(join(place, "fps"), "must be above 0");
            fps = 12;  // goes on checking the frames
        }
        number(j, "length", length, place);
        flag(j, "loop", clip.loop, place);
        float end = 0;  // where the last key of any track lies
        if (auto t = j.find("tracks"); t != j.end()) {
            if (!t->is_array())
                problem(join(place, "tracks"), "must be a list of tracks");
            else
                for (size_t i = 0; i < t->size(); ++i) {
                    Track track;
                    float trackEnd = 0;
                    if (parseTrack((*t)[i], join(place, "track #" + std::to_string(i)), fps, c, track, trackEnd)) {
                        end = std::max(end, trackEnd);
                        clip.tracks.push_back(std::move(track));
                    }
                }
        }
        // Without a given length the clip lasts until its longest track ends: tracks ending at 0.5
        // and 0.8 s make it 0.8 s. This has to happen before the events are read, since parseEvent
        // checks their times against clip.length.
        clip.length = length >= 0 ? length : end;
        if (length >= 0 && end > length) problem(join(place, "length"), "a track has keys after the clip's length");
        if (j.contains("length") && length < 0) problem(join(place, "length"), "must not be below 0");
        // Length 0 is fine for a clip that does not loop, such as a pose with single keys at 0 s.
        if (clip.loop && clip.length <= 0) problem(place, "a looping clip needs a length above 0");
        if (auto e = j.find("events"); e != j.end()) {
            if (!e->is_array())
                problem(join(place, "events"), "must be a list of events");
            else
                for (size_t i = 0; i < e->size(); ++i)
                    parseEvent((*e)[i], join(place, "event #" + std::to_string(i)), clip);
        }
        // The file may list events in any order. The stable sort keeps events of the same moment
        // in the order they were written.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
        c.clips.push_back(std::move(clip));
    }

    // `end` is where the track stops changing: its last key, or the end of its last frame.
    bool parseTrack(const json& j, const std::string& place, float fps, Controller& c, Track& out, float& end) {
        if (!j.is_object()) {
            problem(place, "expected an object with \"path\", \"property\" and \"keys\"");
            return false;
        }
        allowKeys(j, place, {"path", "property", "keys", "frames", "interpolation"});
        std::string path;
        if (auto p = j.find("path"); p != j.end()) {
            if (!p->is_string()) {
                problem(join(place, "path"), "expected child names like \"arm/hand\", or \"\" for the object itself");
                return false;
            }
            path = p->get<std::string>();
            // "" and "arm/hand" pass; "/arm", "arm/" and "arm//hand" do not, as each contains an
            // empty child name. Only the spelling is checked, not whether such a child exists.
            if (!path.empty() && (path.front() == '/' || path.back() == '/' || path.find("//") != std::string::npos)) {
                problem(join(place, "path"), "'" + path + "' has an empty name in it");
                return false;
            }
        }
        // A property missing from this list cannot be used in files even if propertyName knows it.
        // The list is static, so the pointer to the match stays valid after the loop.
        static const Property kAll[] = {Property::Position, Property::Rotation, Property::Scale, Property::Alpha,
                                        Property::Sprite,   Property::Visible,  Property::Active};
        auto prop = j.find("property");
        const Property* property = nullptr;
        if (prop != j.end() && prop->is_string())
            for (const Property& k : kAll)
                if (prop->get<std::string>() == propertyName(k)) property = &k;
        if (!property) {
            problem(join(place, "property"),
                    "must be one of position, rotation, scale, alpha, sprite, visible, active");
            return false;
        }
        std::string where = place + " (" + propertyName(*property) + ")";
        if (auto in = j.find("interpolation"); in != j.end()) {
            if (!isNumeric(*property))
                problem(join(where, "interpolation"), "only numeric tracks interpolate");
            else if (*in == "step")
                out.step = true;
            else if (*in != "linear")
                problem(join(where, "interpolation"), "must be \"linear\" or \"step\"");
        }
        auto keys = j.find("keys");
        auto frames = j.find("frames");
        // True when both are present or both are missing: a track takes its keys from exactly one
        // of them.
        if ((keys == j.end()) == (frames == j.end())) {
            problem(where, *property == Property::Sprite ? "a sprite track needs either \"keys\" or \"frames\""
                                                         : "a track needs \"keys\"");
            return false;
        }
        // Remembering the count lets the loops below report each bad key or frame before the track
        // as a whole is refused.
        size_t before = problems_.size();
        if (frames != j.end()) {
            if (*property != Property::Sprite || !frames->is_array() || frames->empty()) {
                problem(join(where, "frames"), "\"frames\" is a list of sprite names, for sprite tracks");
                return false;
            }
            for (size_t i = 0; i < frames->size(); ++i) {
                const json& f = (*frames)[i];
                if (!f.is_string())
                    problem(join(where, "frames #" + std::to_string(i)), "expected a sprite name");
                else {
                    // Frame i starts at i / fps, and the end lies one frame after the last start,
                    // so the last picture gets its full time: 3 frames at 12 fps start at 0, 0.083
                    // and 0.167 s and end at 0.25 s.
                    out.times.push_back(static_cast<float>(i) / fps);
                    out.sprites.push_back(f.get<std::string>());
                }
            }
            end = static_cast<float>(out.sprites.size()) / fps;
        } else {
            if (!keys->is_array() || keys->empty()) {
                problem(join(where, "keys"), "expected a list of [time, value] keys");
                return false;
            }
            for (size_t i = 0; i < keys->size(); ++i)
                parseKey((*keys)[i], join(where, "key #" + std::to_string(i)), *property, out);
        }
        // A refused track must not reach channel(), which would add an entry that no track uses.
        // Getting past this line also guarantees at least one key, which Track::sample relies on.
        if (problems_.size() != before || out.times.empty()) return false;
        // A key has no duration, so the track ends on its last one. A sprite track written with
        // "keys" therefore shows its last sprite for a while only if the clip's length reaches
        // beyond that key.
        if (keys != j.end()) end = out.times.back();
        out.channel = channel(c, path, *property);
        return true;
    }

    // Appends to times and to the property's value list together, or to neither. Track::sample
    // uses one index for both, so a key that fails must leave them equally long; that is why the
    // time is stored last, after the value was accepted.
    void parseKey(const json& k, const std::string& place, Property property, Track& out) {
        float time = 0;
        if (!k.is_array() || k.size() != 2 || !bounded(k[0], time)) {
            problem(place, "expected [time, value]");
            return;
        }
        // Equal times are allowed and make the value jump at that moment. Going back is refused
        // because the binary search in Track::sample needs the times in order.
        if (time < 0 || (!out.times.empty() && time < out.times.back())) {
            problem(place, "key times start at 0 or later and go forward");
            return;
        }
        const json& v = k[1];
        bool ok = true;
        float x = 0, y = 0;
        // Scale also takes a single number for both axes, so 2 becomes (2, 2); position has no
        // such short form. Rotation and alpha use only the first number of the pair.
        switch (property) {
            case Property::Position:
            case Property::Scale:
                if (v.is_array() && v.size() == 2 && bounded(v[0], x) && bounded(v[1], y))
                    out.numbers.push_back({x, y});
                else if (property == Property::Scale && bounded(v, x))
                    out.numbers.push_back({x, x});
                else
                    ok = false;
                break;
            case Property::Rotation:
            case Property::Alpha:
                if (bounded(v, x))
                    out.numbers.push_back({x, 0});
                else
                    ok = false;
                break;
            case Property::Sprite:
                if (v.is_string())
                    out.sprites.push_back(v.get<std::string>());
                else
                    ok = false;
                break;
            case Property::Visible:
            case Property::Active:
                if (v.is_boolean())
                    out.flags.push_back(v.get<bool>() ? 1 : 0);
                else
                    ok = false;
                break;
        }
        if (!ok) {
            // Indexed by the numeric value of Property, so the entries must stay in the order in
            // which the enum declares its members.
            static const char* kExpected[] = {
                "[x, y]",        "a number of degrees", "a number or [x, y]", "a number from 0 to 1",
                "a sprite name", "true or false",       "true or false"};
            problem(place, std::string("expected ") + kExpected[static_cast<int>(property)] + ", got " + excerpt(v));
            return;
        }
        out.times.push_back(time);
    }

    // Resolves class and method and checks the argument while loading, so a wrong call is reported
    // then and not when playback reaches the event. clip.length must be final by now. An event
    // that fails a check is not added.
    void parseEvent(const json& j, const std::string& place, Clip& clip) {
        if (!j.is_object() || !j.contains("time") || !j.contains("call")) {
            problem(place, "expected {\"time\": seconds, \"call\": \"Class.Method\", \"arg\": value}");
            return;
        }
        allowKeys(j, place, {"time", "call", "arg"});
        AnimEvent e;
        if (!number(j, "time", e.time, place)) return;
        // Both ends are included, so an event at exactly the clip's length is accepted.
        if (e.time < 0 || e.time > clip.length) {
            problem(join(place, "time"), "must lie within the clip (0 to " + std::to_string(clip.length) + " s)");
            return;
        }
        const json& call = j["call"];
        e.call = call.is_string() ? call.get<std::string>() : "";
        // The split is at the first dot: "Door.Open" looks up class Door and its method Open, and
        // a further dot would count as part of the method name.
        size_t dot = e.call.find('.');
        if (dot == std::string::npos) {
            problem(join(place, "call"), "must be \"Class.Method\", got " + excerpt(call));
            return;
        }
        e.cls = registry_.find(std::string_view(e.call).substr(0, dot));
        if (!e.cls) {
            problem(join(place, "call"), "unknown class '" + e.call.substr(0, dot) + "'");
            return;
        }
        e.method = e.cls->findMethod(std::string_view(e.call).substr(dot + 1));
        if (!e.method) {
            problem(join(place, "call"),
                    e.cls->name() + " has no method '" + e.call.substr(dot + 1) + "' that animation events may call");
            return;
        }
        // The JSON type has to fit what the method takes: 2.0 is refused for an int, since JSON
        // reads it as a floating-point number. A method without an argument matches none of the
        // branches, so giving it an "arg" is a problem too.
        ArgType want = e.method->arg;
        int whole = 0;
        float number = 0;
        if (auto a = j.find("arg"); a != j.end()) {
            if (want == ArgType::Bool && a->is_boolean())
                e.arg = a->get<bool>();
            else if (want == ArgType::Int && a->is_number_integer() && intValue(*a, whole))
                e.arg = whole;
            else if (want == ArgType::Float && bounded(*a, number))
                e.arg = number;
            else if (want == ArgType::String && a->is_string())
                e.arg = a->get<std::string>();
            else {
                problem(join(place, "arg"), e.call + " takes " + argTypeName(want) + ", got " + excerpt(*a));
                return;
            }
        } else if (want == ArgType::Int) {
            e.arg = 0;  // an int argument may be left out
        } else if (want != ArgType::None) {
            problem(place, e.call + " needs an \"arg\" (" + argTypeName(want) + ")");
            return;
        }
        clip.events.push_back(std::move(e));
    }

    // Takes the raw JSON value so that callers need not check its type: a value that is not a
    // string gives -1, just like an unknown name.
    int findState(const Layer& layer, const json& v) const {
        if (!v.is_string()) return -1;
        for (size_t i = 0; i < layer.states.size(); ++i)
            if (layer.states[i].name == v.get<std::string>()) return static_cast<int>(i);
        return -1;
    }

    // States are read first because the default and the transitions become indices into
    // layer.states. With the list complete, a transition can name any state of its own layer,
    // wherever the file puts it, but none of another layer.
    void parseLayer(size_t index, const json& j, Controller& c) {
        Layer layer;
        layer.name = "layer #" + std::to_string(index);
        if (j.is_object() && j.contains("name") && j["name"].is_string()) layer.name = j["name"].get<std::string>();
        std::string place = "layer '" + layer.name + "'";
        if (!j.is_object()) {
            problem(place, "expected an object with \"default\", \"states\" and \"transitions\"");
            return;
        }
        allowKeys(j, place, {"name", "weight", "default", "states", "transitions"});
        if (number(j, "weight", layer.weight, place)) {
            if (layer.weight < 0 || layer.weight > 1)
                problem(join(place, "weight"), "must be from 0 to 1");
            else if (index == 0 && layer.weight != 1)
                problem(join(place, "weight"), "the base layer always has weight 1");
        }
        auto states = j.find("states");
        if (states == j.end() || !states->is_object() || states->empty()) {
            problem(join(place, "states"), "a layer needs at least one state, by name");
            return;
        }
        for (auto it = states->begin(); it != states->end(); ++it)
            parseState(it.key(), it.value(), join(place, "state '" + it.key() + "'"), c, layer);
        auto def = j.find("default");
        layer.defaultState = def == j.end() ? -1 : findState(layer, *def);
        if (layer.defaultState < 0) {
            problem(join(place, "default"), "must name one of the layer's states");
            // Keeps the index from staying negative while the transitions are checked. It does not
            // serve as a fallback in play, because the problem just recorded drops the controller.
            layer.defaultState = 0;
        }
        if (auto t = j.find("transitions"); t != j.end()) {
            if (!t->is_array())
                problem(join(place, "transitions"), "must be a list of transitions");
            else
                for (size_t i = 0; i < t->size(); ++i)
                    parseTransition((*t)[i], join(place, "transition #" + std::to_string(i)), c, layer);
        }
        c.layers.push_back(std::move(layer));
    }

    // Clip and parameter names become indices into c.clips and c.params, so both lists must be
    // complete before the first layer. A state may leave out its clip, but a clip name that
    // matches nothing is a problem.
    void parseState(const std::string& name, const json& j, const std::string& place, const Controller& c,
                    Layer& layer) {
        State s;
        s.name = name;
        // parseTransition takes "any" as the wildcard before it looks at state names, so a
        // transition could never start from a state of that name alone.
        if (name == "any") problem(place, "'any' stands for every state in transitions; name the state otherwise");
        if (!j.is_object()) {
            problem(place, "expected an object with a \"clip\"");
            return;
        }
        allowKeys(j, place, {"clip", "speed", "motionTime"});
        if (auto k = j.find("clip"); k != j.end()) {
            for (size_t i = 0; i < c.clips.size(); ++i)
                if (k->is_string() && c.clips[i].name == k->get<std::string>()) s.clip = static_cast<int>(i);
            if (s.clip < 0) problem(join(place, "clip"), "no clip named " + excerpt(*k) + " in \"clips\"");
        }
        if (number(j, "speed", s.speed, place) && s.speed < 0) problem(join(place, "speed"), "must not be below 0");
        if (auto m = j.find("motionTime"); m != j.end()) {
            std::string where = join(place, "motionTime");
            if (j.contains("speed")) problem(where, "a state follows either its speed or a motionTime parameter");
            if (!m->is_object() || !m->contains("parameter")) {
                problem(where, "expected {\"parameter\": name, \"from\": value, \"to\": value, \"damping\": seconds}");
            } else {
                allowKeys(*m, where, {"parameter", "from", "to", "damping"});
                const json& p = (*m)["parameter"];
                s.motion.param = p.is_string() ? c.findParam(p.get<std::string>()) : -1;
                // The failed lookup has to be handled first: -1 must not be used as an index into
                // params in the next test.
                if (s.motion.param < 0)
                    problem(join(where, "parameter"), "no parameter named " + excerpt(p));
                else if (c.params[static_cast<size_t>(s.motion.param)].kind != ParamKind::Float)
                    problem(join(where, "parameter"), excerpt(p) + " must be a float parameter");
                number(*m, "from", s.motion.from, where);
                number(*m, "to", s.motion.to, where);
                // Compared after both were read, so it also catches a single given value that
                // equals the other one's default.
                if (s.motion.from == s.motion.to) problem(where, "\"from\" and \"to\" must differ");
                if (number(*m, "damping", s.motion.damping, where) && s.motion.damping < 0)
                    problem(join(where, "damping"), "must not be below 0");
            }
        }
        layer.states.push_back(std::move(s));
    }

    void parseTransition(const json& j, const std::string& place, const Controller& c, Layer& layer) {
        if (!j.is_object() || !j.contains("from") || !j.contains("to")) {
            problem(place, "expected {\"from\": state or \"any\", \"to\": state, \"conditions\": [...]}");
            return;
        }
        allowKeys(j, place, {"from", "to", "conditions", "onClipEnd", "restart"});
        Transition t;
        const json& from = j["from"];
        // -1 comes from two cases here, "any" and a name that was not found. The next check tells
        // them apart by looking at the JSON again, so in a controller that loads, a from of -1
        // means any state.
        t.from = from == "any" ? -1 : findState(layer, from);
        if (t.from < 0 && from != "any") problem(join(place, "from"), "no state " + excerpt(from) + " in this layer");
        t.to = findState(layer, j["to"]);
        if (t.to < 0) problem(join(place, "to"), "no state " + excerpt(j["to"]) + " in this layer");
        flag(j, "onClipEnd", t.onClipEnd, place);
        flag(j, "restart", t.restart, place);
        if (auto conds = j.find("conditions"); conds != j.end()) {
            if (!conds->is_array())
                problem(join(place, "conditions"), "must be a list of conditions");
            else
                for (size_t i = 0; i < conds->size(); ++i) {
                    Condition cond;
                    if (parseCondition((*conds)[i], join(place, "condition #" + std::to_string(i)), c, cond))
                        t.conditions.push_back(cond);
                }
        }
        layer.transitions.push_back(std::move(t));
    }

    // Which comparisons are allowed depends on the parameter's kind, so the parameter is looked up
    // before the operator is examined. `out` is complete only when this returns true.
    bool parseCondition(const json& j, const std::string& place, const Controller& c, Condition& out) {
        if (!j.is_object() || !j.contains("parameter")) {
            problem(place, "expected {\"parameter\": name, and one of equals, notEquals, greater, less}");
            return false;
        }
        allowKeys(j, place, {"parameter", "equals", "notEquals", "greater", "less"});
        const json& p = j["parameter"];
        out.param = p.is_string() ? c.findParam(p.get<std::string>()) : -1;
        if (out.param < 0) {
            problem(join(place, "parameter"), "no parameter named " + excerpt(p) + " in \"parameters\"");
            return false;
        }
        ParamKind kind = c.params[static_cast<size_t>(out.param)].kind;
        struct Op {
            const char* key;
            Compare op;
        };
        static const Op kOps[] = {{"equals", Compare::Equals},
                                  {"notEquals", Compare::NotEquals},
                                  {"greater", Compare::Greater},
                                  {"less", Compare::Less}};
        // Counting the operators, not stopping at the first, catches a condition that holds two,
        // such as greater 1 and less 5; otherwise one of them would be lost without notice.
        const Op* found = nullptr;
        int count = 0;
        for (const Op& o : kOps)
            if (j.contains(o.key)) {
                found = &o;
                ++count;
            }
        // Indexed by the numeric value of ParamKind, so the order bool, float, int, trigger must
        // match the enum.
        static const char* kAllowed[] = {"equals", "greater or less", "equals, notEquals, greater or less",
                                         "nothing (a trigger condition holds while the trigger is set)"};
        const char* allowed = kAllowed[static_cast<int>(kind)];
        if (kind == ParamKind::Trigger) {
            if (count == 0) {
                out.op = Compare::TriggerSet;
                return true;
            }
            problem(place, excerpt(p) + " is a trigger: compare it with " + std::string(allowed));
            return false;
        }
        // `found` is null when no operator is given, so the count test must stay in front of the
        // others. An int takes each of the four operators, a bool only equals (notEquals true
        // would be the same as equals false), and a float only greater or less, so exact equality
        // on floats is refused.
        bool fits =
            count == 1 && (kind == ParamKind::Int || (kind == ParamKind::Bool && found->op == Compare::Equals) ||
                           (kind == ParamKind::Float && (found->op == Compare::Greater || found->op == Compare::Less)));
        if (!fits) {
            problem(place, excerpt(p) + " is a " + paramKindName(kind) + " parameter: compare it with exactly one of " +
                               allowed);
            return false;
        }
        out.op = found->op;
        if (!readValue(kind, j[found->key], out.value)) {
            problem(join(place, found->key),
                    std::string("expected a ") + paramKindName(kind) + " value, got " + excerpt(j[found->key]));
            return false;
        }
        return true;
    }

    const std::string& file_;
    const Registry& registry_;
    Problems& problems_;
};

}  // namespace

// Returns a complete controller or nullptr, with the reasons added to `problems`. The tree read
// from the text is local, so what the Controller keeps from it is copied out as strings and
// numbers.
std::unique_ptr<Controller> parseController(std::string_view text, const std::string& file, const Registry& registry,
                                            Problems& problems) {
    json root;
    if (!parseContentJson(text, file, root, problems)) return nullptr;
    auto c = std::make_unique<Controller>();
    c->file = file;
    // The list may already hold entries from before this call, so only its growth from here on
    // decides whether this controller is rejected.
    size_t before = problems.size();
    Parser(file, registry, problems).parse(root, *c);
    if (problems.size() != before) return nullptr;
    return c;
}

}  // namespace rt
