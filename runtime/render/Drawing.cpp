/*
 * Hands the draw stage and scene changes to the plugged-in renderer, if any.
 */
#include "runtime/render/Drawing.h"

#include "runtime/render/Renderer.h"

namespace rt {

void Drawing::run(Stage) {
    if (renderer_ && !skipping_) renderer_->drawWorld(world_);
}

void Drawing::sceneCleared() {
    if (renderer_) renderer_->sceneChanged();
}

}  // namespace rt
