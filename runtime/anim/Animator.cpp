/*
 * Plays controller state machines on game objects. The system goes through its Animators in a
 * fixed-step pass and a frame pass, and each is updated in the one that matches its clock. An
 * update moves the layers forward and takes their transitions, blends their clips over a rest pose
 * into one value per channel, writes the values or drives kinematic bodies with them, and invokes
 * the collected events last. Objects are looked up once, at the first need, and the rest pose is
 * taken at that moment.
 */
#include "runtime/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "runtime/content/Content.h"
#include "runtime/core/PortableMath.h"

namespace rt {

// --- AnimationSystem ---

AnimationSystem::AnimationSystem(World& world)
    : System("animation", {Stage::StepDrive, Stage::Animation}), world_(world) {}

// Both passes go through the same list; the flag picks the Animators that belong to the pass, so
// none is advanced by both clocks.
void AnimationSystem::run(Stage stage) {
    if (stage == Stage::StepDrive) update(true, world_.fixedStep());
    else update(false, world_.deltaTime());
}

// Loads a controller at its first use and shares it between all Animators that name it. A failed
// load is stored as null, so a broken file is read and reported once, not for every Animator.
const Controller* AnimationSystem::controller(const std::string& name) {
    auto it = controllers_.find(name);
    if (it != controllers_.end()) return it->second.get();
    std::string file = controllerFile(name);
    std::string text, error;
    Problems problems;
    std::unique_ptr<Controller> c;
    if (!world_.content().readText(file, text, error))
        problems.add(file, "", error);
    else
        c = parseController(text, file, world_.registry(), problems);
    // Problems are logged even if a controller came back; only a null one leaves its Animators
    // still.
    for (const Problem& p : problems.list()) world_.log().error(p.text());
    if (!c) world_.log().error(file + ": the Animators that use this controller stay still");
    return controllers_.emplace(name, std::move(c)).first->second.get();
}

// The text itself is the key: two objects with the same name and the same problem give one
// warning.
void AnimationSystem::warnOnce(const std::string& text) {
    if (warned_.insert(text).second) world_.log().warn(text);
}

void AnimationSystem::remove(Animator& a) {
    // The slot is emptied, not erased, because this can run while update walks the list by index;
    // erasing would shift the rest and skip one. The next update drops the empty slots.
    std::replace(animators_.begin(), animators_.end(), &a, static_cast<Animator*>(nullptr));
}

void AnimationSystem::update(bool physicsClock, float dt) {
    std::erase(animators_, nullptr);
    // When no time has passed, nothing advances, no pose is written and no event is called.
    if (dt <= 0) return;
    // Animators made during the pass (by an event) start with the next one.
    size_t n = animators_.size();
    for (size_t i = 0; i < n; ++i) {
        // Read from the list at each turn, since an earlier Animator's event may have removed this
        // one and left null.
        Animator* a = animators_[i];
        if (a && a->object().activeInHierarchy())
            world_.guarded(*a, [a, dt, physicsClock] {
                // Asking for the clock can bind the Animator for the first time, so it happens
                // inside the guard together with the update.
                if (a->onPhysicsClock() == physicsClock) a->update(dt);
            });
    }
}

// --- Animator ---

void Animator::describe(ClassInfo<Animator>& c) {
    c.setting("controller", &Animator::controller_)
        .describe("a file of content/animations/ without .json (\"hero\" is animations/hero.json)");
    c.field("layers", &Animator::layerSummary_).describe("each layer's current state and weight");
}

void Animator::attach() {
    system_ = &world().system<AnimationSystem>();
    system_->add(*this);
    // Without a controller ctrl_ stays null, and update and the parameter methods check for that
    // before they touch anything.
    if (controller_.empty()) {
        system_->warnOnce("the Animator on '" + object().name() + "' names no controller; it stays still");
        return;
    }
    // Without a content folder there is nothing to play: the animator stays still.
    world().guarded(*this, [this] { ctrl_ = system_->controller(controller_); });
    if (!ctrl_) return;
    // Parameters and layers keep the controller's order, so one index serves both the definition
    // and the live value.
    for (const ParamDef& p : ctrl_->params) params_.push_back(p.initial);
    layers_.resize(ctrl_->layers.size());
    for (size_t i = 0; i < layers_.size(); ++i) layers_[i].weight = ctrl_->layers[i].weight;
    describeLayers();
}

void Animator::detach() {
    if (system_) system_->remove(*this);
}

// --- parameters ---

int Animator::paramIndex(std::string_view name, ParamKind kind) const {
    // Returns -1 for no controller, an unknown name or a parameter of another kind. The setters
    // then change nothing and the getters answer false or 0, so a wrong name costs a warning and
    // does not stop the game.
    if (!ctrl_) return -1;
    int i = ctrl_->findParam(name);
    std::string quoted = "'" + std::string(name) + "'";
    if (i < 0) {
        system_->warnOnce(ctrl_->file + ": the game uses a parameter " + quoted + ", which the controller lacks");
        return -1;
    }
    ParamKind has = ctrl_->params[static_cast<size_t>(i)].kind;
    if (has != kind) {
        system_->warnOnce(ctrl_->file + ": the game uses " + quoted + " as a " + paramKindName(kind) +
                          ", but it is a " + paramKindName(has) + " parameter");
        return -1;
    }
    return i;
}

void Animator::setBool(std::string_view name, bool value) {
    if (int i = paramIndex(name, ParamKind::Bool); i >= 0) params_[static_cast<size_t>(i)].flag = value;
}
bool Animator::getBool(std::string_view name) const {
    int i = paramIndex(name, ParamKind::Bool);
    return i >= 0 && params_[static_cast<size_t>(i)].flag;
}
void Animator::setFloat(std::string_view name, float value) {
    if (int i = paramIndex(name, ParamKind::Float); i >= 0) params_[static_cast<size_t>(i)].number = value;
}
float Animator::getFloat(std::string_view name) const {
    int i = paramIndex(name, ParamKind::Float);
    return i >= 0 ? params_[static_cast<size_t>(i)].number : 0.0f;
}
void Animator::setInteger(std::string_view name, int value) {
    if (int i = paramIndex(name, ParamKind::Int); i >= 0) params_[static_cast<size_t>(i)].integer = value;
}
int Animator::getInteger(std::string_view name) const {
    int i = paramIndex(name, ParamKind::Int);
    return i >= 0 ? params_[static_cast<size_t>(i)].integer : 0;
}
void Animator::setTrigger(std::string_view name) {
    // The flag stays set until a transition that tests it is taken or resetTrigger clears it,
    // however many updates that needs.
    if (int i = paramIndex(name, ParamKind::Trigger); i >= 0) params_[static_cast<size_t>(i)].flag = true;
}
void Animator::resetTrigger(std::string_view name) {
    if (int i = paramIndex(name, ParamKind::Trigger); i >= 0) params_[static_cast<size_t>(i)].flag = false;
}

// --- layers ---

float Animator::layerWeight(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0.0f;
    return layers_[static_cast<size_t>(layer)].weight;
}

void Animator::setLayerWeight(int layer, float weight) {
    // Layer 0 is refused as well as indices out of range: the base layer keeps the weight from its
    // controller. The weight is stored as given and limited only where it is used.
    if (layer <= 0 || layer >= layerCount()) return;
    layers_[static_cast<size_t>(layer)].weight = weight;
    describeLayers();
}

std::string_view Animator::stateName(int layer) const {
    // An empty name stands for a bad index or a layer that has not entered a state yet;
    // describeLayers shows the latter as "-".
    if (layer < 0 || layer >= layerCount()) return {};
    int s = layers_[static_cast<size_t>(layer)].state;
    return s < 0 ? std::string_view() : ctrl_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(s)].name;
}

void Animator::describeLayers() {
    layerSummary_.clear();
    for (int i = 0; i < layerCount(); ++i) {
        char weight[32];
        std::snprintf(weight, sizeof weight, " (%g)", static_cast<double>(layers_[static_cast<size_t>(i)].weight));
        if (i > 0) layerSummary_ += ", ";
        layerSummary_ += ctrl_->layers[static_cast<size_t>(i)].name + ": ";
        std::string_view s = stateName(i);
        layerSummary_ += s.empty() ? std::string_view("-") : s;
        layerSummary_ += weight;
    }
}

// --- the update ---

namespace {

// The blending weight: a layer set above 1 shows fully, below 0 (or not a number) not at all.
float effective(float weight) { return weight > 0 ? std::min(weight, 1.0f) : 0.0f; }

// The object at a path of child names below `from` ("" is `from` itself), or nullptr.
GameObject* findPath(GameObject& from, std::string_view path) {
    // Takes one name per turn: for "arm/hand" it looks for "arm" at 0 to 3, then "hand" from 4,
    // and stops when start reaches 9. Among children with the same name the first is taken.
    GameObject* at = &from;
    for (size_t start = 0; at && start < path.size();) {
        size_t slash = std::min(path.find('/', start), path.size());
        std::string_view name = path.substr(start, slash - start);
        auto& kids = at->children();
        auto it = std::find_if(kids.begin(), kids.end(), [name](const GameObject* k) { return k->name() == name; });
        at = it == kids.end() ? nullptr : *it;
        start = slash + 1;
    }
    return at;
}

float clipTime(const Clip& c, double played) {
    // Keeps fmod from dividing by zero. With a length of 2, 5 seconds played give 1 in a looping
    // clip and 2, the last pose, in one that does not loop.
    if (c.length <= 0) return 0;
    return static_cast<float>(c.loop ? std::fmod(played, static_cast<double>(c.length))
                                     : std::min(played, static_cast<double>(c.length)));
}

}  // namespace

// Needs a layer that has entered a state; a negative state would index outside the list. Update
// enters the default state before anything here is asked.
const State& Animator::stateOf(size_t layer) const {
    return ctrl_->layers[layer].states[static_cast<size_t>(layers_[layer].state)];
}

const Clip* Animator::clipOf(size_t layer) const {
    // A state may have no clip, so callers must expect null.
    int clip = stateOf(layer).clip;
    return clip < 0 ? nullptr : &ctrl_->clips[static_cast<size_t>(clip)];
}

void Animator::update(float dt) {
    if (!ctrl_) return;
    // Usually bound already by onPhysicsClock, which the system asks first; this covers a direct
    // call.
    if (!bound_) bind();
    due_.clear();
    bool changed = false;
    for (size_t i = 0; i < layers_.size(); ++i) {
        if (layers_[i].state < 0) {
            // A layer without a state enters its default and does not advance, so a clip played by
            // time starts at 0. It may still take a transition in this same update.
            enter(i, ctrl_->layers[i].defaultState);
            changed = true;
        } else {
            advance(i, dt);
        }
        // Events are collected before the transition, because enter resets the time and the last
        // stretch of the old clip would lose its events.
        collectEvents(i);
        // At most one transition per layer and update, so states that lead to each other cannot
        // loop here forever.
        if (const Transition* t = firingTransition(i)) {
            // Only the triggers of the transition taken are used up. Parameters are shared by all
            // layers and the layers run in order, so a trigger spent by layer 0 is already clear
            // when layer 1 tests it.
            for (const Condition& c : t->conditions)
                if (c.op == Compare::TriggerSet) params_[static_cast<size_t>(c.param)].flag = false;
            enter(i, t->to);
            // Catches the events at time 0 of the state just entered, which would otherwise wait
            // for the next update.
            collectEvents(i);
            changed = true;
        }
    }
    if (changed) describeLayers();
    apply(dt);
    // Last, so a method that destroys the object or changes parameters finds the frame done.
    for (const AnimEvent* e : due_) {
        // Looks for a living component of the event's class first, so that a missing one gives a
        // warning that names the controller and the object.
        bool hasTarget = std::any_of(object().components().begin(), object().components().end(),
                                     [e](const Component* c) { return c->alive() && e->cls->isInstance(*c); });
        if (!hasTarget) {
            system_->warnOnce(ctrl_->file + ": '" + object().name() + "' has no " + e->cls->name() +
                              " for the animation event " + e->call);
            continue;
        }
        world().invoke(Binding{object().ref(), e->cls, e->method, e->arg});
    }
}

void Animator::enter(size_t layer, int state) {
    LayerState& ls = layers_[layer];
    ls.state = state;
    // A transition that restarts the current state comes through here too, and its clip and events
    // begin again.
    ls.time = 0;
    ls.eventsUpTo = -1;  // events at time 0 are still to come
    if (int param = stateOf(layer).motion.param; param >= 0) {
        // A driven state starts where its parameter is; damping smooths later changes.
        ls.smoothed = params_[static_cast<size_t>(param)].number;
        ls.velocity = 0;
        // With dt 0 nothing is smoothed; the call only turns the parameter into a clip time, so
        // the first pose is already the right one.
        advance(layer, 0);
    }
}

void Animator::advance(size_t layer, float dt) {
    LayerState& ls = layers_[layer];
    const State& s = stateOf(layer);
    const MotionTime& m = s.motion;
    if (m.param < 0) {
        // The time is not wrapped at the clip's end: clipTime does that for the pose, while
        // collectEvents needs the total to count loops and firingTransition compares it with the
        // clip's length.
        ls.time += static_cast<double>(dt * s.speed);
        return;
    }
    float target = params_[static_cast<size_t>(m.param)].number;
    if (m.damping > 0) {
        // Critically damped spring: no overshoot, and after twice the damping time less
        // than a tenth of the way is left.
        float omega = 2.0f / m.damping;
        // With damping 0.5 omega is 4. Starting at rest at 0 with target 1, one second leaves (1 +
        // 4) * e^-4, about 0.09, of the way. This is the exact solution for a steady target, so
        // long and short steps arrive at the same place, apart from rounding.
        float offset = ls.smoothed - target;
        float c1 = ls.velocity + omega * offset;
        float decay = static_cast<float>(portableExp(-omega * dt));
        ls.smoothed = target + (offset + c1 * dt) * decay;
        ls.velocity = (ls.velocity - omega * c1 * dt) * decay;
    } else {
        ls.smoothed = target;
    }
    // Maps the parameter's range to the clip: from 2 to 6, a value of 3 gives 0.25, which is 0.5
    // seconds into a clip of 2. Values outside stay at the ends, and a range with from above to
    // plays backwards.
    float f = std::clamp((ls.smoothed - m.from) / (m.to - m.from), 0.0f, 1.0f);
    const Clip* clip = clipOf(layer);
    ls.time = static_cast<double>(f * (clip ? clip->length : 0.0f));
}

const Transition* Animator::firingTransition(size_t layer) const {
    const LayerState& ls = layers_[layer];
    const Clip* clip = clipOf(layer);
    // The first transition in the controller's list that fits wins, so their order is their
    // priority.
    for (const Transition& t : ctrl_->layers[layer].transitions) {
        // A negative from matches every state; a transition into the current state counts only if
        // it asks for a restart.
        if (t.from >= 0 && t.from != ls.state) continue;
        if (t.to == ls.state && !t.restart) continue;
        // For a looping clip this is the end of the first pass, and it stays true from then on. A
        // state without a clip has no end to wait for.
        if (t.onClipEnd && clip && ls.time < static_cast<double>(clip->length)) continue;
        // An empty condition list holds, so a transition can depend on the clip's end alone.
        if (std::all_of(t.conditions.begin(), t.conditions.end(), [this](const Condition& c) { return holds(c); }))
            return &t;
    }
    return nullptr;
}

bool Animator::holds(const Condition& c) const {
    const ParamValue& v = params_[static_cast<size_t>(c.param)];
    ParamKind kind = ctrl_->params[static_cast<size_t>(c.param)].kind;
    // A parameter value keeps flag, number and integer apart, so the parameter's kind decides
    // which one is compared.
    switch (c.op) {
        case Compare::Equals:
            return kind == ParamKind::Bool ? v.flag == c.value.flag : v.integer == c.value.integer;
        case Compare::NotEquals:
            return v.integer != c.value.integer;
        case Compare::Greater:
            return kind == ParamKind::Float ? v.number > c.value.number : v.integer > c.value.integer;
        case Compare::Less:
            return kind == ParamKind::Float ? v.number < c.value.number : v.integer < c.value.integer;
        case Compare::TriggerSet:
            // Testing does not clear the trigger; update does that once the whole transition is
            // taken, so one that fails on another condition leaves it set.
            return v.flag;
    }
    return false;
}

// Queues the events the layer's clip passed since the last call, once for every loop
// passed, and marks them fired.
void Animator::collectEvents(size_t layer) {
    LayerState& ls = layers_[layer];
    double from = ls.eventsUpTo;
    double to = ls.time;
    // Moved on before the early returns: events passed while the layer has weight 0 are dropped,
    // not saved up to fire together when it shows again.
    ls.eventsUpTo = to;
    const Clip* clip = clipOf(layer);
    // Driven states go back and forth; a layer at weight 0 shows nothing and calls nothing.
    if (!clip || clip->events.empty() || stateOf(layer).motion.param >= 0) return;
    if (effective(ls.weight) <= 0 || to <= from) return;
    double length = clip->length;
    double lastLoop = clip->loop ? std::floor(to / length) : 0;
    // Starts at loop 0 even when from is -1, the value for a state just entered. With length 1, an
    // event at 0.25 and time going from 0.5 to 2.5, loops 0 to 2 give 0.25, 1.25 and 2.25, and the
    // last two fire.
    for (double k = clip->loop ? std::max(0.0, std::floor(from / length)) : 0; k <= lastLoop; ++k)
        for (const AnimEvent& e : clip->events) {
            double at = k * length + static_cast<double>(e.time);
            // The start is left out and the end included, so an event exactly on the border
            // between two updates fires once.
            if (at > from && at <= to) due_.push_back(&e);
        }
}

void Animator::bind() {
    bound_ = true;
    // Sized before the loop and not changed in it, because each rest value will hold a pointer
    // into its own element.
    channels_.resize(ctrl_->channels.size());
    values_.resize(channels_.size());
    for (size_t c = 0; c < channels_.size(); ++c) {
        const Channel& def = ctrl_->channels[c];
        ChannelState& ch = channels_[c];
        GameObject* target = findPath(object(), def.path);
        if (target && needsSprite(def.property)) ch.sprite = target->getComponent<SpriteRenderer>();
        std::string missing;
        if (!target)
            missing = "there is no object at the path '" + def.path + "'";
        else if (needsSprite(def.property) && !ch.sprite)
            missing = (def.path.empty() ? std::string("the Animator's own object") : "'" + def.path + "'") +
                      " has no SpriteRenderer";
        // A channel that cannot be bound is skipped and the others still play. Each clip that uses
        // it gets its own warning.
        if (!missing.empty()) {
            for (const Clip& clip : ctrl_->clips)
                for (const Track& t : clip.tracks)
                    if (t.channel == static_cast<int>(c)) {
                        system_->warnOnce(ctrl_->file + ": clip '" + clip.name + "': " + missing + " for its " +
                                          propertyName(def.property) + " track, which is skipped");
                        break;
                    }
            continue;
        }
        ch.target = target->ref();
        ch.bound = true;
        // Remembers the value the object has now. It is the base of every blend and what the
        // channel returns to when no layer animates it.
        switch (def.property) {
            case Property::Position:
                ch.rest.number = target->localPosition().xy();
                break;
            case Property::Rotation:
                ch.rest.number = {target->rotation().z, 0};
                break;
            case Property::Scale:
                ch.rest.number = target->localScale().xy();
                break;
            case Property::Alpha:
                ch.rest.number = {ch.sprite->color.a, 0};
                break;
            case Property::Sprite:
                ch.restSprite = ch.sprite->sprite();
                break;
            case Property::Visible:
                ch.rest.flag = ch.sprite->visible();
                break;
            case Property::Active:
                ch.rest.flag = target->activeSelf();
                break;
        }
        // Points at the sprite kept in this same element, so channels_ must not be resized or
        // copied after binding.
        ch.rest.sprite = &ch.restSprite;
        // The body type is read here once; a later change does not move the Animator to the other
        // clock.
        if (def.property == Property::Position || def.property == Property::Rotation)
            if (Ref<RigidBody> body = target->getComponent<RigidBody>(); body && body->bodyType == "kinematic") {
                auto same = [target](const Drive& d) { return d.target.get() == target; };
                auto it = std::find_if(drives_.begin(), drives_.end(), same);
                // If no drive for the object exists yet, the distance to the end is the index the
                // new one gets below. Position and rotation of one object thus share a single
                // drive.
                ch.drive = static_cast<int>(it - drives_.begin());
                if (it == drives_.end()) drives_.push_back({target->ref(), body, {}, 0});
            }
    }
}

bool Animator::onPhysicsClock() {
    if (!ctrl_) return false;
    // The drives are known only after binding, and they decide the clock.
    if (!bound_) bind();
    return !drives_.empty();
}

void Animator::apply(float dt) {
    // Drives start from the object's present pose, so a body with only a rotation track keeps its
    // position.
    for (Drive& d : drives_)
        if (GameObject* o = d.target.get()) {
            d.position = o->localPosition().xy();
            d.rotation = o->rotation().z;
        }
    // Every update blends from the rest pose, not from the last result, so a channel that the new
    // state's clip lacks goes back to rest.
    for (size_t c = 0; c < channels_.size(); ++c) values_[c] = channels_[c].rest;
    for (size_t i = 0; i < layers_.size(); ++i) {
        const LayerState& ls = layers_[i];
        float w = effective(ls.weight);
        const Clip* clip = clipOf(i);
        if (w <= 0 || !clip) continue;
        float t = clipTime(*clip, ls.time);
        // Later layers are laid over earlier ones: a value of 10 under a track value of 20 at
        // weight 0.25 becomes 12.5.
        for (const Track& track : clip->tracks) {
            size_t c = static_cast<size_t>(track.channel);
            if (!channels_[c].bound) continue;
            Property p = ctrl_->channels[c].property;
            TrackValue v = track.sample(p, t);
            TrackValue& out = values_[c];
            if (isNumeric(p))
                out.number = out.number + (v.number - out.number) * w;
            else if (w >= 0.5f) {
                // Sprites and flags cannot be mixed, so from half weight the layer replaces them
                // and below that it leaves them alone.
                out.sprite = v.sprite;
                out.flag = v.flag;
            }
        }
    }
    for (size_t c = 0; c < channels_.size(); ++c)
        if (channels_[c].bound) write(channels_[c], ctrl_->channels[c].property, values_[c]);
    // Comes after all channels are written, when both position and rotation of each drive hold
    // their final values.
    drive(dt);
}

// Every step, still poses included: a body that should stand still gets velocity 0.
void Animator::drive(float dt) {
    for (const Drive& d : drives_) {
        GameObject* o = d.target.get();
        RigidBody* body = d.body.get();
        if (!o || !body) continue;
        GameObject* parent = o->parent();
        // The tracks hold poses relative to the parent, while driveTo is given the pose with the
        // parent's matrix and angle applied.
        Vec2 at = parent ? parent->worldMatrix().apply(d.position) : d.position;
        float angle = (parent ? parent->worldAngle() : 0.0f) + d.rotation;
        body->driveTo(at, angle, dt);
    }
}

// Writes only what changed, so a still pose does not keep moving physics bodies.
void Animator::write(const ChannelState& ch, Property property, const TrackValue& v) {
    GameObject* o = ch.target.get();
    if (!o) return;
    SpriteRenderer* sprite = ch.sprite.get();
    // Only notes the value. The object itself is not moved here, since drive sends the whole pose
    // to the body afterwards.
    if (ch.drive >= 0) {
        Drive& d = drives_[static_cast<size_t>(ch.drive)];
        if (property == Property::Position) d.position = v.number;
        if (property == Property::Rotation) d.rotation = v.number.x;
        return;
    }
    switch (property) {
        // Tracks carry x and y only, so z is read back and kept; rotation likewise replaces
        // nothing but the angle about z.
        case Property::Position: {
            Vec3 l = o->localPosition();
            if (l.xy() != v.number) o->setLocalPosition({v.number.x, v.number.y, l.z});
            break;
        }
        case Property::Rotation: {
            Vec3 r = o->rotation();
            if (r.z != v.number.x) o->setRotation({r.x, r.y, v.number.x});
            break;
        }
        case Property::Scale: {
            Vec3 s = o->localScale();
            if (s.xy() != v.number) o->setLocalScale({v.number.x, v.number.y, s.z});
            break;
        }
        case Property::Active:
            if (o->activeSelf() != v.flag) o->setActive(v.flag);
            break;
        case Property::Alpha:
            // The sprite reference can be gone even though the object lives, so it is checked for
            // each property that needs it.
            if (sprite) sprite->color.a = v.number.x;
            break;
        case Property::Sprite:
            if (sprite && sprite->sprite() != *v.sprite) sprite->setSprite(*v.sprite);
            break;
        case Property::Visible:
            if (sprite) sprite->setVisible(v.flag);
            break;
    }
}

}  // namespace rt
