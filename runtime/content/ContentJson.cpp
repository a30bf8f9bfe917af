#include "runtime/content/ContentJson.h"

#include <algorithm>
#include <cmath>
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
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::string_view::npos;
}

}  // namespace

void freeJson(json& value) {
    std::vector<json*> open{&value};
    while (!open.empty()) {
        json* v = open.back();
        open.pop_back();
        if (v->is_object()) {
            for (auto& [key, child] : v->get_ref<json::object_t&>()) open.push_back(&child);
        } else if (v->is_array()) {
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
    try {
        out = json::parse(text.begin(), text.end());
        return true;
    } catch (const json::parse_error& e) {
        std::string msg = e.what();
        // nlohmann's message starts with "[json.exception.parse_error.101] parse error at ...".
        std::size_t colon = msg.find(": ", msg.find("parse error"));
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
    return excerptText(value.dump(-1, ' ', false, json::error_handler_t::replace));
}

bool floatValue(const json& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

bool intValue(const json& v, int& out) {
    if (v.is_number_integer()) {
        if (v.is_number_unsigned()) {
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
    if (std::floor(d) != d || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(d);
    return true;
}

}  // namespace rt
