// Puts the progress store through what phones and desktops do to it, on real files,
// and counts what held. scripts/reliability runs it and prints the figures.
//
//   store_probe kills DIR ROUNDS     a game writing progress, killed at random moments
//   store_probe op-faults DIR        every file operation of a write-out failing in turn
//   store_probe op-kills DIR         the process killed at every file operation in turn
//   store_probe special DIR          FIFOs, devices, folders, huge files and links out of
//                                    the folder at each of the store's places
//   store_probe save FILE            writes the first generation of progress
//   store_probe write-fails FILE     a write that must fail, keeping what the file held
//   store_probe check FILE           how a start of the game finds the progress in FILE
//
// Every line of output is "name: number" or "FAIL ...". Exit status 1 on any failure.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "runtime/store/FileOps.h"
#include "runtime/store/Store.h"

namespace {

namespace fs = std::filesystem;

int failures = 0;

void fail(const std::string& what) {
    std::printf("FAIL %s\n", what.c_str());
    ++failures;
}

// A generation of progress: its keys agree with each other, so a mix of two is seen.
void writeGeneration(rt::Store& s, int g) {
    s.setInt("generation", g);
    s.setFloat("speed", static_cast<float>(g) * 0.25f);
    s.setString("name", "run " + std::to_string(g) + std::string(static_cast<size_t>(g % 7) * 300, '.'));
    s.setInt("check", g * 7 + 3);
}

bool wholeGeneration(const rt::Store& s) {
    const int g = s.getInt("generation");
    return s.getFloat("speed") == static_cast<float>(g) * 0.25f &&
           s.getString("name") == "run " + std::to_string(g) + std::string(static_cast<size_t>(g % 7) * 300, '.') &&
           s.getInt("check") == g * 7 + 3;
}

// The generation a start of the game would find, or -1 when the store is damaged.
int generationOn(const std::string& path) {
    rt::Store s;
    const rt::LoadResult r = s.open(path);
    if (r == rt::LoadResult::Reset || !wholeGeneration(s)) return -1;
    return s.getInt("generation");
}

// Real files; the nth operation (1-based, counted from arm()) fails with `err`, or kills
// the process when `kill` is set.
class InjectingFileOps final : public rt::FileOps {
public:
    int failAt = 0;
    int err = EIO;
    bool kill = false;
    int count = 0;

    int readFile(const std::string& p, std::size_t limit, std::string& c, rt::FileKind& k) override {
        return step() ? step_ : real_.readFile(p, limit, c, k);
    }
    int createNew(const std::string& p, rt::FileHandle& h) override { return step() ? step_ : real_.createNew(p, h); }
    int write(rt::FileHandle h, std::string_view b, std::size_t& w) override {
        w = 0;
        return step() ? step_ : real_.write(h, b, w);
    }
    int sync(rt::FileHandle h) override { return step() ? step_ : real_.sync(h); }
    int close(rt::FileHandle h) override {
        const bool injected = step();
        const int e = real_.close(h);  // the handle is gone either way
        return injected ? step_ : e;
    }
    int rename(const std::string& a, const std::string& b) override { return step() ? step_ : real_.rename(a, b); }
    int syncDir(const std::string& d) override { return step() ? step_ : real_.syncDir(d); }
    int remove(const std::string& p) override { return step() ? step_ : real_.remove(p); }
    bool exists(const std::string& p) override { return step() ? true : real_.exists(p); }
    int lock(const std::string& p, rt::FileHandle& h, rt::FileKind& k) override { return real_.lock(p, h, k); }

private:
    bool step() {
        if (++count != failAt) return false;
        if (kill) ::kill(::getpid(), SIGKILL);
        step_ = err;
        return true;
    }
    rt::PosixFileOps real_;
    int step_ = 0;
};

void fresh(const std::string& dir) {
    fs::remove_all(dir);
    fs::create_directories(dir);
}

// Saves generations 1 and 2 (so a backup exists) the way earlier runs would; `damaged`
// then spoils the main file, so the write-out first has to keep it aside. Returns the
// generation a start finds.
int prepare(const std::string& path, bool damaged = false) {
    for (int g = 1; g <= 2; ++g) {
        rt::Store s;
        s.open(path);
        writeGeneration(s, g);
        if (!s.flush()) fail("could not prepare " + path);
    }
    if (!damaged) return 2;
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    std::fseek(f, 40, SEEK_SET);
    std::fputc('#', f);
    std::fclose(f);
    return 1;
}

// How many operations one write-out of generation 3 over a prepared store takes.
int operationsOfAWrite(const std::string& dir, bool damaged) {
    fresh(dir);
    const std::string path = dir + "/progress.save";
    prepare(path, damaged);
    InjectingFileOps ops;
    rt::Store s(ops);
    s.open(path);
    writeGeneration(s, 3);
    ops.count = 0;
    s.flush();
    return ops.count;
}

int kills(const std::string& dir, int rounds) {
    fresh(dir);
    const std::string path = dir + "/progress.save";
    prepare(path);
    std::mt19937 rng(std::random_device{}());
    std::uniform_int_distribution<int> delayMicros(500, 30000);
    int last = 2, intact = 0, writes = 0;
    for (int round = 0; round < rounds; ++round) {
        const pid_t child = ::fork();
        if (child == 0) {
            rt::Store s;
            s.open(path);
            const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            for (int g = s.getInt("generation") + 1; std::chrono::steady_clock::now() < stop; ++g) {
                writeGeneration(s, g);
                s.flush();
            }
            ::_exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const int g = generationOn(path);
        if (g < last) fail("round " + std::to_string(round) + ": found generation " + std::to_string(g) +
                           " after " + std::to_string(last));
        else ++intact;
        writes += g - last;
        last = std::max(last, g);
    }
    std::printf("kills: %d\nstores intact: %d\nwrites completed: %d\n", rounds, intact, writes);
    return 0;
}

int opFaults(const std::string& dir) {
    const std::string path = dir + "/progress.save";
    int injected = 0, held = 0, most = 0;
    for (bool damaged : {false, true})
    for (int err : {EIO, ENOSPC, EACCES, EROFS, EDQUOT}) {
        const int n = operationsOfAWrite(dir, damaged);
        most = std::max(most, n);
        for (int k = 1; k <= n; ++k) {
            fresh(dir);
            const int old = prepare(path, damaged);
            int warnings = 0;
            {
                InjectingFileOps ops;
                rt::Store s(ops, [&](const std::string& w) { warnings += w.starts_with("could not save"); });
                s.open(path);
                writeGeneration(s, 3);
                ops.count = 0;
                ops.failAt = k;
                ops.err = err;
                const bool ok = s.flush();
                ++injected;
                const int g = generationOn(path);
                // The old progress or the new, never less; a failed write says so once and retries.
                bool good = ok ? g == 3 : g == old || g == 3;
                if (!ok) {
                    good = good && warnings == 1 && s.dirty();
                    ops.failAt = 0;
                    good = good && s.flush() && generationOn(path) == 3;
                }
                if (good) ++held;
                else fail("fault " + std::to_string(err) + " at operation " + std::to_string(k) + ": generation " +
                          std::to_string(g));
            }
        }
    }
    std::printf("operations per write: up to %d\nfaults injected: %d\nfaults held: %d\n", most, injected, held);
    return 0;
}

int opKills(const std::string& dir) {
    const std::string path = dir + "/progress.save";
    int made = 0, intact = 0;
    for (bool damaged : {false, true})
    for (int k = 1, n = operationsOfAWrite(dir, damaged); k <= n; ++k) {
        fresh(dir);
        const int old = prepare(path, damaged);
        const pid_t child = ::fork();
        if (child == 0) {
            InjectingFileOps ops;
            rt::Store s(ops);
            s.open(path);
            writeGeneration(s, 3);
            ops.count = 0;
            ops.failAt = k;
            ops.kill = true;
            s.flush();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFSIGNALED(status)) ++made;
        const int g = generationOn(path);
        if (g == old || g == 3) ++intact;
        else fail("killed at operation " + std::to_string(k) + ": generation " + std::to_string(g));
        // And the next run saves over whatever was left behind.
        rt::Store next;
        next.open(path);
        writeGeneration(next, 4);
        if (!next.flush() || generationOn(path) != 4) fail("no write after a kill at operation " + std::to_string(k));
    }
    std::printf("kills at operations: %d\nstores intact after them: %d\n", made, intact);
    return 0;
}

// What is in `dir`, names and bytes, to see that nothing there changed.
std::string snapshot(const fs::path& dir) {
    std::string out;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::ifstream in(e.path(), std::ios::binary);
        out += e.path().filename().string() + ": " +
               std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) + "\n";
    }
    return out;
}

// Something put at one of the store's places, made at `at`; `elsewhere` is a folder
// outside the save folder for links to lead to.
struct Thing {
    const char* name;
    std::function<void(const std::string& at, const fs::path& elsewhere)> make;
    bool file;       // a regular file (or a link to one), which the store may read and replace
    bool goodCopy;   // a link to `theirs`, a copy of the good progress file outside
    bool link;
};

const Thing kThings[] = {
    {"a FIFO", [](const std::string& at, const fs::path&) { ::mkfifo(at.c_str(), 0644); }, false, false, false},
    {"a link to /dev/zero", [](const std::string& at, const fs::path&) { fs::create_symlink("/dev/zero", at); },
     false, false, true},
    {"a link to /dev/full", [](const std::string& at, const fs::path&) { fs::create_symlink("/dev/full", at); },
     false, false, true},
    {"a link to /dev/urandom",
     [](const std::string& at, const fs::path&) { fs::create_symlink("/dev/urandom", at); }, false, false, true},
    {"a folder",
     [](const std::string& at, const fs::path&) {
         fs::create_directory(at);
         std::ofstream(at + "/holiday.jpg") << "pictures";
     },
     false, false, false},
    {"a 4 GB sparse file",
     [](const std::string& at, const fs::path&) {
         std::ofstream(at).close();
         fs::resize_file(at, std::uintmax_t{4} << 30);
     },
     true, false, false},
    {"a link out of the folder",
     [](const std::string& at, const fs::path& elsewhere) { fs::create_symlink(elsewhere / "theirs", at); }, true,
     true, true},
    {"a dangling link out of the folder",
     [](const std::string& at, const fs::path& elsewhere) { fs::create_symlink(elsewhere / "none", at); }, true,
     false, true},
};

// One thing at one place, in a child process so that a start that blocks is seen (and
// ended) rather than stopping the probe: the game starts, loads the backup where the
// progress file is unusable, says so, saves where it can and never writes elsewhere.
bool specialCase(const std::string& dir, const Thing& thing, const std::string& place) {
    std::fflush(stdout);  // or the child would print it again
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(30);
        const fs::path elsewhere = dir + "-elsewhere";
        fresh(dir);
        fresh(elsewhere.string());
        const std::string path = dir + "/progress.save";
        prepare(path);
        fs::copy_file(path, elsewhere / "theirs");
        fs::remove(path + place);
        thing.make(path + place, elsewhere);
        const std::string outside = snapshot(elsewhere);

        std::vector<std::string> warnings;
        bool held = true;
        auto expect = [&](bool ok, const std::string& what) {
            if (!ok) fail(std::string(thing.name) + " at '" + place + "': " + what);
            held = held && ok;
        };
        {
            rt::Store s(rt::systemFileOps(), [&](const std::string& w) { warnings.push_back(w); });
            s.open(path);
            const bool atMain = place.empty();
            const int loads = atMain && !thing.goodCopy ? 1 : 2;
            expect(wholeGeneration(s) && s.getInt("generation") == loads,
                   "started on generation " + std::to_string(s.getInt("generation")));
            auto reported = [&](const std::string& file) {
                return std::any_of(warnings.begin(), warnings.end(),
                                   [&](const std::string& w) { return w.find("'" + file + "'") != std::string::npos; });
            };
            if (loads == 1) expect(reported(path), "no warning names the progress file");
            if (place == ".lock" && (!thing.file || thing.link)) {
                expect(reported(path + ".lock"), "no warning names the lock");
            }
            writeGeneration(s, 3);
            const bool saves = !atMain || thing.file;
            expect(s.flush() == saves, saves ? "progress not saved" : "progress saved over it");
            expect(generationOn(path) == (saves ? 3 : loads), "the next start finds generation " +
                                                                   std::to_string(generationOn(path)));
        }
        expect(snapshot(elsewhere) == outside, "something outside the save folder changed");
        std::fflush(stdout);
        ::_exit(held ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) fail(std::string(thing.name) + " at '" + place + "': the start did not end");
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int special(const std::string& dir) {
    int cases = 0, held = 0;
    for (const Thing& thing : kThings)
    for (const std::string place : {"", ".bak", ".tmp", ".lock"}) {
        ++cases;
        held += specialCase(dir, thing, place);
    }
    fs::remove_all(dir);
    fs::remove_all(dir + "-elsewhere");
    std::printf("special files at the store's places: %d\nheld: %d\n", cases, held);
    return 0;
}

int save(const std::string& path) {
    rt::Store s;
    s.open(path);
    writeGeneration(s, 1);
    if (!s.flush()) fail("could not save " + path);
    return 0;
}

int writeFails(const std::string& path) {
    const int before = generationOn(path);
    std::vector<std::string> warnings;
    {
        rt::Store s(rt::systemFileOps(), [&](const std::string& w) { warnings.push_back(w); });
        s.open(path);
        writeGeneration(s, 6);  // the largest generation: more than a small full disk takes
        s.setString("padding", std::string(256 * 1024, 'x'));
        if (s.flush()) fail("a write to " + path + " succeeded");
        s.flush();
    }
    if (generationOn(path) != before) fail("the progress in " + path + " changed");
    if (warnings.size() != 1) fail(std::to_string(warnings.size()) + " warnings instead of 1");
    for (const std::string& w : warnings) std::printf("warning: %s\n", w.c_str());
    std::printf("progress kept: %d\n", generationOn(path) == before ? 1 : 0);
    return 0;
}

int check(const std::string& path) {
    rt::Store s;
    const char* names[] = {"fresh", "loaded", "from-backup", "reset"};
    std::printf("progress: %s\n", names[static_cast<int>(s.open(path))]);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string cmd = argc > 1 ? argv[1] : "";
    const std::string arg = argc > 2 ? argv[2] : "";
    if (cmd == "kills" && argc == 4) kills(arg, std::atoi(argv[3]));
    else if (cmd == "op-faults" && argc == 3) opFaults(arg);
    else if (cmd == "op-kills" && argc == 3) opKills(arg);
    else if (cmd == "special" && argc == 3) special(arg);
    else if (cmd == "save" && argc == 3) save(arg);
    else if (cmd == "write-fails" && argc == 3) writeFails(arg);
    else if (cmd == "check" && argc == 3) check(arg);
    else {
        std::fprintf(stderr, "usage: store_probe kills DIR ROUNDS | op-faults DIR | op-kills DIR | special DIR | "
                             "save FILE | write-fails FILE | check FILE\n");
        return 2;
    }
    return failures == 0 ? 0 : 1;
}
