/*
 * Turns the running world into one JSON tree. dumpState() walks the systems, objects, log and
 * sounds, and calls dumpFields() for each living component it meets; that reads the members
 * through the class's field table and picks the JSON form from the field's type. References to
 * other objects, components and prefabs come out as names, so one object is not nested inside
 * another.
 */
#include "runtime/host/Dump.h"

#include "runtime/audio/Audio.h"
#include "runtime/content/SceneDesc.h"
#include "runtime/content/SceneManager.h"
#include "runtime/core/World.h"
#include "runtime/store/Store.h"
#include "runtime/ui/Layers.h"
#include "runtime/ui/UiSystem.h"

namespace rt {

using nlohmann::json;

namespace {
json vec(Vec2 v) { return json::array({v.x, v.y}); }
json vec(Vec3 v) { return json::array({v.x, v.y, v.z}); }
// A reference that resolves to no object becomes null, not an empty name. Both branches are
// wrapped in json because ?: needs one common type.
json objectName(const ObjectRef& r) {
    GameObject* o = r.get();
    return o ? json(o->name()) : json(nullptr);
}
// The case numbers are positions in the Arg variant: if its alternatives are reordered, std::get
// throws unless they change here too. Index 0 falls to the default and gives null.
json argJson(const Arg& a) {
    switch (a.index()) {
        case 1: return std::get<bool>(a);
        case 2: return std::get<int>(a);
        case 3: return std::get<float>(a);
        case 4: return std::get<std::string>(a);
        default: return nullptr;
    }
}
// An interface element: an object laid out by a UiRect under a layer.
bool underLayer(const GameObject& o) {
    if (!o.getComponent<UiRect>()) return false;
    // The search starts at the parent, so a Canvas on the object itself does not count, while one
    // at any height above it does: with Canvas, panel, label nested in that order, the label
    // passes if it has a UiRect.
    for (const GameObject* p = o.parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return true;
    return false;
}
}  // namespace

// A field's address is untyped, so f.type alone decides the cast. A field type without a case here
// comes out as the null that v starts as.
json dumpFields(Component& c) {
    json fields = json::object();
    const RuntimeSettings& settings = c.world().settings();
    for (const FieldInfo& f : c.classInfo().fields()) {
        void* p = f.address(c);
        json v;
        switch (f.type) {
            case FieldType::Bool: v = *static_cast<bool*>(p); break;
            case FieldType::Int: v = *static_cast<int*>(p); break;
            case FieldType::Float: v = *static_cast<float*>(p); break;
            case FieldType::String: v = *static_cast<std::string*>(p); break;
            case FieldType::Vec2: v = vec(*static_cast<Vec2*>(p)); break;
            case FieldType::Vec3: v = vec(*static_cast<Vec3*>(p)); break;
            case FieldType::Vec2List:
                // Starting from an array makes an empty list come out as [] and not as null.
                v = json::array();
                for (Vec2 q : *static_cast<std::vector<Vec2>*>(p)) v.push_back(vec(q));
                break;
            case FieldType::Color: {
                const Color& k = *static_cast<Color*>(p);
                v = json::array({k.r, k.g, k.b, k.a});
                break;
            }
            case FieldType::Object: v = objectName(*static_cast<ObjectRef*>(p)); break;
            case FieldType::ObjectList:
                v = json::array();
                for (const ObjectRef& r : *static_cast<std::vector<ObjectRef>*>(p)) v.push_back(objectName(r));
                break;
            case FieldType::Component: {
                Component* k = static_cast<ComponentRefBase*>(p)->getBase();
                // Object name and class name together, as in "Door/Button", because one object can
                // hold several components.
                v = k ? json(k->object().name() + "/" + k->classInfo().name()) : json(nullptr);
                break;
            }
            case FieldType::Prefab: {
                const PrefabDesc* d = static_cast<Prefab*>(p)->desc;
                v = d ? json(d->name) : json(nullptr);
                break;
            }
            case FieldType::LayerMask: {
                v = json::array();
                uint32_t bits = static_cast<LayerMask*>(p)->bits;
                // Bit i stands for settings.layers[i], so bits = 5 gives the names at 0 and 2. The
                // limit of 32 keeps the shift within the width of the mask, and a set bit past the
                // end of the layer list is left out.
                for (size_t i = 0; i < settings.layers.size() && i < 32; ++i)
                    if (bits & (1u << i)) v.push_back(settings.layers[i]);
                break;
            }
            case FieldType::Clip: v = static_cast<ClipRef*>(p)->name; break;
            case FieldType::Binding: {
                const Binding& b = *static_cast<Binding*>(p);
                // An unset binding must leave the switch here, before cls and method are
                // dereferenced below.
                if (!b) {
                    v = nullptr;
                    break;
                }
                v = {{"target", objectName(b.target)}, {"call", b.cls->name() + "." + b.method->name}};
                // The key is present only when an argument is held, so its absence means the call
                // takes none from the binding.
                if (b.arg.index() != 0) v["arg"] = argJson(b.arg);
                break;
            }
        }
        // json keeps its keys sorted, so the order of fields() does not show in the result.
        fields[f.name] = std::move(v);
    }
    return fields;
}

json dumpState(World& world, const SceneManager& scenes) {
    json out;
    out["scene"] = scenes.currentName();
    out["sceneIndex"] = scenes.currentIndex();
    out["frames"] = world.frameCount();
    out["steps"] = world.stepCount();
    out["timeScale"] = world.timeScale();
    out["time"] = world.timeSinceStart();
    // The schedule: every runtime system in the order made, with the stages it runs in.
    json systems = json::array();
    for (const System* sys : world.systems()) {
        json stages = json::array();
        for (Stage stage : sys->stages()) stages.push_back(stageName(stage));
        systems.push_back({{"name", sys->name()}, {"stages", std::move(stages)}});
    }
    out["systems"] = std::move(systems);
    json objects = json::array();
    for (GameObject* o : world.objects()) {
        if (o->destroyed() || o->outsideSimulation()) continue;
        json jo;
        jo["name"] = o->name();
        if (!o->fileId().empty()) jo["id"] = o->fileId();
        jo["tag"] = o->tag();
        jo["active"] = o->activeSelf();
        jo["activeInHierarchy"] = o->activeInHierarchy();
        jo["position"] = vec(o->position());
        jo["rotation"] = vec(o->rotation());
        jo["scale"] = vec(o->localScale());
        // Only the parent's name is kept, so parents that share a name look the same here; a root
        // object has null.
        jo["parent"] = o->parent() ? json(o->parent()->name()) : json(nullptr);
        if (underLayer(*o)) {
            RectF r = world.system<UiSystem>().rectOf(*o);
            jo["screenRect"] = json::array({r.x, r.y, r.w, r.h});
        }
        json comps = json::array();
        for (Component* c : o->components())
            if (c->alive()) comps.push_back({{"class", c->classInfo().name()}, {"fields", dumpFields(*c)}});
        jo["components"] = std::move(comps);
        objects.push_back(std::move(jo));
    }
    out["objects"] = std::move(objects);
    out["store"] = world.store().toJson();
    json log = json::array();
    for (const Log::Line& l : world.log().lines()) {
        // A level that is neither warning nor error is written as "info".
        const char* level = l.level == Log::Level::Warning ? "warning" : l.level == Log::Level::Error ? "error" : "info";
        log.push_back({{"level", level}, {"text", l.text}});
    }
    out["log"] = std::move(log);
    json sounds = json::array();
    for (const SoundRecord& s : world.audio().played())
        sounds.push_back({{"frame", s.frame}, {"bank", s.bank}, {"sound", s.sound}, {"clip", s.clip}, {"volume", s.volume}});
    out["sounds"] = std::move(sounds);
    return out;
}

}  // namespace rt
