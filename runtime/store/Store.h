// The player's progress: a flat map from case-sensitive keys to a float, an int or a
// string, kept safe on disk. Reads and same-type overwrites of float/int keys do not
// allocate, so game code may use it every frame. Single-threaded (main thread).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "runtime/store/FileOps.h"
#include "runtime/store/StoreFile.h"

namespace rt {

enum class LoadResult {
    Fresh,       // no progress file yet (first start): empty, no warning
    Loaded,      // the progress file was good
    FromBackup,  // the progress file was missing or damaged; the backup was used (warned)
    Reset,       // neither file was usable: empty progress (warned)
};

class Store {
public:
    using WarningSink = std::function<void(const std::string&)>;
    static constexpr double kDefaultWriteDelay = 1.5;

    // `files` must outlive the store.
    explicit Store(FileOps& files = systemFileOps(), WarningSink warn = {});
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Attaches the store to `path` and loads it, falling back to `<path>.bak`.
    // Values held before are dropped. The store takes the lock `<path>.lock` for as long
    // as it stays attached; when another game holds it, or `path` is not a regular file
    // (a folder, a device, a FIFO), the progress is not written (warned once) and the
    // game plays on, from the backup when that is good.
    LoadResult open(const std::string& path);

    // Whether the key was ever written, whatever its type: for a setting whose missing
    // value is not 0.
    bool has(std::string_view key) const;
    // A key never written, or written with another type, reads as 0, 0.0f or "".
    float getFloat(std::string_view key) const;
    int getInt(std::string_view key) const;
    const std::string& getString(std::string_view key) const;

    // Writing replaces the value and its type. Writing the value already held changes nothing.
    void setFloat(std::string_view key, float value);
    void setInt(std::string_view key, int value);
    void setString(std::string_view key, std::string_view value);

    // Call once a frame; writes out once the store has had unsaved changes for writeDelay() seconds.
    void tick(double nowSeconds);
    // Writes out now if there are unsaved changes. True when everything is on disk.
    bool flush();

    void setWarningSink(WarningSink warn) { warn_ = std::move(warn); }
    void setWriteDelay(double seconds) { writeDelay_ = seconds; }
    double writeDelay() const { return writeDelay_; }
    bool dirty() const { return dirty_; }
    // False when open() found the progress in use by another game, or no file to write.
    bool saving() const { return saving_; }
    const std::string& path() const { return path_; }

    // {"key": {"float": 1.0} | {"int": 2} | {"string": "..."}}, sorted by key.
    nlohmann::json toJson() const;

private:
    enum class FileState { Missing, Good, Bad, NotAFile };
    struct ReadAttempt {
        FileState state = FileState::Missing;
        std::string problem;  // "is damaged (checksum mismatch)", ...
        bool keep = false;    // holds bytes the player may want back
        StoreValues values;
    };

    ReadAttempt read(const std::string& file);
    void markDirty();
    bool writeOut();
    bool moveAside(const std::string& file, bool& pending, std::string& failure);
    bool writeFiles(std::string& failure);
    bool writeTemp(std::string& tmp, std::string& failure);
    void warn(const std::string& message) const;
    void takeLock();
    std::string backupPath() const { return path_ + ".bak"; }
    std::string tempPath() const;
    void unlock();

    FileOps& files_;
    WarningSink warn_;
    StoreValues values_;
    std::string path_;
    double writeDelay_ = kDefaultWriteDelay;

    bool dirty_ = false;
    bool dirtyTimed_ = false;  // dirtySince_ is set (by the first tick after the change)
    double dirtySince_ = 0.0;

    bool mainKnownGood_ = false;  // the main file is one we loaded or wrote: safe to keep as the backup
    bool keepMain_ = false;       // the main file could not be read: move it aside before writing
    bool keepBackup_ = false;     // same for the backup
    bool failureReported_ = false;

    FileHandle lock_ = kNoFile;  // held while attached; kNoFile when it could not be taken
    bool saving_ = true;
};

}  // namespace rt
