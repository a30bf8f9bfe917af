#include "runtime/store/SafeWrite.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace rt {

namespace {
// Past a folder at the temp file's name the next one is free.
constexpr int kMaxTempNames = 10;
}  // namespace

std::string fileStepFailed(const std::string& what, const std::string& file, int err) {
    return what + " '" + file + "' failed (" + describeError(err) + ")";
}

bool writeTempFile(FileOps& files, const std::string& base, std::string_view bytes, std::string& tmp,
                   std::string& failure) {
    FileHandle handle = kNoFile;
    int err = 0;
    for (int n = 0; n < kMaxTempNames; ++n) {
        tmp = n == 0 ? base : base + '.' + std::to_string(n);
        // Whatever is at the name (a killed run's leftover, a link) goes first: unlinking
        // takes a link itself, never what it leads to, and the file is then made anew, so
        // the bytes land in a file of this folder that nothing else can have opened.
        files.remove(tmp);
        err = files.createNew(tmp, handle);
        if (err != EEXIST) break;  // EEXIST: what is there could not be removed (a folder)
    }
    if (err != 0) {
        failure = fileStepFailed("creating", tmp, err);
        return false;
    }
    for (std::string_view rest = bytes; !rest.empty() && err == 0;) {
        std::size_t written = 0;
        err = files.write(handle, rest, written);
        if (err == 0 && written == 0) err = EIO;  // no progress: do not spin
        if (err == 0) rest.remove_prefix(std::min(written, rest.size()));
    }
    if (err != 0) {
        failure = fileStepFailed("writing", tmp, err);
    } else if ((err = files.sync(handle)) != 0) {
        failure = fileStepFailed("flushing to disk", tmp, err);
    }
    const int closeErr = files.close(handle);
    if (err == 0 && closeErr != 0) {
        err = closeErr;
        failure = fileStepFailed("closing", tmp, err);
    }
    return err == 0;
}

bool replaceFileSafely(FileOps& files, const std::string& path, std::string_view bytes, std::string& failure) {
    std::string contents;
    FileKind found = FileKind::Missing;
    files.readFile(path, 0, contents, found);
    if (found != FileKind::Missing && found != FileKind::File) {
        failure = "'" + path + "' is " + describeKind(found) + ", not a file: it is left as it is";
        return false;
    }
    std::string tmp;
    if (!writeTempFile(files, path + ".tmp", bytes, tmp, failure)) {
        if (!tmp.empty()) files.remove(tmp);
        return false;
    }
    if (const int err = files.rename(tmp, path)) {
        failure = fileStepFailed("replacing", path, err);
        files.remove(tmp);
        return false;
    }
    std::string dir = std::filesystem::path(path).parent_path().string();
    if (dir.empty()) dir = ".";
    if (const int err = files.syncDir(dir)) {
        failure = fileStepFailed("flushing the folder", dir, err);
        return false;
    }
    return true;
}

}  // namespace rt
