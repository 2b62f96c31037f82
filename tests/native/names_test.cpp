// Name decisions over outside texts: registry values, typed extensions, the
// names found in the cache. Texts end in lone lead bytes and carry 0x5C and
// 0x7C trail bytes, the places where a byte-wise scan goes wrong.
#include <gtest/gtest.h>

#include <climits>

#include "extract/names.h"
#include "gbk_samples.h"

namespace {

TEST(NameLimits, CustomExtension)
{
    const struct {
        Text extension;
        bool valid;
    } cases[] = {
        {"..\\x", false},
        {"c:x", false},
        {"*", false},
        {"a/b", false},
        {"a?b", false},
        {"a|b", false},
        {"a\"b", false},
        {"a<b", false},
        {"a>b", false},
        {"a\tb", false},
        {Text(1, '\0'), false},
        {"\x7F", true},
        {"", true},
        {"FLV", true},
        // Trail bytes 0x5C and 0x7C belong to their characters.
        {yun, true},
        {jin + zhi, true},
        {"\x81\x5C", true},
        {"\xE4\x5C", true},
        {"A" + chu + "B", true},
        // 0x80 and 0xFF are single characters in code page 936, so the backslash after them stands alone.
        {"\x80\x5C", false},
        {"\x81\x7F|", false},
        {"\x81\x1F", false},
        {"\xFF\xFF\x5C", false},
        // A lone lead byte at the end, and one followed by a separator.
        {"FLV\x81", true},
        {"\x81", true},
        {"\x81:", false},
        {"\x81/", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_valid_custom_extension(c.extension), c.valid) << "extension \"" << c.extension << "\"";
}

TEST(NameLimits, NumberedName)
{
    const struct {
        Text name;
        int k;
        Text numbered;
    } cases[] = {
        {"", 2, " (2)"},
        {".", 2, " (2)."},
        {"a.", INT_MAX, "a (2147483647)."},
        {"a.b", INT_MIN, "a (-2147483648).b"},
        // The dot after a lead byte is its trail, so it does not split the name.
        {"x.y\x81.", 3, "x (3).y\x81."},
        {"x\xDF", 2, "x\xDF (2)"},
        {yun + "." + yun, 2, yun + " (2)." + yun},
    };
    for (const auto& c : cases) EXPECT_EQ(numbered_name(c.name, c.k), c.numbered) << "name \"" << c.name << "\", k " << c.k;
}

TEST(NameLimits, UsableCacheFolder)
{
    const struct {
        Text folder;
        bool usable;
    } cases[] = {
        {"", false},
        {"    ", false},
        {"C:", false},
        {"C:\\", false},
        {"C:\\\\", false},
        {"\\\\?\\C:\\", false},
        {"\\", false},
        {"\\\\", false},
        {"\\\\server", false},
        {"\\\\server\\share", false},
        {"\\\\server\\share\\", false},
        {"C:\\Users\\x\\Temporary Internet Files", true},
        {"\\\\server\\share\\cache", true},
        // A 0x5C trail byte in the server or share name is no separator: still the share's root.
        {"\\\\\xE4\x5C\\s", false},
        {"\\\\" + yun + "\\share\\", false},
        {"\\\\server\\a" + jin + "b", false},
        {"\\\\" + yun + "\\share\\x", true},
        {"C:\\" + yun, true},
        // Relative texts name places in the program's folder or drive, and one-
        // and two-byte texts sit around the checks that index into the text.
        {"cache", false},
        {"C:cache", false},
        {"\\cache", false},
        {"C", false},
        {":", false},
        {"\x81", false},
        {"\x81\x5C", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_usable_cache_folder(c.folder), c.usable) << "folder \"" << c.folder << "\"";
}

TEST(NameLimits, BareNameIsWhatFollowsTheLastRealBackslash)
{
    const struct {
        Text path, bare;
    } cases[] = {
        {"", ""},
        {"x.flv", "x.flv"},
        {"\\", ""},
        {"C:\\cache\\", ""},
        {"C:\\cache\\x.flv", "x.flv"},
        {"\\\\server\\share\\a.b", "a.b"},
        // A 0x5C trail byte is no separator.
        {yun, yun},
        {"C:\\" + yun + jin, yun + jin},
        {"C:\\a" + yun + "b.jpg", "a" + yun + "b.jpg"},
        // A lone lead byte at the end.
        {"C:\\a\xDF", "a\xDF"},
        {"C:\\\xDF", "\xDF"},
    };
    for (const auto& c : cases) EXPECT_EQ(bare_name(c.path), c.bare) << "path \"" << c.path << "\"";
}

TEST(NameLimits, TypeFolderNameIsTheExtensionAndWenjianInGbk)
{
    EXPECT_EQ(type_folder_name("FLV"), "FLV\xCE\xC4\xBC\xFE");
    EXPECT_EQ(type_folder_name(""), "\xCE\xC4\xBC\xFE");
    EXPECT_EQ(type_folder_name(yun), yun + "\xCE\xC4\xBC\xFE");
}

}  // namespace
