// The game in a window.
#pragma once

#include <string>

namespace rt {
class Registry;
}

namespace mirage {

struct PlayOptions {
    std::string contentDir;
    std::string storeFile;  // empty: the player's data folder
    std::string scene;      // empty: the first scene of the list
};

int play(const rt::Registry& registry, const PlayOptions& options);

}  // namespace mirage
