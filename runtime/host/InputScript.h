// The headless runner's input script: what a player does, frame by frame.
//
//   # a comment
//   <frame> axis <Name> <value>          set an axis (stays until changed)
//   <frame> key <Key>                    press a key in this frame, release it next
//   <frame> keydown <Key> / keyup <Key>  hold and let go
//                                        (a key by its SDL name, or a gamepad button
//                                        by its "Pad" name: Devices::eventOf)
//   <frame> call <Object> <Class>.<Method> [arg]
//   <frame> press <Object> / release <Object> / click <Object>   a button, by object name
//   <frame> toggle <Object>              flip a toggle
//   <frame> slide <Object> <value>       move a slider to the value (as a finger does)
//   <frame> focus lost / focus gained    the game loses focus and gets it back
//                                        (UiSystem::focusLost)
//   <frame> screen <W>x<H>               the screen is now W by H pixels (a window
//                                        resized, a phone turned)
//
// Widgets worked by a script are told of as the player's are (UiSystem::worked), so a
// recording of play takes them in; a `call` is no input and is never recorded.
//
// Frames count from 0; commands of frame N act just before frame N runs. Objects are
// found by name among active objects at that moment. Arguments are read as the method
// declares them; a string may be quoted.
//
// Keys enter as the window's events of those keys, through the same entry (the frame
// driver's, which leaves them to the devices), so a script's Escape closes the pause
// screen and its B does not fire there, as in a window. A recording of play in a window
// (runtime/host/InputRecorder.h), known by its first line, holds the keys as they
// reached the game instead: its keys go to the input as they are.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

union SDL_Event;

namespace rt {

class World;
class Log;

struct ScriptCommand {
    int frame = 0;
    std::string verb;
    std::vector<std::string> args;
    int line = 0;
};

// A script longer than this is not one a run could use: an hour of play records well
// under a megabyte.
inline constexpr std::size_t kMaxScriptBytes = 16u << 20;
// The largest side of a screen in pixels that a script or a run file names.
inline constexpr int kMaxScreenSide = 1 << 16;
// "1280x720": false unless each side is a whole number from 1 to kMaxScreenSide.
bool parseScreenSize(const std::string& word, int& width, int& height);
std::string screenSizeText(int width, int height);

// The first line of a recording of play in a window, and the words it starts with, which
// recordings made before it said what their keys are start with too.
inline constexpr std::string_view kWindowRecordingLine = "# played in a window; its keys are those that reached the game";
inline constexpr std::string_view kWindowRecording = "# played in a window";

class InputScript {
public:
    // False with a message naming the line when the text is not a valid script.
    bool parse(const std::string& text, const std::string& file, std::string& error);
    // Adds commands for `frame`, the one about to run, written one a line without the
    // frame number ("axis Horizontal 1"), as a bot gives them; keys still to be let go
    // stay so. `lines` gets them as script lines, ready for a recording.
    bool appendFrame(int frame, const std::string& commands, const std::string& file, std::string& error,
                     std::string& lines);
    // Applies the commands of `frame`; problems (an object not found) go to the log.
    // Keys go to `events` as the window's events (FrameDriver::handle), except those of
    // a window's recording.
    using Events = std::function<void(const SDL_Event&)>;
    void apply(World& world, int frame, const Events& events);
    // The keys are the ones that reached the game in a window (kWindowRecording).
    bool keysAsReached() const { return keysAsReached_; }
    const std::vector<ScriptCommand>& commands() const { return commands_; }
    // A command as a line of a script, without the line break; arguments that would not
    // read back as one word are quoted.
    static std::string line(const ScriptCommand& command);

private:
    std::vector<ScriptCommand> commands_;
    std::vector<std::string> releaseNext_;
    size_t next_ = 0;
    bool keysAsReached_ = false;
    std::string file_;
};

}  // namespace rt
