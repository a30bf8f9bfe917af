// The progress file format: one header line, then a JSON payload.
//
//   MIRAGE-STORE 1 <crc32 of payload, 8 hex digits> <payload length in bytes>\n
//   {
//     "best_score": {"int": 12400},
//     "music_volume": {"float": 0.8},
//     "player_name": {"string": "Ada"}
//   }
//
// Floats are written with the fewest digits that read back to the very same float.
// Infinities and NaN, which JSON has no numbers for, are written as "inf", "-inf", "nan".
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include <nlohmann/json.hpp>

namespace rt {

using StoreValue = std::variant<float, int, std::string>;

// Lets the map be searched with a std::string_view without building a std::string.
struct StoreKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

using StoreValues = std::unordered_map<std::string, StoreValue, StoreKeyHash, std::equal_to<>>;

namespace storefile {

inline constexpr int kFormatVersion = 1;

// The largest progress file the store writes, and so the most it ever reads: about a
// thousand times what the game keeps, and little enough to read at every start.
inline constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

// CRC-32 as used by zip and PNG (reflected polynomial 0xEDB88320).
std::uint32_t crc32(std::string_view bytes);

// Header plus payload, keys in sorted order.
std::string encode(const StoreValues& values);

// Fills `out` and returns true for a good file; otherwise leaves `out` empty and
// says in `problem` what is wrong ("checksum mismatch", "truncated ...").
bool decode(std::string_view bytes, StoreValues& out, std::string& problem);

// The same shape as the payload, for state dumps: {"key": {"int": 2}, ...}.
nlohmann::json toJson(const StoreValues& values);
// And back, as decode() reads the payload: false, with `out` empty, for anything else.
bool fromJson(const nlohmann::json& j, StoreValues& out, std::string& problem);

}  // namespace storefile
}  // namespace rt
