// The scene list and scene changes.
//
// content/scenes.json fixes the order (and so the index) of every scene; a name that is
// not in the list is refused and the current scene stays, so a scene name never becomes
// a file path. A load by name happens after the calling hook returns, at the end of the
// frame. A background load parses and prepares the scene off the game thread, reports
// its progress, stops at 0.9 until activation is permitted, and then switches at the
// end of that frame.
//
// Where content comes after start-up (runtime/content/ContentArrival.h), a load first
// waits for the scene's files: a background load spends the first 0.3 of its progress
// on the download, a load by name keeps the current scene running meanwhile. When the
// files cannot come, a load by name is dropped and a background load ends by starting
// the current scene again (the screen that asked, without its loading screen); the
// store is left as it was.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "runtime/content/Content.h"
#include "runtime/content/SceneDesc.h"

namespace rt {

class Content;
class World;
class Log;

class PendingLoad {
public:
    float progress() const { return progress_.load(); }
    bool done() const { return done_.load(); }
    bool allowActivation() const { return allow_.load(); }
    void setAllowActivation(bool allow) { allow_.store(allow); }
    const std::string& sceneName() const { return name_; }

private:
    friend class SceneManager;
    std::string name_;
    std::atomic<float> progress_{0.0f};
    std::atomic<bool> done_{false};
    std::atomic<bool> allow_{true};
    std::atomic<bool> prepared_{false};
    std::atomic<bool> failed_{false};
    bool arrived_ = true;  // the scene's files are here; false while they may be coming
    std::unique_ptr<ObjectTreeDesc> desc_;
    std::vector<std::string> errors_;
    std::vector<std::string> warnings_;
    std::thread worker_;
    // Loads on the game thread only: the frame's stage and the parse it advances.
    int stage_ = 0;
    std::unique_ptr<SceneParse> parse_;
    Problems problems_;
};

class SceneManager {
public:
    enum class LoadMode {
        Background,  // a worker thread (the game)
        Stepped,     // one stage per frame on the game thread (headless runs, tests):
                     // always three frames, so runs replay exactly
        Sliced,      // one step per frame on the game thread (a browser, which has no
                     // threads to give): a level takes about ten short frames
    };

    SceneManager(Content& content, LoadMode mode, Log& log);
    ~SceneManager();

    int indexOf(std::string_view name) const;
    bool has(std::string_view name) const { return indexOf(name) >= 0; }
    int currentIndex() const { return currentIndex_; }
    const std::string& currentName() const { return currentName_; }

    // Asks for a switch at the end of this frame; false (and a warning) for a name that
    // is not in the scene list.
    bool load(std::string_view name);
    // Starts a background load; nullptr for a name that is not in the scene list.
    std::shared_ptr<PendingLoad> loadAsync(std::string_view name);
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Loads a scene at once (start-up, tests). False when it is unknown or broken.
    bool loadNow(World& world, std::string_view name);
    // The same with the scene's parse already done (a SceneParse spread over frames):
    // `desc` and `problems` are what it gave.
    bool loadNow(World& world, std::string_view name, std::unique_ptr<ObjectTreeDesc> desc, const Problems& problems);
    // Called by the world at the end of every frame.
    void applyPending(World& world);
    // Called when the scene actually changed (the store writes itself out then).
    std::function<void()> onSceneChanged;
    // Called as a scene starts, once the old one is cleared and before the new one's
    // objects are made, with its name: what the new scene's making draws on (the random
    // numbers, the clock) can be set up for it here.
    std::function<void(const std::string& scene)> onSceneStarting;

private:
    void switchTo(World& world, int index, const ObjectTreeDesc& desc);
    void advanceStepped(PendingLoad& load);
    void advanceSliced(PendingLoad& load);
    // The parse of a load on the game thread is done: prepared, or failed.
    void parsed(PendingLoad& load);
    void prepare(PendingLoad& load);
    // Logs a warning of a scene's files the first time only: a level played again (a
    // restart, a death) would repeat it every time.
    void warnOnce(const std::string& text);
    // Whether the files of scene `index` are here (asking for them if not); a failed
    // download is reported and gives false too.
    bool arrived(int index, bool& failed);

    Content& content_;
    LoadMode mode_;
    Log& log_;
    int currentIndex_ = -1;
    std::string currentName_;
    int requested_ = -1;
    bool quitRequested_ = false;
    std::vector<std::shared_ptr<PendingLoad>> loads_;
    std::set<std::string, std::less<>> warned_;
};

}  // namespace rt
