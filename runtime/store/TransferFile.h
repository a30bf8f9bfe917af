// A progress transfer file: a store's values and a few text files of its save folder, as
// one JSON file that takes a player's progress from one device to another.
//
//   {
//    "format": "mirage-progress",
//    "version": 1,
//    "game": "mirage-run",
//    "made": "2025-01-03T14:20:05Z",
//    "store": {"Level2": {"float": 1.0}, ...},        (the progress file's payload)
//    "files": {"runs/Game1.run": "mirage-run 1\n..."},
//    "digest": "crc32:1a2b3c4d"
//   }
//
// The digest is the CRC-32 of the document without its "digest" member, written compact
// with its keys sorted (nlohmann::json::dump()), so a file re-indented by hand still reads
// while any changed value, cut or lost byte shows. The reader names what is wrong: not a
// progress file, another game's, a newer format, damaged. docs/progress-transfer.md.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "runtime/store/StoreFile.h"

namespace rt::transfer {

inline constexpr std::string_view kFormatName = "mirage-progress";
inline constexpr int kFormatVersion = 1;
// A store is at most 1 MiB, and a save folder's files are small: a file this large is none
// of ours, and is refused before it is parsed.
inline constexpr std::size_t kMaxFileBytes = std::size_t{4} << 20;

struct Transfer {
    std::string game;  // whose progress: the save folder's app name
    std::string made;  // when, in UTC, as "2025-01-03T14:20:05Z"
    StoreValues values;
    std::map<std::string, std::string> files;  // by their path in the save folder: text
};

std::string encode(const Transfer& transfer);

// Fills `out` for a good file of `game`; otherwise leaves it empty and says in `problem`
// what is wrong, as a phrase that follows the file's name ("is damaged: ...").
bool decode(std::string_view bytes, std::string_view game, Transfer& out, std::string& problem);

// A path of a file inside a save folder as the format allows it: plain names of letters,
// digits, '-', '_' and '.' (none starting with '.'), joined by '/'.
bool isFolderPath(std::string_view path);

}  // namespace rt::transfer
