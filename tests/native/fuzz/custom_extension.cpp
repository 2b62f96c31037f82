// is_valid_custom_extension against a character-by-character reference, and the
// type folder named after an extension. Input: the extension.
#include <cstring>

#include "extract/names.h"
#include "fuzz_support.h"

namespace {

// The characters of a GBK text as Windows (code page 936) converts it: a lead
// byte (0x81 to 0xFE) and a trail byte (0x40 to 0xFE, not 0x7F) are one
// character; any other byte, 0x80 and 0xFF included, stands alone.
std::vector<Text> gbk_characters(const Text& t)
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
