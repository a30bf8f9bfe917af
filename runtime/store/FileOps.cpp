#include "runtime/store/FileOps.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

namespace {

FileKind kindOf(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::File;
    if (S_ISDIR(mode)) return FileKind::Folder;
    if (S_ISLNK(mode)) return FileKind::Link;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::Device;
    if (S_ISFIFO(mode)) return FileKind::Pipe;
    return FileKind::Socket;
}

int refuse(FileKind kind) { return kind == FileKind::Folder ? EISDIR : EINVAL; }

// Looks before opening: opening a FIFO can block for good and opening a device can do
// anything. 0 for a regular file, ENOENT for nothing there (`found` Missing); any other
// error leaves `found` File, the file that could not be looked at.
int inspect(const std::string& path, bool followLinks, struct stat& st, FileKind& found) {
    const int rc = followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    if (rc != 0) {
        found = errno == ENOENT ? FileKind::Missing : FileKind::File;
        return errno;
    }
    found = kindOf(st.st_mode);
    return found == FileKind::File ? 0 : refuse(found);
}

// Looks again at what was opened: the path may name something else by now.
int checkOpened(FileHandle fd, struct stat& st, FileKind& found) {
    if (::fstat(fd, &st) != 0) return errno;
    found = kindOf(st.st_mode);
    return found == FileKind::File ? 0 : refuse(found);
}

}  // namespace

const char* describeKind(FileKind kind) {
    switch (kind) {
        case FileKind::Missing: return "missing";
        case FileKind::File: return "a file";
        case FileKind::Folder: return "a folder";
        case FileKind::Link: return "a link";
        case FileKind::Device: return "a device";
        case FileKind::Pipe: return "a FIFO";
        case FileKind::Socket: return "a socket";
    }
    return "unknown";
}

int PosixFileOps::readFile(const std::string& path, std::size_t limit, std::string& contents, FileKind& found) {
    contents.clear();
    struct stat st {};
    if (const int err = inspect(path, true, st, found)) return err;
    if (static_cast<std::uintmax_t>(st.st_size) > limit) return EFBIG;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = checkOpened(fd, st, found);
    if (err == 0 && static_cast<std::uintmax_t>(st.st_size) > limit) err = EFBIG;
    if (err == 0) contents.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[16 * 1024];
    // One byte past the limit is enough to tell a file that grew while being read.
    while (err == 0) {
        const std::size_t room = std::min(sizeof buffer, limit + 1 - contents.size());
        const ssize_t n = ::read(fd, buffer, room);
        if (n > 0) {
            contents.append(buffer, static_cast<std::size_t>(n));
            if (contents.size() > limit) err = EFBIG;
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            err = errno;
        }
    }
    ::close(fd);
    if (err != 0) contents.clear();
    return err;
}

int PosixFileOps::createNew(const std::string& path, FileHandle& handle) {
    handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    return handle < 0 ? errno : 0;
}

int PosixFileOps::write(FileHandle handle, std::string_view bytes, std::size_t& written) {
    written = 0;
    for (;;) {
        const ssize_t n = ::write(handle, bytes.data(), bytes.size());
        if (n >= 0) {
            written = static_cast<std::size_t>(n);
            return 0;
        }
        if (errno != EINTR) return errno;
    }
}

int PosixFileOps::sync(FileHandle handle) {
#ifdef __APPLE__
    // Plain fsync on Apple systems leaves the data in the drive's cache.
    if (::fcntl(handle, F_FULLFSYNC) == 0) return 0;
#endif
    return ::fsync(handle) == 0 ? 0 : errno;
}

int PosixFileOps::close(FileHandle handle) {
    // Not retried on EINTR: on Linux the descriptor is released regardless.
    return ::close(handle) == 0 ? 0 : errno;
}

int PosixFileOps::rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int PosixFileOps::syncDir(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    // Some file systems cannot sync a directory at all; there is nothing better to do there.
    if (err == EINVAL || err == ENOTSUP) err = 0;
    return err;
}

int PosixFileOps::remove(const std::string& path) {
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

bool PosixFileOps::exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

int PosixFileOps::lock(const std::string& path, FileHandle& handle, FileKind& found) {
    handle = kNoFile;
    struct stat st {};
    if (const int err = inspect(path, false, st, found); err != 0 && err != ENOENT) return err;
    handle = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (handle < 0) {
        const int err = errno;
        if (err == ELOOP) found = FileKind::Link;  // a link put there since it was looked at
        return err == ELOOP ? EINVAL : err;
    }
    int err = checkOpened(handle, st, found);
    // flock, not fcntl locks: those are per process, so a second store in the same
    // process would not see the first one's.
    if (err == 0 && ::flock(handle, LOCK_EX | LOCK_NB) != 0) err = errno == EAGAIN ? EWOULDBLOCK : errno;
    if (err == 0) return 0;
    ::close(handle);
    handle = kNoFile;
    return err;
}

FileOps& systemFileOps() {
    static PosixFileOps ops;
    return ops;
}

std::string describeError(int err) {
    return std::generic_category().message(err);
}

bool replaceFile(FileOps& files, const std::string& path, std::string_view bytes, std::string& error) {
    const std::string tmp = path + ".tmp";
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, std::max<std::size_t>(slash, 1));
    auto failed = [&](const char* step, int err) {
        error = std::string("cannot ") + step + " '" + (std::string_view(step) == "rename" ? path : tmp) +
                "': " + describeError(err);
        return false;
    };
    if (int err = files.remove(tmp); err != 0 && err != ENOENT) return failed("remove", err);
    FileHandle handle = kNoFile;
    if (int err = files.createNew(tmp, handle)) return failed("create", err);
    int err = 0;
    for (std::size_t done = 0; err == 0 && done < bytes.size();) {
        std::size_t written = 0;
        err = files.write(handle, bytes.substr(done), written);
        done += written;
    }
    if (err == 0) err = files.sync(handle);
    if (int closed = files.close(handle); err == 0) err = closed;
    if (err == 0 && (err = files.rename(tmp, path)) != 0) {
        files.remove(tmp);
        return failed("rename", err);
    }
    if (err != 0) {
        files.remove(tmp);
        return failed("write", err);
    }
    files.syncDir(dir);  // the file is in place; this only makes the rename last through a power cut
    return true;
}

int makeFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) == 0) return 0;
    const int err = errno;
    struct stat st {};
    if (err == EEXIST) return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    return err;
}

}  // namespace rt
