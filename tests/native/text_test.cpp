// Text and TextList at their limits, where a sanitizer sees a read or write
// past a buffer, a signed overflow or a use of freed block memory.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gbk_samples.h"
#include "host/text.h"

namespace {

TEST(TextLimits, LeftAndRightClampEveryCount)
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

TEST(TextLimits, FindLastNearTheEndsOfTheText)
{
    const struct {
        Text text, sought;
        int position;
    } cases[] = {
        // Sought texts longer than what is left: no compare may run past the end.
        {"a", "ab", -1},
        {"ab", "b\\", -1},
        {"ab\xDF", "\xDF\x5C", -1},
        {yun, yun + "x", -1},
        // The last byte is a lead byte without its trail; a match may still start there.
        {"a\\\xDF", "\xDF", 3},
        {"a\\\xDF", "\\", 2},
        // The last byte is a trail byte: never a start.
        {"x" + yun, "\x5C", -1},
        {"\\" + yun, "\\", 1},
        {"\\", "\\", 1},
        {Text(1000, '\\'), "\\", 1000},
        {Text(1000, '\\'), Text(1000, '\\'), 1},
        {Text(1000, '\\'), Text(1001, '\\'), -1},
        {"", "", -1},
        {"\xDF", "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "text of " << c.text.size() << " bytes, sought of " << c.sought.size());
        EXPECT_EQ(find_last(c.text, c.sought), c.position);
    }
}

TEST(TextLimits, ToTextAtTheEndsOfInt32)
{
    const struct {
        std::int32_t value;
        const char* text;
    } cases[] = {
        {INT32_MIN, "-2147483648"}, {INT32_MIN + 1, "-2147483647"}, {-1, "-1"},
        {0, "0"},                   {INT32_MAX, "2147483647"},      {INT32_MAX - 1, "2147483646"},
    };
    for (const auto& c : cases) EXPECT_EQ(to_text(c.value), c.text) << "value " << c.value;
}

TEST(TextLimits, EndsWithBackslashStepsOverTrailBytes)
{
    const struct {
        Text text;
        bool expected;
    } cases[] = {
        {"", false},
        {"\\", true},
        {yun, false},
        {"\x81\x5C", false},
        {"a" + jin, false},
        {jin + "\\", true},
        // A lone lead byte at the end is the last character, whatever came before.
        {"\xDF", false},
        {"\\\xDF", false},
        {"\\\\\x81", false},
        // The lead byte swallows the backslash after it, so no backslash ends the text.
        {"a\xDF\\", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ends_with_backslash(c.text), c.expected) << "text \"" << c.text << "\"";
}

// The list reads back exactly the model's entries.
void expect_same(const TextList& list, const std::vector<Text>& model)
{
    ASSERT_EQ(list.size(), static_cast<int>(model.size()));
    for (int i = 1; i <= list.size(); ++i) {
        const Text& expected = model[static_cast<std::size_t>(i - 1)];
        // Sizes instead of contents in the message: entries reach hundreds of kilobytes.
        EXPECT_TRUE(list.view(i) == expected) << "entry " << i << " of " << list.view(i).size() << " bytes, expected "
                                              << expected.size();
    }
}

// Entries of a given size whose bytes differ from entry to entry.
Text filled(std::size_t size, int seed)
{
    Text t(size, '\0');
    for (std::size_t i = 0; i < size; ++i) t[i] = static_cast<char>(seed * 31 + static_cast<int>(i % 251));
    return t;
}

TEST(TextListLimits, EmptyEntriesOnANewAndAClearedList)
{
    TextList list;
    list.append("");
    list.append("");
    expect_same(list, {"", ""});
    list.append("a");
    list.clear();
    list.append("");
    list.append("b");
    list.append("");
    expect_same(list, {"", "b", ""});
}

TEST(TextListLimits, EntriesOfEverySizeAroundTheBlockAndItsQuarter)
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
            expect_same(list, model);
        }
    }
}

TEST(TextListLimits, ManyEntriesAfterAClear)
{
    TextList list;
    std::vector<Text> model;
    for (int i = 0; i < 1000; ++i) list.append(filled(70, i));
    list.clear();
    for (int i = 0; i < 50000; ++i) {
        model.push_back("C:\\cache\\" + yun + "\\" + to_text(i) + (i % 1000 == 0 ? filled(20000, i) : Text()));
        list.append(model.back());
    }
    expect_same(list, model);
}

TEST(TextListLimits, MovedListsKeepTheirEntriesAndTheMovedFromListIsReusable)
{
    const std::vector<Text> entries = {"one", filled(20000, 7), "", "four"};
    TextList list;
    for (const Text& e : entries) list.append(e);

    TextList moved(std::move(list));
    expect_same(moved, entries);
    TextList assigned;
    assigned.append(filled(30000, 8));
    assigned = std::move(moved);
    expect_same(assigned, entries);

    // Both moved-from lists are empty and take short, long and empty entries again.
    for (TextList* from : {&list, &moved}) {
        EXPECT_EQ(from->size(), 0);
        const std::vector<Text> again = {"short", filled(40000, 9), "", "after"};
        for (const Text& e : again) from->append(e);
        expect_same(*from, again);
    }
    expect_same(assigned, entries);
}

}  // namespace
