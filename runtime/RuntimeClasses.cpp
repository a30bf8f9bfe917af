/*
 * Puts the runtime's own components into a registry, one entry per class, each with a short
 * summary of what it does. The entries cover physics bodies and colliders, sound, drawing,
 * animation and interface pieces. No component is created here; the function only writes to the
 * registry it is given.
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
    RT_REGISTER(r, RigidBody).summary("A physics body: its object moves with it.");
    // Only the concrete collider shapes have entries; their common type Collider, which game code
    // casts to, has none.
    RT_REGISTER(r, BoxCollider).summary("A box-shaped collider or trigger area.");
    RT_REGISTER(r, CircleCollider).summary("A circular collider or trigger area.");
    RT_REGISTER(r, CapsuleCollider).summary("A capsule-shaped collider or trigger area.");
    RT_REGISTER(r, PolygonCollider).summary("A collider or trigger area of one or more outlines.");
    RT_REGISTER(r, EdgeCollider).summary("A collider along a line of points.");
    RT_REGISTER(r, SoundPlayer).summary("Plays a sound clip from its object.");
    RT_REGISTER(r, SpriteRenderer).summary("Draws a sprite at its object.");
    RT_REGISTER(r, Camera).summary("An orthographic camera centred on its object; several draw in depth order.");
    RT_REGISTER(r, Animator).summary("Plays an animation controller's clips on its object.");
    // The interface classes start here; a new one needs its header included above as well as its
    // entry.
    RT_REGISTER(r, Text).summary("A line of interface text.");
    RT_REGISTER(r, Slider).summary("An interface slider.");
    RT_REGISTER(r, Toggle).summary("An interface switch.");
    RT_REGISTER(r, Button).summary("An interface button that calls its bindings when pressed.");
    RT_REGISTER(r, Canvas).summary("An interface layer.");
    RT_REGISTER(r, UiRect).summary("Where an interface piece sits inside its parent's rectangle.");
    RT_REGISTER(r, Image).summary("An interface picture.");
}

}  // namespace rt
