/*
 * Checks the progress store against real files in a temporary folder that the fixture makes and
 * deletes around a test. Some helpers save and load through a fresh store, as one run of the game
 * after another would; others write or decode the raw bytes with no store involved. Failures and
 * kills come from a file-operations layer that counts calls, can break a chosen one and passes the
 * rest on to the real system. Three fixed generations of values recur, so old, new and mixed
 * contents can be told apart. Order matters: saving twice leaves the first set in the backup, and
 * faults meant for a write-out are armed after opening, so that loading is not disturbed.
 */
#include "runtime/store/FileOps.h"
#include "runtime/store/NumberText.h"
#include "runtime/store/Store.h"
#include "runtime/store/StoreFile.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cerrno>
#include <cstdio>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <new>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

// Counts every allocation in the test binary, for the hot-path test.
namespace {
// Atomic because the operators below serve the whole binary, including any thread a library
// starts. A test reads it before and after a stretch of code and compares, since gtest itself
// allocates too and the total alone means nothing.
std::atomic<long> gAllocations{0};
}

// GCC cannot see that these replace the global operators and warns about free() on
// memory from `new`, which is exactly what they are meant to do.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++gAllocations;
    // malloc(0) may return null, which would be taken for running out of memory here; asking for
    // one byte keeps a zero-sized new from throwing.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// Memory from the operator new above comes from malloc, so both forms of delete have to hand it to
// free. Replacing one side without the other would mix two allocators.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using rt::LoadResult;
using rt::Store;

// ---- helpers ------------------------------------------------------------------------

std::string readBytes(const std::string& file) {
    // A file that is missing or cannot be opened reads as an empty string, so a comparison with
    // expected bytes fails rather than throws.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates first, so what was there before cannot show through behind shorter bytes. Goes
// straight to the file: no header, no temp file and no backup.
void writeBytes(const std::string& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Tells -0.0f from 0.0f, which == calls equal.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A file in the store format around `payload`, with a correct checksum and length.
std::string withHeader(const std::string& payload, int version = 1) {
    // Eight hex digits and the terminating NUL.
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(rt::storefile::crc32(payload)));
    // The header is one line: name, version, checksum, payload length in bytes. With a one-digit
    // version the checksum starts at offset 15, which a test below relies on.
    return "MIRAGE-STORE " + std::to_string(version) + " " + crc + " " + std::to_string(payload.size()) + "\n" +
           payload;
}

// What a file holds, in toJson() shape, or a "bad: ..." string.
json contentsOf(const std::string& file) {
    // Decodes the one file named, with no fall-back to a backup and no lock, so it shows what is
    // really in the main file or in the backup. The "bad: ..." string is a JSON string and can
    // never equal one of the sets, which are objects.
    rt::StoreValues values;
    std::string problem;
    if (!rt::storefile::decode(readBytes(file), values, problem)) return "bad: " + problem;
    return rt::storefile::toJson(values);
}

// Sets keys and removes none. Applying a later set over an earlier one therefore gives exactly the
// later set, while going backwards would leave the newer keys behind.
void apply(Store& store, const json& set) {
    for (const auto& [key, v] : set.items()) {
        if (v.contains("float")) store.setFloat(key, v["float"].get<float>());
        else if (v.contains("int")) store.setInt(key, v["int"].get<int>());
        else store.setString(key, v["string"].get<std::string>());
    }
}

// Three generations of progress; each one sets every key of the one before, so a store
// holding exactly one of them compares equal to it.
const json kSetA = {{"level", {{"int", 1}}}, {"volume", {{"float", 0.5f}}}, {"name", {{"string", "first"}}}};
// Adds "checkpoint", which the first set lacks, so a store still holding the first set differs in
// its keys as well as its values.
const json kSetB = {{"level", {{"int", 2}}},
                    {"volume", {{"float", 0.75f}}},
                    {"name", {{"string", "second"}}},
                    {"checkpoint", {{"int", 7}}}};
// "checkpoint" goes from int to string here, so moving on from the second set also replaces a
// value with one of another type.
const json kSetC = {{"level", {{"int", 3}}},
                    {"volume", {{"float", 0.1f}}},
                    {"name", {{"string", "third"}}},
                    {"checkpoint", {{"string", "cave"}}},
                    {"sound", {{"int", 0}}}};

// ---- fault injection ----------------------------------------------------------------

enum class Op { ReadFile, CreateNew, Write, Sync, Close, Rename, SyncDir, Remove, Exists, Lock, Count };

// Thrown from inside a file operation to stand for the process being killed there.
struct Killed {
    // The number of the operation the kill landed on, counted from the last resetCounts().
    int atOp;
};

// One rule for making an operation fail. Several can be armed together, as when a write fails and
// removing the temp file after it fails too.
struct Fault {
    Op op;
    int err;
    int nth = 0;           // only the nth call of `op` since resetCounts(); 0 = every call
    bool partial = false;  // a write puts half its bytes in the file before failing
};

// Real files underneath, with injected failures and kills.
class FaultyFileOps final : public rt::FileOps {
public:
    // Read at each operation, so a test can change the list while a store is using this object.
    std::vector<Fault> faults;
    int killAt = 0;             // throw Killed at this operation (1-based since resetCounts())
    bool killMidWrite = false;  // a kill landing on a write writes half of it first
    bool shortWrites = false;   // successful writes take only half of what they are given
    std::vector<std::string> created;

    // A Killed exception skips the close calls the store would have made, which would leave
    // descriptors open for the rest of the test run. Tests declare this object before the store,
    // so it outlives the store.
    ~FaultyFileOps() override {
        for (rt::FileHandle h : open_) real_.close(h);  // the OS closes a killed process's files
    }

    // Starts the numbering that nth and killAt refer to. The armed faults, killAt and the list of
    // created files stay as they are.
    void resetCounts() {
        total_ = 0;
        perOp_.fill(0);
    }
    int total() const { return total_; }
    // Counts attempts, not successes: a call that was made to fail is included. The tests of the
    // write schedule rely on this to see retries.
    int count(Op op) const { return perOp_[static_cast<std::size_t>(op)]; }

    // An injected error returns before the real call, so the outputs are left untouched. The other
    // operations that go through enter() work the same way, apart from close and exists.
    int readFile(const std::string& path, std::size_t limit, std::string& contents, rt::FileKind& found) override {
        if (const int err = enter(Op::ReadFile)) return err;
        return real_.readFile(path, limit, contents, found);
    }
    int createNew(const std::string& path, rt::FileHandle& handle) override {
        if (const int err = enter(Op::CreateNew)) return err;
        // Noted before the real call, so the list holds the names the store asked for, whether or
        // not the real creation worked. An injected failure returns earlier and is not listed.
        created.push_back(path);
        const int err = real_.createNew(path, handle);
        // Remembered until close(), so that a kill in between leaves the handle for the
        // destructor.
        if (err == 0) open_.insert(handle);
        return err;
    }
    int write(rt::FileHandle handle, std::string_view bytes, std::size_t& written) override {
        // Uses next() rather than enter(), because half of the bytes may have to reach the file
        // before the kill or the error takes effect.
        const Verdict v = next(Op::Write);
        written = 0;
        // Three cases write half: a kill landing on a write, an error marked partial, and a short
        // write that succeeds. Of 10 bytes, 5 reach the file; then the first throws, the second
        // returns its error with written at 5, and the third returns success with written at 5,
        // leaving the caller to go on with the rest.
        const bool half = (v.kill && killMidWrite) || (v.err != 0 && v.partial) || (v.err == 0 && shortWrites);
        // Half of one byte is none, and a successful write of nothing would get the caller no
        // further. A single byte is therefore written whole: 5 bytes go out as 2, 1, 1 and 1.
        if (half && bytes.size() > 1) {
            const int err = real_.write(handle, bytes.substr(0, bytes.size() / 2), written);
            if (err != 0) return err;
        }
        // Thrown after the half is in the file, which is what makes a kill mid-write differ from
        // one between operations.
        if (v.kill) throw Killed{total_};
        if (v.err != 0) return v.err;
        if (half && bytes.size() > 1) return 0;
        return real_.write(handle, bytes, written);
    }
    int sync(rt::FileHandle handle) override {
        if (const int err = enter(Op::Sync)) return err;
        return real_.sync(handle);
    }
    int close(rt::FileHandle handle) override {
        const int injected = enter(Op::Close);
        // A kill throws one line earlier, so the handle is still in the set and the destructor
        // closes it.
        open_.erase(handle);
        // The real close happens even when a failure is injected; otherwise each injected failure
        // would leak a descriptor. The injected error then wins over the real result.
        const int err = real_.close(handle);
        return injected != 0 ? injected : err;
    }
    int rename(const std::string& from, const std::string& to) override {
        if (const int err = enter(Op::Rename)) return err;
        return real_.rename(from, to);
    }
    int syncDir(const std::string& dir) override {
        if (const int err = enter(Op::SyncDir)) return err;
        return real_.syncDir(dir);
    }
    int remove(const std::string& path) override {
        if (const int err = enter(Op::Remove)) return err;
        return real_.remove(path);
    }
    bool exists(const std::string& path) override {
        // The result has no room for an error code, so an injected failure comes out as "there is
        // something". A kill still throws from enter().
        if (enter(Op::Exists) != 0) return true;  // "cannot tell"
        return real_.exists(path);
    }
    int lock(const std::string& path, rt::FileHandle& handle, rt::FileKind& found) override {
        // ENOLCK or EROFS injected here stands for a file system without usable locks. A lock that
        // is held by another process is left to the real call to report.
        if (const int err = enter(Op::Lock)) return err;
        return real_.lock(path, handle, found);
    }

private:
    // What is to happen to the current operation. The default, no kill and error 0, lets it go
    // through.
    struct Verdict {
        bool kill = false;
        int err = 0;
        bool partial = false;
    };

    // Every operation passes through here exactly once, so the numbers are the same from one run
    // to the next as long as the store makes the same calls. That is what allows a kill to be
    // aimed by number.
    Verdict next(Op op) {
        ++total_;
        const int n = ++perOp_[static_cast<std::size_t>(op)];
        Verdict v;
        // The numbering starts at 1, so the default killAt of 0 matches nothing. Just the one
        // operation is killed; any that follow it would go through.
        v.kill = total_ == killAt;
        // There is no early exit, so when several faults match the same call the last one in the
        // list decides.
        for (const Fault& f : faults) {
            if (f.op == op && (f.nth == 0 || f.nth == n)) {
                v.err = f.err;
                v.partial = f.partial;
            }
        }
        return v;
    }
    // The short way for operations that either happen in full or not at all. Returns 0 when the
    // real call should be made.
    int enter(Op op) {
        const Verdict v = next(op);
        if (v.kill) throw Killed{total_};
        return v.err;
    }

    rt::PosixFileOps real_;
    // Handles from createNew() that have not been closed. Lock handles are not kept here.
    std::set<rt::FileHandle> open_;
    int total_ = 0;
    std::array<int, static_cast<std::size_t>(Op::Count)> perOp_{};
};

// ---- fixture ------------------------------------------------------------------------

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so it needs a writable string, and afterwards
        // that string is the folder's name.
        std::string pattern = (fs::temp_directory_path() / "store_test_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path = (dir_ / "progress.json").string();
        // The names the store derives from the progress path. Tests look at them directly, so a
        // change to the store's naming has to be made here too.
        bak = path + ".bak";
        tmp = path + ".tmp";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Captures the fixture, so a store using it must not outlive the test body. Several stores may
    // share the one list, as in the test with two games.
    Store::WarningSink sink() {
        return [this](const std::string& message) { warnings.push_back(message); };
    }

    // Writes `set` through a fresh store, as a previous run of the game would.
    void save(const json& set) {
        // The store is gone when the helper returns, so the next one to open the same path is not
        // shut out of saving by it. Called twice, this leaves the first set in the backup and the
        // second in the main file.
        Store store;
        store.open(path);
        apply(store, set);
        ASSERT_TRUE(store.flush());
    }

    // What the next start of the game would see.
    json load(LoadResult* result = nullptr) {
        // Uses the real file operations, so faults armed in a test do not affect it. It may run
        // while the test's own store is still open, because a second store can still read the
        // progress.
        Store store;
        const LoadResult r = store.open(path);
        if (result) *result = r;
        return store.toJson();
    }

    // Also takes away the lock file and kept files of the case before. Stores of that case have to
    // be gone by now, and the tests see to it by making them inside the loop body.
    void emptyDirectory() {
        fs::remove_all(dir_);
        fs::create_directory(dir_);
    }

    // A case of a table starts on an empty folder, with no warnings yet, and `saves` saved.
    void startCase(std::initializer_list<json> saves) {
        emptyDirectory();
        warnings.clear();
        // Saved in the order given: with two sets the first ends up as the backup, with one there
        // is no backup at all.
        for (const json& set : saves) save(set);
    }

    fs::path dir_;
    std::string path, bak, tmp;
    std::vector<std::string> warnings;
};

// Suites over the same fixture, to group the tests by what they cover.
using StoreFiles = StoreTest;
using StoreWriteOut = StoreTest;
using StoreSchedule = StoreTest;

::testing::AssertionResult mentions(const std::string& message, std::initializer_list<std::string> parts) {
    // Stops at the first part that is missing and names it along with the whole message. The order
    // of the parts within the message does not matter.
    for (const std::string& part : parts) {
        if (message.find(part) == std::string::npos)
            return ::testing::AssertionFailure() << "'" << message << "' does not mention '" << part << "'";
    }
    return ::testing::AssertionSuccess();
}

// ---- values in memory ---------------------------------------------------------------

TEST(StoreValues, AbsentAndMismatchedTypesReadAsEmptyValues) {
    // What each of the three getters should return for the same key, after one write of at most
    // one type.
    struct Case {
        const char* name;
        std::function<void(Store&)> write;
        float f;
        int i;
        std::string s;
    };
    const Case cases[] = {
        {"never written", [](Store&) {}, 0.0f, 0, ""},
        {"float", [](Store& s) { s.setFloat("k", 2.5f); }, 2.5f, 0, ""},
        {"int", [](Store& s) { s.setInt("k", -4); }, 0.0f, -4, ""},
        {"string", [](Store& s) { s.setString("k", "Game1"); }, 0.0f, 0, "Game1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store store;
        c.write(store);
        // No conversion between types: the int -4 read as a float gives 0, not -4.
        EXPECT_EQ(store.getFloat("k"), c.f);
        EXPECT_EQ(store.getInt("k"), c.i);
        EXPECT_EQ(store.getString("k"), c.s);
        // Keys are case-sensitive.
        EXPECT_EQ(store.getFloat("K"), 0.0f);
        EXPECT_EQ(store.getInt("K"), 0);
        EXPECT_EQ(store.getString("K"), "");
    }
}

// A key holds one value of one type. Each setter here replaces the whole value, so the getter of
// the earlier type falls back to its empty value instead of showing what was there.
TEST(StoreValues, OverwriteChangesType) {
    Store store;
    store.setInt("k", 3);
    store.setString("k", "x");
    EXPECT_EQ(store.getInt("k"), 0);
    EXPECT_EQ(store.getString("k"), "x");
    store.setFloat("k", 1.5f);
    EXPECT_EQ(store.getString("k"), "");
    EXPECT_EQ(store.getFloat("k"), 1.5f);
    store.setInt("k", 9);
    EXPECT_EQ(store.getFloat("k"), 0.0f);
    EXPECT_EQ(store.getInt("k"), 9);
}

// A change is a different type or different bits. Comparing numbers with == would fail both ways:
// a NaN set again would count as new each time, and -0 after 0 would never be saved.
TEST_F(StoreFiles, OnlyRealChangesMakeTheStoreDirty) {
    struct Case {
        const char* name;
        std::function<void(Store&)> first, second;
        bool dirties;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"same float", [](Store& s) { s.setFloat("k", 1.5f); }, [](Store& s) { s.setFloat("k", 1.5f); }, false},
        {"same int", [](Store& s) { s.setInt("k", 4); }, [](Store& s) { s.setInt("k", 4); }, false},
        {"same string", [](Store& s) { s.setString("k", "a"); }, [](Store& s) { s.setString("k", "a"); }, false},
        {"NaN again", [=](Store& s) { s.setFloat("k", nan); }, [=](Store& s) { s.setFloat("k", nan); }, false},
        {"other float", [](Store& s) { s.setFloat("k", 1.5f); }, [](Store& s) { s.setFloat("k", 2.5f); }, true},
        {"-0 after 0", [](Store& s) { s.setFloat("k", 0.0f); }, [](Store& s) { s.setFloat("k", -0.0f); }, true},
        {"other int", [](Store& s) { s.setInt("k", 4); }, [](Store& s) { s.setInt("k", 5); }, true},
        {"other string", [](Store& s) { s.setString("k", "a"); }, [](Store& s) { s.setString("k", "b"); }, true},
        {"int 0 over float 0", [](Store& s) { s.setFloat("k", 0.0f); }, [](Store& s) { s.setInt("k", 0); }, true},
        {"\"\" over int 0", [](Store& s) { s.setInt("k", 0); }, [](Store& s) { s.setString("k", ""); }, true},
        {"new key", [](Store&) {}, [](Store& s) { s.setInt("k", 0); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyDirectory();
        Store store;
        store.open(path);
        c.first(store);
        // Brings the store to a clean state first, so the flag seen later comes from the second
        // write alone. In the "new key" case nothing has been set yet, and flushing a clean store
        // succeeds as well.
        ASSERT_TRUE(store.flush());
        ASSERT_FALSE(store.dirty());
        c.second(store);
        EXPECT_EQ(store.dirty(), c.dirties);
    }
}

TEST(StoreValues, FrameReadsAndNumberOverwritesDoNotAllocate) {
    // Longer than any small-string buffer, so building a std::string from them would allocate.
    const std::string_view floatKey = "player.best_time_on_the_longest_level";
    const std::string_view intKey = "player.collected_gems_on_the_longest_level";
    const std::string_view textKey = "player.name_shown_on_the_high_score_board";
    const std::string_view missingKey = "a key that has never been written by anyone";
    // The keys are put in before counting starts, since adding a key may allocate. What has to be
    // free of allocation is reading and overwriting numbers.
    Store store;
    store.setFloat(floatKey, 1.0f);
    store.setInt(intKey, 1);
    store.setString(textKey, "Ada");

    // Uses the results, so the reads cannot be dropped as dead code. The first pass alone adds 1 +
    // 1 for the numbers and 3 for the length of "Ada".
    float sum = 0.0f;
    const long before = gAllocations.load();
    for (int i = 0; i < 100; ++i) {
        sum += store.getFloat(floatKey) + static_cast<float>(store.getInt(intKey));
        sum += static_cast<float>(store.getString(textKey).size() + store.getString(missingKey).size());
        // A missing key and a key of another type take the paths that return an empty value, which
        // must not allocate either.
        sum += store.getFloat(missingKey) + static_cast<float>(store.getInt(floatKey));
        store.setFloat(floatKey, static_cast<float>(i) * 0.5f);
        store.setInt(intKey, i);
    }
    // The difference is taken before gtest has anything to report, so its own allocations do not
    // count.
    EXPECT_EQ(gAllocations.load() - before, 0);
    EXPECT_GT(sum, 0.0f);
}

TEST(StoreValues, ToJsonIsSortedAndTyped) {
    Store store;
    store.setInt("b", 2);
    store.setString("c", "Game1");
    store.setFloat("a", 1.0f);
    // JSON has no infinity, so it is stored as the string "-inf" under the float type.
    store.setFloat("d", -std::numeric_limits<float>::infinity());
    EXPECT_EQ(store.toJson().dump(),
              R"({"a":{"float":1.0},"b":{"int":2},"c":{"string":"Game1"},"d":{"float":"-inf"}})");
}

// ---- file format --------------------------------------------------------------------

TEST(StoreFormat, Crc32MatchesTheStandardCheckValue) {
    // The published check value for CRC-32 over the digits 1 to 9. A different polynomial, bit
    // order or final step gives another number, and files already saved would then fail their
    // checksum.
    EXPECT_EQ(rt::storefile::crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(rt::storefile::crc32(""), 0u);
}

TEST_F(StoreFiles, ReadsAHandWrittenFile) {
    // Compact JSON, a float written as an integer, upper-case checksum digits.
    std::string file = withHeader(R"({"b":{"float":1},"a":{"int":-7},"c":{"string":"x\ny"},)"
                                  R"("d":{"float":"-inf"},"e":{"float":2.5e-3},"f":{"int":2147483647}})");
    // "MIRAGE-STORE 1 " is 15 characters long, so the eight checksum digits are at 15 to 22.
    // Digits 0 to 9 are not changed by toupper.
    for (std::size_t i = 15; i < 23; ++i) file[i] = static_cast<char>(std::toupper(file[i]));
    writeBytes(path, file);
    Store store;
    ASSERT_EQ(store.open(path), LoadResult::Loaded);
    // Written as the integer 1 in the file, but the type name beside it says float, and that
    // decides.
    EXPECT_EQ(store.getFloat("b"), 1.0f);
    EXPECT_EQ(store.getInt("a"), -7);
    EXPECT_EQ(store.getString("c"), "x\ny");
    EXPECT_EQ(store.getFloat("d"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(store.getFloat("e"), 2.5e-3f);
    EXPECT_EQ(store.getInt("f"), 2147483647);
}

TEST_F(StoreFiles, RoundTripsAwkwardValuesThroughARealFile) {
    // Picked for where text loses floats: values with no exact decimal form, the sign of zero, the
    // largest and smallest normal and subnormal values, and the infinities.
    const float floats[] = {0.1f,
                            -0.5f,
                            12.5f,
                            1e-30f,
                            1.0f,
                            -0.0f,
                            16777216.0f,
                            3.0e38f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    // The lowest int has no positive counterpart, so a reader that parses the digits first and
    // negates afterwards would overflow on it.
    const int ints[] = {0, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    // The string with a NUL gets its length of 10 spelled out; built from the literal alone it
    // would end after "nul".
    const std::string strings[] = {
        std::string(100000, 'x') + "end",
        "Ñandú — 走る 🏃",
        std::string("nul\0inside", 10),
        "\"quoted\" \\ back\\slash\n\ttabbed",
        "",
    };
    // The empty key is a key like the others, and "Key" and "key" must stay two entries.
    const std::string keys[] = {"with \"quotes\"", "line\nbreak", "", "ключ", "back\\slash", "Key", "key"};

    Store out;
    out.open(path);
    for (std::size_t i = 0; i < std::size(floats); ++i) out.setFloat("float" + std::to_string(i), floats[i]);
    for (std::size_t i = 0; i < std::size(ints); ++i) out.setInt("int" + std::to_string(i), ints[i]);
    for (std::size_t i = 0; i < std::size(strings); ++i) out.setString("string" + std::to_string(i), strings[i]);
    // Numbered from 100, so a key that was lost reads as 0 and cannot pass for the first one.
    for (std::size_t i = 0; i < std::size(keys); ++i) out.setInt(keys[i], static_cast<int>(i) + 100);
    out.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(out.flush());

    // The writing store is still open, so this one is a second reader of the same path.
    Store in;
    ASSERT_EQ(in.open(path), LoadResult::Loaded);
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        const float got = in.getFloat("float" + std::to_string(i));
        // Compared by bits, since -0.0f read back as 0.0f would pass with ==.
        EXPECT_TRUE(sameBits(got, floats[i])) << "wrote " << floats[i] << ", read " << got;
    }
    for (std::size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(in.getInt("int" + std::to_string(i)), ints[i]);
    for (std::size_t i = 0; i < std::size(strings); ++i)
        EXPECT_EQ(in.getString("string" + std::to_string(i)), strings[i]) << "string " << i;
    for (std::size_t i = 0; i < std::size(keys); ++i) EXPECT_EQ(in.getInt(keys[i]), static_cast<int>(i) + 100);
    // Checked for being a NaN and no more, because its text does not carry which NaN it was.
    EXPECT_TRUE(std::isnan(in.getFloat("nan")));
}

TEST(StoreFormat, EveryKindOfFloatRoundTripsExactly) {
    // A fixed seed, so a failure comes back on the next run with the same value.
    std::mt19937 rng(12345);
    rt::StoreValues values;
    std::vector<float> written;
    while (written.size() < 5000) {
        // Random bits rather than random numbers: they spread over all exponents, including the
        // subnormal range, where a uniform distribution would hardly ever land.
        const std::uint32_t bits = static_cast<std::uint32_t>(rng());
        float f;
        std::memcpy(&f, &bits, sizeof f);
        // NaNs are left out because their bits need not survive the trip through text. Skipped
        // draws do not count towards the 5000.
        if (std::isnan(f)) continue;
        values.emplace(std::to_string(written.size()), f);
        written.push_back(f);
    }
    rt::StoreValues back;
    std::string problem;
    // Encoded and decoded in memory, so only the format is tested here and no file is involved.
    ASSERT_TRUE(rt::storefile::decode(rt::storefile::encode(values), back, problem)) << problem;
    for (std::size_t i = 0; i < written.size(); ++i) {
        const float* got = std::get_if<float>(&back.at(std::to_string(i)));
        ASSERT_NE(got, nullptr);
        EXPECT_TRUE(sameBits(*got, written[i])) << "wrote " << written[i] << ", read " << *got;
    }
}

// The writer's own shortest-text routine must give the very text std::to_chars gives,
// so files and recordings written by any build read and compare the same.
template <class T>
std::string toCharsText(T v) {
    char buf[64];
    // to_chars writes no terminating NUL, so the string is built from the start and end pointers.
    // The longest shortest-form double, such as -1.7976931348623157e+308, takes 24 characters and
    // fits easily.
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

TEST(StoreFormat, ShortestNumberTextMatchesToChars) {
    // Many of these lie near the switch between plain and exponent form. to_chars takes the
    // shorter of the two: 100000 becomes "1e+05", five characters against six, while 123456 stays
    // as it is.
    const float floats[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.1f, 0.5f, 1.5f, 100000.0f, 123456.0f, 1234567.0f,
                            1e20f, 1e-4f, 1e-5f, 1e-7f, 0.3f, 16777216.0f, 3.4028235e38f, 1.17549435e-38f,
                            1e-45f, 2.5e-3f, -987.654f, 1234567e3f,
                            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    for (float f : floats) EXPECT_EQ(rt::shortestNumberText(f), toCharsText(f)) << "float " << toCharsText(f);
    // Includes the smallest and largest doubles, and 0.30000000000000004, which needs all 17
    // digits to differ from 0.3.
    const double doubles[] = {0.0, -0.0, 0.1, 1e22, 1e23, 5e-324, 1.7976931348623157e308, 0.30000000000000004,
                              123456789012345680.0, 41750398482768109568.0, 1e-5, 100.0};
    for (double d : doubles) EXPECT_EQ(rt::shortestNumberText(d), toCharsText(d)) << "double " << toCharsText(d);

    std::mt19937_64 rng(2024);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = rng();
        float f;
        // One draw serves both types: the low 32 bits make the float and all 64 the double.
        const auto low = static_cast<std::uint32_t>(bits);
        std::memcpy(&f, &low, sizeof f);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (!std::isnan(f)) {
            // ASSERT stops at the first mismatch; a broken routine would otherwise print thousands
            // of lines.
            ASSERT_EQ(rt::shortestNumberText(f), toCharsText(f)) << "float bits " << low;
        }
        if (!std::isnan(d)) {
            ASSERT_EQ(rt::shortestNumberText(d), toCharsText(d)) << "double bits " << bits;
        }
    }
}

// ---- failing write-outs -------------------------------------------------------------

TEST_F(StoreWriteOut, AFailingWriteKeepsTheOldFileAndWarnsOnce) {
    // The faults are listed with the cause first, because the warning is checked against the first
    // one's error.
    struct Case {
        const char* name;
        std::vector<Fault> faults;
        bool newInPlace = false;  // the failure came after the new file was renamed in
        bool tmpLeft = false;     // cleaning up the temp file was made to fail too
    };
    // A write-out renames twice: first to keep the old file as the backup, then to put the temp
    // file in its place. The third field of a fault picks which of them fails.
    const Case cases[] = {
        {"create temp file", {{Op::CreateNew, EACCES}}},
        {"write", {{Op::Write, ENOSPC}}},
        {"partial write", {{Op::Write, ENOSPC, 0, true}}},
        {"fsync temp file", {{Op::Sync, EIO}}},
        {"close temp file", {{Op::Close, EIO}}},
        {"keep old file as backup", {{Op::Rename, EACCES, 1}}},
        {"rename temp over main", {{Op::Rename, EXDEV, 2}}},
        {"fsync folder", {{Op::SyncDir, EIO}}, true},
        {"write, then removing temp", {{Op::Write, ENOSPC}, {Op::Remove, EACCES}}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyDirectory();
        warnings.clear();
        save(kSetA);
        save(kSetB);

        // Declared before the store, which keeps using it until it is destroyed.
        FaultyFileOps ops;
        Store store(ops, sink());
        ASSERT_EQ(store.open(path), LoadResult::Loaded);
        apply(store, kSetC);
        // Armed after opening, so the store has loaded the second set properly and the failure
        // falls in the write-out.
        ops.faults = c.faults;
        for (int attempt = 0; attempt < 2; ++attempt) {
            // Without this the second attempt would go on counting, and a fault set for the first
            // or second rename would miss it.
            ops.resetCounts();
            EXPECT_FALSE(store.flush());
            // A failed flush must leave the store dirty, or the values would be taken for saved
            // and not be tried again.
            EXPECT_TRUE(store.dirty());
        }
        // Two failures in a row give one warning. A full disk would otherwise produce one at each
        // retry.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_TRUE(mentions(warnings[0], {"'" + path + "'", rt::describeError(c.faults[0].err)}));
        LoadResult result{};
        EXPECT_EQ(load(&result), c.newInPlace ? kSetC : kSetB);
        // Loaded, not FromBackup: even when the second rename fails, the old values are found at
        // the main path itself.
        EXPECT_EQ(result, LoadResult::Loaded);
        EXPECT_EQ(fs::exists(tmp), c.tmpLeft);

        // The same store recovers once the cause is gone, with nothing set again and no reopening.
        ops.faults.clear();
        EXPECT_TRUE(store.flush());
        EXPECT_FALSE(store.dirty());
        EXPECT_EQ(load(), kSetC);
        // When the new file was already in place, the following write-out rotates that one, so the
        // backup need not hold the second set any more.
        if (!c.newInPlace) {
            EXPECT_EQ(contentsOf(bak), kSetB);
        }
        EXPECT_FALSE(fs::exists(tmp));
        EXPECT_EQ(warnings.size(), 1u);
    }
}

// A success arms the warning again, so trouble that returns later is reported instead of being
// taken for the old one.
TEST_F(StoreWriteOut, WarnsAgainWhenWritesFailAfterASuccess) {
    FaultyFileOps ops;
    Store store(ops, sink());
    store.open(path);
    // Fail, fail, succeed, fail, fail: two warnings.
    const std::vector<Fault> attempts[] = {
        {{Op::Write, ENOSPC}}, {{Op::Write, ENOSPC}}, {}, {{Op::Sync, EIO}}, {{Op::Sync, EIO}},
    };
    int value = 0;
    for (const auto& faults : attempts) {
        ops.faults = faults;
        // A new number on each attempt keeps the store dirty; after the success in the middle,
        // flushing an unchanged value would do nothing and report success.
        store.setInt("k", ++value);
        EXPECT_EQ(store.flush(), faults.empty());
    }
    ASSERT_EQ(warnings.size(), 2u);
    // A failing sync names the temp file, since that is the file being synced.
    EXPECT_TRUE(mentions(warnings[1], {"'" + tmp + "'", rt::describeError(EIO)}));
}

TEST_F(StoreWriteOut, ShortWritesAreCarriedOn) {
    FaultyFileOps ops;
    ops.shortWrites = true;
    Store store(ops, sink());
    store.open(path);
    apply(store, kSetC);
    ASSERT_TRUE(store.flush());
    // Shows that short writes really happened; if one call had taken everything, the test would
    // prove nothing.
    EXPECT_GT(ops.count(Op::Write), 1);
    EXPECT_EQ(load(), kSetC);
}

// ---- crashes ------------------------------------------------------------------------

TEST_F(StoreWriteOut, AKillAtAnyPointLeavesTheOldOrTheNewValues) {
    struct Case {
        const char* name;
        bool midWrite;      // the kill lands half-way through a write
        bool damagedMain;   // the write-out first has to move an unreadable file aside
    };
    // The length field agrees with the five payload bytes, so the file does not count as
    // truncated, but "{}{}{" is not a JSON object either.
    const std::string damaged = "MIRAGE-STORE 1 00000000 5\n{}{}{";
    const Case cases[] = {
        {"between operations", false, false},
        {"half-way through a write", true, false},
        {"while keeping an unreadable file", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What the player had before the write-out. With the main file damaged it is the first
        // set, because the second save moved that one to the backup.
        const json& old = c.damagedMain ? kSetA : kSetB;
        auto prepare = [&] {
            emptyDirectory();
            save(kSetA);
            save(kSetB);
            if (c.damagedMain) writeBytes(path, damaged);
        };

        prepare();
        // A first run without a kill counts the operations of one write-out, which gives the range
        // to try below. The count is taken anew for each case, because moving a damaged file aside
        // adds operations.
        int operations = 0;
        {
            FaultyFileOps ops;
            Store store(ops);
            store.open(path);
            apply(store, kSetC);
            // Opening also performs operations; they must not be part of the numbering, here or in
            // the runs with a kill.
            ops.resetCounts();
            ASSERT_TRUE(store.flush());
            operations = ops.total();
        }
        // A floor, so a flush that did next to nothing could not let the loop below pass with
        // hardly a round.
        ASSERT_GE(operations, 6);

        for (int n = 1; n <= operations; ++n) {
            SCOPED_TRACE("killed at operation " + std::to_string(n));
            // Each kill starts from the same files, so the operation numbers match those of the
            // counting run.
            prepare();
            {
                FaultyFileOps ops;
                Store store(ops);
                store.open(path);
                apply(store, kSetC);
                ops.resetCounts();
                ops.killAt = n;
                ops.killMidWrite = c.midWrite;
                // The exception leaves the store in the middle of its work. The block then ends,
                // and the handles are closed as they would be for a dead process.
                EXPECT_THROW(store.flush(), Killed);
            }
            const json seen = load();
            // Whole sets are compared, so a mix of old and new values fails, and so does an empty
            // store.
            EXPECT_TRUE(seen == old || seen == kSetC) << seen.dump();
            if (c.damagedMain) {
                // The damaged bytes must still be somewhere: under the old name if the kill came
                // before the move, under the new one if after.
                EXPECT_TRUE(readBytes(path) == damaged || readBytes(path + ".unreadable") == damaged);
            }
            // The next run saves normally over whatever was left behind.
            Store next;
            next.open(path);
            apply(next, kSetC);
            // The third set may already be on disk, in which case applying it changes nothing.
            // This extra key makes sure the store is dirty and a write-out takes place.
            next.setInt("after", n);
            ASSERT_TRUE(next.flush());
            EXPECT_EQ(load()["after"]["int"], n);
        }
    }
}

// The same promise as the test above, but with a real process and SIGKILL at an arbitrary moment
// instead of a thrown exception at a numbered one.
TEST_F(StoreWriteOut, SurvivesAWritingProcessBeingKilled) {
    // All four values follow from g, so they prove they belong together. For g = 5 they are 5,
    // 1.25, "run 5" and 38; a check of 45 beside them would come from generation 6.
    auto writeGeneration = [](Store& s, int g) {
        s.setInt("generation", g);
        s.setFloat("speed", static_cast<float>(g) * 0.25f);
        s.setString("name", "run " + std::to_string(g));
        s.setInt("check", g * 7 + 3);
    };
    auto wholeGeneration = [](const Store& s) {
        const int g = s.getInt("generation");
        return s.getFloat("speed") == static_cast<float>(g) * 0.25f && s.getString("name") == "run " + std::to_string(g) &&
               s.getInt("check") == g * 7 + 3;
    };
    {
        // Generation 0 is on disk before the first fork, so a child killed before it has written
        // anything still leaves progress to find. The block closes this store so that the child
        // can save.
        Store s;
        s.open(path);
        writeGeneration(s, 0);
        ASSERT_TRUE(s.flush());
    }
    // Seeded differently on each run, so the kills land at different points over time.
    std::mt19937 rng(std::random_device{}());
    std::uniform_int_distribution<int> delayMicros(2000, 40000);
    int last = 0;
    for (int round = 0; round < 6; ++round) {
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        // The child must not return into gtest, or the remaining tests would run in both
        // processes. It leaves through _exit, which skips destructors and exit handlers.
        if (child == 0) {
            Store s;
            s.open(path);
            // Bounded, so a lost kill cannot leave it running.
            const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            // Carries on from the number found in the file, so the generations keep rising from
            // round to round.
            for (int g = s.getInt("generation") + 1; std::chrono::steady_clock::now() < stop; ++g) {
                writeGeneration(s, g);
                s.flush();
            }
            ::_exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        // The dead child has to be collected before the file is opened; until it has gone it may
        // still hold the lock or be in the middle of a write.
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        Store s;
        const LoadResult result = s.open(path);
        // FromBackup is a proper outcome: a kill between the two renames leaves just the backup.
        EXPECT_TRUE(result == LoadResult::Loaded || result == LoadResult::FromBackup);
        EXPECT_TRUE(wholeGeneration(s)) << s.toJson().dump();
        // Progress never goes back behind what an earlier round saw. Even the backup is at most
        // one generation behind the one being written, and the child began one past the last.
        EXPECT_GE(s.getInt("generation"), last);
        last = s.getInt("generation");
    }
    // Over the six rounds some child must have got a generation onto the disk; otherwise nothing
    // was tested.
    EXPECT_GT(last, 0);
}

// ---- damaged files ------------------------------------------------------------------

TEST_F(StoreFiles, ADamagedFileFallsBackToTheBackupAndIsKept) {
    // The damage is done to a good file holding the second set, and the reason is the text the
    // warning must contain. A file that is kept gets moved aside, not overwritten.
    struct Case {
        const char* name;
        std::function<std::string(std::string good)> damage;
        const char* reason;
        bool kept = true;
        std::uintmax_t stretch = 0;  // then made this long with zeros (sparse)
    };
    // Most of the damage is a fixed text that takes no notice of the good file; this wraps such a
    // text in a function of the right shape.
    auto file = [](std::string bytes) { return [bytes](const std::string&) { return bytes; }; };
    auto same = [](std::string g) { return g; };
    const std::uintmax_t limit = rt::storefile::kMaxFileBytes;
    const Case cases[] = {
        {"truncated", [](std::string g) { return g.substr(0, g.size() / 2); }, "truncated: "},
        {"cut inside the header", [](std::string g) { return g.substr(0, 9); }, "truncated inside the header"},
        {"bit flipped",
         [](std::string g) {
             // Turns "second" into "recond". The JSON stays valid, so nothing but the checksum can
             // notice.
             g[g.find("second")] ^= 0x01;
             return g;
         },
         "checksum mismatch"},
        {"blank", file(""), "is empty", false},
        {"garbage", file("\x89PNG\r\n\x1a\nIHDR"), "not a progress file"},
        {"header field missing", file("MIRAGE-STORE 1 00000000\n{}"), "bad header"},
        {"checksum not hex", file("MIRAGE-STORE 1 0000000g 2\n{}"), "bad header"},
        {"newer format", file(withHeader("{}", 2)), "format version 2"},
        {"bytes after the end", [](std::string g) { return g + "{}"; }, "after the end"},
        {"broken JSON", file(withHeader(R"({"level": {"int": 1})")), "broken JSON"},
        {"JSON array", file(withHeader("[1, 2]")), "not a JSON object"},
        {"bare value", file(withHeader(R"({"level": 3})")), "key \"level\""},
        {"int holding a string", file(withHeader(R"({"level": {"int": "3"}})")), "key \"level\""},
        {"int out of range", file(withHeader(R"({"level": {"int": 3000000000}})")), "key \"level\""},
        {"int with a fraction", file(withHeader(R"({"level": {"int": 2.5}})")), "key \"level\""},
        {"two types", file(withHeader(R"({"level": {"int": 1, "float": 1.0}})")), "key \"level\""},
        {"unknown type", file(withHeader(R"({"level": {"colour": 1}})")), "key \"level\""},
        {"float holding a bool", file(withHeader(R"({"volume": {"float": true}})")), "key \"volume\""},
        {"float out of range", file(withHeader(R"({"volume": {"float": 1e39}})")), "key \"volume\""},
        // Read whole up to the largest file the store writes, and not a byte past it.
        {"as long as a file may be", same, "after the end", true, limit},
        {"a byte longer", same, "larger than any progress file", true, limit + 1},
        {"2 GB", same, "larger than any progress file", true, std::uintmax_t{2} << 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyDirectory();
        warnings.clear();
        save(kSetA);
        save(kSetB);
        // Taken from the main file after both saves, so the backup beside it is good and holds the
        // first set.
        const std::string bytes = c.damage(readBytes(path));
        writeBytes(path, bytes);
        // Growing a file this way fills it with zeros and leaves a hole on file systems that
        // support it, so the 2 GB case takes next to no disk.
        if (c.stretch) fs::resize_file(path, c.stretch);
        auto keptAsItWas = [&] {
            const std::string kept = path + ".unreadable";
            // Stretched files are compared by size alone, which avoids reading 2 GB into memory.
            return c.stretch ? fs::file_size(kept) == c.stretch : readBytes(kept) == bytes;
        };

        Store store(rt::systemFileOps(), sink());
        EXPECT_EQ(store.open(path), LoadResult::FromBackup);
        EXPECT_EQ(store.toJson(), kSetA);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_TRUE(mentions(warnings[0], {"'" + path + "'", c.reason, "'" + bak + "'"}));

        apply(store, kSetC);
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(contentsOf(path), kSetC);
        EXPECT_EQ(contentsOf(bak), kSetA) << "the good backup must not be replaced by an unreadable file";
        // An empty file has nothing worth keeping, so it is the one case without an ".unreadable"
        // copy.
        EXPECT_EQ(fs::exists(path + ".unreadable"), c.kept);
        if (c.kept) {
            EXPECT_TRUE(keptAsItWas());
        }

        // From now on the file we wrote is the one to keep as the backup.
        store.setInt("level", 4);
        ASSERT_TRUE(store.flush());
        // The backup now holds what this store wrote before, where the first write-out had left it
        // alone. The kept file must survive this second one too.
        EXPECT_EQ(contentsOf(bak), kSetC);
        if (c.kept) {
            EXPECT_TRUE(keptAsItWas());
        }
    }
}

TEST_F(StoreFiles, BothFilesDamagedStartsEmptyAndKeepsBoth) {
    save(kSetA);
    save(kSetB);
    const std::string mainBytes = "not progress at all";
    // The checksum ends and the length begins within the first 24 bytes, so 30 bytes hold the
    // whole header line and the start of the payload: the file is cut in its values, not in its
    // header.
    const std::string bakBytes = readBytes(bak).substr(0, 30);
    writeBytes(path, mainBytes);
    writeBytes(bak, bakBytes);

    Store store(rt::systemFileOps(), sink());
    // Reset is told apart from Fresh: there were files, but nothing in them could be used.
    EXPECT_EQ(store.open(path), LoadResult::Reset);
    EXPECT_EQ(store.toJson(), json::object());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(mentions(warnings[0], {"'" + path + "'", "not a progress file", "'" + bak + "'", "truncated",
                                       "empty progress"}));

    // Three write-outs, because one alone might not touch the backup's place; by the third, files
    // written by this store have been rotated there.
    for (int level = 1; level <= 3; ++level) {  // the later write-outs rotate a backup
        store.setInt("level", level);
        ASSERT_TRUE(store.flush());
    }
    EXPECT_EQ(readBytes(path + ".unreadable"), mainBytes);
    EXPECT_EQ(readBytes(bak + ".unreadable"), bakBytes);
    EXPECT_EQ(load()["level"]["int"], 3);
}

TEST_F(StoreFiles, MissingFilesAtStart) {
    struct Case {
        const char* name;
        bool mainThere, bakThere;
        LoadResult result;
        json values;
        bool warns;
    };
    const Case cases[] = {
        {"fresh install", false, false, LoadResult::Fresh, json::object(), false},
        {"main deleted", false, true, LoadResult::FromBackup, kSetA, true},
        {"backup deleted", true, false, LoadResult::Loaded, kSetB, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyDirectory();
        warnings.clear();
        save(kSetA);
        save(kSetB);
        // Removed after both saves, so whichever file is left holds a known set: the first in the
        // backup, the second in the main file.
        if (!c.mainThere) fs::remove(path);
        if (!c.bakThere) fs::remove(bak);

        Store store(rt::systemFileOps(), sink());
        EXPECT_EQ(store.open(path), c.result);
        EXPECT_EQ(store.toJson(), c.values);
        ASSERT_EQ(warnings.size(), c.warns ? 1u : 0u);
        if (c.warns) {
            EXPECT_TRUE(mentions(warnings[0], {"'" + path + "' is missing", "'" + bak + "'"}));
        }

        apply(store, kSetC);
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(load(), kSetC);
        // After one save there is a backup if there was any file before: either the old main file
        // was rotated, or the old backup was left alone. A fresh install has nothing to keep.
        EXPECT_EQ(fs::exists(bak), c.mainThere || c.bakThere);
        // A missing file is not an unreadable one, so there is nothing to move aside.
        EXPECT_FALSE(fs::exists(path + ".unreadable"));
    }
}

TEST_F(StoreFiles, KeptFilesAreNumberedRatherThanReplaced) {
    save(kSetA);
    save(kSetB);
    // Stands for an earlier accident whose file the player may still want back.
    writeBytes(path + ".unreadable", "kept last week");
    writeBytes(path, "damaged today");
    Store store;
    store.open(path);
    store.setInt("level", 5);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(readBytes(path + ".unreadable"), "kept last week");
    EXPECT_EQ(readBytes(path + ".unreadable.1"), "damaged today");
}

TEST_F(StoreFiles, AFileThatCannotBeReadIsKept) {
    save(kSetA);
    save(kSetB);
    const std::string mainBytes = readBytes(path);
    FaultyFileOps ops;
    // The first read is that of the main file. The second, of the backup, goes through.
    ops.faults = {{Op::ReadFile, EACCES, 1}};
    Store store(ops, sink());
    EXPECT_EQ(store.open(path), LoadResult::FromBackup);
    EXPECT_EQ(store.toJson(), kSetA);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(mentions(warnings[0], {"'" + path + "'", rt::describeError(EACCES)}));

    store.setInt("level", 5);
    ASSERT_TRUE(store.flush());
    // The file could not be read, yet it may be perfectly good, as it is here; moving it needs no
    // reading and keeps every byte.
    EXPECT_EQ(readBytes(path + ".unreadable"), mainBytes);
}

TEST_F(StoreFiles, IfTheDamagedFileCannotBeMovedNothingIsWritten) {
    save(kSetA);
    save(kSetB);
    writeBytes(path, "damaged");
    FaultyFileOps ops;
    Store store(ops, sink());
    store.open(path);
    store.setInt("level", 5);
    // Fails each rename, so the damaged file cannot be got out of the way. Writing over it would
    // destroy the one copy there is.
    ops.faults = {{Op::Rename, EACCES}};
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(readBytes(path), "damaged");
    EXPECT_EQ(contentsOf(bak), kSetA);
    // The first warning came from opening, the second from the failed move.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_TRUE(mentions(warnings[1], {"'" + path + "'", rt::describeError(EACCES)}));

    ops.faults.clear();
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(readBytes(path + ".unreadable"), "damaged");
    EXPECT_EQ(load()["level"]["int"], 5);
}

// ---- write schedule -----------------------------------------------------------------

TEST_F(StoreSchedule, TickWritesOnceTheDelayHasPassed) {
    // Each write-out creates one temp file, so the count of CreateNew stands for the number of
    // write-outs.
    FaultyFileOps ops;
    Store store(ops);
    store.open(path);
    store.tick(0.0);
    store.tick(100.0);
    EXPECT_EQ(ops.count(Op::CreateNew), 0) << "nothing to write while clean";

    store.setInt("level", 1);
    // The clock starts at the first tick that finds the store dirty, here at 10.0, and with the
    // default delay of 1.5 the write is due at 11.5. The tick at 11.49 is just too early, and
    // those after 11.5 find a clean store.
    const struct {
        double now;
        int writes;
    } ticks[] = {{10.0, 0}, {11.0, 0}, {11.49, 0}, {11.5, 1}, {11.6, 1}, {30.0, 1}};
    for (const auto& t : ticks) {
        store.tick(t.now);
        EXPECT_EQ(ops.count(Op::CreateNew), t.writes) << "at " << t.now;
        // If a change restarted the clock, this one would put the write off to 12.5, and a game
        // that sets something in each frame would never save.
        if (t.now == 11.0) store.setInt("level", 2);  // already dirty: the clock keeps running
    }
    EXPECT_EQ(load()["level"]["int"], 2);

    // Applies from the next change on: the tick at 40.0 starts the clock, and 40.25 is exactly
    // due. The numbers are exact in binary, so the comparison does not hang on rounding.
    store.setWriteDelay(0.25);
    store.setInt("level", 3);
    store.tick(40.0);
    store.tick(40.2);
    EXPECT_EQ(ops.count(Op::CreateNew), 1);
    store.tick(40.25);
    EXPECT_EQ(ops.count(Op::CreateNew), 2);
}

TEST_F(StoreSchedule, FlushWritesAtOnceAndOnlyWhenDirty) {
    FaultyFileOps ops;
    Store store(ops);
    store.open(path);
    // Success with nothing done: a clean store has all its values on disk already.
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(ops.count(Op::CreateNew), 0);
    store.setInt("level", 1);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(ops.count(Op::CreateNew), 1);
    EXPECT_EQ(load()["level"]["int"], 1);
    EXPECT_TRUE(store.flush());
    store.tick(1000.0);
    EXPECT_EQ(ops.count(Op::CreateNew), 1);
}

TEST_F(StoreSchedule, FailedWritesAreRetriedAfterTheDelayNotEveryFrame) {
    FaultyFileOps ops;
    Store store(ops);
    store.open(path);
    // Each write-out fails at its first step, so the count below is the number of attempts.
    ops.faults = {{Op::CreateNew, ENOSPC}};
    store.setInt("level", 1);
    const struct {
        double now;
        int attempts;
    } ticks[] = {{0.0, 0}, {1.5, 1}, {1.75, 1}, {2.0, 1}, {3.0, 1}, {3.25, 2}};
    // The first attempt is at 1.5. After a failure the clock starts afresh at the next tick, 1.75,
    // so the second attempt is due at 3.25 and not yet at 3.0.
    for (const auto& t : ticks) {
        store.tick(t.now);
        EXPECT_EQ(ops.count(Op::CreateNew), t.attempts) << "at " << t.now;
    }
    EXPECT_TRUE(store.dirty());
}

}  // namespace

// ---- the save folder and other games ------------------------------------------------

namespace {

using StoreSharing = StoreTest;

std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // The order a directory is listed in is not specified, so names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    return names;
}

// What lies at one of the store's places, made by `make` (the path given).
struct Place {
    // The functions follow one shape, so the same table can be placed at the progress path, the
    // backup, the temp file and the lock.
    const char* name;
    std::function<void(const std::string&)> make;
    const char* kind;  // the warning's word for it
};

void makeFolder(const std::string& at) {
    fs::create_directory(at);
    // With something inside, the folder cannot be removed by a plain remove, and a change to it
    // would show.
    writeBytes(at + "/holiday.jpg", "pictures");
}

void makeLink(const std::string& to, const std::string& at) { fs::create_symlink(to, at); }

// A socket file, left behind as a crashed server leaves one.
void makeSocket(const std::string& at) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path has to fit with its NUL, and sun_path is a short fixed array; a long temporary
    // folder name stops the test here.
    ASSERT_LT(at.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, at.c_str(), at.size() + 1);
    // Binding is what creates the entry in the folder. Closing the descriptor afterwards does not
    // take it away.
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
    ::close(fd);
}

// What a file system entry is, to see that it was left as it was.
std::string kindAt(const std::string& at) {
    // Looks at the link itself and not at what it leads to, so a link replaced by a real file is
    // noticed.
    const fs::file_status st = fs::symlink_status(at);
    if (fs::is_symlink(st)) return "link to " + fs::read_symlink(at).string();
    if (fs::is_directory(st)) return "folder holding " + readBytes(at + "/holiday.jpg");
    // Just the type as a number. Opening a FIFO to look inside would wait for a writer.
    return std::to_string(static_cast<int>(st.type()));
}

// The devices are reached through links, so the kind expected here is that of the thing at the far
// end. /dev/zero and /dev/urandom would never stop giving bytes if they were read like a file.
const Place kNotFiles[] = {
    {"folder", makeFolder, "a folder"},
    {"FIFO", [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }, "a FIFO"},
    {"link to /dev/zero", [](const std::string& at) { makeLink("/dev/zero", at); }, "a device"},
    {"link to /dev/urandom", [](const std::string& at) { makeLink("/dev/urandom", at); }, "a device"},
    {"link to /dev/null", [](const std::string& at) { makeLink("/dev/null", at); }, "a device"},
    {"socket", makeSocket, "a socket"},
};

TEST_F(StoreSharing, WhatIsNotAFileAtTheProgressPathIsLeftAloneAndTheBackupUsed) {
    for (const Place& place : kNotFiles)
    for (const bool goodBackup : {true, false}) {
        SCOPED_TRACE(std::string(place.name) + (goodBackup ? ", a good backup" : ", no backup"));
        startCase({kSetA, kSetB});
        fs::remove(path);
        if (!goodBackup) fs::remove(bak);
        // Left over from the two saves; it goes so that the listing below can show that the store
        // made no new one.
        fs::remove(path + ".lock");
        place.make(path);
        const std::string before = kindAt(path);

        Store store(rt::systemFileOps(), sink());
        EXPECT_EQ(store.open(path), goodBackup ? LoadResult::FromBackup : LoadResult::Reset);
        EXPECT_EQ(store.toJson(), goodBackup ? kSetA : json::object());
        // With something foreign at the path, saving is off for the whole session, since putting a
        // file there would mean replacing it.
        EXPECT_FALSE(store.saving());
        apply(store, kSetC);
        EXPECT_FALSE(store.flush());
        // Two ticks far enough apart to pass the delay, so the timed way of writing is tried as
        // well as flush().
        store.tick(0);
        store.tick(100);

        EXPECT_EQ(kindAt(path), before);
        if (goodBackup) {
            EXPECT_EQ(contentsOf(bak), kSetA);
        }
        // Nothing made beside it: for `--store /dev/zero` that would be in /dev.
        std::vector<std::string> names = {fs::path(path).filename().string()};
        if (goodBackup) names.push_back(fs::path(bak).filename().string());
        EXPECT_EQ(namesIn(dir_), names);
        // Still one warning after a refused flush and two ticks.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_TRUE(mentions(warnings[0], {"'" + path + "'", place.kind, "not be kept"}));
        if (goodBackup) {
            EXPECT_TRUE(mentions(warnings[0], {"using the backup '" + bak + "'"}));
        }
    }
}

TEST_F(StoreSharing, WhatIsNotAFileAtTheBackupIsMovedAsideAndProgressKept) {
    for (const Place& place : kNotFiles)
    for (const bool mainThere : {true, false}) {
        SCOPED_TRACE(std::string(place.name) + (mainThere ? ", a good progress file" : ", no progress file"));
        startCase({kSetA});
        if (!mainThere) fs::remove(path);
        // One save makes no backup, so this normally finds nothing; it makes sure the place is
        // free.
        fs::remove(bak);
        place.make(bak);
        const std::string before = kindAt(bak);

        Store store(rt::systemFileOps(), sink());
        // Something at the backup's place that is no file still means this is not a first start,
        // so the result is Reset and not Fresh.
        EXPECT_EQ(store.open(path), mainThere ? LoadResult::Loaded : LoadResult::Reset);
        if (!mainThere) {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_TRUE(mentions(warnings[0], {"'" + path + "' is missing", "'" + bak + "' is " + place.kind}));
        }
        // Without a progress file the first write-out has nothing to rotate; the second is the one
        // that needs the backup's place.
        for (const json& set : {kSetB, kSetC}) {
            apply(store, set);
            ASSERT_TRUE(store.flush());
        }
        EXPECT_EQ(load(), kSetC);
        EXPECT_EQ(contentsOf(bak), kSetB);
        EXPECT_EQ(kindAt(bak + ".unreadable"), before);
        EXPECT_TRUE(mentions(warnings.back(), {"'" + bak + "' as '" + bak + ".unreadable'"}));
    }
}

TEST_F(StoreSharing, WhatIsAtTheTempFilesNameIsNeverWrittenInto) {
    for (const Place& place : kNotFiles) {
        SCOPED_TRACE(place.name);
        startCase({kSetA});
        place.make(tmp);
        // Converted to a string so that the text is compared; == on two char pointers would
        // compare addresses.
        const bool folder = std::string(place.kind) == "a folder";

        Store store(rt::systemFileOps(), sink());
        ASSERT_EQ(store.open(path), LoadResult::Loaded);
        for (const json& set : {kSetB, kSetC}) {
            apply(store, set);
            ASSERT_TRUE(store.flush());
        }
        EXPECT_EQ(load(), kSetC);
        // Even the folder, which has to stay, does not count as trouble: saving goes on beside it.
        EXPECT_TRUE(warnings.empty());
        // A folder cannot be unlinked and stays as it was; anything else at the temp
        // file's name is a leftover of ours and goes, and with it the temp file.
        std::vector<std::string> names;
        // The lock file remains in the folder after use, so it belongs in the list.
        for (const std::string& p : {path, bak, path + ".lock"}) names.push_back(fs::path(p).filename().string());
        if (folder) {
            names.push_back(fs::path(tmp).filename().string());
            EXPECT_EQ(kindAt(tmp), "folder holding pictures");
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(namesIn(dir_), names);
    }
}

TEST_F(StoreWriteOut, ProgressTooLargeToReadBackIsNotWritten) {
    save(kSetA);
    Store store(rt::systemFileOps(), sink());
    store.open(path);
    // Fits as it is, and no longer once escaped: the size that counts is the file's.
    store.setString("name", std::string(rt::storefile::kMaxFileBytes / 2, '"'));
    // Each quote becomes two bytes in JSON, so half the limit in quotes fills the limit by itself,
    // and the rest of the file goes past it. Written anyway, it would be refused as too large at
    // the next start.
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(load(), kSetA);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(mentions(warnings[0], {"'" + path + "'", "more than the " +
                                       std::to_string(rt::storefile::kMaxFileBytes)}));

    // A quarter of the limit takes about half of it once escaped, so the same store can save
    // again.
    store.setString("name", std::string(rt::storefile::kMaxFileBytes / 4, '"'));
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(load()["name"]["string"].get<std::string>().size(), rt::storefile::kMaxFileBytes / 4);
}

// Everything in `dir` with what it holds, to see that nothing there changed.
std::vector<std::string> snapshot(const fs::path& dir) {
    // Holds names as well as contents, so a new file shows up too, such as one created through a
    // dangling link.
    std::vector<std::string> out;
    for (const std::string& name : namesIn(dir)) out.push_back(name + ": " + readBytes((dir / name).string()));
    return out;
}

TEST_F(StoreSharing, LinksOutOfTheFolderAreNeverWrittenThrough) {
    struct Case {
        const char* name;
        const char* suffix;  // the place the link is at
        bool targetThere;
        bool warns;          // a link at the lock cannot be trusted as one
    };
    const Case cases[] = {
        {"progress file", "", true, false},
        {"backup", ".bak", true, false},
        {"temp file", ".tmp", true, false},
        {"temp file, dangling", ".tmp", false, false},
        {"lock", ".lock", true, true},
        {"lock, dangling", ".lock", false, true},
    };
    // A second folder, outside the one the store works in. The fixture knows nothing of it, so the
    // test removes it itself at the end.
    std::string pattern = (fs::temp_directory_path() / "store_elsewhere_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path elsewhere = pattern;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(elsewhere);
        fs::create_directory(elsewhere);
        startCase({kSetA, kSetB});
        const std::string target = (elsewhere / "theirs").string();
        // The target gets bytes that fit the place of the link: the second set for the progress
        // file, which must load through it, and the first set, from the backup, for all the
        // others.
        const std::string theirs = readBytes(c.suffix == std::string() ? path : bak);
        if (c.targetThere) writeBytes(target, theirs);
        // Clears the place for the link; where nothing lies there, as with the temp file, this
        // does nothing.
        fs::remove(path + c.suffix);
        fs::create_symlink(target, path + c.suffix);
        const std::vector<std::string> before = snapshot(elsewhere);

        Store store(rt::systemFileOps(), sink());
        EXPECT_EQ(store.open(path), LoadResult::Loaded);
        EXPECT_TRUE(store.saving());
        for (const int level : {4, 5}) {  // the second write-out rotates what the first wrote
            store.setInt("level", level);
            ASSERT_TRUE(store.flush());
        }
        EXPECT_EQ(load()["level"]["int"], 5);
        EXPECT_EQ(snapshot(elsewhere), before);
        // The link at the temp file's name was removed and not followed.
        EXPECT_FALSE(fs::is_symlink(tmp));
        ASSERT_EQ(warnings.size(), c.warns ? 1u : 0u);
        if (c.warns) {
            EXPECT_TRUE(mentions(warnings[0], {"'" + path + ".lock' is a link", "would not be noticed"}));
        }
    }
    fs::remove_all(elsewhere);
}

TEST_F(StoreSharing, ALockThatIsNotAFileIsReportedAndProgressKept) {
    for (const Place& place : kNotFiles) {
        SCOPED_TRACE(place.name);
        // No saves, so the folder is empty and the result below is Fresh in spite of the thing at
        // the lock's place.
        startCase({});
        place.make(path + ".lock");
        const std::string before = kindAt(path + ".lock");

        Store store(rt::systemFileOps(), sink());
        EXPECT_EQ(store.open(path), LoadResult::Fresh);
        // Progress counts for more than the lock: without one the store still saves and says what
        // will be missed.
        EXPECT_TRUE(store.saving());
        apply(store, kSetB);
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(load(), kSetB);
        EXPECT_EQ(kindAt(path + ".lock"), before);
        ASSERT_EQ(warnings.size(), 1u);
        // A link at the lock is reported as a link, whereas at the progress path the same entry is
        // called by what it leads to.
        const std::string kind = std::string(place.kind) == "a device" ? "a link" : place.kind;
        EXPECT_TRUE(mentions(warnings[0], {"'" + path + ".lock' is " + kind, "would not be noticed"}));
    }
}

TEST_F(StoreSharing, ASecondGameReadsTheProgressButNeverWritesIt) {
    save(kSetA);
    Store first(rt::systemFileOps(), sink());
    ASSERT_EQ(first.open(path), LoadResult::Loaded);
    EXPECT_TRUE(first.saving());
    EXPECT_TRUE(warnings.empty());

    // The first store is still open and holds the lock, which is what makes this one a reader.
    Store second(rt::systemFileOps(), sink());
    EXPECT_EQ(second.open(path), LoadResult::Loaded);
    EXPECT_EQ(second.toJson(), kSetA);
    EXPECT_FALSE(second.saving());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(mentions(warnings[0], {"'" + path + "'", "in use by another game"}));

    // Both play on: only the first one's progress reaches the disk.
    apply(second, kSetC);
    EXPECT_FALSE(second.flush());
    apply(first, kSetB);
    EXPECT_TRUE(first.flush());
    // Asked again after the first game has written: the second does not take over later, and its
    // refusals add no warnings.
    EXPECT_FALSE(second.flush());
    EXPECT_EQ(load(), kSetB);
    EXPECT_EQ(warnings.size(), 1u);

    // Once the first game has gone, the next start writes again.
    first.open(path + ".other");
    // Opening another path made the first store give up this one, so the next store to come can
    // take the lock.
    Store third(rt::systemFileOps(), sink());
    third.open(path);
    EXPECT_TRUE(third.saving());
    apply(third, kSetC);
    EXPECT_TRUE(third.flush());
    EXPECT_EQ(load(), kSetC);
}

TEST_F(StoreSharing, AKilledGameLeavesNoLockBehind) {
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    // The child kills itself with the store open, so no destructor runs and the lock is not given
    // back by any code of ours. The system drops it with the process.
    if (child == 0) {
        Store s;
        s.open(path);
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    // Waits until the child is really gone; before that its lock could still be held.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    Store store(rt::systemFileOps(), sink());
    store.open(path);
    EXPECT_TRUE(store.saving());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(StoreSharing, WithoutLocksEachGameWritesItsOwnTempFile) {
    // Without a lock two games may be writing at the same moment, and a shared temp file would mix
    // their bytes. The process number in the name keeps them apart.
    struct Case {
        const char* name;
        int lockError;  // 0: the lock is taken
        bool ownTemp;
    };
    const Case cases[] = {{"lock taken", 0, false}, {"no locks here", ENOLCK, true}, {"read-only lock", EROFS, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyDirectory();
        FaultyFileOps ops;
        if (c.lockError) ops.faults = {{Op::Lock, c.lockError}};
        Store store(ops, sink());
        store.open(path);
        // A file system without locks does not stop the player from saving.
        EXPECT_TRUE(store.saving());
        apply(store, kSetB);
        ASSERT_TRUE(store.flush());
        // One write-out, one temp file, so the name checked below is the one that was used.
        ASSERT_EQ(ops.created.size(), 1u);
        if (c.ownTemp) EXPECT_EQ(ops.created[0], tmp + "-" + std::to_string(::getpid()));
        else EXPECT_EQ(ops.created[0], tmp);
        EXPECT_EQ(load(), kSetB);
        // Whatever name the temp file had, it must be gone once its contents are in place.
        for (const std::string& name : namesIn(dir_)) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    }
}

}  // namespace
