/*
 * Reads up to a given number of bytes from the start of a file along with its full size, after
 * checking that the path is a regular file.
 */
#include "runtime/content/FileStart.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace rt {

bool readFileStart(const std::string& path, size_t most, FileStart& out, std::string& why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (!fs::exists(st)) {
        why = "the file is missing";
        return false;
    }
    // A folder reads as nothing and a pipe might never end.
    if (!fs::is_regular_file(st)) {
        why = "not a plain file";
        return false;
    }
    out.size = fs::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    if (ec || !in) {
        why = "cannot open the file" + (ec ? " (" + ec.message() + ")" : std::string());
        return false;
    }
    // The smaller of the two is taken in 64 bits before narrowing, so a 10-byte file asked for 64
    // gives a 10-byte buffer.
    out.bytes.resize(static_cast<size_t>(std::min<uint64_t>(most, out.size)));
    in.read(out.bytes.data(), static_cast<std::streamsize>(out.bytes.size()));
    // Drops the unread tail if fewer bytes came than the size promised.
    out.bytes.resize(static_cast<size_t>(in.gcount()));
    return true;
}

}  // namespace rt
