// Name decisions over outside texts: which registry texts name a cache folder,
// which custom extensions are plain names, the numbered names for equal bare
// names, bare names and type folder names. Texts end in lone lead bytes and
// carry 0x5C and 0x7C trail bytes, the places where a byte-wise scan goes wrong.
#include <gtest/gtest.h>

#include <climits>

#include "extract/names.h"
#include "gbk_samples.h"

namespace {

TEST(Names, CustomExtension)
{
    const struct {
        Text extension;
        bool valid;
    } cases[] = {
        // Path characters, wildcards and control characters are refused.
        {"..\\x", false},
        {"c:x", false},
        {"*", false},
        {"a/b", false},
        {"a?b", false},
        {"a|b", false},
        {"a\"b", false},
        {"a<b", false},
        {"a>b", false},
        {"a:b", false},
        {"a\\b", false},
        {"a\tb", false},
        {"a\x01" "b", false},
        {"\x1F", false},
        {"FLV\n", false},
        {Text(1, '\0'), false},
        {Text("a\0b", 3), false},
        {"\x7F", true},
        // Plain names.
        {"", true},
        {"FLV", true},
        {"flv", true},
        {"A-B", true},
        {"TAR.GZ", true},
        {"MP4", true},
        {"a b", true},
        {"_~!@#$%^&()+=[]{};',", true},
        // Trail bytes 0x5C and 0x7C belong to their characters: 運 and 錦 end
        // in 0x5C, 質 and 觸 in 0x7C, part of the character, not \ or |.
        {yun, true},
        {jin, true},
        {zhi, true},
        {chu, true},
        {jin + zhi, true},
        {"X" + yun + zhi, true},
        {yun + jin + chu, true},
        {"\x81\x5C", true},
        {"\xE4\x5C", true},
        {"A" + chu + "B", true},
        // A separator after a GBK character is still a separator.
        {yun + "\\", false},
        {zhi + "|", false},
        {yun + "*", false},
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

TEST(Names, NumberedNameGoesBeforeTheLastDot)
{
    const struct {
        Text name;
        int k;
        Text numbered;
    } cases[] = {
        {"same.gif", 2, "same (2).gif"},
        {"same.gif", 10, "same (10).gif"},
        {"same.gif", 100000, "same (100000).gif"},
        {"name", 3, "name (3)"},
        {"a.b.c", 2, "a.b (2).c"},
        {".htaccess", 2, " (2).htaccess"},
        {"x.", 2, "x (2)."},
        {"", 2, " (2)"},
        {".", 2, " (2)."},
        {"a.", INT_MAX, "a (2147483647)."},
        {"a.b", INT_MIN, "a (-2147483648).b"},
        {yun + ".flv", 2, yun + " (2).flv"},
        {"a.b" + jin, 4, "a (4).b" + jin},
        {yun + "." + yun, 2, yun + " (2)." + yun},
        // The dot after a lead byte is its trail, so it does not split the name.
        {"x.y\x81.", 3, "x (3).y\x81."},
        {"x\xDF", 2, "x\xDF (2)"},
    };
    for (const auto& c : cases) EXPECT_EQ(numbered_name(c.name, c.k), c.numbered) << "name \"" << c.name << "\", k " << c.k;
}

TEST(Names, UsableCacheFolder)
{
    const struct {
        Text folder;
        bool usable;
    } cases[] = {
        {"", false},
        {" ", false},
        {"   ", false},
        {"    ", false},
        // Drive roots, however spelled.
        {"C:", false},
        {"c:", false},
        {"C:\\", false},
        {"C:/", false},
        {"C:\\\\", false},
        {"\\\\?\\C:\\", false},
        {" C:\\ ", false},
        {"  D:  ", false},
        {"\\", false},
        {"/", false},
        // Servers and the roots of shares.
        {"\\\\", false},
        {"\\\\server", false},
        {"\\\\server\\share", false},
        {"\\\\server\\share\\", false},
        {"C:\\cache", true},
        {"D:\\x\\", true},
        {" C:\\cache ", true},
        {"C:\\Users\\x\\Temporary Internet Files", true},
        {"\\\\server\\share\\x", true},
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
        {".", false},
        {"C:cache", false},
        {"\\cache", false},
        {"..\\cache", false},
        {"C", false},
        {":", false},
        {"\x81", false},
        {"\x81\x5C", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_usable_cache_folder(c.folder), c.usable) << "folder \"" << c.folder << "\"";
}

TEST(Names, BareNameIsWhatFollowsTheLastRealBackslash)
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

TEST(Names, TypeFolderNameIsTheExtensionAndWenjianInGbk)
{
    EXPECT_EQ(type_folder_name("FLV"), "FLV\xCE\xC4\xBC\xFE");
    EXPECT_EQ(type_folder_name(""), "\xCE\xC4\xBC\xFE");
    EXPECT_EQ(type_folder_name(yun), yun + "\xCE\xC4\xBC\xFE");
}

}  // namespace
