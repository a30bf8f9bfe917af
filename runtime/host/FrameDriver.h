// One whole frame of the game, the same on every platform: the platform's input events
// (or an input script, or a bot), the world's frame with its drawing, and showing the
// picture. The window, the headless runner, the recording test and the browser's main
// loop all run frames through runOneFrame(), so what a test replays is what a player
// runs.
//
// A display frame (runOneFrame) runs whole world frames of the fixed frame time: one
// without a platform clock (headless, tests), and with one as many as the real time since
// the last display frame owes (runtime/host/FrameClock.h): exactly one on a 60 Hz display,
// none in some display frames of a faster one, a few to catch up on a slow device. A
// display frame with none due reads no events and runs nothing, but still shows (and so
// paces) the picture; of several due, only the last draws.
//
// Per display frame with world frames due, in this order:
//   1. the platform's events: the window's own keys (F11, Alt+Enter) toggle full screen
//      and go no further; a press goes to the ads first (a full-screen ad takes every
//      press), then to the interface, and whatever the interface leaves to the devices;
//      a quit event lets this frame run and makes it the last;
//   2. the screen size the platform reports now (the window's drawable pixels);
//   then for each world frame:
//   3. the input script's commands for this frame, then the bot's: their keys as the
//      platform's key events, through the same steps as in 1;
//   4. the recorder notes the frame's input, and the frame's watcher is told it starts;
//   5. the engine's frame of the fixed frame time, which draws through the world's draw
//      stage (the last of the display frame only); the watcher is told it ended;
//   and then
//   6. the platform shows the picture.
//
// Nothing here blocks or waits: a browser calls runOneFrame() once per animation frame.
#pragma once

#include <functional>
#include <string>

#include "runtime/core/World.h"
#include "runtime/host/FrameClock.h"
#include "runtime/host/InputScript.h"

union SDL_Event;

namespace rt {

class Engine;
class Devices;
class InputRecorder;

class FrameDriver {
public:
    // What the platform plugs in; every piece may be left empty (headless leaves all).
    struct Platform {
        // The next input event of the frame about to run (SDL_PollEvent); false when
        // there is none left.
        std::function<bool(SDL_Event&)> nextEvent;
        // The screen in pixels now, read before every frame.
        std::function<World::Screen()> screen;
        // Screen pixels per unit of the mouse's coordinates (above 1 on high-DPI screens).
        std::function<float()> pixelsPerPoint;
        // The window's own full-screen keys were pressed.
        std::function<void()> toggleFullscreen;
        // Seconds of real time since it was last asked (once per display frame); empty:
        // every display frame runs one world frame.
        std::function<double()> clock;
        // After the frame was drawn: shows it. The driver's frames() already counts it.
        std::function<void()> present;
    };

    FrameDriver(Engine& engine, Platform platform);

    // Every world frame counts this many seconds (1/60 unless set).
    void setFrameTime(double seconds);
    // Stops after this many world frames; negative: no limit.
    void stopAfter(int frames) { frameLimit_ = frames; }
    // Stops once this scene has had its first whole frame (the frame that switches to it
    // does not count); empty: never.
    void stopAt(std::string scene) { untilScene_ = std::move(scene); }
    // Commands of this script act before their frames, counted from the driver's frame
    // `firstFrame` (frame 0 of the script runs as the driver's frame `firstFrame`); its
    // keys reach the devices as the platform's do.
    void setScript(InputScript* script, int firstFrame = 0) {
        script_ = script;
        scriptFrom_ = firstFrame;
    }
    // Before each frame the bot returns the commands for it, one a line, in the script's
    // words without the frame number; its keys are let go a frame later.
    void setBot(std::function<std::string(World&, int frame)> bot) { bot_ = std::move(bot); }
    // The keyboards and gamepads the platform's events and the scripts' keys feed.
    void setDevices(Devices* devices) { devices_ = devices; }
    // Notes the player's input of every frame.
    void setRecorder(InputRecorder* recorder) { recorder_ = recorder; }
    // What watches the world frames as they run (the runs of levels in play): told just
    // before each world frame, once its input is in, and just after it.
    struct Watcher {
        virtual ~Watcher() = default;
        virtual void frameStarts() {}
        virtual void frameEnded() {}
    };
    void setWatcher(Watcher* watcher) { watcher_ = watcher; }

    // Runs one display frame; false once the game should stop (after its last frame, or
    // at once when it already has). Never blocks.
    bool runOneFrame();

    // World frames run so far.
    int frames() const { return frames_; }
    // The scene given to stopAt() was reached.
    bool reached() const { return reached_; }
    // Why the run stopped early (a bot gave a command that is not one); empty otherwise.
    const std::string& error() const { return error_; }
    // The bot's commands so far as lines of an input script.
    const std::string& botLines() const { return botLines_; }

private:
    void handleEvents();
    // One world frame; false when the run is to stop after it.
    bool runWorldFrame(bool draw);
    void handle(const SDL_Event& event);
    bool applyBot(const InputScript::Events& events);

    Engine& engine_;
    Platform platform_;
    FrameClock clock_;
    int frameLimit_ = -1;
    std::string untilScene_;
    int untilFrames_ = 0;  // ends of frames seen in untilScene_: the first is the switch itself
    InputScript* script_ = nullptr;
    int scriptFrom_ = 0;
    std::function<std::string(World&, int)> bot_;
    InputScript botScript_;  // the bot's commands, which let their keys go a frame later
    std::string botLines_;
    Devices* devices_ = nullptr;
    InputRecorder* recorder_ = nullptr;
    Watcher* watcher_ = nullptr;
    int frames_ = 0;
    bool quit_ = false;
    bool stopped_ = false;
    bool reached_ = false;
    std::string error_;
};

}  // namespace rt
