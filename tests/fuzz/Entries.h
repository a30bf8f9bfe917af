// What the fuzzers and the regression replay feed bytes to: each entry hands its input
// to one loader the way the game does and returns normally whatever the bytes are. A
// crash, a sanitizer report or an uncaught exception is a bug of that loader.
#pragma once

#include <string_view>
#include <vector>

namespace fuzz {

struct Target {
    const char* name;
    void (*run)(std::string_view bytes);
};

const std::vector<Target>& targets();
const Target* target(std::string_view name);

}  // namespace fuzz
