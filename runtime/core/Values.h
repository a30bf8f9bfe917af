// Value types that scene data can put into a component's settings besides numbers,
// strings, vectors and references.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "runtime/core/Handle.h"

namespace rt {

struct ObjectDesc;
struct PrefabDesc;
class ClassInfoBase;
struct MethodInfo;

// A colour with alpha, each channel 0 to 1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

// A spawn template, by the name it has in content/prefabs. Empty when the setting was
// not filled; spawning an empty template is a missing reference.
struct Prefab {
    const PrefabDesc* desc = nullptr;
    explicit operator bool() const { return desc != nullptr; }
};

// A set of physics layers, one bit per layer.
struct LayerMask {
    uint32_t bits = 0;
    bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
};

// An audio clip by resource name (a file under content/sounds or content/music).
struct ClipRef {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
};

// The argument a control or an animation event hands to a method.
using Arg = std::variant<std::monostate, bool, int, float, std::string>;

enum class ArgType { None, Bool, Int, Float, String };

ArgType argTypeOf(const Arg& a);
const char* argTypeName(ArgType t);

// A call of a component method by name, as a button or toggle of the scene data binds
// it: the target object, the component class on it, the method and its argument.
struct Binding {
    ObjectRef target;
    const ClassInfoBase* cls = nullptr;
    const MethodInfo* method = nullptr;
    Arg arg;
    // A toggle passes its new state, a slider its new value, instead of a stored argument.
    bool passValue = false;

    explicit operator bool() const { return method != nullptr; }
};

}  // namespace rt
