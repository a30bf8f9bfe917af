// The one way content JSON enters the game. Whatever bytes a file holds, parsing ends
// in a value or in problems naming the file and the line; nothing is thrown, and no
// later step (reading values, writing them into messages, converting a map) can run
// out of stack, because nesting deeper than kMaxJsonDepth is refused before the
// parser builds anything.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "runtime/content/Content.h"

namespace rt {

// Shipped content nests about ten levels deep; a scene twelve times deeper is a mistake.
inline constexpr int kMaxJsonDepth = 128;
// The largest level map is well under a megabyte.
inline constexpr std::size_t kMaxJsonBytes = 16u << 20;

// Names (ids, object names, tags, layers) are words; the longest shipped is under 40
// characters. A far longer one is a mistake, and one copied into every object of a scene
// (a tag given to all) would cost its length again for each.
inline constexpr std::size_t kMaxNameLength = 256;
// A string setting (a text shown, a clip, a scene to open); the longest shipped is under 80.
inline constexpr std::size_t kMaxTextLength = 4096;

// Empty when `text` has at most `longest` bytes, else what is wrong, for a message.
std::string tooLong(std::string_view text, std::size_t longest);

// Parses `text` (all of it: anything but white space after the value is refused). A key
// given twice in one object is a warning naming the object's JSON pointer and the key; the
// last one counts, as it always has.
bool parseContentJson(std::string_view text, const std::string& file, nlohmann::json& out, Problems& problems);

// Frees a parsed value and leaves null. The library frees a value through a list of all
// the children it holds, as long as its longest list: a level map's tiles, tens of
// thousands of numbers, would cost that much memory again at the moment the map goes.
// Lists that hold no lists or objects are freed here directly instead.
void freeJson(nlohmann::json& value);

// A value or a text for a message, cut to a readable length ("..." marks the cut).
std::string excerpt(const nlohmann::json& value);
std::string excerptText(std::string_view text);

// A number that fits a 32-bit float (1e39 does not), or a whole number that fits an int.
bool floatValue(const nlohmann::json& v, float& out);
bool intValue(const nlohmann::json& v, int& out);

}  // namespace rt
