/*
 * Finds scenes by their place in the scene list and changes from one to another. load and
 * loadAsync only record or start work; applyPending, run at the end of a frame, waits for files,
 * moves the parses on and makes the switch through switchTo. In Background mode a worker thread
 * parses, and in the other two modes applyPending advances a SceneParse on the game thread. Both
 * ways end by setting prepared_ or failed_ on the PendingLoad, which applyPending then acts on.
 */
#include "runtime/content/SceneManager.h"

#include <algorithm>

#include "runtime/content/Content.h"
#include "runtime/content/ContentArrival.h"
#include "runtime/content/ContentJson.h"
#include "runtime/core/Log.h"
#include "runtime/core/World.h"

namespace rt {

namespace {
// The share of a background load's progress that its download takes.
constexpr float kDownloadShare = 0.3f;
}  // namespace

SceneManager::SceneManager(Content& content, LoadMode mode, Log& log) : content_(content), mode_(mode), log_(log) {}

// The workers use this manager and its content, so they must end before the members go. Destroying
// a thread that is still joinable would also terminate the program.
SceneManager::~SceneManager() {
    for (auto& l : loads_)
        if (l->worker_.joinable()) l->worker_.join();
}

int SceneManager::indexOf(std::string_view name) const {
    const auto& list = content_.scenes();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    return -1;
}

bool SceneManager::load(std::string_view name) {
    int index = indexOf(name);
    if (index < 0) {
        log_.warn("there is no scene named '" + excerptText(name) + "' in content/scenes.json; staying in '" +
                  currentName_ + "'");
        return false;
    }
    // Only the last request is kept: a second load before the end of the frame replaces the first.
    requested_ = index;
    return true;
}

void SceneManager::prepare(PendingLoad& load) {
    // Runs on the worker thread (background loads). Only the parse happens here; objects
    // are made on the game thread when the switch comes.
    const SceneEntry& entry = content_.scenes()[static_cast<size_t>(indexOf(load.name_))];
    Problems problems;
    // The same 0.3 at which a download ends, so progress does not fall back when the parse begins.
    load.progress_.store(0.3f);
    auto desc = content_.parseScene(entry, problems);
    for (const Problem& p : problems.list()) load.errors_.push_back(p.text());
    for (const Problem& w : problems.warnings()) load.warnings_.push_back(w.text());
    if (!desc) {
        load.failed_.store(true);
        return;
    }
    // desc_ is a plain field, so it is filled before prepared_ is set; the game thread reads it
    // only after seeing that flag. The errors and warnings are likewise written before failed_.
    load.desc_ = std::move(desc);
    load.progress_.store(0.9f);
    load.prepared_.store(true);
}

std::shared_ptr<PendingLoad> SceneManager::loadAsync(std::string_view name) {
    if (indexOf(name) < 0) {
        log_.warn("there is no scene named '" + excerptText(name) + "' in content/scenes.json; nothing is loaded");
        return nullptr;
    }
    auto load = std::make_shared<PendingLoad>();
    load->name_ = std::string(name);
    load->arrived_ = content_.arrival() == nullptr;
    if (mode_ == LoadMode::Background && load->arrived_) {
        // The plain pointer stays good because loads_ holds the load until its worker has been
        // joined.
        PendingLoad* raw = load.get();
        load->worker_ = std::thread([this, raw] { prepare(*raw); });
    }
    loads_.push_back(load);
    return load;
}

void SceneManager::advanceStepped(PendingLoad& load) {
    // A deterministic picture of a load, one stage of the parse per frame: the file and
    // its JSON at 0.3, the map at 0.6, the description on the third frame, which ends at
    // 0.9 (or fails) whichever stage found a problem.
    if (load.prepared_.load() || load.failed_.load()) return;
    if (!load.parse_)
        load.parse_ = std::make_unique<SceneParse>(content_, content_.scenes()[static_cast<size_t>(indexOf(load.name_))],
                                                   load.problems_);
    // The stage number goes up after it is read: calls one, two and three see 0, 1 and 2, and the
    // third runs the parse to its end.
    switch (load.stage_++) {
        case 0:
            load.parse_->finish(SceneParse::Stage::Read);
            load.progress_.store(0.3f);
            break;
        case 1:
            load.parse_->finish(SceneParse::Stage::Convert);
            load.progress_.store(0.6f);
            break;
        default:
            while (load.parse_->step()) {
            }
            parsed(load);
            break;
    }
}

void SceneManager::advanceSliced(PendingLoad& load) {
    // One step per frame, with the progress of the stage it reached.
    if (load.prepared_.load() || load.failed_.load()) return;
    if (!load.parse_)
        load.parse_ = std::make_unique<SceneParse>(content_, content_.scenes()[static_cast<size_t>(indexOf(load.name_))],
                                                   load.problems_);
    // A false from step means that the parse has ended, well or badly; parsed finds out which.
    if (!load.parse_->step()) {
        parsed(load);
        return;
    }
    load.progress_.store(load.parse_->stage() == SceneParse::Stage::Describe ? 0.6f : 0.3f);
}

void SceneManager::parsed(PendingLoad& load) {
    for (const Problem& p : load.problems_.list()) load.errors_.push_back(p.text());
    for (const Problem& w : load.problems_.warnings()) load.warnings_.push_back(w.text());
    // The result is taken before the parse is freed. A null description is what marks the load as
    // failed.
    load.desc_ = load.parse_->take();
    load.parse_.reset();
    if (!load.desc_) {
        load.failed_.store(true);
        return;
    }
    load.progress_.store(0.9f);
    load.prepared_.store(true);
}

// Coming and Failed both return false; the failed flag tells the caller whether to keep the
// request or drop it.
bool SceneManager::arrived(int index, bool& failed) {
    failed = false;
    ContentArrival* arrival = content_.arrival();
    if (!arrival) return true;
    const std::string& name = content_.scenes()[static_cast<size_t>(index)].name;
    const ContentArrival::Status status = arrival->need(name);
    if (status.state == ContentArrival::State::Failed) {
        failed = true;
        log_.warn("the files of scene '" + name + "' could not be downloaded; staying in '" + currentName_ + "'");
    }
    return status.state == ContentArrival::State::Here;
}

void SceneManager::applyPending(World& world) {
    bool failed = false;
    if (requested_ >= 0 && arrived(requested_, failed)) {
        int index = requested_;
        // Cleared before the parse and the switch, so a broken scene is not tried again every
        // frame, and a load asked for while the new scene is being made is not wiped out.
        requested_ = -1;
        Problems problems;
        auto desc = content_.parseScene(content_.scenes()[static_cast<size_t>(index)], problems);
        for (const Problem& p : problems.list()) log_.error(p.text());
        for (const Problem& w : problems.warnings()) warnOnce(w.text());
        if (desc) {
            // One switch per call: the background loads wait for the next frame.
            switchTo(world, index, *desc);
            return;
        }
        log_.warn("scene '" + content_.scenes()[static_cast<size_t>(index)].name + "' could not be loaded; staying in '" +
                  currentName_ + "'");
    } else if (failed) {
        requested_ = -1;
    }  // else still coming: asked again next frame, the current scene running meanwhile
    for (size_t i = 0; i < loads_.size(); ++i) {
        std::shared_ptr<PendingLoad> l = loads_[i];
        if (!l->arrived_) {
            // arrived_ is false only where loadAsync found an arrival, so the pointer is used
            // without a test.
            const ContentArrival::Status status = content_.arrival()->need(l->name_);
            if (status.state == ContentArrival::State::Coming) {
                // Half a download shows as 0.15. The cap at 0.99 keeps progress at 0.297 or less
                // until the files are here.
                l->progress_.store(kDownloadShare * std::clamp(status.fraction, 0.0f, 0.99f));
                continue;
            }
            if (status.state == ContentArrival::State::Failed) {
                log_.warn("the files of scene '" + l->name_ + "' could not be downloaded; starting '" + currentName_ +
                          "' again");
                loads_.erase(loads_.begin() + static_cast<long>(i));
                // Steps back so that the entry moved into this place is not skipped. At 0 the
                // unsigned index wraps, and the loop's ++i brings it back to 0.
                --i;
                // Requests were already handled above, so this one is taken up by the next call.
                // It replaces a request still waiting for its files.
                if (currentIndex_ >= 0) requested_ = currentIndex_;
                continue;
            }
            l->arrived_ = true;
            if (mode_ == LoadMode::Background) {
                PendingLoad* raw = l.get();
                l->worker_ = std::thread([this, raw] { prepare(*raw); });
            }
        }
        if (mode_ == LoadMode::Stepped) advanceStepped(*l);
        if (mode_ == LoadMode::Sliced) advanceSliced(*l);
        if (l->failed_.load()) {
            // The worker may still be returning after it set the flag. It is joined before the
            // load is dropped, as a joinable thread must not be destroyed.
            if (l->worker_.joinable()) l->worker_.join();
            for (const std::string& w : l->warnings_) warnOnce(w);
            for (const std::string& e : l->errors_) log_.error(e);
            log_.warn("scene '" + l->name_ + "' could not be loaded in the background");
            loads_.erase(loads_.begin() + static_cast<long>(i));
            --i;
            continue;
        }
        // A prepared load without permission stays in the list at 0.9 and is looked at again each
        // frame.
        if (l->prepared_.load() && l->allow_.load()) {
            if (l->worker_.joinable()) l->worker_.join();
            for (const std::string& w : l->warnings_) warnOnce(w);
            // The local pointer l keeps the load alive after this. It leaves the list before the
            // switch, since making the new scene may start loads and so change loads_.
            loads_.erase(loads_.begin() + static_cast<long>(i));
            switchTo(world, indexOf(l->name_), *l->desc_);
            l->desc_.reset();
            l->progress_.store(1.0f);
            // Set last, so whoever sees done() finds the switch already made.
            l->done_.store(true);
            return;
        }
    }
}

bool SceneManager::loadNow(World& world, std::string_view name) {
    int index = indexOf(name);
    if (index < 0) {
        log_.error("there is no scene named '" + excerptText(name) + "' in content/scenes.json");
        return false;
    }
    Problems problems;
    auto desc = content_.parseScene(content_.scenes()[static_cast<size_t>(index)], problems);
    return loadNow(world, name, std::move(desc), problems);
}

bool SceneManager::loadNow(World& world, std::string_view name, std::unique_ptr<ObjectTreeDesc> desc,
                           const Problems& problems) {
    const int index = indexOf(name);
    // Problems are logged before the outcome is tested, so a refused scene still says why.
    for (const Problem& p : problems.list()) log_.error(p.text());
    for (const Problem& w : problems.warnings()) warnOnce(w.text());
    if (index < 0 || !desc) return false;
    switchTo(world, index, *desc);
    return true;
}

void SceneManager::warnOnce(const std::string& text) {
    // insert reports true only when the text was not in the set yet.
    if (warned_.insert(text).second) log_.warn(text);
}

void SceneManager::switchTo(World& world, int index, const ObjectTreeDesc& desc) {
    // The order matters: the index and name change before onSceneStarting and the making of
    // objects, so both already see the new scene as current. onSceneChanged comes once the objects
    // exist. Either callback may be unset, and calling an empty std::function would throw.
    world.clearScene();
    currentIndex_ = index;
    currentName_ = content_.scenes()[static_cast<size_t>(index)].name;
    if (onSceneStarting) onSceneStarting(currentName_);
    world.instantiate(desc);
    if (onSceneChanged) onSceneChanged();
}

}  // namespace rt
