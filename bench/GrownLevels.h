// Copies of level 1 with more of one thing in them, for the growth curves of
// scripts/bench: how a step's cost grows with what a level holds.
#pragma once

#include <string>

namespace bench {

enum class Growth {
    SpreadSoldiers,  // n soldiers spread over the ground, turn markers at each stretch's ends
    PiledSoldiers,   // n soldiers shared out over the places of level 1's soldiers in play
    Coins,           // n coins spread over the ground
    Length,          // the level n times over, end to end, with everything in it
};

// "spread-soldiers", "piled-soldiers", "coins" or "length"; throws std::runtime_error
// for any other name.
Growth growthNamed(const std::string& name);

// A scratch copy of the content folder whose Game1 is level 1 grown by n; removed with
// this object. Soldiers and coins replace the level's own (n is how many there are).
class GrownContent {
public:
    GrownContent(const std::string& contentDir, Growth what, int n);
    ~GrownContent();
    GrownContent(const GrownContent&) = delete;
    GrownContent& operator=(const GrownContent&) = delete;

    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
};

}  // namespace bench
