// is_valid_custom_extension against a character-by-character reference, and the
// type folder named after an extension. Input: the extension.
#include <cstring>

#include "extract/names.h"
#include "fuzz_support.h"

namespace {

bool forbidden_character(const Text& c)
{
    if (c.size() != 1) return false;
    const unsigned char b = static_cast<unsigned char>(c[0]);
    return b < 0x20 || (b != 0 && std::strchr("\\/:*?\"<>|", b) != nullptr);
}

bool reference_valid(const Text& extension)
{
    for (const Text& c : gbk_characters(extension))
        if (forbidden_character(c)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Text extension(reinterpret_cast<const char*>(data), size);

    const bool valid = is_valid_custom_extension(extension);
    REQUIRE(valid == reference_valid(extension));
    if (valid) {
        // What Windows would see as a path or control character never gets through.
        for (const Text& c : gbk_characters(extension)) {
            if (c.size() != 1) continue;
            const unsigned char b = static_cast<unsigned char>(c[0]);
            REQUIRE(b >= 0x20);
            REQUIRE(Text("\\/:*?\"<>|").find(c[0]) == Text::npos);
        }
    }

    // The folder of the type is the extension and 文件; it is as valid a name as the extension.
    const Text folder = type_folder_name(extension);
    REQUIRE(folder == extension + "\xCE\xC4\xBC\xFE");
    REQUIRE(is_valid_custom_extension(folder) == valid);
    return 0;
}
