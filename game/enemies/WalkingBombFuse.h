// The walking bomb's fuse. The bomb is a beetle-like walker (Beetle on the same
// object walks it, turns it, counts its health and its death) that hops at a player close
// ahead, and blows up at the physics step after it touches the player from the side or
// is shot dead. Stomped flat (health -200) it does not blow up; it dies as a walker.
//
// xdir and ydir are the bomb's offset from the player (bomb minus player), taken every
// physics step while it lives.
#pragma once

#include "runtime/anim/Animator.h"
#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"
#include "runtime/physics/Body.h"

class WalkingBombFuse : public rt::Component {
public:
    static void describe(rt::ClassInfo<WalkingBombFuse>& c);

    void onBegin();
    void onPhysicsStep();
    void onContactEnter(const rt::Contact& contact);

    // --- fields, in their declared order ---
    rt::Ref<rt::Animator> animator;
    bool fRight = false;  // unused: the walker's fRight is the bomb's heading
    float idleTimer = 0;  // unused
    rt::ObjectRef player;
    rt::Prefab explosionPrefab;
    float xdir = 0;
    float ydir = 0;
    float pause = 0;  // physics steps since the last hop; 0: a hop is allowed
    rt::Vec2 acceleration;
    bool touchedPlayer = false;  // touched the player: blows up at the next physics step

private:
    void hop();
};
