// Every file operation the progress store performs, behind one small interface, so
// tests can make any single step fail or "kill the process" in the middle of it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

using FileHandle = int;
inline constexpr FileHandle kNoFile = -1;

// All functions return 0 on success or an errno value (ENOENT, ENOSPC, EIO, ...),
// so callers can tell "missing" from "broken" and name the problem in a warning.
class FileOps {
public:
    virtual ~FileOps() = default;

    // Whole file into `contents`. ENOENT when there is no such file.
    virtual int readFile(const std::string& path, std::string& contents) = 0;
    // Creates or truncates `path` for writing.
    virtual int openForWrite(const std::string& path, FileHandle& handle) = 0;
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
    // process holds it.
    virtual int lock(const std::string& path, FileHandle& handle) = 0;
};

class PosixFileOps : public FileOps {
public:
    int readFile(const std::string& path, std::string& contents) override;
    int openForWrite(const std::string& path, FileHandle& handle) override;
    int write(FileHandle handle, std::string_view bytes, std::size_t& written) override;
    int sync(FileHandle handle) override;
    int close(FileHandle handle) override;
    int rename(const std::string& from, const std::string& to) override;
    int syncDir(const std::string& dir) override;
    int remove(const std::string& path) override;
    bool exists(const std::string& path) override;
    int lock(const std::string& path, FileHandle& handle) override;
};

// The process-wide real file system (PosixFileOps keeps no state).
FileOps& systemFileOps();

// "No space left on device" for ENOSPC, for warnings.
std::string describeError(int err);

}  // namespace rt
