#include "runtime/host/Validate.h"

#include "runtime/anim/AnimationChecks.h"
#include "runtime/content/SceneDesc.h"

namespace rt {

namespace {
void checkSceneNames(const Content& content, const ObjectTreeDesc& desc, Problems& problems) {
    for (const ObjectDesc& o : desc.objects)
        for (const ComponentDesc& c : o.components)
            for (const SettingDesc& s : c.settings) {
                const auto* b = std::get_if<BindingDesc>(&s.value);
                if (!b || !b->method || !b->method->sceneNameArg) continue;
                const std::string* name = std::get_if<std::string>(&b->arg);
                bool known = false;
                if (name)
                    for (const SceneEntry& e : content.scenes())
                        if (e.name == *name) known = true;
                if (!known)
                    problems.add(desc.file,
                                 "object '" + (o.id.empty() ? o.name : o.id) + "' > " + c.cls->name() + "." +
                                     s.field->name,
                                 b->cls->name() + "." + b->method->name + " is given the scene '" +
                                     (name ? *name : std::string()) + "', which is not in content/scenes.json");
            }
}
}  // namespace

void validateScenes(const Content& content, Problems& problems) {
    for (const std::string& name : content.prefabNames())
        if (const PrefabDesc* p = content.prefab(name)) {
            checkSceneNames(content, *p, problems);
            checkAnimatorControllers(content, *p, problems);
        }
    for (const SceneEntry& e : content.scenes()) {
        auto desc = content.parseScene(e, problems);
        if (desc) {
            checkSceneNames(content, *desc, problems);
            checkAnimatorControllers(content, *desc, problems);
        }
    }
    validateAnimations(content, content.registry(), problems);
}

}  // namespace rt
