// Shared by the fuzz targets: a property check that stops the run, a plain
// reference for where characters start, and a reader that cuts the fuzzer's
// bytes into the arguments a target needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "host/text.h"

[[noreturn]] inline void property_failed(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: property does not hold: %s\n", file, line, what);
    std::abort();
}

// Aborts on a false property, so libFuzzer reports the input and keeps it.
#define REQUIRE(condition) ((condition) ? (void)0 : property_failed(#condition, __FILE__, __LINE__))

// starts[i] is true when byte i opens a character under the rule of host/text.h:
// a byte from 0x80 and whatever byte follows it are one character.
inline std::vector<bool> character_starts(const Text& t)
{
    std::vector<bool> starts(t.size(), false);
    for (std::size_t i = 0; i < t.size(); ++i) {
        starts[i] = true;
        if (static_cast<unsigned char>(t[i]) >= 0x80) ++i;
    }
    return starts;
}

// The characters of a GBK text as Windows (code page 936) converts it: a lead
// byte (0x81 to 0xFE) and a trail byte (0x40 to 0xFE, not 0x7F) are one
// character; any other byte, 0x80 and 0xFF included, stands alone.
inline std::vector<Text> gbk_characters(const Text& t)
{
    std::vector<Text> characters;
    for (std::size_t i = 0; i < t.size();) {
        const unsigned char lead = static_cast<unsigned char>(t[i]);
        const bool pair = lead >= 0x81 && lead <= 0xFE && i + 1 < t.size() &&
                          static_cast<unsigned char>(t[i + 1]) >= 0x40 && static_cast<unsigned char>(t[i + 1]) <= 0xFE &&
                          t[i + 1] != 0x7F;
        const std::size_t n = pair ? 2 : 1;
        characters.push_back(t.substr(i, n));
        i += n;
    }
    return characters;
}

// Takes arguments off the front of the input; past its end everything is empty or zero.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return at_ == size_; }

    std::uint8_t byte() { return empty() ? 0 : data_[at_++]; }

    // Four bytes, least significant first, so a seed can name any int32 (INT32_MIN included).
    std::int32_t number()
    {
        std::uint32_t v = 0;
        for (int shift = 0; shift < 32; shift += 8) v |= static_cast<std::uint32_t>(byte()) << shift;
        return static_cast<std::int32_t>(v);
    }

    // A length byte, then that many bytes (fewer when the input ends first).
    Text piece()
    {
        std::size_t n = byte();
        if (n > size_ - at_) n = size_ - at_;
        Text t(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return t;
    }

    Text rest()
    {
        Text t(reinterpret_cast<const char*>(data_ + at_), size_ - at_);
        at_ = size_;
        return t;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};
