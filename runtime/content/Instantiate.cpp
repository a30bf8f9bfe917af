// World::instantiate lives here, beside the scene descriptions it reads.
#include "runtime/content/SceneDesc.h"
#include "runtime/core/World.h"

namespace rt {

ObjectRef World::instantiate(const ObjectTreeDesc& desc, const Vec3* position, const Vec3* rotation) {
    std::vector<GameObject*> made(desc.objects.size(), nullptr);
    for (size_t i = 0; i < desc.objects.size(); ++i) {
        const ObjectDesc& d = desc.objects[i];
        GameObject& o = createObject(d.name, d.tag);
        o.fileId_ = d.id;
        o.activeSelf_ = d.active;
        o.layer_ = d.layer;
        o.localPosition_ = d.position;
        o.localRotation_ = d.rotation;
        o.localScale_ = d.scale;
        if (d.parent >= 0 && static_cast<size_t>(d.parent) < i && made[static_cast<size_t>(d.parent)]) {
            o.parent_ = made[static_cast<size_t>(d.parent)];
            o.parent_->children_.push_back(&o);
        }
        o.activeInHierarchy_ = o.activeSelf_ && (!o.parent_ || o.parent_->activeInHierarchy_);
        made[i] = &o;
    }
    if (!made.empty()) {
        if (position) made[0]->localPosition_ = *position;
        if (rotation) made[0]->localRotation_ = *rotation;
    }
    // Every component exists before any setting is filled: a setting may refer to a
    // component further down the file.
    std::vector<Component*> components;
    for (size_t i = 0; i < desc.objects.size(); ++i)
        for (const ComponentDesc& cd : desc.objects[i].components) components.push_back(&addComponent(*made[i], *cd.cls));
    size_t k = 0;
    for (size_t i = 0; i < desc.objects.size(); ++i)
        for (const ComponentDesc& cd : desc.objects[i].components) {
            Component& c = *components[k++];
            for (const SettingDesc& s : cd.settings) applySetting(c, s, made);
        }
    finishCreation(made);
    return made.empty() ? ObjectRef{} : made[0]->ref();
}

}  // namespace rt
