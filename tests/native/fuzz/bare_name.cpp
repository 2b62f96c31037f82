// bare_name keeps what follows the last backslash that starts a character, and
// ends_with_backslash agrees with it. Input: the path.
#include "extract/names.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Text path(reinterpret_cast<const char*>(data), size);
    const Text bare = bare_name(path);

    REQUIRE(bare.size() <= path.size());
    REQUIRE(path.compare(path.size() - bare.size(), bare.size(), bare) == 0);
    // Cut after a separator, the bare name splits into the same characters as in the path.
    const std::vector<bool> starts = character_starts(bare);
    for (std::size_t i = 0; i < bare.size(); ++i) REQUIRE(!(starts[i] && bare[i] == '\\'));

    // The cut is right after the last separator, or nowhere.
    const std::vector<bool> path_starts = character_starts(path);
    std::size_t cut = 0;
    for (std::size_t i = 0; i < path.size(); ++i)
        if (path_starts[i] && path[i] == '\\') cut = i + 1;
    REQUIRE(bare.size() == path.size() - cut);

    // A path ends with a backslash exactly when nothing follows its last one.
    REQUIRE(ends_with_backslash(path) == (!path.empty() && bare.empty()));
    return 0;
}
