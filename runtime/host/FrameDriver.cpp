#include "runtime/host/FrameDriver.h"

#include <SDL.h>

#include "runtime/ads/TestAdProvider.h"
#include "runtime/host/Engine.h"
#include "runtime/host/InputRecorder.h"
#include "runtime/host/Devices.h"
#include "runtime/ui/UiSystem.h"

namespace rt {

FrameDriver::FrameDriver(Engine& engine, Platform platform) : engine_(engine), platform_(std::move(platform)) {}

void FrameDriver::setFrameTime(double seconds, bool fixed) {
    frameTime_ = seconds;
    fixedTime_ = fixed;
}

bool FrameDriver::runOneFrame() {
    if (stopped_ || (frameLimit_ >= 0 && frames_ >= frameLimit_)) {
        stopped_ = true;
        return false;
    }
    World& world = engine_.world();
    handleEvents();
    if (platform_.screen) {
        World::Screen s = platform_.screen();
        world.setScreen(s.width, s.height);
    }
    const InputScript::Events events = [this](const SDL_Event& e) { handle(e); };
    if (script_) script_->apply(world, frames_, events);
    if (bot_ && !applyBot(events)) {
        stopped_ = true;
        return false;
    }
    if (recorder_) recorder_->frameStarts();
    engine_.frame(fixedTime_ || !platform_.clock ? frameTime_ : platform_.clock());
    ++frames_;
    if (!untilScene_.empty() && engine_.scenes().currentName() == untilScene_) reached_ = ++untilFrames_ == 2;
    stopped_ = quit_ || reached_ || engine_.scenes().quitRequested() || (frameLimit_ >= 0 && frames_ >= frameLimit_);
    if (platform_.present) platform_.present();
    return !stopped_;
}

bool FrameDriver::applyBot(const InputScript::Events& events) {
    World& world = engine_.world();
    std::string lines;
    if (!botScript_.appendFrame(frames_, bot_(world, frames_), "driver", error_, lines)) return false;
    botScript_.apply(world, frames_, events);
    botLines_ += lines;
    return true;
}

void FrameDriver::handleEvents() {
    if (!platform_.nextEvent) return;
    SDL_Event event;
    while (platform_.nextEvent(event)) handle(event);
}

void FrameDriver::handle(const SDL_Event& ev) {
    World& world = engine_.world();
    if (ev.type == SDL_QUIT) quit_ = true;
    if (ev.type == SDL_KEYDOWN) {
        SDL_Keycode k = ev.key.keysym.sym;
        bool altEnter = k == SDLK_RETURN && (ev.key.keysym.mod & KMOD_ALT);
        // The window's own keys: Alt+Enter must not also press a menu button.
        if (k == SDLK_F11 || altEnter) {
            if (!ev.key.repeat && platform_.toggleFullscreen) platform_.toggleFullscreen();
            return;
        }
    }
    // A full-screen ad takes every press (its close and skip buttons).
    TestAdProvider& ads = world.system<TestAdProvider>();
    if (ev.type == SDL_FINGERDOWN && ads.handlePointer(ev.tfinger.x * static_cast<float>(world.screen().width),
                                                       ev.tfinger.y * static_cast<float>(world.screen().height)))
        return;
    if (ev.type == SDL_MOUSEBUTTONDOWN && ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID) {
        float pixelsPerPoint = platform_.pixelsPerPoint ? platform_.pixelsPerPoint() : 1.0f;
        if (ads.handlePointer(static_cast<float>(ev.button.x) * pixelsPerPoint,
                              static_cast<float>(ev.button.y) * pixelsPerPoint))
            return;
    }
    if (world.system<UiSystem>().handle(ev)) return;
    if (devices_) devices_->handle(ev);
}

}  // namespace rt
