// Whole text files named on the command line: input scripts to read, recordings and dumps
// to write. Each call ends in the file's text or in the reason it failed, never in a wait
// on a pipe or a device, nor in a write that was lost without a word.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

// Reads a regular file of at most `maxBytes`. A folder, a device or a pipe is refused
// without reading from it (it is opened without blocking and looked at first).
bool readTextFile(const std::string& path, std::size_t maxBytes, std::string& text, std::string& error);

// Writes `text` as the whole file, and closes it: a full disk or a failing device, which
// would only show when the buffer is flushed, is an error too.
bool writeTextFile(const std::string& path, std::string_view text, std::string& error);

}  // namespace rt
