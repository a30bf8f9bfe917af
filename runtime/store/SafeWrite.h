// How the store writes a file so that a crash never leaves half of it (Store.cpp tells
// the whole story): the bytes go to a temp file made anew beside it (exclusive create,
// no following links), every byte written, flushed to disk and closed; only then is the
// temp file renamed over the file, and the folder flushed so the rename survives a power
// cut. Anyone looking sees the old file or the new one.
#pragma once

#include <string>
#include <string_view>

#include "runtime/store/FileOps.h"

namespace rt {

// Writes `bytes` to a temp file named from `base` (`base`, or `base.1` ... when something
// that cannot be removed is there); `tmp` gets its name. False with `failure` saying which
// step failed on which file; the temp file may be left for the caller to remove.
bool writeTempFile(FileOps& files, const std::string& base, std::string_view bytes, std::string& tmp,
                   std::string& failure);

// The whole write: `path` is replaced by a file of `bytes`, or left as it was. Anything at
// `path` other than a regular file (a folder, a link, a device, a pipe) is someone
// else's and is refused.
bool replaceFileSafely(FileOps& files, const std::string& path, std::string_view bytes, std::string& failure);

// "writing 'FILE' failed (No space left on device)"
std::string fileStepFailed(const std::string& what, const std::string& file, int err);

}  // namespace rt
