// How progress reaches the disk
// ---------------------------------
// Losing progress is what players forgive least, and phones kill games at any moment:
// the OS reclaims memory, the battery dies, the player swipes the app away. So a
// write-out never modifies the progress file in place. Each one writes a complete new
// file and swaps it in:
//
//   1. Write everything to `<path>.tmp`, made anew (exclusive create, no following links,
//      so the bytes cannot land outside the folder), loop until every byte is written,
//      fsync it, close it. Until the rename below, the real file is untouched.
//   2. If the current `<path>` is known good (we loaded it or wrote it), rename it to
//      `<path>.bak`. A file we could not read is never rotated over a good backup.
//   3. Rename `<path>.tmp` to `<path>`. rename() is atomic: anyone looking sees the old
//      file or the new one, never a half-written one.
//   4. fsync the directory so both renames survive a power cut.
//
// A kill between 2 and 3 leaves no `<path>` but a `.bak` holding the old values, and the
// loader falls back to the backup, so the next start sees the old values or the new
// ones, never a mix. The backup also covers what atomic renames cannot: a file damaged
// later by the storage itself. Every file carries a CRC32 and its length, so damage is
// noticed rather than half-loaded.
//
// A file that fails to load is never replaced by fresh defaults: before the next
// write-out it is renamed to `<file>.unreadable` (or `.unreadable.N`), so a lost save
// can still be recovered by hand.
//
// Only regular files are read, and no more of them than the largest file the store
// writes: a folder, a device or a FIFO at the progress path is someone else's, left alone
// with progress not kept (the backup still loads).
//
// One game at a time: a store holds an advisory lock on `<path>.lock` while attached,
// so a second game on the same progress (two windows, a second user session) reads the
// progress but never writes it, and says so. Where locks are unavailable, each process
// writes its own temp file, so two writers at least never write into the same one.
//
// Writes are batched: a change marks the store dirty, and tick() writes once it has
// been dirty for writeDelay seconds, so a burst of changes costs one write. The runtime
// flushes at scene changes, when the game loses focus and at quit. When a write fails
// (full disk, read-only folder), the old file stays as it was, the store stays dirty,
// one warning is logged, and the next attempt waits another writeDelay.

#include "runtime/store/Store.h"

#include "runtime/store/SafeWrite.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include <unistd.h>

namespace rt {
namespace {

// Give up looking for a free `.unreadable.N` name after this many.
constexpr int kMaxKeptFiles = 1000;

std::string directoryOf(const std::string& path) {
    std::string dir = std::filesystem::path(path).parent_path().string();
    return dir.empty() ? "." : dir;
}

std::string failed(const std::string& what, const std::string& file, int err) { return fileStepFailed(what, file, err); }

}  // namespace

Store::Store(FileOps& files, WarningSink warn) : files_(files), warn_(std::move(warn)) {}

Store::~Store() { unlock(); }

void Store::unlock() {
    if (lock_ != kNoFile) files_.close(lock_);
    lock_ = kNoFile;
}

std::string Store::tempPath() const {
    return lock_ != kNoFile ? path_ + ".tmp" : path_ + ".tmp-" + std::to_string(::getpid());
}

void Store::warn(const std::string& message) const {
    if (warn_) warn_(message);
}

// ---- values -------------------------------------------------------------------------

bool Store::has(std::string_view key) const { return values_.find(key) != values_.end(); }

float Store::getFloat(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return 0.0f;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : 0.0f;
}

int Store::getInt(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return 0;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : 0;
}

const std::string& Store::getString(std::string_view key) const {
    static const std::string kAbsent;
    const auto it = values_.find(key);
    if (it == values_.end()) return kAbsent;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : kAbsent;
}

void Store::setFloat(std::string_view key, float value) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
    } else {
        // Compared by bits: -0.0 differs from 0.0, and NaN equals itself.
        const float* old = std::get_if<float>(&it->second);
        if (old && std::memcmp(old, &value, sizeof value) == 0) return;
        it->second.emplace<float>(value);
    }
    markDirty();
}

void Store::setInt(std::string_view key, int value) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
    } else {
        const int* old = std::get_if<int>(&it->second);
        if (old && *old == value) return;
        it->second.emplace<int>(value);
    }
    markDirty();
}

void Store::setString(std::string_view key, std::string_view value) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::string(value));
    } else if (std::string* old = std::get_if<std::string>(&it->second)) {
        if (*old == value) return;
        old->assign(value);  // reuses the old buffer when it is big enough
    } else {
        it->second.emplace<std::string>(value);
    }
    markDirty();
}

nlohmann::json Store::toJson() const { return storefile::toJson(values_); }

// ---- schedule -----------------------------------------------------------------------

void Store::markDirty() {
    if (dirty_) return;
    dirty_ = true;
    dirtyTimed_ = false;
}

void Store::tick(double nowSeconds) {
    if (!dirty_ || path_.empty() || !saving_) return;
    // Timed from the first tick that sees the change: at most a frame late, never early.
    if (!dirtyTimed_) {
        dirtySince_ = nowSeconds;
        dirtyTimed_ = true;
    }
    if (nowSeconds - dirtySince_ >= writeDelay_) writeOut();
}

bool Store::flush() {
    if (!dirty_) return true;
    if (path_.empty() || !saving_) return false;
    return writeOut();
}

// ---- loading ------------------------------------------------------------------------

Store::ReadAttempt Store::read(const std::string& file) {
    ReadAttempt attempt;
    std::string bytes;
    FileKind found = FileKind::File;
    const int err = files_.readFile(file, storefile::kMaxFileBytes, bytes, found);
    if (err == ENOENT) {
        attempt.problem = "is missing";
        return attempt;
    }
    if (err != 0 && found != FileKind::File) {
        attempt.state = FileState::NotAFile;
        attempt.problem = std::string("is ") + describeKind(found) + ", not a file";
        attempt.keep = true;
        return attempt;
    }
    attempt.state = FileState::Bad;
    if (err == EFBIG) {
        attempt.problem = "is larger than any progress file (over " + std::to_string(storefile::kMaxFileBytes) +
                          " bytes)";
        attempt.keep = true;
        return attempt;
    }
    if (err != 0) {
        attempt.problem = "could not be read (" + describeError(err) + ")";
        attempt.keep = true;
        return attempt;
    }
    if (bytes.empty()) {
        attempt.problem = "is empty";
        return attempt;
    }
    std::string problem;
    if (!storefile::decode(bytes, attempt.values, problem)) {
        attempt.problem = "is damaged (" + problem + ")";
        attempt.keep = true;
        return attempt;
    }
    attempt.state = FileState::Good;
    return attempt;
}

void Store::takeLock() {
    const std::string lockPath = path_ + ".lock";
    FileKind found = FileKind::File;
    const int err = files_.lock(lockPath, lock_, found);
    if (err == EWOULDBLOCK) {
        warn("the progress '" + path_ + "' is in use by another game; this one plays on without saving");
        saving_ = false;
    } else if (err != 0 && found != FileKind::File && found != FileKind::Missing) {
        // Saving stays safe without the lock (each game then writes a temp file of its own);
        // only a second game on the same progress would go unnoticed.
        warn("the lock file '" + lockPath + "' is " + describeKind(found) +
             ", not a file; it is left as it is, and another game on this progress would not be noticed");
    }  // any other failure (a read-only folder, no locks there): plays on, and the writes will tell
}

LoadResult Store::open(const std::string& path) {
    unlock();
    path_ = path;
    values_.clear();
    dirty_ = dirtyTimed_ = false;
    mainKnownGood_ = keepMain_ = keepBackup_ = failureReported_ = false;
    saving_ = true;

    ReadAttempt main = read(path_);
    const std::string bakPath = backupPath();
    if (main.state == FileState::NotAFile) {
        // Someone's folder or device, not ours to move, lock beside or write over: left
        // alone with everything in it. The backup still holds the player's progress.
        saving_ = false;
        ReadAttempt bak = read(bakPath);
        std::string report = "the progress path '" + path_ + "' " + main.problem +
                             "; it is left as it is and progress will not be kept";
        if (bak.state == FileState::Good) {
            values_ = std::move(bak.values);
            warn(report + "; using the backup '" + bakPath + "'");
            return LoadResult::FromBackup;
        }
        if (bak.state != FileState::Missing) report += "; the backup '" + bakPath + "' " + bak.problem;
        warn(report + "; starting with empty progress");
        return LoadResult::Reset;
    }
    takeLock();
    ReadAttempt bak = read(bakPath);
    if (main.state == FileState::Good) {
        values_ = std::move(main.values);
        mainKnownGood_ = true;
        // A folder there would stop the good file becoming the backup; anything else that
        // is not a file would be replaced by it. Either is kept aside instead.
        keepBackup_ = bak.state == FileState::NotAFile;
        return LoadResult::Loaded;
    }
    keepMain_ = main.keep;

    if (main.state == FileState::Missing && bak.state == FileState::Missing) return LoadResult::Fresh;

    const std::string mainReport = "progress file '" + path_ + "' " + main.problem;
    if (bak.state == FileState::Good) {
        values_ = std::move(bak.values);
        warn(mainReport + "; using the backup '" + bakPath + "'");
        return LoadResult::FromBackup;
    }
    keepBackup_ = bak.keep;
    const std::string bakReport = bak.state == FileState::Missing ? "there is no backup '" + bakPath + "'"
                                                                  : "the backup '" + bakPath + "' " + bak.problem;
    warn(mainReport + "; " + bakReport + "; starting with empty progress");
    return LoadResult::Reset;
}

// ---- writing ------------------------------------------------------------------------

bool Store::writeOut() {
    std::string failure;
    if (moveAside(path_, keepMain_, failure) && moveAside(backupPath(), keepBackup_, failure) &&
        writeFiles(failure)) {
        dirty_ = false;
        failureReported_ = false;
        return true;
    }
    if (!failureReported_) {
        warn("could not save progress to '" + path_ + "': " + failure + "; will keep trying");
        failureReported_ = true;
    }
    dirtyTimed_ = false;  // next attempt a full writeDelay later, not every frame
    return false;
}

bool Store::moveAside(const std::string& file, bool& pending, std::string& failure) {
    if (!pending) return true;
    for (int n = 0; n < kMaxKeptFiles; ++n) {
        std::string target = file + ".unreadable";
        if (n > 0) target += '.' + std::to_string(n);
        if (files_.exists(target)) continue;
        const int err = files_.rename(file, target);
        if (err != 0 && err != ENOENT) {  // ENOENT: gone already, nothing left to keep
            failure = failed("keeping the unreadable file", file, err);
            return false;
        }
        if (err == 0) warn("kept the unreadable progress file '" + file + "' as '" + target + "'");
        pending = false;
        return true;
    }
    failure = "no free name to keep the unreadable file '" + file + "'";
    return false;
}

bool Store::writeTemp(std::string& tmp, std::string& failure) {
    const std::string bytes = storefile::encode(values_);
    // A larger file would be refused at the next start.
    if (bytes.size() > storefile::kMaxFileBytes) {
        failure = "the progress takes " + std::to_string(bytes.size()) + " bytes, more than the " +
                  std::to_string(storefile::kMaxFileBytes) + " a progress file may hold";
        return false;
    }
    return writeTempFile(files_, tempPath(), bytes, tmp, failure);
}

bool Store::writeFiles(std::string& failure) {
    std::string tmp;
    if (!writeTemp(tmp, failure)) {
        if (!tmp.empty()) files_.remove(tmp);
        return false;
    }

    const std::string bakPath = backupPath();
    bool rotated = false;
    if (mainKnownGood_) {
        const int err = files_.rename(path_, bakPath);
        if (err == 0) {
            rotated = true;
            mainKnownGood_ = false;
        } else if (err != ENOENT) {  // ENOENT: someone deleted it; nothing to keep
            failure = failed("keeping the backup", bakPath, err);
            files_.remove(tmp);
            return false;
        }
    }

    if (const int err = files_.rename(tmp, path_)) {
        failure = failed("replacing", path_, err);
        files_.remove(tmp);
        // Put the old file back where it was; if that fails too, the loader still finds it as the backup.
        if (rotated && files_.rename(bakPath, path_) == 0) mainKnownGood_ = true;
        return false;
    }
    mainKnownGood_ = true;

    const std::string dir = directoryOf(path_);
    if (const int err = files_.syncDir(dir)) {
        // The new file is in place but may not survive a power cut: stay dirty and write again later.
        failure = failed("flushing the folder", dir, err);
        return false;
    }
    return true;
}

}  // namespace rt
