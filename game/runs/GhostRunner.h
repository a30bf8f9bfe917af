// The ghost: a translucent copy of the hero drawn from the level's ghost path, frame by
// frame with the live run, just under the hero. The live frame is the one of the path
// with the same frame number when both have run as many physics steps (as they have
// while neither run was paused), else the last one at the live run's steps; a path that
// comes late starts there, and past its last step the ghost is gone. Its parts are a
// fixed pool of sprite renderers made once the path is known: nothing is allocated per
// frame.
#pragma once

#include <string>
#include <vector>

#include "game/runs/LevelRuns.h"
#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"
#include "runtime/render/SpriteRenderer.h"

class GhostRunner : public rt::Component {
public:
    static void describe(rt::ClassInfo<GhostRunner>& c);
    void onBegin();
    void onPhysicsStep() { ++steps_; }
    void onFrame();

    static constexpr float kAlpha = 0.4f;
    static constexpr int kOrderBelowHero = 40;  // the hero's parts are ordered 0 to 34

    // The frame of `path` shown at live frame `frame` after `steps` physics steps; -1:
    // none (the path has ended, or is empty).
    static int frameAt(const GhostPath& path, int frame, int steps);

    int level = 1;  // 1 to 14: whose ghost
    // The parts drawn in the last frame.
    int partsShown() const { return shownParts_; }

private:
    // Whether the player wants the ghost: absent or 1.
    bool wanted() const;
    void makePool(const GhostPath& path);
    void show(const GhostPath& path, const GhostPath::Frame& frame);
    void hide();

    int steps_ = 0;
    int frames_ = 0;  // onFrame calls so far
    const GhostPath* madeFor_ = nullptr;
    std::vector<rt::SpriteRenderer*> pool_;  // on children of this object, which live as long
    int shownParts_ = 0;
    std::string sortingLayer_ = "Default";
};
