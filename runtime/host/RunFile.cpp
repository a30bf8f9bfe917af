/*
 * Turns a run into text and back. The reader goes through the header, the input and the digests in
 * that order, fills the Run as it goes and stops at the first bad line. The header has to be
 * complete before the rest, because its frame count bounds the input lines and fixes which digests
 * are due. At the end the input is rebuilt as a script and handed to InputScript, which checks the
 * commands themselves. The writer puts out the same sections in the order the reader needs, under
 * the current format number.
 */
#include "runtime/host/RunFile.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "runtime/content/ContentJson.h"
#include "runtime/host/Digest.h"
#include "runtime/host/InputScript.h"

namespace rt {

namespace {

constexpr std::string_view kMagic = "mirage-run";
// More frames than a day of play at 60 a second: a number past it is a damaged file.
constexpr int kMaxFrames = 60 * 60 * 60 * 24;

// Splits on runs of white space, so a blank line gives an empty list and callers must check the
// size before they look at a word.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The whole word must be the number: from_chars stops at the 'x' of "12x", so `end` falls short
// and the word is refused, and a number too large for N comes back as an error. A number that
// parses but lies outside the range has already been stored in `out`, so `out` counts only when
// the result is true.
template <class N>
bool whole(const std::string& word, N low, N high, N& out) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size() && out >= low && out <= high;
}

// A finite decimal, read through strtod: the browser build's library has no floating
// from_chars.
bool decimal(const std::string& word, double& out) {
    // strtod itself would take a leading plus sign and hexadecimal, which the format does not
    // allow. Words such as "inf" and "nan" get past this line and are stopped by isfinite below.
    if (word.empty() || word.size() > 64 || word[0] == '+' || word.find_first_of("xX") != std::string::npos)
        return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an ERANGE left by an
    // earlier call would make a good number fail.
    errno = 0;
    out = std::strtod(word.c_str(), &end);
    return end == word.c_str() + word.size() && errno != ERANGE && std::isfinite(out);
}

// The shortest decimal that reads back as the same number: 0.02 rather than 0.0199999996
// for the float nearest 0.02. Floats are read back as floats, doubles as doubles.
template <class F>
std::string number(F v) {
    char text[32];
    // Seventeen significant digits tell any two doubles apart, so the loop can stop there, which
    // also ends it for a NaN that equals nothing. For example, 1/60 as a double prints first as
    // 0.0166667, which reads back as another number, so more digits are tried.
    for (int digits = 6;; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(v));
        if (static_cast<F>(std::strtod(text, nullptr)) == v || digits == 17) return text;
    }
}

bool lowercase(const std::string& word) {
    if (word.empty() || word.size() > 32) return false;
    for (char c : word)
        if (c < 'a' || c > 'z') return false;
    return true;
}

// Reads the header, the input and the digests, a line at a time.
class RunReader {
public:
    RunReader(const std::string& file, Run& run, std::string& error) : file_(file), run_(run), error_(error) {}

    bool read(const std::string& text) {
        std::istringstream in(text);
        std::string line;
        enum class Part { Start, Header, Input, Digests } part = Part::Start;
        // The frames whose digests the file must hold, filled in once the header is done;
        // `nextDue` is the index of the one expected next.
        std::vector<int> due;
        size_t nextDue = 0;
        int lastInputFrame = 0;
        while (std::getline(in, line)) {
            ++lineNo_;
            // Trailing spaces and carriage returns mean nothing: a line is written without them.
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
            const std::vector<std::string> w = words(line);
            switch (part) {
                case Part::Start:
                    if (w.size() != 2 || w[0] != kMagic)
                        return fail("a run file starts with 'mirage-run " + std::to_string(kRunFormat) + "', got '" +
                                    excerptText(line) + "'");
                    // The version is kept because it decides later whether a safe-area line is
                    // known and required.
                    if (!whole(w[1], 1, 1 << 30, format_) || format_ > kRunFormat)
                        return fail("format version '" + excerptText(w[1]) + "' is not one this build reads (1 to " +
                                    std::to_string(kRunFormat) + ")");
                    part = Part::Header;
                    break;
                case Part::Header:
                    if (w.size() == 1 && w[0] == "input") {
                        // The checks come before digestFrames, since the due list is worked out
                        // from a frame count that must have been given.
                        if (!headerDone()) return false;
                        part = Part::Input;
                        run_.inputLine = lineNo_ + 1;
                        due = Run::digestFrames(run_.frames);
                        break;
                    }
                    if (!headerLine(line, w)) return false;
                    break;
                case Part::Input: {
                    if (w.size() == 1 && w[0] == "digests") {
                        part = Part::Digests;
                        break;
                    }
                    // A script may hold blank lines and comments, but here each line has to be a
                    // command. That keeps input[i] on file line inputLine + i, which Run::script
                    // relies on to give the right line numbers.
                    if (w.empty() || w[0].starts_with("#")) return fail("an input line is 'FRAME COMMAND ...'");
                    int frame = 0;
                    if (!whole(w[0], 0, kMaxFrames, frame))
                        return fail("an input line starts with its frame number, got '" + excerptText(w[0]) + "'");
                    // Several commands may share a frame; only a step backwards is refused.
                    if (frame < lastInputFrame)
                        return fail("frame " + w[0] + " comes after frame " + std::to_string(lastInputFrame) +
                                    ": input lines are in frame order");
                    // Frames count from 0, so a run of 120 frames takes input for frames 0 to 119.
                    if (frame >= run_.frames)
                        return fail("frame " + w[0] + " is past the run's last frame (" +
                                    std::to_string(run_.frames - 1) + ")");
                    lastInputFrame = frame;
                    run_.input.push_back(line);
                    break;
                }
                case Part::Digests: {
                    // Nothing may follow the last digest, not even an empty line.
                    if (nextDue == due.size())
                        return fail("a line after the last digest (frame " + std::to_string(run_.frames) + ")");
                    int frame = 0;
                    RunDigest d;
                    if (w.size() != 2 || !whole(w[0], 1, kMaxFrames, frame) || !Digest::fromHex(w[1], d.value))
                        return fail("a digest line is 'FRAME DIGEST', the digest 16 hexadecimal digits, got '" +
                                    excerptText(line) + "'");
                    // The digests must match the due list one for one. A run of 150 frames needs
                    // 60, 120 and 150, so a 150 straight after 60 is refused here.
                    if (frame != due[nextDue])
                        return fail("the digest of frame " + w[0] + " where frame " + std::to_string(due[nextDue]) +
                                    "'s is due");
                    d.frame = frame;
                    run_.digests.push_back(d);
                    ++nextDue;
                    break;
                }
            }
        }
        ++lineNo_;
        switch (part) {
            case Part::Start: return fail("the file is empty: a run file starts with 'mirage-run'");
            case Part::Header: return fail("the file ends in its header, before 'input'");
            case Part::Input: return fail("the file ends in its input, before 'digests'");
            case Part::Digests:
                if (nextDue < due.size())
                    return fail("the file ends before the digest of frame " + std::to_string(due[nextDue]));
                break;
        }
        // The input is a script too: its commands are checked as a script's are.
        InputScript script;
        // The script's own error goes straight to the caller, and its line numbers are right for
        // the run file because script() pads the front with empty lines.
        return script.parse(run_.script(), file_, error_);
    }

private:
    // Returns false so that a caller can set the message and leave in one statement.
    bool fail(const std::string& why) {
        error_ = file_ + ": line " + std::to_string(lineNo_) + ": " + why;
        return false;
    }

    bool headerLine(const std::string& line, const std::vector<std::string>& w) {
        if (w.empty()) return fail("a header line is 'NAME VALUE', got an empty line");
        const std::string& name = w[0];
        // `setting` is the one header line that may repeat; its keys are compared with each other
        // further down instead.
        if (name != "setting" && seen_.count(name)) return fail("'" + excerptText(name) + "' is given twice");
        seen_[name] = lineNo_;
        // Checks for exactly one value. It has already set the message when it gives false, so
        // most callers just return.
        auto one = [&](const char* form) {
            if (w.size() == 2) return true;
            fail("'" + name + "' is '" + form + "'");
            return false;
        };
        if (name == "simulation") {
            if (!one("simulation VERSION")) return false;
            if (!whole(w[1], 1, 1 << 30, run_.simulation))
                return fail("the simulation version is a whole number from 1, got '" + excerptText(w[1]) + "'");
        } else if (name == "scene") {
            if (!one("scene NAME")) return false;
            run_.scene = w[1];
        } else if (name == "content") {
            if (!one("content DIGEST") || !Digest::fromHex(w[1], run_.content))
                return fail("'content' is 16 hexadecimal digits, got '" + excerptText(line) + "'");
        } else if (name == "seed") {
            if (!one("seed N")) return false;
            if (!whole<uint64_t>(w[1], 0, UINT64_MAX, run_.seed))
                return fail("the seed is a whole number of 64 bits, got '" + excerptText(w[1]) + "'");
        } else if (name == "frame-time" || name == "step") {
            double v = 0;
            if (!one("NAME SECONDS")) return false;
            // The step is a float, as the physics takes it: one too small for a float is 0.
            if (!decimal(w[1], v) || v <= 0 || v > 1 || (name == "step" && static_cast<float>(v) <= 0))
                return fail("'" + name + "' is seconds above 0 and at most 1, got '" + excerptText(w[1]) + "'");
            if (name == "step") run_.step = static_cast<float>(v);
            else run_.frameTime = v;
        } else if (name == "screen") {
            // A wrong number of words is treated like an absent 'x', so both get the same message.
            // "1280x720" splits at index 4 into 1280 and 720, while "1280x720x2" leaves "720x2"
            // for the height, which whole() refuses.
            size_t x = w.size() == 2 ? w[1].find('x') : std::string::npos;
            if (x == std::string::npos || !whole(w[1].substr(0, x), 1, 1 << 16, run_.screenWidth) ||
                !whole(w[1].substr(x + 1), 1, 1 << 16, run_.screenHeight))
                return fail("'screen' is WIDTHxHEIGHT in pixels, each from 1 to 65536, got '" + excerptText(line) +
                            "'");
        } else if (name == "safe-area" && format_ >= 2) {
            // The order of these pointers is the order of the numbers in the file, so "0,44,0,34"
            // means 44 at the top and 34 at the bottom. In a file of format 1 this branch is not
            // taken and the line is refused as unknown.
            float* sides[] = {&run_.safeArea.left, &run_.safeArea.top, &run_.safeArea.right, &run_.safeArea.bottom};
            std::vector<std::string> parts;
            if (w.size() == 2) {
                std::istringstream in(w[1]);
                for (std::string part; std::getline(in, part, ',');) parts.push_back(part);
            }
            bool ok = parts.size() == 4;
            // An empty part, as in "0,,0,0", is refused by decimal(), and the loop stops at the
            // first bad side.
            for (size_t i = 0; ok && i < 4; ++i) {
                double v = 0;
                ok = decimal(parts[i], v) && v >= 0 && v <= kMaxScreenSide;
                *sides[i] = static_cast<float>(v);
            }
            if (!ok)
                return fail("'safe-area' is 'safe-area LEFT,TOP,RIGHT,BOTTOM' in pixels from 0, got '" +
                            excerptText(line) + "'");
        } else if (name == "frames") {
            if (!one("frames N")) return false;
            if (!whole(w[1], 1, kMaxFrames, run_.frames))
                return fail("'frames' is a whole number from 1 to " + std::to_string(kMaxFrames) + ", got '" +
                            excerptText(w[1]) + "'");
        } else if (name == "keys") {
            if (w.size() != 2 || (w[1] != "pressed" && w[1] != "reached"))
                return fail("'keys' is 'keys pressed' or 'keys reached', got '" + excerptText(line) + "'");
            run_.keysAsReached = w[1] == "reached";
        } else if (name == "setting") {
            RunSetting s;
            double v = 0;
            // The bound of 1e30 is well inside what a float can hold, so the narrowing below
            // cannot overflow.
            if (w.size() != 3 || !decimal(w[2], v) || std::fabs(v) > 1e30)
                return fail("'setting' is 'setting KEY NUMBER', got '" + excerptText(line) + "'");
            s.key = w[1];
            s.value = static_cast<float>(v);
            for (const RunSetting& o : run_.settings)
                if (o.key == s.key) return fail("the setting '" + excerptText(s.key) + "' is given twice");
            run_.settings.push_back(std::move(s));
        } else if (name == "player") {
            // Cut from the raw line rather than from the split words, because a name may contain
            // spaces and splitting would lose how many. The first word is known to be `player`, so
            // find() lands on it, and 6 is its length.
            const std::string quoted = line.substr(line.find("player") + 6);
            // With exceptions turned off, text that is not JSON gives a discarded value, which is
            // not a string and so fails the next check along with numbers and lists.
            nlohmann::json j = nlohmann::json::parse(quoted, nullptr, false);
            if (!j.is_string())
                return fail("'player' is the player's name as a quoted string (\"\" for none), got '" +
                            excerptText(quoted) + "'");
            run_.player = j.get<std::string>();
            // The length is that of the decoded name in bytes, not characters, so a letter outside
            // ASCII counts more than once.
            if (run_.player.size() > kMaxPlayerName)
                return fail("the player's name is longer than " + std::to_string(kMaxPlayerName) + " bytes");
        } else if (name == "outcome") {
            // The word itself, the state and then pairs of name and number always add up to an
            // even count: "outcome finished coins 12" is four words.
            if (w.size() < 2 || w.size() % 2 != 0 || (w[1] != "finished" && w[1] != "unfinished"))
                return fail("'outcome' is 'outcome finished|unfinished NAME N NAME N ...', got '" +
                            excerptText(line) + "'");
            run_.finished = w[1] == "finished";
            for (size_t i = 2; i + 1 < w.size(); i += 2) {
                RunCount c;
                c.name = w[i];
                if (!lowercase(c.name))
                    return fail("an outcome's name is lowercase letters, got '" + excerptText(c.name) + "'");
                for (const RunCount& o : run_.outcome)
                    if (o.name == c.name) return fail("the outcome '" + c.name + "' is given twice");
                if (!whole<int64_t>(w[i + 1], INT64_MIN, INT64_MAX, c.value))
                    return fail("the outcome '" + c.name + "' is a whole number, got '" + excerptText(w[i + 1]) + "'");
                run_.outcome.push_back(std::move(c));
            }
        } else {
            return fail("unknown header line '" + excerptText(name) + "'");
        }
        return true;
    }

    // Header lines may come in any order, so their presence is checked only here. Settings are
    // optional, and the safe area is demanded from format 2 on.
    bool headerDone() {
        for (const char* name :
             {"simulation", "scene", "content", "seed", "frame-time", "step", "screen", "frames", "keys", "player",
              "outcome"})
            if (!seen_.count(name)) return fail("the header has no '" + std::string(name) + "' line before 'input'");
        if (format_ >= 2 && !seen_.count("safe-area")) return fail("the header has no 'safe-area' line before 'input'");
        return true;
    }

    // These refer to the caller's objects, so a reader must not outlive them; parseRun uses one as
    // a temporary within a single statement.
    const std::string& file_;
    Run& run_;
    std::string& error_;
    int lineNo_ = 0;
    int format_ = 0;
    std::map<std::string, int> seen_;
};

}  // namespace

std::vector<int> Run::digestFrames(int frames) {
    std::vector<int> out;
    // The comparison is strict so that a run ending on a multiple of 60 does not list its last
    // frame twice: 120 frames give 60 and 120, 150 give 60, 120 and 150, and 0 give none.
    for (int f = kDigestEvery; f < frames; f += kDigestEvery) out.push_back(f);
    if (frames > 0) out.push_back(frames);
    return out;
}

std::string Run::script() const {
    std::string text = keysAsReached ? std::string(kWindowRecordingLine) + "\n" : std::string();
    for (int i = keysAsReached ? 2 : 1; i < inputLine; ++i) text += "\n";
    for (const std::string& line : input) text += line + "\n";
    return text;
}

bool parseRun(const std::string& text, const std::string& file, Run& run, std::string& error) {
    // Starts from the defaults so that nothing of an earlier run stays, and so that a format 1
    // file ends up with the default safe area. After a failure the Run holds whatever was read
    // before the bad line.
    run = Run{};
    return RunReader(file, run, error).read(text);
}

// Writes the current format whatever the run was read from, which is why the safe area always goes
// out. The values are not checked against the reader's rules here.
std::string writeRun(const Run& run) {
    std::string out = std::string(kMagic) + " " + std::to_string(kRunFormat) + "\n";
    out += "simulation " + std::to_string(run.simulation) + "\n";
    out += "scene " + run.scene + "\n";
    out += "content " + Digest::hex(run.content) + "\n";
    out += "seed " + std::to_string(run.seed) + "\n";
    out += "frame-time " + number(run.frameTime) + "\n";
    out += "step " + number(static_cast<float>(run.step)) + "\n";
    out += "screen " + std::to_string(run.screenWidth) + "x" + std::to_string(run.screenHeight) + "\n";
    out += "safe-area " + number(run.safeArea.left) + "," + number(run.safeArea.top) + "," + number(run.safeArea.right) +
           "," + number(run.safeArea.bottom) + "\n";
    out += "frames " + std::to_string(run.frames) + "\n";
    out += std::string("keys ") + (run.keysAsReached ? "reached" : "pressed") + "\n";
    for (const RunSetting& s : run.settings) out += "setting " + s.key + " " + number(s.value) + "\n";
    // dump() throws on invalid UTF-8 by default; the replace handler puts a replacement character
    // there instead. Line breaks in a name are escaped, so the player stays on one line.
    out += "player " + nlohmann::json(run.player).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    out += std::string("outcome ") + (run.finished ? "finished" : "unfinished");
    for (const RunCount& c : run.outcome) out += " " + c.name + " " + std::to_string(c.value);
    // The leading line break ends the outcome line, which is built up in pieces above.
    out += "\ninput\n";
    for (const std::string& line : run.input) out += line + "\n";
    out += "digests\n";
    for (const RunDigest& d : run.digests) out += std::to_string(d.frame) + " " + Digest::hex(d.value) + "\n";
    return out;
}

}  // namespace rt
