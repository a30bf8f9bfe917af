/*
 * Turns a float into digits in a stack buffer, then appends them to a string or hands them to a
 * text widget.
 */
#include "game/levels/WholeNumber.h"

#include <charconv>
#include <string_view>

namespace {
// Room for any long long with its sign.
using Digits = char[21];

// The view points into buf and is valid only while the caller's buffer lives. The cast drops any
// fraction.
std::string_view digitsOf(float value, Digits& buf) {
    char* end = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(value)).ptr;
    return {buf, static_cast<size_t>(end - buf)};
}
}  // namespace

void appendWhole(std::string& out, float value) {
    Digits buf;
    out += digitsOf(value, buf);
}

void showWhole(rt::Text& text, float value) {
    Digits buf;
    text.setText(digitsOf(value, buf));
}
