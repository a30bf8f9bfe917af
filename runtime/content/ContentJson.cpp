/*
 * Turns the text of a content file into a JSON value or into problems that name the file, and has
 * helpers that read numbers and quote text for messages. parseContentJson first refuses text that
 * is too large, holds a NUL byte or nests too deep, so the parser sees just what passed these
 * scans. While it parses, RepeatedKeys follows the parser's events and warns of doubled keys. The
 * library's exceptions are caught and become problems.
 */
#include "runtime/content/ContentJson.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "runtime/content/TreeParser.h"

namespace rt {

using nlohmann::json;

namespace {

constexpr std::size_t kQuoteLength = 60;

// The offset of the first bracket that opens past kMaxJsonDepth, or npos. Brackets in
// strings do not count; the text need not be valid JSON (the parser judges that).
std::size_t tooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string early.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 128, the 128th open bracket still passes and the 129th returns its
            // offset.
            if (++depth > kMaxJsonDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A closing bracket with nothing open is ignored: a depth below zero would let later
            // brackets nest past the limit.
            --depth;
        }
    }
    return std::string_view::npos;
}

// Follows the parse to find keys given twice in one object, which the parser would
// silently let the last one win. An object's keys are kept only while it is open.
class RepeatedKeys {
public:
    RepeatedKeys(const std::string& file, Problems& problems) : file_(file), problems_(problems) {}

    bool operator()(int, json::parse_event_t event, json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start:
                // The new object or list is itself a value of the list around it, so it is counted
                // there before its own entry is pushed.
                entered();
                open_.push_back({event == json::parse_event_t::object_start, 0, {}});
                break;
            case json::parse_event_t::key: open_.back().keys.push_back(parsed.get<std::string>()); break;
            case json::parse_event_t::value: entered(); break;
            case json::parse_event_t::object_end:
                // The finished object holds a doubled key once, while keys has it as often as it
                // was read: {"a":1,"a":2} gives 2 keys against a size of 1.
                if (open_.back().keys.size() != parsed.size()) report();
                open_.pop_back();
                break;
            case json::parse_event_t::array_end: open_.pop_back(); break;
        }
        // True keeps the value in the result; false would make the parser drop it.
        return true;
    }

private:
    struct Open {
        bool object;
        std::size_t values;             // of a list: how many it holds so far
        std::vector<std::string> keys;  // of an object: its keys so far, in order
    };

    void entered() {
        if (!open_.empty() && !open_.back().object) ++open_.back().values;
    }

    // The object being closed, as a JSON pointer: /objects/3/components/0.
    std::string path() const {
        std::string p;
        // The innermost entry is left out: it is the object being closed, and the entries around
        // it give its path. A list has already counted the child it is in, so with values at 4 the
        // step is 3.
        for (std::size_t i = 0; i + 1 < open_.size(); ++i) {
            std::string step = open_[i].object ? open_[i].keys.back() : std::to_string(open_[i].values - 1);
            // The search moves on by 2, past the characters just put in, so the ~ of a new ~1 is
            // not escaped again: a/b becomes a~1b.
            for (std::size_t at = 0; (at = step.find_first_of("~/", at)) != std::string::npos; at += 2)
                step.replace(at, 1, step[at] == '~' ? "~0" : "~1");
            p += "/" + excerptText(step);
        }
        return p.empty() ? "the outermost object" : excerptText(p);
    }

    void report() {
        std::vector<std::string> keys = open_.back().keys;
        // Sorting puts equal keys side by side: a, b, a becomes a, a, b, where the run of two is
        // reported and the single b is not.
        std::sort(keys.begin(), keys.end());
        for (auto first = keys.begin(); first != keys.end();) {
            auto last = std::find_if(first, keys.end(), [&](const std::string& k) { return k != *first; });
            if (last - first > 1)
                problems_.warn(file_, path(),
                               "the key '" + excerptText(*first) + "' is given " + std::to_string(last - first) +
                                   " times; the game takes the last");
            first = last;
        }
    }

    const std::string& file_;
    Problems& problems_;
    std::vector<Open> open_;
};

}  // namespace

void freeJson(json& value) {
    // A list of open values replaces recursion. Its pointers stay valid because an array is
    // emptied only when it has no structured children, and then none of them were pushed.
    std::vector<json*> open{&value};
    while (!open.empty()) {
        json* v = open.back();
        open.pop_back();
        if (v->is_object()) {
            for (auto& [key, child] : v->get_ref<json::object_t&>()) open.push_back(&child);
        } else if (v->is_array()) {
            // Swapping with a temporary gives the array's storage back at once, where clear()
            // would keep its capacity.
            auto& list = v->get_ref<json::array_t&>();
            if (std::none_of(list.begin(), list.end(), [](const json& e) { return e.is_structured(); }))
                json::array_t().swap(list);
            else
                for (json& child : list) open.push_back(&child);
        }
    }
    value = nullptr;
}

bool parseContentJson(std::string_view text, const std::string& file, json& out, Problems& problems) {
    out = nullptr;
    if (text.size() > kMaxJsonBytes) {
        problems.add(file, "", "the file is " + std::to_string(text.size() >> 20) + " MB; content files stay under " +
                                   std::to_string(kMaxJsonBytes >> 20) + " MB");
        return false;
    }
    // The parser takes a NUL byte for the end of the text and would ignore what follows.
    if (std::size_t at = text.find('\0'); at != std::string_view::npos) {
        problems.add(file, lineColumn(text, at), "a NUL byte: JSON text holds none (is the file padded or damaged?)");
        return false;
    }
    if (std::size_t at = tooDeep(text); at != std::string_view::npos) {
        problems.add(file, lineColumn(text, at),
                     "nested more than " + std::to_string(kMaxJsonDepth) + " lists or objects deep");
        return false;
    }
    // The handlers for parse_error and out_of_range stand before the one for json::exception,
    // their base class, which would otherwise take their errors.
    try {
        RepeatedKeys repeated(file, problems);
        out = json::parse(text.begin(), text.end(), std::ref(repeated));
        return true;
    } catch (const json::parse_error& e) {
        std::string msg = e.what();
        // nlohmann's message starts with "[json.exception.parse_error.101] parse error at ...".
        std::size_t colon = msg.find(": ", msg.find("parse error"));
        // The library counts bytes from 1 and lineColumn is given offsets from 0, so byte 1
        // becomes offset 0; a 0 stays 0 instead of wrapping round.
        problems.add(file, lineColumn(text, e.byte > 0 ? e.byte - 1 : 0),
                     "broken JSON: " + excerptText(colon == std::string::npos ? msg : msg.substr(colon + 2)));
    } catch (const json::out_of_range&) {
        // Only a number can be out of range while parsing.
        problems.add(file, "", "a number is too large (beyond 1e308)");
    } catch (const json::exception& e) {
        problems.add(file, "", std::string("broken JSON: ") + e.what());
    }
    out = nullptr;
    return false;
}

std::string excerptText(std::string_view text) {
    // Past this line text[60] exists. If a two-byte character fills bytes 59 and 60, the cut backs
    // up from 60 to 59 and leaves that character out whole.
    if (text.size() <= kQuoteLength) return std::string(text);
    // Cut on a character boundary of UTF-8, so the message stays valid text.
    std::size_t cut = kQuoteLength;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " characters)";
}

std::string tooLong(std::string_view text, std::size_t longest) {
    if (text.size() <= longest) return {};
    return "'" + excerptText(text) + "' is longer than the " + std::to_string(longest) + " bytes it may have";
}

std::string excerpt(const json& value) {
    // The replace handler puts a substitute character for invalid UTF-8, where the default would
    // throw.
    return excerptText(value.dump(-1, ' ', false, json::error_handler_t::replace));
}

bool floatValue(const json& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    // The range is checked before the cast, since converting a double beyond a float's range is
    // undefined. On false, out keeps its old value.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

bool intValue(const json& v, int& out) {
    if (v.is_number_integer()) {
        if (v.is_number_unsigned()) {
            // Compared as unsigned: 18446744073709551615 read as a signed 64-bit number would be
            // -1 and pass for an int.
            if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        } else {
            const std::int64_t i = v.get<std::int64_t>();
            if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
        }
        out = static_cast<int>(v.get<std::int64_t>());
        return true;
    }
    if (!v.is_number_float()) return false;
    const double d = v.get<double>();
    // 3.0 is taken as 3 and 3.5 is refused. NaN fails the first test, as it never equals itself,
    // and infinity fails the range.
    if (std::floor(d) != d || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(d);
    return true;
}

}  // namespace rt
