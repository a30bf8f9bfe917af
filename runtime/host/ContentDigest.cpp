/*
 * Looks up the scene's entry, gathers the data files under the content root, sorts their relative
 * paths and feeds them to one Digest. On failure it returns false with the reason in error and
 * leaves digest as it was, since the value is stored only after the last file is read.
 */
#include "runtime/host/ContentDigest.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "runtime/content/Content.h"
#include "runtime/host/Digest.h"

namespace rt {

namespace fs = std::filesystem;

bool contentDigest(const Content& content, const std::string& scene, uint64_t& digest, std::string& error) {
    const std::vector<SceneEntry>& scenes = content.scenes();
    auto own = std::find_if(scenes.begin(), scenes.end(), [&](const SceneEntry& e) { return e.name == scene; });
    if (own == scenes.end()) {
        error = "there is no scene named '" + scene + "' in content/scenes.json";
        return false;
    }
    // Without its own file the digest would be some other content's: in a browser, a
    // scene's file comes when the scene is first asked for.
    std::error_code here;
    if (!fs::is_regular_file(fs::path(content.root()) / own->file, here)) {
        error = "the file '" + own->file + "' of " + scene + " is not here";
        return false;
    }
    std::set<std::string> others;
    // Compared by file, not by scene name, so a file shared with another scene still counts.
    for (const SceneEntry& e : scenes)
        if (e.file != own->file) others.insert(e.file);

    // Extensions match exactly, case included: a.tmj is taken, a.TMJ is not.
    static const std::set<std::string> kData{".json", ".tmj", ".tsj", ".tsx"};
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(content.root(), ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || !kData.count(it->path().extension().string())) continue;
        // Forward slashes on every platform, the form the scene list must use for the lookup in
        // others to match.
        std::string relative = fs::relative(it->path(), content.root(), ec).generic_string();
        if (!others.count(relative)) files.push_back(std::move(relative));
    }
    if (ec) {
        error = "cannot list " + content.root() + ": " + ec.message();
        return false;
    }
    // Directory iteration has no specified order, and the order of feeding must not depend on the
    // file system.
    std::sort(files.begin(), files.end());
    Digest d;
    for (const std::string& file : files) {
        std::ifstream in(fs::path(content.root()) / file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad() || !in.is_open()) {
            error = "cannot read " + file;
            return false;
        }
        d.text(file);
        d.text(bytes);
    }
    digest = d.value();
    return true;
}

}  // namespace rt
