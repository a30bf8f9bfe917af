#include "runtime/core/Log.h"

#include <cstdio>

namespace rt {

void Log::write(std::string_view text) { add(Level::Info, text); }
void Log::warn(std::string_view text) { add(Level::Warning, text); }
void Log::error(std::string_view text) { add(Level::Error, text); }

bool Log::hasErrors() const {
    for (const Line& l : lines_)
        if (l.level == Level::Error) return true;
    return false;
}

void Log::add(Level level, std::string_view text) {
    // Keep the log bounded: a component that fails every frame must not grow it forever.
    constexpr size_t kMaxLines = 10000;
    if (lines_.size() < kMaxLines) lines_.push_back({level, std::string(text)});
    if (!echo_) return;
    const char* prefix = level == Level::Warning ? "warning: " : level == Level::Error ? "error: " : "";
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

}  // namespace rt
