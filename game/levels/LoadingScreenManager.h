// Hides a menu panel and loads a scene in the background behind a loading screen with
// a progress bar and a percentage; the new scene takes over once it is fully loaded.
#pragma once

#include <memory>
#include <string>

#include "runtime/content/SceneManager.h"
#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"
#include "runtime/ui/Widgets.h"

class LoadingScreen;

class LoadingScreenManager : public rt::Component {
public:
    static void describe(rt::ClassInfo<LoadingScreenManager>& c);

    // The load begins in the first frame after more than 0.2 s of frame time.
    void loadBehindLoadingScreen(const std::string& name);
    void onFrame();

    // The loading screen's text for a load progress: whole percent, cut towards zero.
    static std::string percentText(float progress);

    rt::ObjectRef loadingScreen;
    rt::ObjectRef menuPanel;
    rt::Ref<rt::Text> text;
    rt::Ref<rt::Slider> slider;

private:
    friend class LoadingScreen;

    void startLoading(const std::string& scene);

    std::shared_ptr<rt::PendingLoad> async;
    float timing = 0;  // never reset: a second request starts in the next frame
    bool loadPending = false;
    std::string sceneToLoad;
};

// Shows the loading screen, starts the background load and follows its progress once
// per frame; permits the switch when the load reports 0.9 (fully loaded, held).
class LoadingScreen : public rt::Routine {
public:
    LoadingScreen(LoadingScreenManager& owner, std::string scene) : owner_(owner), scene_(std::move(scene)) {}
    bool resume() override;

private:
    int step_ = 0;
    LoadingScreenManager& owner_;  // the world resumes a routine only while its owner lives
    std::string scene_;
};
