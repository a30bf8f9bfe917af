// The levels' recorded runs (tests/replays/GameN.txt) as the window tests play them.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#ifndef MIRAGE_TEST_REPLAY_DIR
#error "MIRAGE_TEST_REPLAY_DIR must name the folder of recorded runs"
#endif

namespace testing_support {

inline std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Level 1's recorded run with every command `frames` later: the hero waits, and reaches
// the flag a little later.
inline std::string level1Waiting(int frames) {
    std::istringstream in(readAll(std::string(MIRAGE_TEST_REPLAY_DIR) + "/Game1.txt"));
    std::string out;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t space = line.find(' ');
        out += std::to_string(std::stoi(line.substr(0, space)) + frames) + line.substr(space) + "\n";
    }
    return out;
}

}  // namespace testing_support
