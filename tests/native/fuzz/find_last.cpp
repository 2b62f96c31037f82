// find_last against a slow reference: every position where a character starts
// and the sought text follows. Input: a piece (the sought text), then the text.
#include <cstring>

#include "fuzz_support.h"

namespace {

int reference_find_last(const Text& t, const Text& s)
{
    if (t.empty()) return -1;
    // Documented: an empty sought text is found at the start.
    if (s.empty()) return 1;
    const std::vector<bool> starts = character_starts(t);
    int found = -1;
    for (std::size_t i = 0; i < t.size(); ++i)
        if (starts[i] && t.compare(i, s.size(), s) == 0) found = static_cast<int>(i) + 1;
    return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    const Text sought = in.piece();
    const Text text = in.rest();

    const int position = find_last(text, sought);
    REQUIRE(position == reference_find_last(text, sought));
    REQUIRE(position == -1 || (position >= 1 && position <= length(text)));
    if (position != -1) {
        const std::size_t at = static_cast<std::size_t>(position - 1);
        REQUIRE(character_starts(text)[at]);
        REQUIRE(text.size() - at >= sought.size());
        REQUIRE(std::memcmp(text.data() + at, sought.data(), sought.size()) == 0);
    }
    return 0;
}
