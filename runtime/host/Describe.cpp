#include "runtime/host/Describe.h"

#include <algorithm>
#include <vector>

#include "runtime/core/ClassInfo.h"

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
    std::string s = "# Component classes\n\nMade by `mirage --classes`; do not edit by hand.\n";
    for (const ClassInfoBase* c : classes) {
        s += "\n## " + c->name() + "\n\n";
        std::string hooks;
        hookNames(c->hooks(), hooks);
        s += "Hooks: " + (hooks.empty() ? std::string("none") : hooks) + ".\n";
        bool anySetting = false;
        for (const FieldInfo& f : c->fields())
            if (f.setting) anySetting = true;
        if (anySetting) {
            s += "\n| setting | type | notes |\n|---|---|---|\n";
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
                s += "| `" + f.name + "` | " + type + " | " + notes + " |\n";
            }
        }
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

}  // namespace rt
