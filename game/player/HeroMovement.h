// The hero's legs: walking, jumping, facing, the ground check, the on-screen movement
// control's state and the walk-off past the goal flag.
//
// Every force added here is a continuous force for one physics step (F/m over the step).
#pragma once

#include <vector>

#include "game/player/HeroControls.h"
#include "game/player/HeroRig.h"

class HeroMovement {
public:
    void begin();
    // The fixed left edge of every level: he is put back on it.
    static void keepInLevel(rt::GameObject& hero);
    void checkGround(const HeroRig& rig);
    // A living hero's physics step: the on-screen control, its drift and the axes, in
    // the order that decides which of them wins.
    void step(const HeroRig& rig, const HeroControls& controls, const rt::ObjectRef& goalFlag);
    // Past the goal flag, once a frame: three seconds standing, then the walk off right.
    void walkOff(const HeroRig& rig, float frameSeconds);

    // The on-screen movement control.
    void press(float dir) {
        direction = dir;
        move = true;
    }
    void release() {
        move = false;
        direction *= 0.3f;  // a release in the air drifts on at 30 % until landing
    }
    // The on-screen jump, on the ground only.
    void jump(const HeroRig& rig);

    float movementSpeed = 0;  // world units per second
    bool facingRight = false;
    bool onSpring = false;  // standing on a spring: steering works off the ground
    float direction = 0;    // the on-screen movement control's value
    bool move = false;      // the on-screen movement control is held
    std::vector<rt::ObjectRef> groundPoints;  // probe positions under the feet
    float groundRadius = 0;
    rt::LayerMask groundLayers;
    bool isGrounded = false;
    float jumpForce = 0;
    float endTimer = 0;  // seconds past the goal flag

private:
    void handleMovement(const HeroRig& rig, const rt::ObjectRef& goalFlag, float horizontal, float vertical);
    void flip(rt::GameObject& hero, float horizontal);
    static void mirror(rt::GameObject& hero);
    bool groundBelow(const HeroRig& rig);

    std::vector<rt::Collider*> hits_;  // reused by the ground check
};
