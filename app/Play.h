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
    int frames = 0;         // above 0: quit after this many frames
    std::string screenshot; // with frames: save the last frame's picture here (PNG)
};

int play(const rt::Registry& registry, const PlayOptions& options);

}  // namespace mirage
