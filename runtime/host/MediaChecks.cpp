/*
 * Walks the content folder, collects the pictures and sounds by extension, then has each header
 * read in sorted order. Each failure becomes a problem named by the file's path relative to the
 * content root.
 */
#include "runtime/host/MediaChecks.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "runtime/audio/SoundHeader.h"
#include "runtime/render/PictureHeader.h"

namespace rt {

void checkMediaHeaders(const Content& content, Problems& problems) {
    namespace fs = std::filesystem;
    const fs::path root(content.root());
    std::vector<fs::path> files;
    std::error_code ec;
    // The error_code forms report a folder that cannot be read through `ec` instead of throwing.
    // Such an error ends the walk, and the files gathered before it are still checked below.
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path ext = it->path().extension();
        if (ext == ".png" || ext == ".wav" || ext == ".ogg") files.push_back(it->path());
    }
    if (ec) problems.add(root.filename().string(), "", "cannot list the pictures and sounds (" + ec.message() + ")");
    std::sort(files.begin(), files.end());  // the report in the same order everywhere
    for (const fs::path& file : files) {
        std::string why;
        PictureHeader picture;
        SoundHeader sound;
        // No renderer here: pictures meet the pixel budget, which holds everywhere.
        const bool ok = file.extension() == ".png" ? readPictureFile(file.string(), {}, picture, why)
                                                   : readSoundFile(file.string(), sound, why);
        if (!ok) problems.add(file.lexically_relative(root).generic_string(), "", why);
    }
}

}  // namespace rt
