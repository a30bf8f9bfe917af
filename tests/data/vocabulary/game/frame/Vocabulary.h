// A small vocabulary for testing the check that no name of it is spelt out elsewhere.
#pragma once

#include <array>
#include <string_view>

namespace tag {
inline constexpr std::string_view Player = "Player";
inline constexpr std::string_view fire = "fire";
}  // namespace tag

namespace param {
inline constexpr std::string_view fire = "fire";
inline constexpr std::string_view move = "move";
}  // namespace param

namespace key {
inline constexpr std::array<std::string_view, 2> kUnlockKeys = {"Level2", "Level3"};
constexpr std::string_view unlock(int n) { return kUnlockKeys.at(n - 2); }
}  // namespace key
