// Content that comes after start-up.
//
// A browser does not download the whole content folder before the first menu: a scene's
// files come when the scene is first asked for. Until they are here the scene list knows
// them as coming, a load of that scene waits for them (a background load reports the
// download as the first part of its progress, below 0.3), and a sound asked for early
// plays once its file is here. The platform that downloads says where a scene stands;
// without one (a desktop, headless runs, tests) every file is here from the start.
#pragma once

#include <cstdint>
#include <string_view>

namespace rt {

class ContentArrival {
public:
    enum class State {
        Here,    // every file the scene plays from is in content/
        Coming,  // being downloaded
        Failed,  // could not be downloaded (the platform has told the player why);
                 // asking again tries again
    };
    struct Status {
        State state = State::Here;
        float fraction = 1;  // of the download, 0 to 1, while Coming
    };

    virtual ~ContentArrival() = default;
    // Whether a file of content/ (relative, e.g. "levels/Game3.tmj") that is not here
    // yet will come when a scene needs it.
    virtual bool willCome(std::string_view file) const = 0;
    // Asks for the files of the scene called `scene` (once; again after a failure) and
    // says where they are.
    virtual Status need(std::string_view scene) = 0;
    // A number that grows whenever files have arrived: what waits on a file looks again.
    virtual uint64_t arrivals() const = 0;
};

}  // namespace rt
