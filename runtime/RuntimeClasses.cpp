#include "runtime/RuntimeClasses.h"

#include "runtime/audio/Audio.h"
#include "runtime/core/ClassInfo.h"
#include "runtime/physics/Body.h"
#include "runtime/render/Camera.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/anim/Animator.h"
#include "runtime/ui/Layers.h"
#include "runtime/ui/Widgets.h"

namespace rt {

void registerRuntimeClasses(Registry& r) {
    r.add<RigidBody>("RigidBody");
    r.add<BoxCollider>("BoxCollider");
    r.add<CircleCollider>("CircleCollider");
    r.add<CapsuleCollider>("CapsuleCollider");
    r.add<PolygonCollider>("PolygonCollider");
    r.add<EdgeCollider>("EdgeCollider");
    r.add<SoundPlayer>("SoundPlayer");
    r.add<SpriteRenderer>("SpriteRenderer");
    r.add<Camera>("Camera");
    r.add<Animator>("Animator");
    r.add<Text>("Text");
    r.add<Slider>("Slider");
    r.add<Toggle>("Toggle");
    r.add<Button>("Button");
    r.add<Canvas>("Canvas");
    r.add<UiRect>("UiRect");
    r.add<Image>("Image");
}

}  // namespace rt
