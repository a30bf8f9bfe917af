/*
 * Runs the game frame by frame and routes its input. runOneFrame() asks the clock how many world
 * frames are due, drains the platform's events and calls runWorldFrame() for each; scripts and
 * bots act inside that call, and their keys go through the same handle() as the platform's events.
 * The frames_ count is shared by the frame limit, the script's offset and the bot.
 */
#include "runtime/host/FrameDriver.h"

#include <SDL.h>

#include "runtime/ads/TestAdProvider.h"
#include "runtime/host/Engine.h"
#include "runtime/host/InputRecorder.h"
#include "runtime/host/Devices.h"
#include "runtime/render/Drawing.h"
#include "runtime/ui/UiSystem.h"

namespace rt {

FrameDriver::FrameDriver(Engine& engine, Platform platform) : engine_(engine), platform_(std::move(platform)) {}

void FrameDriver::setFrameTime(double seconds) { clock_.setFrameTime(seconds); }

bool FrameDriver::runOneFrame() {
    // Checked before anything runs, so a limit of 0 returns false without a world frame.
    if (stopped_ || (frameLimit_ >= 0 && frames_ >= frameLimit_)) {
        stopped_ = true;
        return false;
    }
    const int due = platform_.clock ? clock_.due(platform_.clock()) : 1;
    if (due > 0) {
        handleEvents();
        if (platform_.screen) {
            World::Screen s = platform_.screen();
            engine_.world().setScreen(s.width, s.height);
        }
        // With 3 due, only i = 2 draws; a false return ends the loop and leaves the remaining
        // frames unrun.
        for (int i = 0; i < due && runWorldFrame(i == due - 1);) ++i;
    }
    if (platform_.present) platform_.present();
    return !stopped_;
}

bool FrameDriver::runWorldFrame(bool draw) {
    World& world = engine_.world();
    const InputScript::Events events = [this](const SDL_Event& e) { handle(e); };
    // With scriptFrom_ at 10, the driver's frame 12 plays the script's frame 2.
    if (script_ && frames_ >= scriptFrom_) script_->apply(world, frames_ - scriptFrom_, events);
    // A rejected bot command stops the run before the engine steps, so this frame is not counted
    // in frames_.
    if (bot_ && !applyBot(events)) {
        stopped_ = true;
        return false;
    }
    if (recorder_) recorder_->frameStarts();
    if (watcher_) watcher_->frameStarts();
    // A frame caught up on is not drawn: only the last of the display frame is shown.
    Drawing& drawing = world.system<Drawing>();
    drawing.setSkipping(!draw);
    engine_.frame(clock_.frameTime());
    drawing.setSkipping(false);
    ++frames_;
    if (watcher_) watcher_->frameEnded();
    if (!untilScene_.empty() && engine_.scenes().currentName() == untilScene_) reached_ = ++untilFrames_ == 2;
    stopped_ = quit_ || reached_ || engine_.scenes().quitRequested() || (frameLimit_ >= 0 && frames_ >= frameLimit_);
    return !stopped_;
}

bool FrameDriver::applyBot(const InputScript::Events& events) {
    World& world = engine_.world();
    std::string lines;
    if (!botScript_.appendFrame(frames_, bot_(world, frames_), "driver", error_, lines)) return false;
    botScript_.apply(world, frames_, events);
    // Added only once the frame's commands were accepted, so a rejected frame leaves no lines
    // here.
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
            // Holding the key toggles once, but its repeats are still swallowed.
            if (!ev.key.repeat && platform_.toggleFullscreen) platform_.toggleFullscreen();
            return;
        }
    }
    // A full-screen ad takes every press (its close and skip buttons).
    TestAdProvider& ads = world.system<TestAdProvider>();
    // SDL gives finger positions as fractions of the window, so x = 0.5 on a screen 1080 wide
    // becomes 540 pixels.
    if (ev.type == SDL_FINGERDOWN && ads.handlePointer(ev.tfinger.x * static_cast<float>(world.screen().width),
                                                       ev.tfinger.y * static_cast<float>(world.screen().height)))
        return;
    // SDL can also report a touch as a mouse press, marked SDL_TOUCH_MOUSEID; skipping those keeps
    // one tap from reaching the ad twice.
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
