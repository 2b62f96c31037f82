// left and right take bytes from either end, clamping any int count.
// Input: four bytes for the count (least significant first), then the text.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    const std::int32_t n = in.number();
    const Text text = in.rest();

    REQUIRE(length(text) == static_cast<int>(text.size()));
    const std::size_t expected = n <= 0 ? 0 : static_cast<std::size_t>(n) < text.size() ? static_cast<std::size_t>(n) : text.size();
    const Text l = left(text, n), r = right(text, n);
    REQUIRE(l.size() == expected);
    REQUIRE(r.size() == expected);
    REQUIRE(l == text.substr(0, expected));
    REQUIRE(r == text.substr(text.size() - expected));
    // Cut anywhere inside the text, the two sides give the whole text back.
    if (n >= 0 && n <= length(text)) REQUIRE(left(text, n) + right(text, length(text) - n) == text);
    return 0;
}
