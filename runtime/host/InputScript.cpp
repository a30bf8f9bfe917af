/*
 * Reads input scripts and plays them into a world. parse() cuts the text into commands, checks
 * what can be checked without a world and sorts them by frame. apply(), called with rising frame
 * numbers, walks them with the cursor `next_` and sends keys through the events callback or, for a
 * window's recording, straight into the input. The other commands set an axis, the screen or the
 * focus, or find an object by name, where a miss is logged and the run goes on. appendFrame() puts
 * commands made during the run through the same parser.
 */
#include "runtime/host/InputScript.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

#include <SDL.h>

#include "runtime/content/ContentJson.h"
#include "runtime/core/World.h"
#include "runtime/host/Devices.h"
#include "runtime/input/Input.h"
#include "runtime/store/Store.h"
#include "runtime/ui/UiSystem.h"
#include "runtime/ui/Widgets.h"

namespace rt {

namespace {
// A whole word that is a finite number ("nan", "inf" and "2x" are not).
bool number(const std::string& word, float& out) {
    if (word.empty() || word.size() > 64) return false;
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it, so an old ERANGE would reject a
    // good number.
    errno = 0;
    const float v = std::strtof(word.c_str(), &end);
    // strtof stops at the first character it cannot use, hence the check that it reached the
    // word's end. "1e99" overflows a float and is refused by ERANGE. `out` is written only on
    // success.
    if (end != word.c_str() + word.size() || errno == ERANGE || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// from_chars skips no spaces and takes no plus sign. "12" and "-3" pass; "12a" stops at the a and
// fails, though `out` then already holds 12.
bool whole(const std::string& word, int& out) {
    auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && p == word.data() + word.size();
}

// Splits a line into words; "quoted words" keep their spaces.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        if (line[i] == '"') {
            size_t end = line.find('"', i + 1);
            // A quote that is never closed takes the rest of the line; `i` then lands past the end
            // and the loop stops. A closed pair with nothing inside still gives a word, an empty
            // one.
            if (end == std::string::npos) end = line.size();
            out.push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            size_t end = i;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
            out.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return out;
}

// A verb added here also needs a branch in apply(): one that has none is taken there for a
// button's verb and ends as a click.
const std::set<std::string> kVerbs{"axis",   "key",    "keydown", "keyup", "call",  "press",
                                   "release", "click", "toggle", "slide", "focus", "screen"};
}  // namespace

// Splits at the first x: "1280x720" gives 1280 and 720, while "1x2x3" fails because "2x3" is no
// whole number. `width` may already be written when the height turns out bad.
bool parseScreenSize(const std::string& word, int& width, int& height) {
    const size_t x = word.find('x');
    if (x == std::string::npos) return false;
    auto side = [](std::string_view w, int& out) {
        auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
        return ec == std::errc() && p == w.data() + w.size() && out >= 1 && out <= kMaxScreenSide;
    };
    return side(std::string_view(word).substr(0, x), width) && side(std::string_view(word).substr(x + 1), height);
}

std::string screenSizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// Stops at the first bad line. The commands read before it stay in place unsorted, so a script
// that failed to parse must not be played.
bool InputScript::parse(const std::string& text, const std::string& file, std::string& error) {
    commands_.clear();
    next_ = 0;
    file_ = file;
    keysAsReached_ = text.starts_with(kWindowRecording);
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // getline cuts at the newline only, so a file with Windows line ends leaves a carriage
        // return that would stick to the last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A comment starts at the first # outside quotes.
        bool quoted = false;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"') quoted = !quoted;
            if (line[i] == '#' && !quoted) {
                line.resize(i);
                break;
            }
        }
        std::vector<std::string> w = words(line);
        if (w.empty()) continue;
        auto fail = [&](const std::string& why) {
            error = file + ": line " + std::to_string(lineNo) + ": " + why;
            return false;
        };
        ScriptCommand c;
        c.line = lineNo;
        auto [p, ec] = std::from_chars(w[0].data(), w[0].data() + w[0].size(), c.frame);
        if (ec != std::errc() || p != w[0].data() + w[0].size() || c.frame < 0)
            return fail("a command starts with its frame number, got '" + excerptText(w[0]) + "'");
        if (w.size() < 2 || !kVerbs.count(w[1]))
            return fail("unknown command '" + excerptText(w.size() > 1 ? w[1] : "") + "'");
        c.verb = w[1];
        c.args.assign(w.begin() + 2, w.end());
        // Only `call` may have more words than it needs: the third is the method's argument, and
        // apply() does not look at further ones. "5 call Menu.Open" has two and passes, "5 press"
        // has none and fails.
        size_t need = c.verb == "axis" || c.verb == "call" || c.verb == "slide" ? 2 : 1;
        if (c.args.size() < need || (c.verb != "call" && c.args.size() > need))
            return fail("'" + c.verb + "' takes " + std::to_string(need) + " argument(s)");
        if (float v = 0; c.verb == "axis" && (!number(c.args[1], v) || v < -1 || v > 1))
            return fail("the axis value must be a number from -1 to 1, got '" + excerptText(c.args[1]) + "'");
        if (float v = 0; c.verb == "slide" && !number(c.args[1], v))
            return fail("the slider value must be a number, got '" + excerptText(c.args[1]) + "'");
        if (int width = 0, height = 0; c.verb == "screen" && !parseScreenSize(c.args[0], width, height))
            return fail("'screen' is 'screen WIDTHxHEIGHT' in pixels, each from 1 to " +
                        std::to_string(kMaxScreenSide) + ", got '" + excerptText(c.args[0]) + "'");
        if (c.verb == "focus" && c.args[0] != "lost" && c.args[0] != "gained")
            return fail("'focus' is 'focus lost' or 'focus gained', got '" + excerptText(c.args[0]) + "'");
        // Covers key, keydown and keyup. The conversion is the one apply() uses later, which
        // relies on this check and does not look at the outcome again.
        if (SDL_Event e; c.verb.starts_with("key") && !Devices::eventOf(c.args[0], true, e))
            return fail("'" + excerptText(c.args[0]) +
                        "' is no key: a key goes by its SDL name (Left, Return, B), a gamepad button as \"Pad A\"");
        if (c.verb == "call" && c.args[1].find('.') == std::string::npos)
            return fail("'call' names Class.Method, got '" + excerptText(c.args[1]) + "'");
        commands_.push_back(std::move(c));
    }
    // apply() stops at the first command of a later frame, so the order must rise. The sort is
    // stable because order within a frame matters: a keydown and a keyup of one key on the same
    // frame must not change places.
    std::stable_sort(commands_.begin(), commands_.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.frame < b.frame; });
    return true;
}

// Writes what words() reads back. An argument with a space, tab or # goes in quotes, as it would
// otherwise be split or cut off as a comment, and an empty one becomes a pair of quotes so that it
// still counts as a word.
std::string InputScript::line(const ScriptCommand& c) {
    std::string s = std::to_string(c.frame) + " " + c.verb;
    for (const std::string& a : c.args)
        s += a.empty() || a.find_first_of(" \t#") != std::string::npos ? " \"" + a + "\"" : " " + a;
    return s;
}

// Puts the frame number before each line, so "axis Horizontal 1" for frame 7 becomes "7 axis
// Horizontal 1". The lines are parsed into a separate script first, so a bad one adds nothing
// here, though `lines` still holds the text. Nothing is sorted afterwards: `frame` must not be
// below that of a command already waiting, or the new one waits behind it.
bool InputScript::appendFrame(int frame, const std::string& commands, const std::string& file, std::string& error,
                              std::string& lines) {
    lines.clear();
    std::istringstream in(commands);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines += std::to_string(frame) + " " + line + "\n";
    InputScript more;
    if (!more.parse(lines, file, error)) return false;
    for (ScriptCommand& c : more.commands_) commands_.push_back(std::move(c));
    return true;
}

void InputScript::apply(World& world, int frame, const Events& events) {
    auto key = [&](const std::string& name, bool down) {
        // A window's recording holds keys as the game got them, after the devices. Sending them
        // through the devices again would apply the bindings twice.
        if (keysAsReached_) {
            if (down) world.input().keyDown(name);
            else world.input().keyUp(name);
            return;
        }
        SDL_Event e;
        Devices::eventOf(name, down, e);  // the name was checked when the script was read
        events(e);
    };
    // Runs before this frame's commands, so a `key` is held for one frame: "5 key Return" goes
    // down on frame 5 and up at the start of frame 6. A second `key` on frame 6 is then a fresh
    // press.
    for (const std::string& k : releaseNext_) key(k, false);
    releaseNext_.clear();
    // Widgets worked by the script are told of as the player's are, so a recording made
    // while a script plays (a level's run in a window) holds them.
    UiSystem& ui = world.system<UiSystem>();
    // `<=` also plays commands of frames that were passed over. The cursor moves on before the
    // command runs, so a `continue` below cannot repeat it. `c` refers into commands_, which must
    // not grow during the loop.
    while (next_ < commands_.size() && commands_[next_].frame <= frame) {
        const ScriptCommand& c = commands_[next_++];
        std::string where = file_ + ": line " + std::to_string(c.line) + ": ";
        if (c.verb == "axis") {
            float v = 0;
            number(c.args[1], v);  // checked when the script was read
            world.input().setAxis(c.args[0], v, Input::Source::Script);
        } else if (c.verb == "key") {
            key(c.args[0], true);
            releaseNext_.push_back(c.args[0]);
        } else if (c.verb == "keydown") {
            key(c.args[0], true);
        } else if (c.verb == "keyup") {
            key(c.args[0], false);
        } else if (c.verb == "screen") {
            int w = 0, h = 0;
            parseScreenSize(c.args[0], w, h);  // checked when the script was read
            world.setScreen(w, h);
        } else if (c.verb == "focus") {
            // As the window's focus events: a loss also writes the progress out.
            if (c.args[0] == "lost") {
                world.system<UiSystem>().focusLost();
                world.store().flush();
            } else {
                world.system<UiSystem>().focusGained();
            }
        } else {
            // Looked up when the command plays, not when the script is read, so objects made or
            // renamed during the run are found by the names they have now.
            ObjectRef target = world.findByName(c.args[0]);
            if (!target) {
                world.log().warn(where + "no active object named '" + c.args[0] + "'");
                continue;
            }
            if (c.verb == "call") {
                // parse() made sure there is a dot. The first one splits the name: "Menu.Open"
                // looks for the class Menu and its method Open, and whether they exist is known
                // only here, from the registry.
                size_t dot = c.args[1].find('.');
                const ClassInfoBase* cls = world.registry().find(std::string_view(c.args[1]).substr(0, dot));
                const MethodInfo* m = cls ? cls->findMethod(std::string_view(c.args[1]).substr(dot + 1)) : nullptr;
                if (!m) {
                    world.log().warn(where + "no method " + c.args[1]);
                    continue;
                }
                Binding b;
                b.target = target;
                b.cls = cls;
                b.method = m;
                std::string a = c.args.size() > 2 ? c.args[2] : "";
                bool ok = true;
                int i = 0;
                float f = 0;
                // A missing argument counts as 0 for numbers, and for a Bool any text but "true"
                // is false. "2.5" for an Int is refused, since whole() stops at the point, and the
                // call is skipped with a warning.
                switch (m->arg) {
                    case ArgType::Bool: b.arg = a == "true"; break;
                    case ArgType::Int: ok = a.empty() || whole(a, i); b.arg = i; break;
                    case ArgType::Float: ok = a.empty() || number(a, f); b.arg = f; break;
                    case ArgType::String: b.arg = a; break;
                    case ArgType::None: break;
                }
                if (!ok) {
                    world.log().warn(where + "bad argument '" + excerptText(a) + "' for " + c.args[1]);
                    continue;
                }
                world.invoke(b);
            } else if (c.verb == "toggle") {
                if (Ref<Toggle> t = target->getComponent<Toggle>()) {
                    // The command flips rather than sets, so a replay ends in the same state only
                    // if the toggle starts in the same one.
                    t->flip();
                    ui.worked(*t, UiSystem::WidgetUse::Flip);
                } else {
                    world.log().warn(where + "'" + c.args[0] + "' has no Toggle");
                }
            } else if (c.verb == "slide") {
                if (Ref<Slider> s = target->getComponent<Slider>()) {
                    // stof throws on a word that is no number; parse() has let only finite numbers
                    // through for `slide`.
                    s->setValue(std::stof(c.args[1]));
                    // Told after the value is set, because the recorder's observer reads the
                    // slider's value at this moment and writes it down.
                    ui.worked(*s, UiSystem::WidgetUse::Slide);
                } else {
                    world.log().warn(where + "'" + c.args[0] + "' has no Slider");
                }
            } else {
                Ref<Button> button = target->getComponent<Button>();
                if (!button) {
                    world.log().warn(where + "'" + c.args[0] + "' has no Button");
                    continue;
                }
                // Only press, release and click are left of kVerbs at this point, so the last
                // branch needs no test.
                if (c.verb == "press") button->press();
                else if (c.verb == "release") button->release();
                else button->click();
                ui.worked(*button, c.verb == "press"     ? UiSystem::WidgetUse::Press
                                   : c.verb == "release" ? UiSystem::WidgetUse::Release
                                                         : UiSystem::WidgetUse::Click);
            }
        }
    }
}

}  // namespace rt
