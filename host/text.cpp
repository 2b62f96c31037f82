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
        entries_.push_back(Entry{"", 0});
        return;
    }
    if (t.size() > block_size / 4) {
        // A very long entry gets a block of its own, so a block stays well used.
        auto own = std::make_unique<char[]>(t.size() + 1);
        std::memcpy(own.get(), t.data(), t.size());
        entries_.push_back(Entry{own.get(), t.size()});
        // Keep the current block the last one; the own block goes in before it.
        if (blocks_.empty()) {
            blocks_.push_back(std::move(own));
            block_used_ = block_size;
        } else {
            blocks_.insert(blocks_.end() - 1, std::move(own));
        }
        return;
    }
    // A moved-from list has no block left, whatever its fill mark says.
    if (blocks_.empty() || block_size - block_used_ < t.size()) {
        blocks_.push_back(std::make_unique<char[]>(block_size));
        block_used_ = 0;
    }
    char* at = blocks_.back().get() + block_used_;
    std::memcpy(at, t.data(), t.size());
    block_used_ += t.size();
    entries_.push_back(Entry{at, t.size()});
}

void TextList::clear()
{
    std::vector<Entry>().swap(entries_);
    std::vector<std::unique_ptr<char[]>>().swap(blocks_);
    block_used_ = block_size;
}

std::string_view TextList::view(int i) const
{
    const Entry& e = entries_[static_cast<std::size_t>(i - 1)];
    return std::string_view(e.bytes, e.length);
}
