// Text and TextList: byte-counted GBK strings and the list that owns copies of
// them, at their limits too, where a sanitizer sees a read or write past a
// buffer, a signed overflow or a use of freed block memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gbk_samples.h"
#include "host/text.h"

namespace {

struct CutCase {
    Text text;
    int n;
    Text left, right;
};

TEST(Text, LeftAndRightTakeBytesAndClampTheCount)
{
    const CutCase cases[] = {
        {"abcdef", 2, "ab", "ef"},
        {"abcdef", 6, "abcdef", "abcdef"},
        {"abcdef", 7, "abcdef", "abcdef"},
        {"abcdef", INT_MAX, "abcdef", "abcdef"},
        {"abcdef", 0, "", ""},
        {"abcdef", -1, "", ""},
        {"abcdef", INT_MIN, "", ""},
        {"", 3, "", ""},
        {"", 0, "", ""},
        // Counts are bytes, so a two-byte character may be cut in half.
        {yun + "a", 1, "\xDF", "a"},
        {"a" + yun, 1, "a", "\x5C"},
        {"a" + yun + "b", 2, "a\xDF", "\x5C" "b"},
        // Bytes are bytes: a NUL inside the text is kept.
        {Text("a\0b", 3), 2, Text("a\0", 2), Text("\0b", 2)},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "text \"" << c.text << "\", n " << c.n);
        EXPECT_EQ(left(c.text, c.n), c.left);
        EXPECT_EQ(right(c.text, c.n), c.right);
    }
}

TEST(Text, LeftAndRightClampEveryCount)
{
    // A text that ends in a lone lead byte: nothing may read the trail it lacks.
    const Text texts[] = {"", "a", "ab" + yun, "ab\xDF", Text(300, '\\')};
    const int counts[] = {INT32_MIN, INT32_MIN + 1, -1, 0, 1, 2, INT32_MAX - 1, INT32_MAX};
    for (const Text& t : texts) {
        for (int n : counts) {
            SCOPED_TRACE(testing::Message() << "text of " << t.size() << " bytes, n " << n);
            const std::size_t kept = n <= 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(n), t.size());
            EXPECT_EQ(left(t, n), t.substr(0, kept));
            EXPECT_EQ(right(t, n), t.substr(t.size() - kept));
        }
    }
}

TEST(Text, LengthCountsBytes)
{
    EXPECT_EQ(length(""), 0);
    EXPECT_EQ(length("abc"), 3);
    EXPECT_EQ(length(yun + zhi), 4);
    EXPECT_EQ(length(Text("a\0b", 3)), 3);
}

struct FindCase {
    Text text, sought;
    int position;
};

TEST(Text, FindLastMatchesOnlyWhereACharacterStarts)
{
    const FindCase cases[] = {
        {"C:\\cache\\sub\\x.flv", "\\", 13},
        {"C:\\cache\\sub\\x.flv", ".", 15},
        {"abcabc", "abc", 4},
        {"aaa", "aa", 2},
        {"abc", "c", 3},
        {"abc", "abc", 1},
        {"abc", "abcd", -1},
        {"abc", "x", -1},
        {"", "a", -1},
        {"\\", "\\", 1},
        {Text(1000, '\\'), "\\", 1000},
        {Text(1000, '\\'), Text(1000, '\\'), 1},
        {Text(1000, '\\'), Text(1001, '\\'), -1},
        // An empty text is found at the start of any non-empty text.
        {"abc", "", 1},
        {"\xDF", "", 1},
        {"", "", -1},
        // Sought texts longer than what is left: no compare may run past the end.
        {"a", "ab", -1},
        {"ab", "b\\", -1},
        {"ab\xDF", "\xDF\x5C", -1},
        {yun, yun + "x", -1},
        // A trail byte 0x5C or 0x7C is part of its character, never a separator.
        {"a" + yun, "\\", -1},
        {yun, "\\", -1},
        {"x" + yun, "\x5C", -1},
        {"x\\" + yun, "\\", 2},
        {"\\" + yun, "\\", 1},
        {"a" + yun + "\\b", "\\", 4},
        {yun + "\\", "\\", 3},
        {zhi, "|", -1},
        {zhi + "|", "|", 3},
        {"a|" + zhi + chu, "|", 2},
        // A match that would start on a trail byte is skipped, whatever follows.
        {yun + "ab", "\\ab", -1},
        {yun + yun, "\x5C\xDF", -1},
        // Whole characters are found at their lead byte.
        {jin + jin, jin, 3},
        {"a" + yun + "b" + yun, yun, 5},
        // Any byte from 0x80 opens a character, so the next byte is its trail even when it is a letter.
        {"\x81" "a.b", "a", -1},
        {"\x81" "a.b", ".", 3},
        // A lead byte at the very end has no trail; the text before it is still
        // searched, and a match may still start there.
        {"ab\xDF", "b", 2},
        {"ab\xDF", "\xDF", 3},
        {"a\\\xDF", "\xDF", 3},
        {"a\\\xDF", "\\", 2},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "text \"" << c.text << "\", sought \"" << c.sought << "\"");
        EXPECT_EQ(find_last(c.text, c.sought), c.position);
    }
}

TEST(Text, ToTextIsPlainDecimal)
{
    const struct {
        std::int32_t value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {1, "1"},
        {-1, "-1"},
        {9, "9"},
        {10, "10"},
        {-10, "-10"},
        {1000000, "1000000"},
        {INT32_MAX, "2147483647"},
        {INT32_MAX - 1, "2147483646"},
        {INT32_MIN, "-2147483648"},
        {INT32_MIN + 1, "-2147483647"},
    };
    for (const auto& c : cases) EXPECT_EQ(to_text(c.value), c.text) << "value " << c.value;
}

TEST(Text, EndsWithBackslashLooksAtTheLastCharacter)
{
    const struct {
        Text text;
        bool expected;
    } cases[] = {
        {"", false},
        {"\\", true},
        {"\\\\", true},
        {"C:\\cache\\", true},
        {"C:\\cache", false},
        {"a\\b", false},
        {"/", false},
        // The last byte is 0x5C but it is the trail of 運, 錦 or 乗.
        {yun, false},
        {"C:\\" + yun, false},
        {"a" + jin, false},
        {yun + jin, false},
        {"\x81\x5C", false},
        // A real backslash after such a character.
        {yun + "\\", true},
        {jin + "\\", true},
        {"C:\\" + jin + "\\", true},
        // A lone lead byte at the end is the last character, whatever came before.
        {"\xDF", false},
        {"\\\xDF", false},
        {"a\\\xDF", false},
        {"\\\\\x81", false},
        // The lead byte swallows the backslash after it, so no backslash ends the text.
        {"a\xDF\\", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ends_with_backslash(c.text), c.expected) << "text \"" << c.text << "\"";
}

// The bytes of entry i of a generated list; every entry differs from its neighbours.
Text numbered_path(int i)
{
    return "C:\\cache\\" + yun + "\\" + to_text(i % 97) + "\\file" + to_text(i) + ".flv";
}

// Entries of a given size whose bytes differ from entry to entry.
Text filled(std::size_t size, int seed)
{
    Text t(size, '\0');
    for (std::size_t i = 0; i < size; ++i) t[i] = static_cast<char>(seed * 31 + static_cast<int>(i % 251));
    return t;
}

// The list reads back exactly the expected entries, by view and by copy.
void expect_entries(const TextList& list, const std::vector<Text>& expected)
{
    ASSERT_EQ(list.size(), static_cast<int>(expected.size()));
    for (int i = 1; i <= list.size(); ++i) {
        // Sizes instead of contents in the message: entries reach hundreds of kilobytes.
        const std::string_view v = list.view(i);
        EXPECT_TRUE(v == expected[static_cast<std::size_t>(i - 1)])
            << "entry " << i << " has " << v.size() << " bytes, expected "
            << expected[static_cast<std::size_t>(i - 1)].size();
        EXPECT_EQ(list.at(i), Text(v)) << "entry " << i;
    }
}

TEST(TextList, AppendKeepsItsOwnCopy)
{
    TextList list;
    Text source = "C:\\cache\\a.flv";
    list.append(source);
    source[0] = 'X';
    source += "tail";
    char buffer[] = "Z:\\b.swf";
    list.append(std::string_view(buffer));
    buffer[0] = 'Q';
    expect_entries(list, {"C:\\cache\\a.flv", "Z:\\b.swf"});
    EXPECT_EQ(size(list), 2);
}

TEST(TextList, EntriesAreIndexedFromOneInAppendOrder)
{
    TextList list;
    const std::vector<Text> entries = {"first", yun + zhi, Text("nul\0inside", 10), "last\\"};
    for (const Text& e : entries) append(list, e);
    expect_entries(list, entries);
    EXPECT_EQ(list.view(1), "first");
    EXPECT_EQ(list.at(4), "last\\");
}

TEST(TextList, ClearEmptiesTheListAndItCanBeFilledAgain)
{
    TextList list;
    for (int i = 1; i <= 5000; ++i) list.append(numbered_path(i));
    list.append(Text(100000, 'x'));
    clear(list);
    EXPECT_EQ(list.size(), 0);
    const std::vector<Text> again = {"a", Text(40000, 'b'), "c"};
    for (const Text& e : again) list.append(e);
    expect_entries(list, again);
}

TEST(TextList, ManyPathsKeepTheirBytes)
{
    TextList list;
    std::vector<Text> expected;
    for (int i = 1; i <= 100000; ++i) {
        expected.push_back(numbered_path(i));
        list.append(expected.back());
    }
    expect_entries(list, expected);
}

TEST(TextList, ManyEntriesAfterAClear)
{
    TextList list;
    std::vector<Text> model;
    for (int i = 0; i < 1000; ++i) list.append(filled(70, i));
    list.clear();
    for (int i = 0; i < 50000; ++i) {
        model.push_back("C:\\cache\\" + yun + "\\" + to_text(i) + (i % 1000 == 0 ? filled(20000, i) : Text()));
        list.append(model.back());
    }
    expect_entries(list, model);
}

TEST(TextList, LongEntriesAndTheEntriesAroundThemKeepTheirBytes)
{
    // 16 KiB is the most that shares a block; longer entries get their own.
    const std::size_t sizes[] = {16384, 16385, 65535, 65536, 65537, 300000};
    for (std::size_t long_size : sizes) {
        SCOPED_TRACE(testing::Message() << "long entry of " << long_size << " bytes");
        std::vector<Text> expected;
        Text long_entry(long_size, '\0');
        for (std::size_t i = 0; i < long_size; ++i) long_entry[i] = static_cast<char>('A' + i % 53);

        // A long entry first, when the list has no block yet.
        TextList list;
        expected.push_back(long_entry);
        expected.push_back("after the first");
        // Then short entries until the shared block is nearly full, and long ones in between.
        for (int i = 1; i <= 3000; ++i) {
            expected.push_back(numbered_path(i));
            if (i % 700 == 0) expected.push_back(long_entry + to_text(i));
        }
        expected.push_back(long_entry);
        expected.push_back(long_entry);
        expected.push_back("after two long ones");
        for (const Text& e : expected) list.append(e);
        expect_entries(list, expected);
    }
}

TEST(TextList, EntriesOfEverySizeAroundTheBlockAndItsQuarter)
{
    // 16 KiB shares the 64 KiB block, more gets a block of its own; the sizes
    // around that, and runs that fill the shared block exactly or overfill it by one.
    const std::size_t sizes[] = {1, 16383, 16384, 16385, 65535, 65536, 65537, 200000};
    for (std::size_t first : sizes) {
        for (std::size_t second : sizes) {
            SCOPED_TRACE(testing::Message() << first << " then " << second << " bytes");
            TextList list;
            std::vector<Text> model;
            const Text entries[] = {filled(first, 1), filled(16384, 2), filled(16384, 3), filled(16384, 4),
                                    filled(16384 - first % 16384, 5), filled(second, 6), "tail"};
            for (const Text& e : entries) {
                list.append(e);
                model.push_back(e);
            }
            expect_entries(list, model);
        }
    }
}

TEST(TextList, ListMovesWithItsEntries)
{
    TextList list;
    const std::vector<Text> entries = {"one", Text(20000, 'y'), "three"};
    for (const Text& e : entries) list.append(e);
    TextList moved(std::move(list));
    expect_entries(moved, entries);
    TextList assigned;
    assigned.append("replaced");
    assigned = std::move(moved);
    expect_entries(assigned, entries);
}

TEST(TextList, MovedListsKeepTheirEntriesAndTheMovedFromListIsReusable)
{
    const std::vector<Text> entries = {"one", filled(20000, 7), "", "four"};
    TextList list;
    for (const Text& e : entries) list.append(e);

    TextList moved(std::move(list));
    expect_entries(moved, entries);
    TextList assigned;
    assigned.append(filled(30000, 8));
    assigned = std::move(moved);
    expect_entries(assigned, entries);

    // Both moved-from lists are empty and take short, long and empty entries again.
    for (TextList* from : {&list, &moved}) {
        EXPECT_EQ(from->size(), 0);
        const std::vector<Text> again = {"short", filled(40000, 9), "", "after"};
        for (const Text& e : again) from->append(e);
        expect_entries(*from, again);
    }
    expect_entries(assigned, entries);
}

TEST(TextList, EmptyEntriesOnANewAndAClearedList)
{
    TextList list;
    list.append("");
    list.append("");
    expect_entries(list, {"", ""});
    list.append("a");
    list.clear();
    list.append("");
    list.append("b");
    list.append("");
    expect_entries(list, {"", "b", ""});
}

TEST(TextList, EmptyEntriesAreKept)
{
    // Run in a child process: if appending an empty text breaks the list, only the child goes down.
    EXPECT_EXIT(
        {
            TextList list;
            list.append("");
            list.append("a");
            list.append("");
            clear(list);
            list.append("");
            list.append("b");
            bool ok = list.size() == 2 && list.view(1).empty() && list.view(2) == "b";
            std::exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "")
        << "appending an empty text to a new or cleared list (exit 1: entries wrong; otherwise it crashed)";
}

}  // namespace
