// Where the program may reach: how the cache, the program's folder and the
// user's own folders stand to each other, and which names belong to a type.
// Paths carry 0x5C trail bytes, letters as trail bytes, and every spelling
// Windows takes for one place.
#include <gtest/gtest.h>

#include "extract/names.h"
#include "host/paths.h"
#include "gbk_samples.h"

namespace {

const char* relation_name(PathRelation r)
{
    switch (r) {
    case PathRelation::apart: return "apart";
    case PathRelation::same: return "same";
    case PathRelation::inside: return "inside";
    case PathRelation::holds: return "holds";
    }
    return "?";
}

// 乗 (81 5C) and 乣 (81 61): trail bytes that are a backslash and a small "a".
const Text cheng = "\x81\x5C";
const Text with_a = "\x81\x61";
const Text with_capital_a = "\x81\x41";

TEST(PathRelations, AsWindowsComparesNames)
{
    const struct {
        Text a, b;
        PathRelation relation;
    } cases[] = {
        {"C:\\Cache", "C:\\Cache", PathRelation::same},
        {"c:\\cache", "C:\\CACHE", PathRelation::same},
        {"C:\\Cache\\", "C:\\Cache", PathRelation::same},
        {"C:/Cache//", "C:\\Cache", PathRelation::same},
        {"C:\\a\\\\b", "C:\\a\\b", PathRelation::same},
        {"\\\\?\\C:\\Cache", "C:\\Cache", PathRelation::same},
        {"\\\\.\\C:\\Cache", "c:\\cache\\", PathRelation::same},
        {"\\\\?\\UNC\\server\\share\\x", "\\\\SERVER\\share\\X", PathRelation::same},
        {"//server/share/x", "\\\\server\\share\\x", PathRelation::same},
        {"C:\\Cache\\sub", "C:\\Cache", PathRelation::inside},
        {"C:\\Cache", "c:\\cache\\sub\\deeper", PathRelation::holds},
        {"C:\\", "C:\\Users", PathRelation::holds},
        {"C:\\Users", "C:", PathRelation::inside},
        {"\\\\server\\share\\x", "\\\\server\\share", PathRelation::inside},
        // A longer name is not a folder below the shorter one.
        {"C:\\Cache2", "C:\\Cache", PathRelation::apart},
        {"C:\\Cache", "C:\\Cache2", PathRelation::apart},
        {"D:\\Cache", "C:\\Cache", PathRelation::apart},
        {"", "C:\\Cache", PathRelation::apart},
        {"C:\\Cache", "", PathRelation::apart},
        {"\\", "\\", PathRelation::apart},
        // A 0x5C trail byte is no separator: 乗 is one character, not "\x81" and a folder.
        {"C:\\" + cheng, "C:\\\x81", PathRelation::apart},
        {"C:\\" + cheng + "x", "C:\\\x81", PathRelation::apart},
        {"C:\\" + cheng + "\\x", "C:\\" + cheng, PathRelation::inside},
        {"C:\\" + yun + "\\", "C:\\" + yun, PathRelation::same},
        {"C:\\" + yun + yun, "C:\\" + yun, PathRelation::apart},
        // A trail byte in a..z is no letter: 乣 (81 61) and 丄 (81 41) are two characters.
        {"C:\\" + with_a, "C:\\" + with_capital_a, PathRelation::apart},
        {"C:\\x" + with_a, "c:\\X" + with_a, PathRelation::same},
        // A lead byte before a backslash that cannot be its trail... 0x5C can: this is 乗 again.
        {"C:\\dir\x81\\sub", "C:\\dir\x81", PathRelation::apart},
        // 0x80 and 0xFF stand alone in code page 936: the backslash after them separates.
        {"C:\\dir\x80\\sub", "C:\\dir\x80", PathRelation::inside},
        {"C:\\dir\xFF\\sub", "C:\\DIR\xFF", PathRelation::inside},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(relation_name(path_relation(c.a, c.b)), relation_name(c.relation))
            << "\"" << c.a << "\" and \"" << c.b << "\"";
}

TEST(PathRelations, GuardedFoldersAndTheInternetCache)
{
    const std::vector<Text> guarded = {"C:\\Users\\me", "C:\\Users\\me\\Documents", "C:\\Users\\me\\AppData\\Local",
                                       "C:\\Windows", ""};
    const Text internet = "C:\\Users\\me\\AppData\\Local\\Microsoft\\Windows\\INetCache";
    const struct {
        Text cache;
        bool accepted;
    } cases[] = {
        {internet, true},
        {internet + "\\", true},
        {"c:\\users\\ME\\appdata\\local\\microsoft\\windows\\inetcache", true},
        {internet + "\\Content.IE5", true},
        {"C:\\Users\\me\\AppData\\Local\\Microsoft\\Windows\\Temporary Internet Files", true},
        {"C:\\Users\\me\\Documents\\old cache", true},
        {"D:\\cache", true},
        {"C:\\Users\\me", false},
        {"C:\\USERS\\ME\\", false},
        {"\\\\?\\C:\\Users\\me", false},
        {"C:\\Users", false},
        {"C:\\Users\\me\\Documents", false},
        {"C:\\Users\\me\\AppData", false},
        {"C:\\Users\\me\\AppData\\Local", false},
        {"C:\\Windows", false},
        {"C:\\Windows\\System32", true},
        {"C:\\Users\\me2", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_clear_of_guarded_folders(c.cache, guarded, internet), c.accepted) << "cache \"" << c.cache << "\"";
    // Without an Internet cache known, only the guard counts.
    EXPECT_FALSE(is_clear_of_guarded_folders("C:\\Users\\me", guarded, ""));
    EXPECT_TRUE(is_clear_of_guarded_folders("C:\\elsewhere", guarded, ""));
}

TEST(TypeMembership, LongNameEndsInTheExtension)
{
    const struct {
        Text name, extension;
        bool member;
    } cases[] = {
        {"a.flv", "FLV", true},
        {"A.FLV", "FLV", true},
        {"a.Flv", "flv", true},
        {".flv", "FLV", true},
        {"a.b.flv", "FLV", true},
        {"x.tar.gz", "TAR.GZ", true},
        // What the short name matches is not the long name's type.
        {"clip.flvx", "FLV", false},
        {"clip.flv1", "FLV", false},
        {"pic.jpg_large", "JPG", false},
        {"song.mp3a", "MP3", false},
        {"a.rmvb", "RM", false},
        {"flv", "FLV", false},
        {"aflv", "FLV", false},
        {"", "FLV", false},
        // Path parsing drops final dots and spaces.
        {"dots.mp3.", "MP3", true},
        {"space.mp3 ", "MP3", true},
        {"trail .mp3", "MP3", true},
        {"..", "", false},
        // The empty extension takes names without any dot.
        {"readme", "", true},
        {"readme.", "", true},
        {"a.b", "", false},
        {".hidden", "", false},
        // Double-byte extensions compare exactly; their trail bytes are no letters.
        {"v." + yun, yun, true},
        {"v." + with_a, with_capital_a, false},
        {"v." + with_a, with_a, true},
        {"v." + yun + "x", yun, false},
        // The dot must start a character: here 0x2E... cannot be a trail byte, but
        // the extension must not start inside the lead byte's character either.
        {"v" + yun + "FLV", "FLV", false},
        {"v\x81.FLV", "FLV", true},
        {"\xDF.flv", "FLV", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(has_extension(c.name, c.extension), c.member) << "name \"" << c.name << "\", extension \"" << c.extension << "\"";
}

TEST(TypeMembership, OnlyDotsAndSpacesNameNoExtension)
{
    for (const Text& t : {Text("."), Text(".."), Text(" "), Text(". ."), Text("   ")})
        EXPECT_FALSE(names_an_extension(t)) << "\"" << t << "\"";
    for (const Text& t : {Text(""), Text("FLV"), Text("A."), Text(" a"), Text(".A"), yun})
        EXPECT_TRUE(names_an_extension(t)) << "\"" << t << "\"";
}

}  // namespace
