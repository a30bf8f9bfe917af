/*
 * Turns a map of named float, int and string values into a text file guarded by a checksum, and
 * reads it back. Writing builds the whole JSON payload first, because the header line in front of
 * it carries the payload's CRC and byte count. Reading goes the other way: the header must match
 * the payload before the JSON is parsed, and the parsed object then passes the strict shape check
 * of fromJson(). The functions share only the constant CRC table; a failed read returns false with
 * a phrase in problem.
 */
#include "runtime/store/StoreFile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "runtime/store/NumberText.h"

namespace rt::storefile {
namespace {

static_assert(std::numeric_limits<float>::is_iec559, "the file format stores IEEE single floats");

using nlohmann::json;

constexpr std::string_view kMagic = "MIRAGE-STORE ";
// The header written here is 24 characters plus the digits of the length, so this leaves ample
// room; a newline further in is refused.
constexpr std::size_t kMaxHeaderLength = 64;

// Entry i is what eight shift steps make of byte i alone, so crc32() can take a whole byte per
// lookup. For i = 128 seven shifts leave 1, and the eighth gives 0xEDB88320.
constexpr std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr auto kCrcTable = makeCrcTable();

// Plain == would call 0.0 and -0.0 equal, and a lost sign would go unnoticed.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string quoted(const std::string& s) {
    // JSON cannot hold bytes that are not UTF-8; they become U+FFFD rather than an unwritable file.
    return json(s).dump(-1, ' ', false, json::error_handler_t::replace);
}

bool floatFromJson(const json& j, float& out) {
    if (j.is_number_integer()) {
        out = j.is_number_unsigned() ? static_cast<float>(j.get<std::uint64_t>())
                                     : static_cast<float>(j.get<std::int64_t>());
        return true;
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        if (!std::isfinite(d)) return false;
        // Anything at or past the point where rounding gives infinity is not a float we wrote.
        constexpr double kOverflow = 0x1.ffffffp+127;
        if (std::fabs(d) >= kOverflow) return false;
        // Values just past the largest float round down to it (the shortest text for it does that).
        constexpr double kMax = std::numeric_limits<float>::max();
        // The clamp comes before the cast because C++ leaves converting a double beyond the float
        // range undefined: 3.4028235e38 lies slightly above the largest float and becomes exactly
        // it.
        out = static_cast<float>(std::clamp(d, -kMax, kMax));
        return true;
    }
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "nan") out = std::numeric_limits<float>::quiet_NaN();
        else if (s == "inf") out = std::numeric_limits<float>::infinity();
        else if (s == "-inf") out = -std::numeric_limits<float>::infinity();
        else return false;
        return true;
    }
    return false;
}

bool intFromJson(const json& j, int& out) {
    // is_number_integer() is true for unsigned numbers too, so they are taken here first. Ranges
    // are tested in 64 bits before narrowing: 2147483648 is refused instead of wrapping to a
    // negative int.
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(v);
        return true;
    }
    return false;
}

// The single member's name picks the variant alternative, so {"int": 1} and {"float": 1} load as
// different types; two members or an unknown name are refused.
bool valueFromJson(const json& j, StoreValue& out) {
    if (!j.is_object() || j.size() != 1) return false;
    const auto member = j.begin();
    const std::string& type = member.key();
    const json& v = member.value();
    if (type == "float") {
        float f = 0.0f;
        if (!floatFromJson(v, f)) return false;
        out = f;
    } else if (type == "int") {
        int i = 0;
        if (!intFromJson(v, i)) return false;
        out = i;
    } else if (type == "string") {
        if (!v.is_string()) return false;
        out = v.get<std::string>();
    } else {
        return false;
    }
    return true;
}

const char* nonFiniteName(float f) { return std::isnan(f) ? "nan" : f > 0 ? "inf" : "-inf"; }

std::string floatText(float f) {
    if (!std::isfinite(f)) return '"' + std::string(nonFiniteName(f)) + '"';
    auto shortest = [](auto v) {
        std::string s = shortestNumberText(v);
        // "1" would read back as an integer and "-0" would lose its sign.
        if (s.find_first_of(".e") == std::string::npos) s += ".0";
        return s;
    };
    // The reader goes through double, and rounding twice can in principle land on a
    // neighbouring float; if so, the double's digits are exact and always safe.
    std::string text = shortest(f);
    float back = 0.0f;
    // Parsing without exceptions makes unreadable text a discarded value, which floatFromJson()
    // refuses, so that case also falls through to the double's digits.
    if (floatFromJson(json::parse(text, nullptr, false), back) && sameBits(back, f)) return text;
    return shortest(static_cast<double>(f));
}

// Dumping the result of toJson() instead would print the double's digits: 0.8f would come out as
// 0.800000011920929.
std::string valueText(const StoreValue& value) {
    if (const float* f = std::get_if<float>(&value)) return "{\"float\": " + floatText(*f) + "}";
    if (const int* i = std::get_if<int>(&value)) return "{\"int\": " + std::to_string(*i) + "}";
    return "{\"string\": " + quoted(std::get<std::string>(value)) + "}";
}

std::string hex8(std::uint32_t v) {
    std::string s(8, '0');
    for (int i = 7; i >= 0; --i, v >>= 4) s[static_cast<std::size_t>(i)] = "0123456789abcdef"[v & 0xFu];
    return s;
}

// from_chars skips no spaces and stops at the first character that is no digit, so the end check
// refuses "12x"; a number too big for T is refused through ec.
template <class T>
bool parseNumber(std::string_view text, T& out, int base = 10) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out, base);
    return !text.empty() && r.ec == std::errc{} && r.ptr == text.data() + text.size();
}

// Checks the header line and hands back the payload it vouches for.
bool checkHeader(std::string_view bytes, std::string_view& payload, std::string& problem) {
    if (!bytes.starts_with(kMagic)) {
        problem = kMagic.starts_with(bytes) ? "truncated inside the header" : "bad header: not a progress file";
        return false;
    }
    const std::size_t newline = bytes.find('\n');
    if (newline == std::string_view::npos || newline > kMaxHeaderLength) {
        problem = newline == std::string_view::npos && bytes.size() <= kMaxHeaderLength ? "truncated inside the header"
                                                                                          : "bad header";
        return false;
    }
    std::string_view fields = bytes.substr(kMagic.size(), newline - kMagic.size());
    std::array<std::string_view, 3> field;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const std::size_t space = fields.find(' ');
        // A space must follow each field but the last: the two sides differ when one is missing
        // early or an extra one trails the third field.
        if ((space == std::string_view::npos) != (i + 1 == field.size())) {
            problem = "bad header";
            return false;
        }
        field[i] = fields.substr(0, space);
        fields = space == std::string_view::npos ? std::string_view{} : fields.substr(space + 1);
    }
    unsigned version = 0;
    std::uint32_t crc = 0;
    std::size_t length = 0;
    if (!parseNumber(field[0], version) || field[1].size() != 8 || !parseNumber(field[1], crc, 16) ||
        !parseNumber(field[2], length)) {
        problem = "bad header";
        return false;
    }
    // Tested before length and checksum, so a file of another version is reported as that and not
    // as damaged.
    if (version != static_cast<unsigned>(kFormatVersion)) {
        problem = "format version " + std::to_string(version) + ", which this version of the game cannot read";
        return false;
    }
    // A view into the caller's bytes, not a copy, so it holds only as long as they do.
    payload = bytes.substr(newline + 1);
    if (payload.size() < length) {
        problem = "truncated: " + std::to_string(payload.size()) + " of " + std::to_string(length) + " bytes";
        return false;
    }
    if (payload.size() > length) {
        problem = "unexpected bytes after the end";
        return false;
    }
    if (crc32(payload) != crc) {
        problem = "checksum mismatch";
        return false;
    }
    return true;
}

}  // namespace

// Starts from all ones and inverts at the end, as the standard form does; "123456789" gives
// 0xCBF43926 and empty input gives 0.
std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char ch : bytes) c = kCrcTable[(c ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string encode(const StoreValues& values) {
    std::vector<const StoreValues::value_type*> sorted;
    sorted.reserve(values.size());
    for (const auto& entry : values) sorted.push_back(&entry);
    // The hash map's order is arbitrary; sorting makes equal contents give equal bytes. The
    // pointers stay good because the map is not changed meanwhile.
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->first < b->first; });

    std::string payload = "{";
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        payload += i == 0 ? "\n  " : ",\n  ";
        payload += quoted(sorted[i]->first);
        payload += ": ";
        payload += valueText(sorted[i]->second);
    }
    // An empty map gives "{}" on one line. The final newline belongs to the payload and so counts
    // in its CRC and length.
    payload += sorted.empty() ? "}\n" : "\n}\n";

    return std::string(kMagic) + std::to_string(kFormatVersion) + ' ' + hex8(crc32(payload)) + ' ' +
           std::to_string(payload.size()) + '\n' + payload;
}

bool decode(std::string_view bytes, StoreValues& out, std::string& problem) {
    out.clear();
    std::string_view payload;
    if (!checkHeader(bytes, payload, problem)) return false;

    const json j = json::parse(payload, nullptr, false);
    if (j.is_discarded()) {
        problem = "broken JSON";
        return false;
    }
    return fromJson(j, out, problem);
}

bool fromJson(const json& j, StoreValues& out, std::string& problem) {
    out.clear();
    if (!j.is_object()) {
        problem = "unexpected contents: not a JSON object";
        return false;
    }
    for (const auto& [key, v] : j.items()) {
        StoreValue value;
        if (!valueFromJson(v, value)) {
            problem = "unexpected contents at key " + quoted(key);
            // Entries before the bad one are already in, so they are dropped: the values load
            // whole or not at all.
            out.clear();
            return false;
        }
        out.emplace(key, std::move(value));
    }
    return true;
}

json toJson(const StoreValues& values) {
    json out = json::object();  // std::map underneath, so keys come out sorted
    for (const auto& [key, value] : values) {
        if (const float* f = std::get_if<float>(&value)) {
            out[key] = std::isfinite(*f) ? json{{"float", static_cast<double>(*f)}} : json{{"float", nonFiniteName(*f)}};
        } else if (const int* i = std::get_if<int>(&value)) {
            // The double braces matter: a single pair would build the array ["int", 5] instead of
            // an object.
            out[key] = {{"int", *i}};
        } else {
            out[key] = {{"string", std::get<std::string>(value)}};
        }
    }
    return out;
}

}  // namespace rt::storefile
