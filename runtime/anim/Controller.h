// An animation controller as read from content/animations/<name>.json: parameters,
// layers with their state machines, and the clips the states play (see
// docs/animation-format.md). Parsed and checked once per file, then shared read-only by
// every Animator that names it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/Math.h"
#include "runtime/core/Values.h"

namespace rt {

class ClassInfoBase;
class Problems;
class Registry;
struct MethodInfo;

enum class ParamKind { Bool, Float, Int, Trigger };

// A parameter's value; only the member of its kind is used (a trigger uses `flag`).
struct ParamValue {
    bool flag = false;
    int integer = 0;
    float number = 0;
};

const char* paramKindName(ParamKind k);

struct ParamDef {
    std::string name;
    ParamKind kind = ParamKind::Float;
    ParamValue initial;
};

enum class Compare { Equals, NotEquals, Greater, Less, TriggerSet };

struct Condition {
    int param = 0;
    Compare op = Compare::TriggerSet;
    ParamValue value;
};

struct Transition {
    int from = -1;  // a state of the layer; -1: from any state
    int to = 0;
    std::vector<Condition> conditions;
    bool onClipEnd = false;  // only once the current clip has played to its end
    bool restart = false;    // a transition into the current state restarts it
};

// A state whose clip time follows a float parameter instead of the clock.
struct MotionTime {
    int param = -1;     // -1: the state plays by time
    float from = 0;     // parameter value at the clip's start
    float to = 1;       // parameter value at the clip's end
    float damping = 0;  // seconds of critically damped smoothing; 0 follows at once
};

struct State {
    std::string name;
    int clip = -1;  // -1: the state animates nothing
    float speed = 1;
    MotionTime motion;
};

struct Layer {
    std::string name;
    float weight = 1;
    int defaultState = 0;
    std::vector<State> states;
    std::vector<Transition> transitions;
};

// What a track animates on its target object.
enum class Property { Position, Rotation, Scale, Alpha, Sprite, Visible, Active };

bool isNumeric(Property p);
bool needsSprite(Property p);
const char* propertyName(Property p);

// One animated property of one object, shared by every clip that animates it.
struct Channel {
    std::string path;  // child names from the animator's object; "" is the object itself
    Property property = Property::Position;
};

// A sampled track value: `number` for numeric properties (rotation and alpha use x),
// `sprite` for sprite frames, `flag` for visible and active.
struct TrackValue {
    Vec2 number;
    const std::string* sprite = nullptr;
    bool flag = false;
};

struct Track {
    int channel = 0;
    bool step = false;  // hold each key until the next instead of interpolating
    std::vector<float> times;
    std::vector<Vec2> numbers;
    std::vector<std::string> sprites;
    std::vector<char> flags;

    TrackValue sample(Property property, float time) const;
};

struct AnimEvent {
    float time = 0;
    std::string call;  // "Class.Method", for messages
    const ClassInfoBase* cls = nullptr;
    const MethodInfo* method = nullptr;
    Arg arg;
};

struct Clip {
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<Track> tracks;
    std::vector<AnimEvent> events;  // in time order
};

struct Controller {
    std::string file;  // relative to content/, for messages
    std::vector<ParamDef> params;
    std::vector<Layer> layers;
    std::vector<Clip> clips;
    std::vector<Channel> channels;

    int findParam(std::string_view name) const;  // -1 when there is none
};

// The file of a controller name: "hero" is animations/hero.json.
std::string controllerFile(std::string_view name);

// Parses and checks a controller file's text. Every problem goes to `problems` with the
// file and its place; nullptr when there was any.
std::unique_ptr<Controller> parseController(std::string_view text, const std::string& file, const Registry& registry,
                                            Problems& problems);

}  // namespace rt
