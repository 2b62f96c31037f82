// Name decisions: which registry texts name a cache folder, which custom
// extensions are plain names, and the numbered names for equal bare names.
#include <gtest/gtest.h>

#include "extract/names.h"
#include "gbk_samples.h"

namespace {

TEST(Names, UsableCacheFolder)
{
    const struct {
        Text folder;
        bool usable;
    } cases[] = {
        {"", false},
        {" ", false},
        {"   ", false},
        {"C:", false},
        {"c:", false},
        {"C:\\", false},
        {"C:/", false},
        {"\\", false},
        {"/", false},
        {" C:\\ ", false},
        {"  D:  ", false},
        {"C:\\cache", true},
        {"D:\\x\\", true},
        {"\\\\server\\share\\x", true},
        {"cache", false},
        {".", false},
        {"C:cache", false},
        {"\\cache", false},
        {"..\\cache", false},
        {" C:\\cache ", true},
        {"C:\\" + yun, true},
    };
    for (const auto& c : cases) EXPECT_EQ(is_usable_cache_folder(c.folder), c.usable) << "folder \"" << c.folder << "\"";
}

TEST(Names, CustomExtensionRejectsControlsAndPathCharacters)
{
    const Text rejected[] = {
        "..\\x", "c:x", "*", "a/b", "a?b", "a|b", "a\"b", "a<b", "a>b", "a:b", "a\\b", "a\tb", "a\x01" "b",
        "\x1F", "FLV\n", Text("a\0b", 3),
        // A separator after a GBK character is still a separator.
        yun + "\\", zhi + "|", yun + "*",
    };
    for (const Text& e : rejected) EXPECT_FALSE(is_valid_custom_extension(e)) << "extension \"" << e << "\"";
}

TEST(Names, CustomExtensionAcceptsPlainNamesAndGbkTrailBytes)
{
    const Text accepted[] = {
        "", "FLV", "flv", "A-B", "TAR.GZ", "MP4", "a b", "_~!@#$%^&()+=[]{};',",
        // 運 and 錦 end in 0x5C, 質 and 觸 in 0x7C: part of the character, not \ or |.
        yun, jin, zhi, chu, "X" + yun + zhi, yun + jin + chu,
    };
    for (const Text& e : accepted) EXPECT_TRUE(is_valid_custom_extension(e)) << "extension \"" << e << "\"";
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
        {yun + ".flv", 2, yun + " (2).flv"},
        {"a.b" + jin, 4, "a (4).b" + jin},
    };
    for (const auto& c : cases) EXPECT_EQ(numbered_name(c.name, c.k), c.numbered) << "name \"" << c.name << "\", k " << c.k;
}

}  // namespace
