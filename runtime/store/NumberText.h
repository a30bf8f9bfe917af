#pragma once
// The shortest decimal text that reads back as exactly the same float or double, in the
// form std::to_chars(first, last, value) gives: fixed or scientific, whichever is shorter,
// fixed on a tie ("0.1", "1e+20", "123456", "1e-07", "-0"); a whole number in fixed form
// shows all its digits.
//
// Written with snprintf and strtod rather than std::to_chars because not every standard
// library the game builds with has floating-point to_chars (the browser's libc++ lacks it
// for float). The precision search tries at most 9 (float) or 17 (double) conversions,
// which is cheap next to the file writes and recordings that use it.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>

namespace rt {

template <class T>
std::string shortestNumberText(T value) {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, double>);
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";

    // The fewest significant digits that round-trip; %.*e rounds correctly, so the first
    // precision that reads back is also the closest text of that length.
    constexpr int kMaxDigits = std::is_same_v<T, float> ? 9 : 17;
    char sci[40];
    for (int digits = 1; digits <= kMaxDigits; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
        const T back = std::is_same_v<T, float> ? static_cast<T>(std::strtof(sci, nullptr))
                                                : static_cast<T>(std::strtod(sci, nullptr));
        if (back == value) break;
    }

    // Take the digits and the exponent out of "-d.ddde+XX" to write the fixed form.
    const std::string s(sci);
    const bool negative = s[0] == '-';
    const std::size_t e = s.find('e');
    std::string mantissa = s.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
    std::string digits;
    for (char c : mantissa)
        if (c != '.') digits += c;
    const int exponent = std::atoi(s.c_str() + e + 1);
    const int count = static_cast<int>(digits.size());

    std::string fixed;
    if (exponent >= count - 1) {
        // A whole number in fixed form is written exactly, as to_chars does: the length
        // is the same as the shortest digits padded with zeros.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
        fixed = whole;
    } else if (exponent >= 0) {
        fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + '.' +
                digits.substr(static_cast<std::size_t>(exponent + 1));
    } else {
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    if (negative) fixed.insert(0, 1, '-');
    return fixed.size() <= s.size() ? fixed : s;
}

}  // namespace rt
