// Calls onLeftView when an object has gone out of every camera's view: once per
// leaving, only after it was seen in an earlier frame (a shot spawned off screen that
// never comes in gets no call). Runs after each frame is drawn, and headless too, since
// it needs only the sprites' sizes and the cameras, not the pictures.
//
// An object's bounds are the union of the rectangles of the sprites on it and on its
// active children, hidden ones too (a sprite blinking off has not left the screen).
// Without sprites the colliders on it and its children count; without those, a unit
// square at its position. A frame with no active camera changes nothing, so the gap
// between two cameras (a scene change, a camera switch) does not send everything away.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/render/SpriteCatalog.h"

namespace rt {

class Camera;

class Visibility : public System {
public:
    explicit Visibility(World& world);

    // The visibility stage: compares what every camera sees now with the last frame.
    void run(Stage) override { update(); }
    void update();
    // Where an object is drawn, in world units (see above).
    WorldRect bounds(const GameObject& object);

private:
    // Objects that died, went inactive or stopped listening start afresh if they return:
    // a state not met in the last pass is forgotten.
    struct State {
        uint32_t generation = 0;  // of the object the slot was last met for
        bool seen = false;
        bool leaving = false;
        int pass = 0;  // the last pass that met the object
    };

    bool addSprites(SpriteCatalog& catalog, const GameObject& object, WorldRect& r, bool any);
    bool addColliders(const GameObject& object, WorldRect& r, bool any);

    World& world_;
    std::vector<State> states_;  // by the object's slot
    std::vector<Camera*> cameras_;
    std::vector<WorldRect> views_;
    std::vector<ComponentRefBase> leaving_;
    int pass_ = 0;
};

}  // namespace rt
