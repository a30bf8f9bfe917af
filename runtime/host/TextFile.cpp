/*
 * Reads and writes whole files and turns a failure into a reason in words. Reading uses the POSIX
 * calls, so that the opened file itself is examined before a byte is taken. Writing uses stdio,
 * whose buffer can hide a failure until the flush or the close.
 */
#include "runtime/host/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace rt {

namespace {
std::string reason(int error) { return std::generic_category().message(error); }

// Rounds up to whole units of 1048576 bytes: 1 byte gives 1 MB, 1048577 bytes give 2 MB.
std::string megabytes(std::size_t bytes) { return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB"; }
}  // namespace

bool readTextFile(const std::string& path, std::size_t maxBytes, std::string& text, std::string& error) {
    text.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = reason(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) error = reason(errno);
    else if (S_ISDIR(st.st_mode)) error = "it is a folder, not a file";
    else if (!S_ISREG(st.st_mode)) error = "it is not a plain file (a device, a pipe or a socket)";
    else if (static_cast<std::size_t>(st.st_size) > maxBytes) error = "it is larger than " + megabytes(maxBytes);
    // Read to the end, not to the size given: a file may grow, and some report none.
    char chunk[1 << 16];
    // The error string also steers the loop: a refusal above skips the reading, a failure inside
    // ends it. It is not cleared here, so it has to come in empty.
    while (error.empty()) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = reason(errno);
        else if (n == 0) break;
        else if (text.size() + static_cast<std::size_t>(n) > maxBytes) error = "it is larger than " + megabytes(maxBytes);
        else text.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (!error.empty()) text.clear();
    return error.empty();
}

bool writeTextFile(const std::string& path, std::string_view text, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = reason(errno);
        return false;
    }
    // The first failure's reason; a library that sets no errno leaves it as an I/O error.
    int failed = 0;
    auto check = [&failed](bool ok) {
        if (!ok && !failed) failed = errno ? errno : EIO;
    };
    // Cleared before each call, so that a value left by an earlier one is not reported as this
    // one's reason.
    errno = 0;
    check(std::fwrite(text.data(), 1, text.size(), file) == text.size());
    errno = 0;
    check(std::fflush(file) == 0);
    errno = 0;
    check(std::fclose(file) == 0);
    if (failed) error = reason(failed);
    return !failed;
}

}  // namespace rt
