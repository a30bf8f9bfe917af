// Animation controllers at run time.
//
// An Animator plays the controller file it names (content/animations/<name>.json, see
// docs/animation-format.md) on its object and the object's children: game code sets
// parameters and layer weights, each layer's state machine picks a state, and the
// clips of the current states set sprites, transforms, visibility and tint alpha, and
// call methods at marked times.
//
// Every property some clip of the controller animates belongs to the animator: each
// update it is set to its value from before the first update, then each layer from 0
// upward lays its current clip over it by the layer's weight (numbers blend, sprites
// and flags switch at weight 0.5 or more).
//
// The AnimationSystem updates every animator once per frame, after every onFrame, by
// the frame's scaled time (nothing moves while the time scale is 0), in creation order;
// animators on inactive objects wait.
//
// An animator whose position or rotation tracks move an object with a kinematic
// RigidBody (a moving platform) runs on the physics clock instead: once per physics
// step, before the simulation, by the step length. Its tracks do not place that object;
// they give the body the velocity that brings it to the animated pose by the end of the
// step, so riders are carried, friction works and drawing interpolates the motion. Its
// other tracks and its events keep step time too.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "runtime/anim/Controller.h"
#include "runtime/core/ClassInfo.h"
#include "runtime/core/Component.h"
#include "runtime/core/World.h"
#include "runtime/physics/Body.h"
#include "runtime/render/SpriteRenderer.h"

namespace rt {

class Animator;

class AnimationSystem : public System {
public:
    explicit AnimationSystem(World& world);
    // Step drive: the animators on the physics clock; animation: the others.
    void run(Stage stage) override;

    // The controller of that name, read and checked on first use and shared from then
    // on; nullptr when its file is missing or broken (its problems are logged once).
    const Controller* controller(const std::string& name);
    // Logs a warning unless the same text was logged before.
    void warnOnce(const std::string& text);

private:
    friend class Animator;
    void add(Animator& a) { animators_.push_back(&a); }
    void remove(Animator& a);
    // The animators of one clock: the frame's or the physics steps'.
    void update(bool physicsClock, float dt);

    World& world_;
    std::map<std::string, std::unique_ptr<Controller>, std::less<>> controllers_;
    std::unordered_set<std::string> warned_;
    std::vector<Animator*> animators_;  // creation order; nullptr: removed during an update
};

class Animator : public Component {
public:
    static void describe(ClassInfo<Animator>& c);

    // Parameters by name. A name the controller lacks, or of another kind, is ignored
    // (reads give false or 0) and logged once per name and file.
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    // A trigger stays set until a transition that needs it fires.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);

    // Layers by index; 0 is the base layer and always has weight 1. Out of range reads
    // 0 and ignores writes. A weight reads back exactly as set (blending uses it
    // clamped to 0..1).
    int layerCount() const { return static_cast<int>(layers_.size()); }
    float layerWeight(int layer) const;
    void setLayerWeight(int layer, float weight);
    // The current state of a layer ("" out of range or before the first update).
    std::string_view stateName(int layer) const;

protected:
    void attach() override;
    void detach() override;

private:
    friend class AnimationSystem;

    struct LayerState {
        int state = -1;          // -1 until the first update enters the default state
        double time = 0;         // clip seconds played since the state was entered
        double eventsUpTo = -1;  // events at or before this time have fired
        float weight = 1;
        float smoothed = 0;  // motionTime: the damped parameter value and its velocity
        float velocity = 0;
    };
    // An animated property as found on this animator's objects.
    struct ChannelState {
        ObjectRef target;
        Ref<SpriteRenderer> sprite;
        TrackValue rest;  // before the first update; rest.sprite points at restSprite
        std::string restSprite;
        bool bound = false;
        int drive = -1;  // index into drives_ for a kinematic body's position or rotation
    };
    // A kinematic body that position or rotation tracks move, and its pose (local to its
    // parent) as this update animates it.
    struct Drive {
        ObjectRef target;
        Ref<RigidBody> body;
        Vec2 position;
        float rotation = 0;
    };

    void update(float dt);
    void bind();
    bool onPhysicsClock();
    // Layer helpers, by layer index.
    const State& stateOf(size_t layer) const;
    const Clip* clipOf(size_t layer) const;
    void enter(size_t layer, int state);
    void advance(size_t layer, float dt);
    const Transition* firingTransition(size_t layer) const;
    bool holds(const Condition& c) const;
    void collectEvents(size_t layer);
    void apply(float dt);
    void write(const ChannelState& ch, Property property, const TrackValue& v);
    void drive(float dt);
    int paramIndex(std::string_view name, ParamKind kind) const;
    void describeLayers();

    std::string controller_;
    std::string layerSummary_;  // dumped: each layer's state and weight

    AnimationSystem* system_ = nullptr;
    const Controller* ctrl_ = nullptr;
    std::vector<ParamValue> params_;
    std::vector<LayerState> layers_;
    std::vector<ChannelState> channels_;
    std::vector<Drive> drives_;
    bool bound_ = false;
    // Per-update scratch, kept to spare allocations.
    std::vector<TrackValue> values_;
    std::vector<const AnimEvent*> due_;
};

}  // namespace rt
