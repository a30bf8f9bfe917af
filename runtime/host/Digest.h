// FNV-1a, 64 bits: a digest that is the same on every build and platform (fixed-width
// arithmetic, bytes fed in one defined order, little-endian numbers, floats by their bit
// patterns), which std::hash is not. The run files' state and content digests use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace rt {

class Digest {
public:
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value_ ^= p[i];
            value_ *= 0x100000001b3ull;
        }
    }
    void u64(uint64_t v) {
        unsigned char b[8];
        for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
        bytes(b, sizeof b);
    }
    void u32(uint32_t v) { u64(v); }
    // By memcpy: the browser build's standard library has no std::bit_cast.
    void f32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        u32(bits);
    }
    // The length first, so that "ab","c" and "a","bc" differ.
    void text(std::string_view s) {
        u64(s.size());
        bytes(s.data(), s.size());
    }
    uint64_t value() const { return value_; }

    // Sixteen lowercase hexadecimal digits, and back (false unless exactly that).
    static std::string hex(uint64_t v);
    static bool fromHex(std::string_view text, uint64_t& v);

private:
    uint64_t value_ = 0xcbf29ce484222325ull;
};

inline std::string Digest::hex(uint64_t v) {
    std::string s(16, '0');
    for (int i = 15; i >= 0; --i, v >>= 4) s[static_cast<std::size_t>(i)] = "0123456789abcdef"[v & 15];
    return s;
}

inline bool Digest::fromHex(std::string_view text, uint64_t& v) {
    if (text.size() != 16) return false;
    v = 0;
    for (char c : text) {
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) return false;
        v = v << 4 | static_cast<uint64_t>(d);
    }
    return true;
}

}  // namespace rt
