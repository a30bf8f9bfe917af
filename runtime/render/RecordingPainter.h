// A Painter for tests: it draws nothing and keeps every call, in order. Text measures
// half its pixel height per character and one pixel height per line, so layouts can be
// worked out by hand.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/render/Painter.h"

namespace rt {

class RecordingPainter : public Painter {
public:
    struct Call {
        enum class Kind { Image, Fill, Text };
        Kind kind;
        std::string what;  // the sprite name or the text; empty for fills
        RectF dst;
        Color color;
        float pixelHeight = 0;  // text only
        float align = 0;        // text only
    };

    explicit RecordingPainter(int width = 1920, int height = 1080) : width_(width), height_(height) {}

    int width() const override { return width_; }
    int height() const override { return height_; }
    void image(std::string_view sprite, RectF dst, Color tint = {}) override {
        calls.push_back({Call::Kind::Image, std::string(sprite), dst, tint});
    }
    void fill(RectF dst, Color color) override { calls.push_back({Call::Kind::Fill, {}, dst, color}); }
    void text(std::string_view text, RectF dst, float pixelHeight, float align, Color color) override {
        calls.push_back({Call::Kind::Text, std::string(text), dst, color, pixelHeight, align});
    }
    Vec2 measureText(std::string_view text, float pixelHeight) override {
        size_t lines = 1, line = 0, widest = 0;
        for (char c : text) {
            line = c == '\n' ? 0 : line + 1;
            lines += c == '\n';
            widest = std::max(widest, line);
        }
        return {static_cast<float>(widest) * pixelHeight / 2, static_cast<float>(lines) * pixelHeight};
    }

    std::vector<Call> calls;

private:
    int width_, height_;
};

}  // namespace rt
