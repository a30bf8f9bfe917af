// Where progress lives on a desktop: the XDG data folder, as the freedesktop base
// directory rules have it, and never anywhere else.
//
// - $XDG_DATA_HOME when it is set to an absolute path (empty or relative: as if unset),
//   else $HOME/.local/share.
// - $HOME counts only when it names an existing folder.
// - Missing folders are made (mode 0700) only beneath one that exists: the data folder
//   itself, or the home folder when the data folder lies inside it. A game never makes
//   a home folder, nor folders at the root of the file system.
// - With no usable place the answer says why; the game plays on without saving.
// - On macOS the data folder is $HOME/Library/Application Support, under the same rules.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace rt {

struct SaveFolder {
    std::string path;     // ends in '/'; empty when there is no usable place
    std::string problem;  // why not, when path is empty
};

using EnvLookup = std::function<const char*(const char* name)>;

// `<data folder>/<org>/<app>/`, made if need be.
SaveFolder findSaveFolder(std::string_view org, std::string_view app, const EnvLookup& env);

// This game's save folder in the process's environment (ending in '/'), or "" after
// saying once on stderr that progress will not be kept.
std::string userSaveFolder();

}  // namespace rt
