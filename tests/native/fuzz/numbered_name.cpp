// numbered_name puts " (k)" before the extension that starts at the last dot
// (a dot that starts a character). Input: four bytes for k, then the name.
#include <string>

#include "extract/names.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    const std::int32_t k = in.number();
    const Text name = in.rest();

    // The extension by a plain walk: from the last character-starting dot to the end.
    const std::vector<bool> starts = character_starts(name);
    std::size_t dot = name.size();
    for (std::size_t i = 0; i < name.size(); ++i)
        if (starts[i] && name[i] == '.') dot = i;
    const Text stem = name.substr(0, dot), extension = name.substr(dot);

    const Text number = " (" + std::to_string(k) + ")";
    const Text numbered = numbered_name(name, k);
    REQUIRE(numbered == stem + number + extension);
    REQUIRE(to_text(k) == std::to_string(k));
    return 0;
}
