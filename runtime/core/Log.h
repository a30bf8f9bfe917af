// The runtime's diagnostic log: plain message lines, kept for the headless dump and
// echoed to standard error. Warnings and errors carry a prefix so a player's log is
// readable; game lines are written exactly as given.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rt {

class Log {
public:
    enum class Level { Info, Warning, Error };
    struct Line {
        Level level;
        std::string text;
    };

    // A plain line, exactly as given (the game's own diagnostic lines).
    void write(std::string_view text);
    void warn(std::string_view text);
    void error(std::string_view text);

    const std::vector<Line>& lines() const { return lines_; }
    bool hasErrors() const;
    void clear() { lines_.clear(); }

    // Lines are echoed to stderr unless silenced (tests keep their output quiet).
    void setEcho(bool echo) { echo_ = echo; }

private:
    void add(Level level, std::string_view text);

    std::vector<Line> lines_;
    bool echo_ = true;
};

}  // namespace rt
