/*
 * Picks the folder for saved progress from the environment and makes what is missing of it.
 * findSaveFolder settles on a data folder, then on an existing folder to build from, and only then
 * creates anything; a failure at any step comes back as text in `problem` with `path` left empty.
 * userSaveFolder runs this once and keeps the answer for the process.
 */
#include "runtime/store/SaveFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>

#include <sys/stat.h>

#include "runtime/store/FileOps.h"

namespace rt {
namespace {

namespace fs = std::filesystem;

// stat follows symbolic links, so a link to a folder counts as one.
bool isFolder(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// An absolute path from the environment, or empty: the XDG rules ignore empty and relative values.
fs::path absoluteEnv(const EnvLookup& env, const char* name) {
    const char* v = env(name);
    if (!v || !*v) return {};
    fs::path p(v);
    return p.is_absolute() ? p.lexically_normal() : fs::path();
}

// True when `inner` is `outer` or lies beneath it (both normalised).
bool within(const fs::path& inner, const fs::path& outer) {
    // Compares whole path elements, so /home/ab is not within /home/a. A trailing slash gives
    // `outer` a last, empty element, which the second test lets pass: /home/a/x is within
    // /home/a/.
    auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return o == outer.end() || (std::next(o) == outer.end() && o->empty());
}

// Makes the folders of `target` below the existing `anchor`, one by one.
int makeBelow(const fs::path& anchor, const fs::path& target) {
    fs::path at = anchor;
    for (const fs::path& part : target.lexically_relative(anchor)) {
        if (part.empty() || part == ".") continue;
        at /= part;
        // An existing entry is no error here, but it may be a plain file, which the folder check
        // below turns into ENOTDIR.
        if (::mkdir(at.c_str(), 0700) != 0 && errno != EEXIST) return errno;
        if (!isFolder(at)) return ENOTDIR;
    }
    return 0;
}

}  // namespace

SaveFolder findSaveFolder(std::string_view org, std::string_view app, const EnvLookup& env) {
    SaveFolder out;
    const fs::path home = absoluteEnv(env, "HOME");
    const bool homeExists = !home.empty() && isFolder(home);
#ifdef __APPLE__
    // The place macOS gives applications' data; the XDG variables mean nothing there.
    fs::path data;
    const fs::path below = fs::path("Library") / "Application Support";
#else
    fs::path data = absoluteEnv(env, "XDG_DATA_HOME");
    const fs::path below = fs::path(".local") / "share";
#endif
    if (data.empty()) {
        if (!homeExists) {
            out.problem = home.empty() ? "neither XDG_DATA_HOME nor HOME is set"
                                       : "the home folder '" + home.string() + "' does not exist";
            return out;
        }
        data = home / below;
    }
    fs::path anchor;
    // The anchor is where creation starts: with the home folder as anchor, .local and share are
    // made too if missing.
    if (isFolder(data)) anchor = data;
    else if (homeExists && within(data, home)) anchor = home;
    else {
        out.problem = "the data folder '" + data.string() + "' does not exist";
        return out;
    }
    const fs::path folder = data / std::string(org) / std::string(app);
    if (int err = makeBelow(anchor, folder)) {
        out.problem = "cannot make the folder '" + folder.string() + "' (" + describeError(err) + ")";
        return out;
    }
    out.path = folder.string() + "/";
    return out;
}

std::string userSaveFolder() {
    // The static makes the search and its message happen once; later changes to the environment
    // have no effect.
    static const std::string path = [] {
        SaveFolder f = findSaveFolder("mirage", "mirage-run", [](const char* name) { return std::getenv(name); });
        if (f.path.empty()) std::fprintf(stderr, "mirage: progress will not be kept: %s\n", f.problem.c_str());
        return f.path;
    }();
    return path;
}

}  // namespace rt
