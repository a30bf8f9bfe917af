// The draw stage's picture of the world. A platform that shows the game plugs its
// renderer and painter in (the window); without them nothing is drawn (headless), and
// the systems that draw over the world (the interface, the ads) skip their part too.
#pragma once

#include "runtime/core/World.h"

namespace rt {

class Painter;
class Renderer;

class Drawing : public System {
public:
    explicit Drawing(World& world) : System("drawing", {Stage::Draw}), world_(world) {}

    // The world's sprites through `renderer`, then what others draw through `painter`;
    // both or neither (nullptr) at a time.
    void setTarget(Renderer* renderer, Painter* painter) {
        renderer_ = renderer;
        painter_ = painter;
    }
    // Nothing is painted (a frame caught up on, which is never shown); a painter is
    // then none.
    Painter* painter() const { return skipping_ ? nullptr : painter_; }
    void setSkipping(bool skipping) { skipping_ = skipping; }

    void run(Stage) override;
    // The renderer lets go of the old scene's pictures when it next draws.
    void sceneCleared() override;

private:
    World& world_;
    Renderer* renderer_ = nullptr;
    Painter* painter_ = nullptr;
    bool skipping_ = false;
};

}  // namespace rt
