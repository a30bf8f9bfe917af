#include "runtime/host/Describe.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/content/Content.h"
#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"

namespace rt {

namespace {
const char* hookNames(const Hooks& h, std::string& out) {
    auto add = [&](bool has, const char* n) {
        if (!has) return;
        if (!out.empty()) out += ", ";
        out += n;
    };
    add(h.onBegin, "onBegin");
    add(h.onFrame, "onFrame");
    add(h.onPhysicsStep, "onPhysicsStep");
    add(h.onSensorEnter, "onSensorEnter");
    add(h.onSensorExit, "onSensorExit");
    add(h.onContactEnter, "onContactEnter");
    add(h.onContactExit, "onContactExit");
    add(h.onLeftView, "onLeftView");
    return out.c_str();
}
}  // namespace

std::string describeClasses(const Registry& registry) {
    std::vector<const ClassInfoBase*> classes;
    for (const auto& c : registry.all()) classes.push_back(c.get());
    std::sort(classes.begin(), classes.end(),
              [](const ClassInfoBase* a, const ClassInfoBase* b) { return a->name() < b->name(); });
    std::string s = "# Component classes\n\nMade by `mirage --classes`; do not edit by hand. Each class is listed by the "
                    "name scene data gives it, with its C++ class where that is named otherwise.\n";
    // The settings table of each preset already shown, by C++ class: presets that give
    // the same table point to the first one instead of repeating it.
    struct Shown {
        std::string cppName, table, name;
    };
    std::vector<Shown> presetTables;
    for (const ClassInfoBase* c : classes) {
        s += "\n## " + c->name() + "\n\n";
        if (!c->summary().empty()) s += c->summary() + "\n\n";
        if (!c->preset().empty())
            s += "C++ class `" + c->cppName() + "` with " + c->preset() + ".\n\n";
        else if (c->cppName() != c->name())
            s += "C++ class `" + c->cppName() + "`.\n\n";
        std::string hooks;
        hookNames(c->hooks(), hooks);
        s += "Hooks: " + (hooks.empty() ? std::string("none") : hooks) + ".\n";
        std::string table;
        for (const FieldInfo& f : c->fields()) {
            if (!f.setting) continue;
            std::string type = fieldTypeName(f.type);
            if (f.type == FieldType::Component)
                if (const ClassInfoBase* t = registry.find(f.componentType)) type += " (" + t->name() + ")";
            std::string notes = f.doc;
            if (!f.choices.empty()) {
                std::string words;
                for (const auto& w : f.choices) words += (words.empty() ? "" : ", ") + w;
                notes += (notes.empty() ? "" : "; ") + std::string("one of ") + words;
            }
            if (f.mustBeGiven) notes += (notes.empty() ? "" : "; ") + std::string("required in every scene");
            table += "| `" + f.name + "` | " + type + " | " + notes + " |\n";
        }
        std::string sameAs;
        if (!c->preset().empty() && !table.empty()) {
            for (const Shown& shown : presetTables)
                if (sameAs.empty() && shown.cppName == c->cppName() && shown.table == table) sameAs = shown.name;
            if (sameAs.empty()) presetTables.push_back({c->cppName(), table, c->name()});
        }
        if (!sameAs.empty())
            s += "\nSettings as `" + sameAs + "`.\n";
        else if (!table.empty())
            s += "\n| setting | type | notes |\n|---|---|---|\n" + table;
        if (!c->methods().empty()) {
            s += "\nMethods controls and animation events may call:";
            for (const MethodInfo& m : c->methods()) {
                s += " `" + m.name + "(" + (m.arg == ArgType::None ? "" : argTypeName(m.arg)) + ")`";
                if (m.sceneNameArg) s += " (a scene name)";
            }
            s += "\n";
        }
    }
    return s;
}

namespace {
// A setting as a Tiled property: its type and, where it has a plain value, that value.
nlohmann::json tiledProperty(const std::string& name, const FieldInfo& f, Component& fresh, const SettingDesc* given) {
    using nlohmann::json;
    json p = {{"name", name}};
    void* at = f.address(fresh);
    switch (f.type) {
        case FieldType::Bool:
            p["type"] = "bool";
            p["value"] = given ? std::get<bool>(given->value) : *static_cast<bool*>(at);
            break;
        case FieldType::Int:
            p["type"] = "int";
            p["value"] = given ? std::get<int>(given->value) : *static_cast<int*>(at);
            break;
        case FieldType::Float:
            p["type"] = "float";
            p["value"] = given ? std::get<float>(given->value) : *static_cast<float*>(at);
            break;
        case FieldType::String:
            p["type"] = "string";
            p["value"] = given ? std::get<std::string>(given->value) : *static_cast<std::string*>(at);
            break;
        case FieldType::Object:
        case FieldType::Component:
            p["type"] = "object";
            p["value"] = 0;
            break;
        default:  // vectors, lists, colours, templates, masks, clips, bindings: JSON text
            p["type"] = "string";
            p["value"] = "";
            break;
    }
    return p;
}
}  // namespace

std::string tiledObjectTypes(const Content& content) {
    using nlohmann::json;
    json types = json::array();
    for (const std::string& name : content.prefabNames()) {
        const PrefabDesc* prefab = content.prefab(name);
        if (!prefab || prefab->objects.empty()) continue;
        json props = json::array();
        for (const ComponentDesc& c : prefab->objects[0].components) {
            std::unique_ptr<Component> fresh = c.cls->create();
            for (const FieldInfo& f : c.cls->fields()) {
                if (!f.setting) continue;
                const SettingDesc* given = nullptr;
                for (const SettingDesc& s : c.settings)
                    if (s.field == &f) given = &s;
                props.push_back(tiledProperty(c.cls->name() + "." + f.name, f, *fresh, given));
            }
        }
        types.push_back({{"name", name}, {"color", "#ffa0a0a4"}, {"properties", props}});
    }
    return types.dump(1) + "\n";
}

std::string tiledProject(const Registry& registry) {
    using nlohmann::json;
    std::vector<const ClassInfoBase*> classes;
    for (const auto& c : registry.all()) classes.push_back(c.get());
    std::sort(classes.begin(), classes.end(), [](auto* a, auto* b) { return a->name() < b->name(); });
    json types = json::array();
    int id = 1;
    for (const ClassInfoBase* c : classes) {
        json members = json::array();
        std::unique_ptr<Component> fresh = c->create();
        for (const FieldInfo& f : c->fields())
            if (f.setting) members.push_back(tiledProperty(f.name, f, *fresh, nullptr));
        if (!members.empty()) types.push_back({{"id", id++}, {"name", c->name()}, {"type", "class"}, {"members", members}});
    }
    json project = {{"automappingRulesFile", ""}, {"commands", json::array()}, {"extensionsPath", "extensions"},
                    {"folders", json::array({"."})}, {"objectTypesFile", "objecttypes.json"},
                    {"propertyTypes", types}};
    return project.dump(1) + "\n";
}

}  // namespace rt
