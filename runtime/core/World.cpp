/*
 * Runs a world: it owns the objects and systems, gives handles their generation-checked slots, and
 * drives each step and frame from the schedule tables. frame() turns real time into fixed steps
 * and then runs the frame rows, mixing the world's own work with the systems of each stage. New
 * components wait in pending_ until beginPending() runs onBegin and enters them in the hook lists.
 * Destruction has two phases: marking a target dead makes its handles read as none at once, while
 * freeDestroyed() later releases the memory and the slots, after clearing the lists that hold raw
 * pointers.
 */
#include "runtime/core/World.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace rt {

void throwMissing() { throw MissingReference(); }

// Gives the position of the first layer with this name. The -1 for an unknown name is a layer that
// LayerMask::contains() rejects.
int RuntimeSettings::layerIndex(std::string_view name) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i] == name) return static_cast<int>(i);
    return -1;
}

GameObject* ObjectRef::get() const { return world_ ? world_->objectAt(index_, generation_) : nullptr; }

GameObject& ObjectRef::operator*() const {
    GameObject* o = get();
    if (!o) throwMissing();
    return *o;
}

Component* ComponentRefBase::getBase() const {
    return world_ ? world_->componentAt(slot_, generation_) : nullptr;
}

World::World(const Registry& registry, RuntimeSettings settings, Store& store)
    : registry_(registry), settings_(std::move(settings)), store_(store) {
    // Typical levels hold a few hundred objects; reserving keeps the first frames from
    // reallocating the hot lists.
    frameList_.reserve(512);
    stepList_.reserve(512);
    // pending_ and pendingSwap_ trade buffers in beginPending(), so both are reserved.
    pending_.reserve(256);
    pendingSwap_.reserve(256);
}

World::~World() {
    // Components detach (physics bodies) while the physics world still exists.
    for (GameObject* o : order_)
        for (Component* c : o->components_)
            if (!c->dead_) {
                c->dead_ = true;
                c->detach();
            }
    // order_ holds bare pointers to objects that objectSlots_ owns. Objects, with their
    // components, go before the states and the systems, so whatever their destructors still use
    // there exists.
    order_.clear();
    objectSlots_.clear();
    states_.clear();
    // The last made goes first: a system may lean on those made before it.
    while (!ownedSystems_.empty()) ownedSystems_.pop_back();
}

Content& World::content() {
    if (!content_) throwMissing();
    return *content_;
}

// --- systems ---

void World::addSystem(const void* key, void* typed, std::unique_ptr<System> system) {
    if (started_)
        throw std::logic_error("the runtime system '" + system->name() +
                               "' was made after the world started: every system is made at start-up");
    if (findSystem(key)) throw std::logic_error("the runtime system '" + system->name() + "' was made twice");
    for (Stage stage : system->stages()) stageSystems_[static_cast<int>(stage)].push_back(system.get());
    systemOrder_.push_back(system.get());
    // The typed pointer is kept as given, because findSystem() hands it back as void*: the caller
    // must cast it to the very type it was stored from.
    systemIndex_.push_back({key, typed});
    // Moved last, since system.get() is null afterwards. The bare pointers stored above stay
    // valid, as the move changes the owner and not the system's address.
    ownedSystems_.push_back(std::move(system));
}

void* World::findSystem(const void* key) const {
    for (const SystemEntry& e : systemIndex_)
        if (e.key == key) return e.typed;
    return nullptr;
}

void World::missingSystem() {
    throw std::logic_error("a runtime system was asked for that was not made at start-up (runtime/host/Systems.cpp)");
}

void World::start() {
    if (started_) return;
    // Set before the loop, so a system that tries to add another from its start() is refused by
    // addSystem() and cannot grow systemOrder_ under the loop.
    started_ = true;
    for (System* s : systemOrder_) s->start();
}

void World::runStage(Stage stage) {
    // The list is closed once the world started, so it cannot change under this loop.
    for (System* s : stageSystems_[static_cast<int>(stage)]) s->run(stage);
}

// --- the schedule ---
//
// One table says what a frame runs: World::physicsStep() and World::frame() walk it, and
// scheduleText() prints it, so what `mirage --systems` shows is what runs. Each row is a
// stage: what the world does itself before the stage's systems, the systems in the order
// made, then what the world does after them.

namespace {

const char* ownName(WorldWork own) {
    switch (own) {
        case WorldWork::Begin: return "onBegin";
        case WorldWork::StepHooks: return "onPhysicsStep";
        case WorldWork::FrameHooks: return "onFrame";
        case WorldWork::Routines: return "routines";
        case WorldWork::Free: return "frees what was destroyed";
        case WorldWork::CountStep: return "counts the step";
        case WorldWork::CountFrame: return "counts the frame";
        case WorldWork::None: break;
    }
    return "?";
}

// Every fixed step, while one fits into the frame's time.
constexpr ScheduleRow stepRows[] = {
    {Stage::StepHooks, "step hooks", {WorldWork::Begin, WorldWork::StepHooks}, {}},
    {Stage::StepDrive, "step drive", {}, {}},  // what drives bodies before the simulation
    {Stage::StepSimulate, "simulate", {}, {}},  // poses written back into their objects
    // What the step's hooks spawned begins before any sensor or contact hook.
    {Stage::StepEvents, "step events", {WorldWork::Begin}, {WorldWork::Free, WorldWork::CountStep}},
};
// Once a frame, after its steps.
constexpr ScheduleRow frameRows[] = {
    {Stage::FrameHooks, "frame hooks", {WorldWork::Begin, WorldWork::FrameHooks}, {}},
    {Stage::Routines, "routines", {WorldWork::Routines}, {}},
    {Stage::Animation, "animation", {}, {}},  // animators on the frame's clock
    {Stage::Interface, "interface", {}, {}},  // key and gamepad navigation of menus
    {Stage::Ads, "ads", {}, {}},              // ad timers and their callbacks
    {Stage::Draw, "draw", {WorldWork::Free}, {}},  // the picture, only where one is drawn
    {Stage::Visibility, "visibility", {}, {}},  // onLeftView
    // Keys pressed this frame stop counting as pressed.
    {Stage::InputEnd, "input", {WorldWork::Free}, {WorldWork::CountFrame}},
    {Stage::SceneChange, "scene change", {}, {}},  // a requested scene change
};

// Checked at compile time. Each stage must be seen, and the number of rows must equal the number
// of stages, which together rule out a doubled row: 4 step rows and 9 frame rows for 13 stages.
constexpr bool everyStageOnce() {
    bool seen[static_cast<int>(Stage::Count)] = {};
    for (const ScheduleRow& r : stepRows) seen[static_cast<int>(r.stage)] = true;
    for (const ScheduleRow& r : frameRows) seen[static_cast<int>(r.stage)] = true;
    for (bool s : seen)
        if (!s) return false;
    return std::size(stepRows) + std::size(frameRows) == static_cast<size_t>(Stage::Count);
}
static_assert(everyStageOnce(), "every stage has one row of the schedule");

// The check above guarantees a row for each real stage, so only Stage::Count or a bad cast reaches
// the throw.
const ScheduleRow& rowOf(Stage stage) {
    for (const ScheduleRow& r : stepRows)
        if (r.stage == stage) return r;
    for (const ScheduleRow& r : frameRows)
        if (r.stage == stage) return r;
    throw std::logic_error("a stage outside the schedule");
}

}  // namespace

void World::runWork(std::span<const WorldWork> work) {
    for (WorldWork w : work) switch (w) {
            // None ends the whole list, not just this entry, so a row must fill its work from the
            // front.
            case WorldWork::None: return;
            case WorldWork::Begin: beginPending(); break;
            case WorldWork::StepHooks:
                // deltaTime_ is set just before the hooks that read it, so one component sees the
                // fixed step in onPhysicsStep and the frame's time in onFrame. Begin comes earlier
                // in both rows, so onBegin there reads the value set before.
                deltaTime_ = settings_.fixedStep;
                runList(stepList_, &Hooks::onPhysicsStep);
                break;
            case WorldWork::FrameHooks:
                // frameDelta_ is already capped and scaled by frame().
                deltaTime_ = static_cast<float>(frameDelta_);
                runList(frameList_, &Hooks::onFrame);
                break;
            case WorldWork::Routines: resumeRoutines(); break;
            case WorldWork::Free: freeDestroyed(); break;
            case WorldWork::CountStep: ++stepCount_; break;
            case WorldWork::CountFrame: ++frameCount_; break;
        }
}

void World::runRows(std::span<const ScheduleRow> rows) {
    for (const ScheduleRow& r : rows) {
        runWork(r.before);
        runStage(r.stage);
        runWork(r.after);
    }
}

std::string World::scheduleText() const {
    std::string text;
    auto rows = [&](const char* heading, const auto& table) {
        text += heading;
        for (const ScheduleRow& r : table) {
            std::string line = std::string("  ") + r.name + ":";
            // Pads the name to a column of 17, or by one space if it is longer: "  step hooks:" is
            // 13 characters and gets 4 spaces.
            line.resize(std::max<size_t>(line.size() + 1, 17), ' ');
            std::vector<std::string> parts;
            // The world's consecutive work is one part: "world (onBegin, onFrame)".
            auto own = [&parts](const WorldWork (&list)[2]) {
                std::string joined;
                for (WorldWork o : list)
                    if (o != WorldWork::None) joined += (joined.empty() ? "" : ", ") + std::string(ownName(o));
                if (!joined.empty()) parts.push_back("world (" + joined + ")");
            };
            own(r.before);
            for (const System* s : stageSystems_[static_cast<int>(r.stage)]) parts.push_back(s->name());
            own(r.after);
            for (size_t k = 0; k < parts.size(); ++k) line += (k ? ", " : "") + parts[k];
            if (parts.empty()) line += "-";
            text += line + "\n";
        }
    };
    rows("every fixed step:\n", stepRows);
    rows("every frame, after its steps:\n", frameRows);
    text += "systems, in the order made:";
    for (size_t k = 0; k < systemOrder_.size(); ++k) text += (k ? ", " : " ") + systemOrder_[k]->name();
    return text + "\n";
}

const char* stageName(Stage stage) { return rowOf(stage).name; }

SceneManager& World::scenes() {
    if (!scenes_) throwMissing();
    return *scenes_;
}

// --- objects and components ---

GameObject& World::createObject(std::string name, std::string tag) {
    uint32_t index;
    if (!freeObjectSlots_.empty()) {
        // A reused slot keeps the generation that markDead() raised, so handles to its former
        // object do not match the new one.
        index = freeObjectSlots_.back();
        freeObjectSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(objectSlots_.size());
        objectSlots_.emplace_back();
    }
    ObjectSlot& slot = objectSlots_[index];
    // Plain new, because the constructor is private and open to World as a friend but not to
    // std::make_unique.
    slot.object.reset(new GameObject());
    GameObject& o = *slot.object;
    o.world_ = this;
    o.index_ = index;
    o.generation_ = slot.generation;
    o.name_ = std::move(name);
    // An empty tag becomes the neutral one before indexing, so the object is listed in byTag_
    // under the tag it reports.
    o.tag_ = tag.empty() ? settings_.neutralTag : std::move(tag);
    order_.push_back(&o);
    indexAdd(byName_, o.name_, &o);
    indexAdd(byTag_, o.tag_, &o);
    return o;
}

GameObject& World::createObject(std::string name, std::string tag, const Placement& p) {
    GameObject& o = createObject(std::move(name), std::move(tag));
    o.fileId_ = p.fileId;
    o.activeSelf_ = p.active;
    o.layer_ = p.layer;
    // Written directly and not through the setters: the object has no components to notify yet,
    // and the placement is local to the parent, whereas setParent() would keep the world pose.
    o.localPosition_ = p.position;
    o.localRotation_ = p.rotation;
    o.localScale_ = p.scale;
    if (p.parent) {
        o.parent_ = p.parent;
        p.parent->children_.push_back(&o);
    }
    // Reads the parent's stored state, so parents must be created before their children. No
    // activeChanged() is sent for this first value.
    o.activeInHierarchy_ = o.activeSelf_ && (!o.parent_ || o.parent_->activeInHierarchy_);
    return o;
}

ObjectRef World::instantiate(const ObjectTreeDesc& desc, const Vec3* position, const Vec3* rotation) {
    if (!maker_) throw std::logic_error("this world has no object maker: its systems were not made");
    return maker_->make(*this, desc, position, rotation);
}

// Makes the component and gives it a slot, but neither attaches nor begins it; the object must
// still go through finishCreation() for that.
Component& World::addComponent(GameObject& object, const ClassInfoBase& cls) {
    std::unique_ptr<Component> owned = cls.create();
    Component& c = *owned;
    uint32_t slot;
    if (!freeComponentSlots_.empty()) {
        slot = freeComponentSlots_.back();
        freeComponentSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(componentSlots_.size());
        componentSlots_.emplace_back();
    }
    componentSlots_[slot].component = &c;
    c.world_ = this;
    c.object_ = &object;
    c.info_ = &cls;
    c.slot_ = slot;
    c.generation_ = componentSlots_[slot].generation;
    // components_ is the list to walk and owned_ holds the memory; the two must name the same
    // components, so a removal has to touch both.
    object.components_.push_back(&c);
    object.owned_.push_back(std::move(owned));
    return c;
}

void World::finishCreation(const std::vector<GameObject*>& created) {
    // The order matters: systems prepare the whole batch first, then all components attach, and
    // only then are they queued. An attach() can therefore count on what the systems made for any
    // object of the batch.
    for (System* s : systemOrder_) s->objectsCreated(created);
    for (GameObject* o : created)
        for (Component* c : o->components_)
            if (!c->dead_) c->attach();
    // Tests dead_ again, because an attach() above may have destroyed a component.
    for (GameObject* o : created)
        for (Component* c : o->components_)
            if (!c->dead_) pending_.push_back(c);
    // Without this beginPending() would take its early return and leave the new components
    // waiting.
    ++pendingChanges_;
}

ObjectRef World::spawn(const Prefab& prefab, Vec3 position, Vec3 rotationDeg) {
    if (!prefab.desc) throwMissing();
    if (!maker_) throw std::logic_error("this world has no object maker: its systems were not made");
    return maker_->make(*this, *prefab.desc, &position, &rotationDeg);
}

void World::destroy(GameObject& object) {
    // A second call does nothing; listing an object twice in doomedObjects_ would free it twice.
    if (object.dead_) return;
    markDead(object);
    if (object.parent_ && !object.parent_->dead_) {
        // Detach at once so the parent's children list holds only live objects.
        auto& siblings = object.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
        object.parent_ = nullptr;
    }
    doomedObjects_.push_back(&object);
}

void World::markDead(GameObject& object) {
    object.dead_ = true;
    for (Component* c : object.components_)
        if (!c->dead_) {
            // The mark, the new generation and the cleared slot come before detach(), so handles
            // already read as none while it runs and a repeated destroy of this component returns
            // early. The memory stays, because the component may be destroying itself from its own
            // hook.
            c->dead_ = true;
            componentSlots_[c->slot_].generation++;
            componentSlots_[c->slot_].component = nullptr;
            guarded(*c, [c] { c->detach(); });
        }
    objectSlots_[object.index_].generation++;
    for (GameObject* child : object.children_) markDead(*child);
}

void World::destroyComponent(Component& c) {
    if (c.dead_) return;
    c.dead_ = true;
    componentSlots_[c.slot_].generation++;
    componentSlots_[c.slot_].component = nullptr;
    guarded(c, [&c] { c.detach(); });
    // The component stays in its object's lists until freeDestroyed(), so loops over components_
    // that are under way keep valid iterators and skip it by dead_.
    doomedComponents_.push_back(&c);
}

void World::keepAcrossLoads(GameObject& object) {
    GameObject* root = &object;
    while (root->parent_) root = root->parent_;
    // The mark goes on the root because clearScene() looks only at roots; the entire tree
    // therefore survives, not just this object.
    root->persistent_ = true;
}

void World::clearScene() {
    // Collected first, since destroy() runs detach code that may create objects and so grow
    // order_.
    std::vector<GameObject*> roots;
    for (GameObject* o : order_)
        if (!o->parent_ && !o->persistent_ && !o->dead_) roots.push_back(o);
    for (GameObject* o : roots) destroy(*o);
    // Drops the routines whose owner has just died; those of persistent objects go on.
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const RoutineEntry& r) { return !r.owner; }),
                    routines_.end());
    // Freed before sceneCleared(), so the systems are told when the old objects are really gone.
    freeDestroyed();
    for (System* s : systemOrder_) s->sceneCleared();
}

void World::freeDestroyed() {
    if (doomedObjects_.empty() && doomedComponents_.empty()) return;
    auto dead = [](Component* c) { return c->dead_; };
    // These lists hold bare pointers, and the test itself reads the component, so they must be
    // cleared before any memory is released.
    std::erase_if(frameList_, dead);
    std::erase_if(stepList_, dead);
    std::erase_if(leftViewList_, dead);
    std::erase_if(pending_, dead);

    // Components destroyed on their own (their object lives on).
    for (Component* c : doomedComponents_) {
        GameObject& o = *c->object_;
        // freeObject() returns this slot. Returning it here as well would put it on the free list
        // twice, and two later components would share it.
        if (o.dead_) continue;  // freed with its object below
        freeComponentSlots_.push_back(c->slot_);
        std::erase(o.components_, c);
        // Deletes the component, so it has to come after the uses of c above.
        std::erase_if(o.owned_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    doomedComponents_.clear();

    // Objects are freed with their whole subtree, children first.
    std::vector<GameObject*> doomed;
    // Taken into a local list, so an object doomed while these are being freed waits for the next
    // call and does not disturb the loop.
    doomed.swap(doomedObjects_);
    for (GameObject* o : doomed) freeObject(*o);
}

void World::freeObject(GameObject& o) {
    for (GameObject* child : o.children_) {
        // Cleared because the child is freed before its parent, and nothing should reach up
        // through it meanwhile.
        child->parent_ = nullptr;
        freeObject(*child);
    }
    o.children_.clear();
    // Both index removals need the object's current name and tag, so they must precede the reset()
    // below.
    indexRemove(byName_, o.name_, &o);
    indexRemove(byTag_, o.tag_, &o);
    std::erase(order_, &o);
    for (Component* c : o.components_) freeComponentSlots_.push_back(c->slot_);
    // Copied because reset() destroys o, and its index is still needed for the free list.
    uint32_t index = o.index_;
    objectSlots_[index].object.reset();
    freeObjectSlots_.push_back(index);
}

void World::indexAdd(Index& index, const std::string& key, GameObject* o) {
    auto it = index.find(std::string_view(key));
    if (it == index.end()) it = index.emplace(key, std::vector<GameObject*>{}).first;
    it->second.push_back(o);
}

void World::indexRemove(Index& index, const std::string& key, GameObject* o) {
    auto it = index.find(std::string_view(key));
    if (it == index.end()) return;
    // Keeps the order of the remaining objects, on which the find functions depend. An emptied
    // list stays in the index for the key's next use.
    std::erase(it->second, o);
}

void World::activeChanged(GameObject& object) {
    // Components that waited on an inactive object may be able to begin now; the new count makes
    // beginPending() look again.
    ++pendingChanges_;
    for (Component* c : object.components_)
        if (!c->dead_) guarded(*c, [c, &object] { c->activeChanged(object.activeInHierarchy_); });
}

// --- lookups ---

ObjectRef World::findWithTag(std::string_view tag) const {
    auto it = byTag_.find(tag);
    if (it == byTag_.end()) return {};
    // Of several matches, the one that has held the tag longest wins. Dead objects stay in the
    // index until they are freed, hence the test.
    for (GameObject* o : it->second)
        if (!o->dead_ && o->activeInHierarchy_) return o->ref();
    return {};
}

void World::findAllWithTag(std::string_view tag, std::vector<ObjectRef>& out) const {
    // Cleared before the lookup, so an unknown tag gives an empty list and not the caller's old
    // contents.
    out.clear();
    auto it = byTag_.find(tag);
    if (it == byTag_.end()) return;
    for (GameObject* o : it->second)
        if (!o->dead_ && o->activeInHierarchy_) out.push_back(o->ref());
}

ObjectRef World::findByName(std::string_view name) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return {};
    for (GameObject* o : it->second)
        if (!o->dead_ && o->activeInHierarchy_) return o->ref();
    return {};
}

void World::allObjects(std::vector<ObjectRef>& out) const {
    out.clear();
    for (GameObject* o : order_)
        if (!o->dead_ && o->activeInHierarchy_) out.push_back(o->ref());
}

GameObject* World::objectAt(uint32_t index, uint32_t generation) const {
    if (index >= objectSlots_.size()) return nullptr;
    const ObjectSlot& s = objectSlots_[index];
    // A handle to generation 5 fails once markDead() raises the slot to 6, and keeps failing when
    // a new object moves in with generation 6.
    if (s.generation != generation || !s.object || s.object->dead_) return nullptr;
    return s.object.get();
}

Component* World::componentAt(uint32_t slot, uint32_t generation) const {
    if (slot >= componentSlots_.size()) return nullptr;
    const ComponentSlot& s = componentSlots_[slot];
    // Needs no dead_ test: the slot's pointer is cleared and its generation raised when the
    // component is marked dead.
    return s.generation == generation ? s.component : nullptr;
}

// --- the loop ---

void World::beginPending() {
    // onBegin may spawn objects (their components join pending_) or activate objects
    // whose components were waiting: keep going until a pass begins nothing new.
    if (pendingQuietAt_ == pendingChanges_) return;
    bool progress = true;
    // With A active and B inactive, the first pass begins A and puts B back; the second finds only
    // B, makes no progress and ends the loop. Had A's onBegin activated B, the second pass would
    // begin it.
    while (progress && !pending_.empty()) {
        progress = false;
        pendingSwap_.clear();
        // onBegin may add to pending_, so the pass walks a separate list that cannot move under
        // it.
        pendingSwap_.swap(pending_);
        for (size_t i = 0; i < pendingSwap_.size(); ++i) {
            Component* c = pendingSwap_[i];
            if (c->dead_) continue;
            if (!c->object_->activeInHierarchy_) {
                // An inactive object begins when it is first active.
                pending_.push_back(c);
                continue;
            }
            c->begun_ = true;
            progress = true;
            const Hooks& h = c->info_->hooks();
            if (h.onBegin) guarded(*c, [c, &h] { h.onBegin(*c); });
            // onBegin may have destroyed its own component, which then joins no hook list. One
            // whose onBegin merely failed still joins.
            if (c->dead_) continue;
            // Only classes that have the hook are listed, which is why runList() calls it without
            // a null test.
            if (h.onFrame) frameList_.push_back(c);
            if (h.onPhysicsStep) stepList_.push_back(c);
            if (h.onLeftView) leftViewList_.push_back(c);
        }
    }
    pendingSwap_.clear();
    // Anything still waiting is inactive, so later calls can return at once until a creation or an
    // active change moves the counter.
    pendingQuietAt_ = pendingChanges_;
}

void World::runList(std::vector<Component*>& list, void (*Hooks::*hook)(Component&)) {
    // Components that begin during this pass join the list at the end and run from the
    // next pass on; the list itself only shrinks at freeDestroyed().
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // Tested at the moment of the call, because an earlier hook in this pass may have
        // destroyed or deactivated the component. Inactive ones stay listed and resume when active
        // again.
        if (c->dead_ || !c->object_->activeInHierarchy_) continue;
        auto fn = c->info_->hooks().*hook;
        guarded(*c, [fn, c] { fn(*c); });
    }
}

void World::physicsStep() {
    // Lets a caller run steps without frame(); after the first call it does nothing.
    start();
    runRows(stepRows);
}

void World::frame(double realSeconds) {
    start();
    // A negative time counts as 0 and a long stall is cut to maxFrameTime before scaling. With
    // timeScale_ 0 time stands still, but the frame rows still run.
    double dt = std::min(std::max(realSeconds, 0.0), settings_.maxFrameTime) * timeScale_;
    accumulator_ += dt;
    int steps = 0;
    // A small tolerance keeps 0.02 s frames from losing a step to rounding.
    const double step = settings_.fixedStep;
    // With a step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over; another 0.05 then
    // makes 0.06 and runs three, if the step limit allows.
    while (accumulator_ + 1e-9 >= step && steps < settings_.maxStepsPerFrame) {
        physicsStep();
        accumulator_ -= step;
        ++steps;
    }
    // At the limit with a whole step still owed, the backlog is dropped, so a slow machine slows
    // the game and does not fall ever further behind. With a step of 0.02 and a limit of 5, 0.15
    // runs five steps and drops the last 0.05.
    if (steps == settings_.maxStepsPerFrame && accumulator_ >= step) accumulator_ = 0;
    // The tolerance can overshoot: 0.0199999995 passes as a step of 0.02 and leaves a tiny
    // negative rest.
    if (accumulator_ < 0) accumulator_ = 0;

    // Moves on after the steps, so during them time_ still holds the previous frame's value.
    time_ += dt;
    frameDelta_ = dt;
    runRows(frameRows);
}

void World::restartClock() {
    frameCount_ = stepCount_ = 0;
    // Clearing the accumulator also discards the part of a step carried over. timeScale_ keeps its
    // value.
    time_ = accumulator_ = frameDelta_ = 0;
    deltaTime_ = 0;
}

void World::resumeRoutines() {
    // The size is read afresh each turn, so a routine started by a resumed one is resumed again in
    // this same pass, after its first step in startRoutine().
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineEntry& r = routines_[i];
        Component* owner = r.owner.getBase();
        // A routine whose owner is inactive is only paused; one whose owner is gone is erased
        // below.
        if (!owner || !owner->object_->activeInHierarchy_) continue;
        bool more = false;
        // Taken before the call, because a routine that starts another may make routines_
        // reallocate and leave r dangling. The routine itself does not move, and the entry is
        // looked up again by index afterwards.
        Routine* routine = r.routine.get();
        guarded(*owner, [&more, routine] { more = routine->resume(); });
        // A finished routine, or one that failed and left more at false, loses its owner. Erasing
        // waits until after the loop so the indices hold.
        if (!more) routines_[i].owner = {};
    }
    std::erase_if(routines_, [](const RoutineEntry& r) { return !r.owner; });
}

void World::callLeftView(Component& c) {
    if (c.dead_ || !c.object_->activeInHierarchy_) return;
    if (auto fn = c.info_->hooks().onLeftView) guarded(c, [fn, &c] { fn(c); });
}

void World::startRoutine(Component& owner, std::unique_ptr<Routine> routine) {
    // The first step runs at once, in the caller's hook.
    if (!routine->resume()) return;
    // Reached only if the first step left more to do. The owner is kept as a handle, so its
    // destruction ends the routine.
    routines_.push_back({owner.selfRef(), std::move(routine)});
}

bool World::invoke(const Binding& binding, const Arg* overrideArg) {
    if (!binding.method || !binding.cls) return false;
    GameObject* target = binding.target.get();
    if (!target) return false;
    Component* c = nullptr;
    // The binding names a class and not a component, so the first live match on the target takes
    // the call, even on an inactive object.
    for (Component* k : target->components_)
        if (!k->dead_ && binding.cls->isInstance(*k)) {
            c = k;
            break;
        }
    if (!c) return false;
    // Stays false if the method fails, the same answer as for an empty binding, a destroyed target
    // or no matching component.
    bool result = false;
    const Arg& arg = overrideArg ? *overrideArg : binding.arg;
    guarded(*c, [&] { result = binding.method->call(*c, arg); });
    return result;
}

void World::reportUnexpected(const Component& c, const char* what) {
    // The object's name can be read even if the failing hook destroyed it, as its memory is kept
    // until freeDestroyed().
    log_.error(std::string("unexpected failure in ") + c.info_->name() + " on '" + c.object_->name_ +
               "': " + what);
}

// --- the component facade ---

ObjectRef Component::findWithTag(std::string_view tag) const { return world_->findWithTag(tag); }
void Component::findAllWithTag(std::string_view tag, std::vector<ObjectRef>& out) const {
    world_->findAllWithTag(tag, out);
}
ObjectRef Component::findByName(std::string_view name) const { return world_->findByName(name); }
ObjectRef Component::spawn(const Prefab& prefab, Vec3 position, Vec3 rotationDeg) const {
    return world_->spawn(prefab, position, rotationDeg);
}
// Dereferencing throws for an empty or already destroyed target and ends the calling hook, while
// the overload taking an object quietly ignores one that is marked dead.
void Component::destroy(ObjectRef target) const { world_->destroy(*target); }
void Component::destroy(GameObject& target) const { world_->destroy(target); }
void Component::destroyComponent(ComponentRefBase target) const {
    Component* c = target.getBase();
    if (!c) throwMissing();
    world_->destroyComponent(*c);
}
// These calls go through world_, which addComponent() sets only after the component is
// constructed, so a component's constructor cannot use them.
float Component::deltaTime() const { return world_->deltaTime(); }
float Component::fixedStep() const { return world_->fixedStep(); }
float Component::timeSinceStart() const { return world_->timeSinceStart(); }
void Component::setTimeScale(float scale) const { world_->setTimeScale(scale); }
Store& Component::store() const { return world_->store(); }
Log& Component::log() const { return world_->log(); }
Random& Component::random() const { return world_->random(); }
Input& Component::input() const { return world_->input(); }
SceneManager& Component::scenes() const { return world_->scenes(); }

}  // namespace rt
