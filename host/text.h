// Text and TextList: the byte strings (code page 936) every part of the program
// passes around, and the list that owns them. Nothing here needs <windows.h>,
// so this builds and is tested on any platform.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A GBK byte string. Lengths and positions count bytes; positions are 1-based.
using Text = std::string;

// True for a byte that opens a two-byte character (0x80 and above): the rule
// of the Text operations below.
inline bool is_lead_byte(unsigned char byte) { return byte >= 0x80; }

// Bytes of the character that starts at byte i of t as code page 936 reads it
// (the way Windows converts names): a lead byte 0x81..0xFE and a trail byte
// 0x40..0xFE (not 0x7F) are one character; any other byte stands alone.
inline std::size_t code_page_character_length(const Text& t, std::size_t i)
{
    const unsigned char lead = static_cast<unsigned char>(t[i]);
    if (lead < 0x81 || lead == 0xFF || i + 1 >= t.size()) return 1;
    const unsigned char trail = static_cast<unsigned char>(t[i + 1]);
    return trail >= 0x40 && trail != 0x7F && trail != 0xFF ? 2 : 1;
}

// Number of bytes of t.
int length(const Text& t);

// The first min(n, length) bytes; empty for n <= 0. May split a character.
Text left(const Text& t, int n);

// The last min(n, length) bytes; empty for n <= 0. May split a character.
Text right(const Text& t, int n);

// 1-based position of the last occurrence of s in t that starts where a
// character starts (a byte >= 0x80 and the byte after it are one character),
// or -1. An empty s gives 1 for a non-empty t and -1 for an empty one.
int find_last(const Text& t, const Text& s);

// Plain decimal, "-" when negative, no padding or grouping.
Text to_text(std::int32_t i);

// True when the last character of t (stepping over two-byte characters from
// the start) is a backslash; a 0x5C trail byte does not count.
bool ends_with_backslash(const Text& t);

// An ordered list of texts, indexed from 1, owning private copies of its
// entries. The bytes live in large shared blocks so a cache of tens of
// thousands of paths costs little more than the paths themselves.
class TextList {
public:
    TextList() = default;
    TextList(const TextList&) = delete;
    TextList& operator=(const TextList&) = delete;
    TextList(TextList&& other) noexcept { take(other); }
    TextList& operator=(TextList&& other) noexcept
    {
        if (this != &other) take(other);
        return *this;
    }

    void append(std::string_view t);
    // Removes every entry and gives their memory back.
    void clear();
    int size() const { return static_cast<int>(entries_.size()); }
    // Entry i, 1 <= i <= size().
    std::string_view view(int i) const;
    Text at(int i) const { return Text(view(i)); }

private:
    // Eight bytes an entry, where a pointer and a length take sixteen on a
    // 64-bit build: the inventory of a large cache holds one for every file.
    struct Entry {
        std::uint32_t block;   // index into blocks_
        std::uint16_t offset;  // where the entry begins in its block
        std::uint16_t length;  // its bytes, or long_entry
    };
    static constexpr std::size_t block_size = 64 * 1024;
    // An entry longer than a quarter block has a block of its own, which
    // begins with the entry's length (a std::size_t).
    static constexpr std::size_t long_entry_size = block_size / 4;
    static constexpr std::uint16_t long_entry = 0xFFFF;
    static_assert(long_entry > long_entry_size, "a short entry's length never reads as long_entry");

    void take(TextList& other);

    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t filling_ = 0;  // the block being filled, while block_used_ < block_size
    std::size_t block_used_ = block_size;
    std::vector<Entry> entries_;
};

inline void append(TextList& list, std::string_view t) { list.append(t); }
inline void clear(TextList& list) { list.clear(); }
inline int size(const TextList& list) { return list.size(); }
