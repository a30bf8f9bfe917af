// One whole frame of the game, the same on every platform: the platform's input events
// (or an input script, or a bot), the world's frame with its drawing, and showing the
// picture. The window, the headless runner, the recording test and the browser's main
// loop all run frames through runOneFrame(), so what a test replays is what a player
// runs.
//
// Per frame, in this order:
//   1. the platform's events: the window's own keys (F11, Alt+Enter) toggle full screen
//      and go no further; a press goes to the ads first (a full-screen ad takes every
//      press), then to the interface, and whatever the interface leaves to the devices;
//      a quit event lets this frame run and makes it the last;
//   2. the screen size the platform reports now (the window's drawable pixels);
//   3. the input script's commands for this frame, then the bot's: their keys as the
//      platform's key events, through the same steps as in 1;
//   4. the recorder notes the frame's input;
//   5. the engine's frame of the platform clock's seconds (or the fixed frame time),
//      which draws through the world's draw stage;
//   6. the platform shows the picture.
//
// Nothing here blocks or waits: a browser calls runOneFrame() once per animation frame.
#pragma once

#include <functional>
#include <string>

#include "runtime/core/World.h"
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
        // Seconds of real time the frame about to run counts; empty: the fixed frame time.
        std::function<double()> clock;
        // After the frame was drawn: shows it. The driver's frames() already counts it.
        std::function<void()> present;
    };

    FrameDriver(Engine& engine, Platform platform);

    // Every frame counts this many seconds when the platform has no clock, or always when
    // `fixed` (recording and replays).
    void setFrameTime(double seconds, bool fixed);
    // Stops after this many frames; negative: no limit.
    void stopAfter(int frames) { frameLimit_ = frames; }
    // Stops once this scene has had its first whole frame (the frame that switches to it
    // does not count); empty: never.
    void stopAt(std::string scene) { untilScene_ = std::move(scene); }
    // Commands of this script act before their frames (frames count from 0); its keys
    // reach the devices as the platform's do.
    void setScript(InputScript* script) { script_ = script; }
    // Before each frame the bot returns the commands for it, one a line, in the script's
    // words without the frame number; its keys are let go a frame later.
    void setBot(std::function<std::string(World&, int frame)> bot) { bot_ = std::move(bot); }
    // The keyboards and gamepads the platform's events and the scripts' keys feed.
    void setDevices(Devices* devices) { devices_ = devices; }
    // Notes the player's input of every frame.
    void setRecorder(InputRecorder* recorder) { recorder_ = recorder; }

    // Runs one whole frame; false once the game should stop (after its last frame, or at
    // once when it already has). Never blocks.
    bool runOneFrame();

    int frames() const { return frames_; }
    // The scene given to stopAt() was reached.
    bool reached() const { return reached_; }
    // Why the run stopped early (a bot gave a command that is not one); empty otherwise.
    const std::string& error() const { return error_; }
    // The bot's commands so far as lines of an input script.
    const std::string& botLines() const { return botLines_; }

private:
    void handleEvents();
    void handle(const SDL_Event& event);
    bool applyBot(const InputScript::Events& events);

    Engine& engine_;
    Platform platform_;
    double frameTime_ = 1.0 / 60.0;
    bool fixedTime_ = false;
    int frameLimit_ = -1;
    std::string untilScene_;
    int untilFrames_ = 0;  // ends of frames seen in untilScene_: the first is the switch itself
    InputScript* script_ = nullptr;
    std::function<std::string(World&, int)> bot_;
    InputScript botScript_;  // the bot's commands, which let their keys go a frame later
    std::string botLines_;
    Devices* devices_ = nullptr;
    InputRecorder* recorder_ = nullptr;
    int frames_ = 0;
    bool quit_ = false;
    bool stopped_ = false;
    bool reached_ = false;
    std::string error_;
};

}  // namespace rt
