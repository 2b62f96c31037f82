// Byte-level text operations over GBK strings.
#include "host/text.h"

#include <cstring>

int length(const Text& t) { return static_cast<int>(t.size()); }

Text left(const Text& t, int n)
{
    if (n <= 0) return Text();
    return t.substr(0, static_cast<std::size_t>(n) < t.size() ? static_cast<std::size_t>(n) : t.size());
}

Text right(const Text& t, int n)
{
    if (n <= 0) return Text();
    std::size_t count = static_cast<std::size_t>(n) < t.size() ? static_cast<std::size_t>(n) : t.size();
    return t.substr(t.size() - count);
}

int find_last(const Text& t, const Text& s)
{
    if (t.empty()) return -1;
    if (s.empty()) return 1;
    int found = -1;
    const std::size_t n = t.size();
    std::size_t i = 0;
    while (i < n) {
        if (n - i >= s.size() && std::memcmp(t.data() + i, s.data(), s.size()) == 0)
            found = static_cast<int>(i) + 1;
        // A lead byte and the byte after it are one character: the trail byte
        // is never the start of a match.
        i += is_lead_byte(static_cast<unsigned char>(t[i])) ? 2 : 1;
    }
    return found;
}

Text to_text(std::int32_t i)
{
    // Work in 64 bits so the most negative value needs no special case.
    std::int64_t v = i;
    bool negative = v < 0;
    if (negative) v = -v;
    char digits[24];
    int pos = 0;
    do {
        digits[pos++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    Text out;
    if (negative) out.push_back('-');
    while (pos > 0) out.push_back(digits[--pos]);
    return out;
}

bool ends_with_backslash(const Text& t)
{
    if (t.empty()) return false;
    std::size_t i = 0, last = 0;
    while (i < t.size()) {
        last = i;
        i += is_lead_byte(static_cast<unsigned char>(t[i])) ? 2 : 1;
    }
    // A lead byte at the very end has no trail byte; it is still the last character.
    return t[last] == '\\' && last == t.size() - 1;
}

void TextList::append(std::string_view t)
{
    if (t.empty()) {
        // An empty entry needs no bytes (and a new or cleared list has no block yet).
        entries_.push_back(Entry{0, 0, 0});
        return;
    }
    if (t.size() > long_entry_size) {
        // A very long entry gets a block of its own, so a block stays well used.
        const std::size_t n = t.size();
        auto own = std::make_unique<char[]>(sizeof n + n);
        std::memcpy(own.get(), &n, sizeof n);
        std::memcpy(own.get() + sizeof n, t.data(), n);
        blocks_.push_back(std::move(own));
        entries_.push_back(Entry{static_cast<std::uint32_t>(blocks_.size() - 1), 0, long_entry});
        return;
    }
    if (block_size - block_used_ < t.size()) {
        blocks_.push_back(std::make_unique<char[]>(block_size));
        filling_ = blocks_.size() - 1;
        block_used_ = 0;
    }
    std::memcpy(blocks_[filling_].get() + block_used_, t.data(), t.size());
    entries_.push_back(Entry{static_cast<std::uint32_t>(filling_), static_cast<std::uint16_t>(block_used_),
                             static_cast<std::uint16_t>(t.size())});
    block_used_ += t.size();
}

void TextList::clear()
{
    std::vector<Entry>().swap(entries_);
    std::vector<std::unique_ptr<char[]>>().swap(blocks_);
    filling_ = 0;
    block_used_ = block_size;
}

void TextList::take(TextList& other)
{
    clear();
    blocks_.swap(other.blocks_);
    entries_.swap(other.entries_);
    filling_ = other.filling_;
    block_used_ = other.block_used_;
    // The list moved from is empty and starts its next entry on a new block.
    other.filling_ = 0;
    other.block_used_ = block_size;
}

std::string_view TextList::view(int i) const
{
    const Entry& e = entries_[static_cast<std::size_t>(i - 1)];
    if (e.length == 0) return std::string_view();
    const char* block = blocks_[e.block].get();
    if (e.length != long_entry) return std::string_view(block + e.offset, e.length);
    std::size_t n;
    std::memcpy(&n, block, sizeof n);
    return std::string_view(block + sizeof n, n);
}
