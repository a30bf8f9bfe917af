// The first bytes of a file and its size, so that a picture's or a sound's header can be
// checked before a decoder is handed the whole file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace rt {

struct FileStart {
    std::string bytes;  // the first bytes, at most as many as were asked for
    uint64_t size = 0;  // the whole file's size in bytes
};

// False, with the reason, when `path` is missing, is not a plain file or cannot be read.
bool readFileStart(const std::string& path, size_t most, FileStart& out, std::string& why);

}  // namespace rt
