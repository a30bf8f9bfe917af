// Objects made from scene and template descriptions, beside the descriptions they read.
#include "runtime/content/SceneDesc.h"
#include "runtime/content/SceneSystem.h"
#include "runtime/core/World.h"

namespace rt {

ObjectRef makeObjects(World& world, const ObjectTreeDesc& desc, const Vec3* position, const Vec3* rotation) {
    std::vector<GameObject*> made(desc.objects.size(), nullptr);
    for (size_t i = 0; i < desc.objects.size(); ++i) {
        const ObjectDesc& d = desc.objects[i];
        World::Placement p;
        p.fileId = d.id;
        p.active = d.active;
        p.layer = d.layer;
        // The root may be placed elsewhere than its file says (a spawned template).
        p.position = i == 0 && position ? *position : d.position;
        p.rotation = i == 0 && rotation ? *rotation : d.rotation;
        p.scale = d.scale;
        if (d.parent >= 0 && static_cast<size_t>(d.parent) < i) p.parent = made[static_cast<size_t>(d.parent)];
        made[i] = &world.createObject(d.name, d.tag, p);
        made[i]->setOutsideSimulation(d.outsideSimulation);
    }
    // Every component exists before any setting is filled: a setting may refer to a
    // component further down the file.
    std::vector<Component*> components;
    for (size_t i = 0; i < desc.objects.size(); ++i)
        for (const ComponentDesc& cd : desc.objects[i].components)
            components.push_back(&world.addComponent(*made[i], *cd.cls));
    size_t k = 0;
    for (size_t i = 0; i < desc.objects.size(); ++i)
        for (const ComponentDesc& cd : desc.objects[i].components) {
            Component& c = *components[k++];
            for (const SettingDesc& s : cd.settings) applySetting(c, s, made);
        }
    world.finishCreation(made);
    return made.empty() ? ObjectRef{} : made[0]->ref();
}

}  // namespace rt
