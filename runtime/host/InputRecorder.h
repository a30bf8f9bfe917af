// Writes down what the player does in a window, frame by frame, as an input script
// (runtime/host/InputScript.h) that the headless runner replays to the same state:
//
//   - the axes the devices write ("Horizontal", "Vertical"), as the game reads them,
//     whenever their value changes;
//   - keydown and keyup of the keys the interface reads (UiSystem::keyNames) and of the
//     game's own keys;
//   - press, release, click and toggle of the widgets that pointers and the devices' own
//     keys work (UiSystem::observeWidgets), by object name, and slide with the value a
//     finger gave a slider;
//   - the screen's size whenever it changes (a window resized, a phone turned).
//
// The keys are those that reached the game, not those pressed: the script's first line
// says so (kWindowRecording), and its keys replay into the input as they are.
//
// The replay matches only when both runs count the same time per frame, start from the
// same random seed and progress, and load scenes stepped: the window does so while it
// records.
#pragma once

#include <string>
#include <vector>

#include "runtime/core/World.h"
#include "runtime/host/InputScript.h"

namespace rt {

class InputRecorder {
public:
    // Listens to the world's input and interface until destroyed.
    InputRecorder(World& world, std::vector<std::string> gameKeys);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Call once the events of a frame are handled, just before the frame runs: notes the
    // axes that changed; what comes after belongs to the next frame.
    void frameStarts();
    // Starts the recording again from frame 0, as of a world just started: the axes that
    // are not at rest and the keys held are written in frame 0, the screen now is the one
    // it starts on. (A level's run in play starts so.)
    void restart();
    int frames() const { return frame_; }
    const std::vector<ScriptCommand>& commands() const { return commands_; }
    // The commands, one line each.
    std::string text() const;
    // The recording as a script: the line that marks it (kWindowRecordingLine), these
    // comment lines, then the commands.
    std::string recording(const std::string& comments) const;

private:
    void add(const char* verb, std::vector<std::string> args);

    World& world_;
    std::vector<std::string> keys_;
    std::vector<float> axes_;  // the last value written of each axis
    World::Screen screen_;     // the last screen written
    std::vector<ScriptCommand> commands_;
    int frame_ = 0;
};

}  // namespace rt
