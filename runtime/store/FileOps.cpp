#include "runtime/store/FileOps.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

int PosixFileOps::readFile(const std::string& path, std::string& contents) {
    contents.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) contents.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[16 * 1024];
    int err = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            contents.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            err = errno;
            break;
        }
    }
    ::close(fd);
    if (err != 0) contents.clear();
    return err;
}

int PosixFileOps::openForWrite(const std::string& path, FileHandle& handle) {
    handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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

int PosixFileOps::lock(const std::string& path, FileHandle& handle) {
    handle = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (handle < 0) return errno;
    // flock, not fcntl locks: those are per process, so a second store in the same
    // process would not see the first one's.
    if (::flock(handle, LOCK_EX | LOCK_NB) == 0) return 0;
    const int err = errno == EAGAIN ? EWOULDBLOCK : errno;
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

}  // namespace rt
