/*
 * Enters the built-in physics, sound, drawing, animation and interface components into the given
 * registry, one entry per concrete class. A new runtime component needs its own entry here, and
 * its header above, before this function makes it known to a registry.
 */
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
    RT_REGISTER(r, RigidBody);
    RT_REGISTER(r, BoxCollider);
    RT_REGISTER(r, CircleCollider);
    RT_REGISTER(r, CapsuleCollider);
    RT_REGISTER(r, PolygonCollider);
    RT_REGISTER(r, EdgeCollider);
    RT_REGISTER(r, SoundPlayer);
    RT_REGISTER(r, SpriteRenderer);
    RT_REGISTER(r, Camera);
    RT_REGISTER(r, Animator);
    RT_REGISTER(r, Text);
    RT_REGISTER(r, Slider);
    RT_REGISTER(r, Toggle);
    RT_REGISTER(r, Button);
    RT_REGISTER(r, Canvas);
    RT_REGISTER(r, UiRect);
    RT_REGISTER(r, Image);
}

}  // namespace rt
