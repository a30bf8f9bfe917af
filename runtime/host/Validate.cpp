#include "runtime/host/Validate.h"

#include <set>
#include <string_view>
#include <vector>

#include "runtime/anim/AnimationChecks.h"
#include "runtime/content/ContentJson.h"
#include "runtime/content/SceneDesc.h"
#include "runtime/core/ClassInfo.h"
#include "runtime/host/MediaChecks.h"

namespace rt {

namespace {
void checkSceneNames(const Content& content, const ObjectTreeDesc& desc, Problems& problems) {
    for (const ObjectDesc& o : desc.objects)
        for (const ComponentDesc& c : o.components)
            for (const SettingDesc& s : c.settings) {
                const auto* b = std::get_if<BindingDesc>(&s.value);
                // Only a binding to a method marked as taking a scene name is looked at; other
                // settings and other bindings pass.
                if (!b || !b->method || !b->method->sceneNameArg) continue;
                const std::string* name = std::get_if<std::string>(&b->arg);
                bool known = false;
                if (name)
                    for (const SceneEntry& e : content.scenes())
                        if (e.name == *name) known = true;
                // An argument that is not a string leaves name null and known false, so it is
                // reported too, with an empty name.
                if (!known)
                    problems.add(desc.file,
                                 "object '" + (o.id.empty() ? o.name : o.id) + "' > " + c.cls->name() + "." +
                                     s.field->name,
                                 b->cls->name() + "." + b->method->name + " is given the scene '" +
                                     (name ? *name : std::string()) + "', which is not in content/scenes.json");
            }
}

// References a class marks as required that a scene leaves empty. Checked here and not at
// load: a scene may leave one out, and the game then stops that component's hook.
void checkRequired(const ObjectTreeDesc& desc, Problems& problems) {
    for (const ObjectDesc& o : desc.objects)
        for (const ComponentDesc& c : o.components)
            for (const FieldInfo& f : c.cls->fields()) {
                if (!f.mustBeGiven) continue;
                bool given = false;
                for (const SettingDesc& s : c.settings)
                    if (const auto* r = std::get_if<LocalRef>(&s.value); s.field == &f && r && r->index >= 0) given = true;
                if (!given)
                    problems.add(desc.file, "object '" + (o.id.empty() ? o.name : o.id) + "' > " + c.cls->name() + "." + f.name,
                                 "must refer to an object of the scene; the game cannot do without it");
            }
}
// The JSON files that only the drawing and the test ads read (sprite sheets' sidecars, the
// font, ads.json): whole and with no key given twice, as the validator holds every content
// file to. What their values mean is judged where they are read.
void checkOtherJson(const Content& content, Problems& problems) {
    std::vector<std::string> files = content.listFiles("sprites", ".json", true, problems);
    for (const std::string& font : content.listFiles("fonts", ".json", true, problems)) files.push_back(font);
    for (const std::string& file : files) {
        std::string text, error;
        nlohmann::json j;
        if (!content.readText(file, text, error)) problems.add(file, "", error);
        else parseContentJson(text, file, j, problems);
    }
    std::string text, error;
    nlohmann::json j;
    if (content.readText("ads.json", text, error)) parseContentJson(text, "ads.json", j, problems);  // optional
}
}  // namespace

void validateScenes(const Content& content, Problems& problems) {
    for (const std::string& name : content.prefabNames())
        if (const PrefabDesc* p = content.prefab(name)) {
            checkSceneNames(content, *p, problems);
            checkAnimatorControllers(content, *p, problems);
        }
    std::set<std::string_view> checked;  // a name listed again is reported by the list, and checked once
    for (const SceneEntry& e : content.scenes()) {
        if (!checked.insert(e.name).second) continue;
        auto desc = content.parseScene(e, problems);
        if (desc) {
            checkSceneNames(content, *desc, problems);
            checkRequired(*desc, problems);
            checkAnimatorControllers(content, *desc, problems);
        }
    }
    validateAnimations(content, content.registry(), problems);
    checkMediaHeaders(content, problems);
    checkOtherJson(content, problems);
    problems.refuseWarnings();
}

}  // namespace rt
