// Parsed, checked scene data: what a scene file or a spawn template describes, ready to
// be turned into objects without looking at JSON again. Scenes are parsed off the game
// thread; spawning a template many times only copies these values.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "runtime/core/ClassInfo.h"
#include "runtime/core/Math.h"
#include "runtime/core/Values.h"

namespace rt {

// An object of the same file, by its position in ObjectTreeDesc::objects (-1: none).
struct LocalRef {
    int index = -1;
};

struct BindingDesc {
    LocalRef target;
    const ClassInfoBase* cls = nullptr;
    const MethodInfo* method = nullptr;
    Arg arg;
    bool passValue = false;
};

using SettingValue = std::variant<bool, int, float, std::string, Vec2, Vec3, std::vector<Vec2>, Color, LocalRef,
                                  std::vector<LocalRef>, const PrefabDesc*, LayerMask, ClipRef, BindingDesc>;

struct SettingDesc {
    const FieldInfo* field = nullptr;
    SettingValue value;
};

struct ComponentDesc {
    const ClassInfoBase* cls = nullptr;
    std::vector<SettingDesc> settings;
};

struct ObjectDesc {
    std::string id;  // unique within its file; for references and messages
    std::string name;
    std::string tag;
    bool active = true;
    bool outsideSimulation = false;  // a picture over the game (GameObject::setOutsideSimulation)
    Vec3 position;
    Vec3 rotation;
    Vec3 scale{1, 1, 1};
    int layer = 0;
    int parent = -1;  // index of the parent; parents come before their children
    std::vector<ComponentDesc> components;
};

struct ObjectTreeDesc {
    std::string name;  // scene or template name
    std::string file;  // path relative to content/, for messages
    std::vector<ObjectDesc> objects;
};

// A spawn template: objects[0] is its root.
struct PrefabDesc : ObjectTreeDesc {};

// Applies one setting to a freshly made component; `made` maps the file's object
// indices to the objects created from them.
void applySetting(Component& c, const SettingDesc& s, const std::vector<GameObject*>& made);

}  // namespace rt
