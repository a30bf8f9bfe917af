// Every file operation the progress store performs, behind one small interface, so
// tests can make any single step fail or "kill the process" in the middle of it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

using FileHandle = int;
inline constexpr FileHandle kNoFile = -1;

// What a path names. The store reads and locks only regular files: anything else at one
// of its places is someone else's and is never opened for writing, truncated or read.
enum class FileKind { Missing, File, Folder, Link, Device, Pipe, Socket };

// "a folder", "a device", ... for warnings.
const char* describeKind(FileKind kind);

// All functions return 0 on success or an errno value (ENOENT, ENOSPC, EIO, ...),
// so callers can tell "missing" from "broken" and name the problem in a warning.
class FileOps {
public:
    virtual ~FileOps() = default;

    // Whole file into `contents`, when `path` leads (through links) to a regular file of at
    // most `limit` bytes; `found` says what is there. ENOENT when nothing is, EISDIR for a
    // folder, EINVAL for anything else that is not a regular file (a device, a FIFO: never
    // opened, so it can neither block nor stream without end), EFBIG when it is longer.
    virtual int readFile(const std::string& path, std::size_t limit, std::string& contents, FileKind& found) = 0;
    // Creates `path` for writing, as a new file: EEXIST when anything is there already, even
    // a link, so the bytes cannot land anywhere but in the new file.
    virtual int createNew(const std::string& path, FileHandle& handle) = 0;
    // May write fewer bytes than asked (`written` says how many), like write(2).
    virtual int write(FileHandle handle, std::string_view bytes, std::size_t& written) = 0;
    // Waits until the file's data is on the storage device.
    virtual int sync(FileHandle handle) = 0;
    // The handle is gone afterwards, even when an error is returned.
    virtual int close(FileHandle handle) = 0;
    // Atomically replaces `to` if it exists.
    virtual int rename(const std::string& from, const std::string& to) = 0;
    // Makes renames and creations inside `dir` durable.
    virtual int syncDir(const std::string& dir) = 0;
    virtual int remove(const std::string& path) = 0;
    // Also true when it cannot be told, so a caller looking for a free name never clobbers a file.
    virtual bool exists(const std::string& path) = 0;
    // Creates `path` if need be and takes an advisory lock on it that lasts until the
    // handle is closed (or the process ends, however it ends). EWOULDBLOCK when another
    // process holds it. Only a regular file is locked, never through a link: for anything
    // else `found` says what is there and the answer is EISDIR (a folder) or EINVAL.
    virtual int lock(const std::string& path, FileHandle& handle, FileKind& found) = 0;
};

class PosixFileOps : public FileOps {
public:
    int readFile(const std::string& path, std::size_t limit, std::string& contents, FileKind& found) override;
    int createNew(const std::string& path, FileHandle& handle) override;
    int write(FileHandle handle, std::string_view bytes, std::size_t& written) override;
    int sync(FileHandle handle) override;
    int close(FileHandle handle) override;
    int rename(const std::string& from, const std::string& to) override;
    int syncDir(const std::string& dir) override;
    int remove(const std::string& path) override;
    bool exists(const std::string& path) override;
    int lock(const std::string& path, FileHandle& handle, FileKind& found) override;
};

// The process-wide real file system (PosixFileOps keeps no state).
FileOps& systemFileOps();

// "No space left on device" for ENOSPC, for warnings.
std::string describeError(int err);

// Writes `bytes` as the whole of `path` the way the store writes its file: into a temp file
// made anew beside it (whatever was at that name is removed first, never followed), synced,
// renamed over `path`, the folder synced. On failure `path` is as it was and `error` says why.
bool replaceFile(FileOps& files, const std::string& path, std::string_view bytes, std::string& error);

// Makes the folder `path` (mode 0700) unless a folder is there already: 0 or an errno
// value (ENOTDIR when something else is).
int makeFolder(const std::string& path);

}  // namespace rt
