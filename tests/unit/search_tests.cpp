// The recursive finder on real temp trees and on Linux-made link fixtures.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <map>
#include <vector>

#include "extract/search.h"
#include "gbk_samples.h"
#include "support/temp_tree.h"

namespace {

std::vector<Text> entries_of(const TextList& list)
{
    std::vector<Text> out;
    // TextList positions run from 1 to size().
    for (int i = 1; i <= list.size(); ++i) out.push_back(list.at(i));
    return out;
}

// The entries below root, relative to root; an entry outside root is kept whole so it shows.
std::vector<Text> relative_entries(const TextList& list, const Text& root)
{
    std::vector<Text> out;
    // The trailing backslash keeps a sibling such as root + "2\x" from being shortened.
    const Text prefix = root + "\\";
    for (const Text& e : entries_of(list))
        out.push_back(e.compare(0, prefix.size(), prefix) == 0 ? e.substr(prefix.size()) : e);
    return out;
}

std::vector<Text> sorted(std::vector<Text> v)
{
    // Sorts a copy, for checks where the order is not under test.
    std::sort(v.begin(), v.end());
    return v;
}

// ASCII paths only: the folder part of a relative path ("" at the top).
Text parent_of(const Text& relative)
{
    std::size_t cut = relative.rfind('\\');
    // "" for an entry directly in the top folder.
    return cut == Text::npos ? Text() : relative.substr(0, cut);
}

bool is_below(const Text& relative, const Text& folder)
{
    // Empty folder means the top, below which everything lies; the added backslash stops "one"
    // from matching "oneself\x".
    return folder.empty() || relative.compare(0, folder.size() + 1, folder + "\\") == 0;
}

// Depth first with a folder's own matches first: no entry of a folder comes after
// anything from one of its sub-folders, and each sub-folder's entries are contiguous.
void expect_depth_first(const std::vector<Text>& found)
{
    // For each entry j, no earlier entry may lie deeper below j's own folder: "one\deep\a.flv"
    // before "one\z.flv" fails, because "one\z.flv" is a match of folder one coming after
    // something from its sub-folder.
    for (std::size_t j = 0; j < found.size(); ++j) {
        const Text folder = parent_of(found[j]);
        for (std::size_t i = 0; i < j; ++i)
            EXPECT_FALSE(is_below(found[i], folder) && parent_of(found[i]) != folder)
                << found[j] << " (a match of its folder) comes after " << found[i] << " (from a sub-folder)";
    }
    // For every ancestor folder, the positions of all entries below it, in increasing order.
    std::map<Text, std::vector<std::size_t>> positions;
    for (std::size_t i = 0; i < found.size(); ++i)
        for (Text folder = parent_of(found[i]); !folder.empty(); folder = parent_of(folder))
            positions[folder].push_back(i);
    for (const auto& [folder, at] : positions)
        EXPECT_EQ(at.back() - at.front() + 1, at.size()) << "the entries below " << folder << " are not contiguous";
}

// Every entry below root the mask takes, relative to root: the start-up
// inventory's walk.
std::vector<Text> every_entry(const Text& root, int mask = mask_files)
{
    TextList results;
    // A copy, because search_files takes the folder text by reference and rewrites it (see
    // FolderTextEndsWithOneBackslash).
    Text folder = root;
    search_files(results, folder, true, mask);
    return relative_entries(results, root);
}

// The files below root whose long name has the extension, relative to root:
// a run's walk for that one type.
std::vector<Text> files_of_type(const Text& root, const Text& extension)
{
    std::vector<TextList> walked;
    Text folder = root;
    search_types(walked, folder, {extension});
    // Anything other than exactly one list becomes a marker entry, so the comparison fails
    // visibly.
    return walked.size() == 1 ? relative_entries(walked[0], root) : std::vector<Text>{"(not one list)"};
}

// What each of the program's walks finds below root: the inventory's, and a
// run's for FLV.
struct Walked {
    const char* walk;
    std::vector<Text> found;
};
std::vector<Walked> both_walks(const Text& root)
{
    // Both walks run over the same tree, so each link or dot-name test covers both.
    return {{"every entry", every_entry(root)}, {"FLV files", files_of_type(root, "FLV")}};
}

class Search : public testing::Test {
protected:
    void SetUp() override
    {
        root_ = make_temp_folder("tessorel_search");
        ASSERT_FALSE(root_.empty());
    }
    void TearDown() override { remove_tree(root_); }

    void hide(const Text& relative, DWORD attributes = FILE_ATTRIBUTE_HIDDEN)
    {
        // SetFileAttributesA replaces the attributes rather than adding to them, so each call
        // gives exactly what is passed.
        ASSERT_TRUE(SetFileAttributesA((root_ + "\\" + relative).c_str(), attributes)) << relative;
    }

    Text root_;
};

TEST_F(Search, EarlierEntriesStayAndAreCounted)
{
    write_file(root_ + "\\a.flv", "a");
    write_file(root_ + "\\sub\\b.flv", "b");
    TextList results;
    results.append("earlier one");
    results.append("C:\\earlier\\two.flv");
    Text folder = root_;
    // The count includes the 2 entries already in the list: 2 earlier plus 2 found gives 4.
    EXPECT_EQ(search_files(results, folder, true), 4);
    // The earlier entries keep their places, and the new ones are appended after them.
    EXPECT_EQ(entries_of(results),
              (std::vector<Text>{"earlier one", "C:\\earlier\\two.flv", root_ + "\\a.flv", root_ + "\\sub\\b.flv"}));
}

TEST_F(Search, FolderTextEndsWithOneBackslash)
{
    const Text plain = root_ + "\\plain";
    const Text chinese = root_ + "\\FLV" + yun;  // ends in 0x5C, a trail byte
    const Text chinese2 = root_ + "\\" + jin;
    for (const Text& f : {plain, chinese, chinese2}) write_file(f + "\\clip.flv", "x");
    const struct {
        Text given, after;
    } cases[] = {
        {plain, plain + "\\"},
        {plain + "\\", plain + "\\"},
        {chinese, chinese + "\\"},
        {chinese + "\\", chinese + "\\"},
        {chinese2, chinese2 + "\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "folder \"" << c.given << "\"");
        TextList results;
        // Passed by reference; afterwards it ends in exactly one backslash, and the entries are
        // built from that text.
        Text folder = c.given;
        EXPECT_EQ(search_files(results, folder, true), 1);
        EXPECT_EQ(folder, c.after);
        EXPECT_EQ(entries_of(results), std::vector<Text>{c.after + "clip.flv"});
    }
}

TEST_F(Search, FolderOwnMatchesFirstThenEachSubFolderDepthFirst)
{
    const char* files[] = {
        "a.flv", "b.flv", "c.flv",
        "one\\a.flv", "one\\b.flv",
        "one\\deep\\a.flv", "one\\deep\\deeper\\a.flv", "one\\deep\\deeper\\b.flv", "one\\deep\\z.flv",
        "one\\side\\a.flv", "one\\z.flv",
        "two\\a.flv", "two\\x\\a.flv", "two\\y\\a.flv", "two\\y\\b.flv", "two\\z.flv",
        "three\\four\\five\\a.flv",
    };
    std::vector<Text> expected;
    for (const char* f : files) {
        write_file(root_ + "\\" + f, f);
        // Only the FLV files are expected; not.swf and the empty folders must not appear.
        expected.push_back(f);
    }
    write_file(root_ + "\\one\\not.swf", "x");
    make_folders(root_ + "\\empty\\emptier");

    // Kept in walk order: compared as sets first, then checked for order.
    const std::vector<Text> found = files_of_type(root_, "FLV");
    EXPECT_EQ(sorted(found), sorted(expected));
    expect_depth_first(found);
}

TEST_F(Search, WithoutRecursionOnlyTheFolderItself)
{
    write_file(root_ + "\\a.flv", "a");
    write_file(root_ + "\\sub\\b.flv", "b");
    TextList results;
    Text folder = root_;
    EXPECT_EQ(search_files(results, folder, false), 1);
    EXPECT_EQ(relative_entries(results, root_), std::vector<Text>{"a.flv"});
}

TEST_F(Search, TypeIgnoresCase)
{
    for (const char* f : {"lower.flv", "UPPER.FLV", "Mixed.Flv", "sub\\deep.fLv", "other.swf", "flv.txt"})
        write_file(root_ + "\\" + f, "x");
    // flv.txt and other.swf are left out, since only the extension counts and it is compared
    // without regard to case.
    EXPECT_EQ(sorted(files_of_type(root_, "FLV")), sorted({"lower.flv", "UPPER.FLV", "Mixed.Flv", "sub\\deep.fLv"}));
}

TEST_F(Search, DotNamesMatchButDotFoldersAreNotSearched)
{
    write_file(root_ + "\\.early.flv", "x");
    write_file(root_ + "\\visible\\.inner.flv", "x");
    write_file(root_ + "\\visible\\z.flv", "x");
    write_file(root_ + "\\.cache\\lost.flv", "x");
    // A folder named with a leading dot and ending in .flv is still not searched.
    write_file(root_ + "\\.box.flv\\lost too.flv", "x");
    write_file(root_ + "\\visible\\.deeper\\lost three.flv", "x");
    for (const Walked& walked : both_walks(root_)) {
        SCOPED_TRACE(walked.walk);
        for (const char* wanted : {".early.flv", "visible\\.inner.flv", "visible\\z.flv"})
            EXPECT_EQ(std::count(walked.found.begin(), walked.found.end(), wanted), 1) << wanted;
        for (const Text& f : walked.found)
            EXPECT_EQ(f.find("lost"), Text::npos) << f << " comes from a folder whose name begins with a dot";
    }
}

TEST_F(Search, HiddenAndSystemFoldersAreEntriesAndAreSearched)
{
    write_file(root_ + "\\top.txt", "x");
    write_file(root_ + "\\hidden\\in hidden.txt", "x");
    write_file(root_ + "\\system\\in system.txt", "x");
    write_file(root_ + "\\both\\deeper\\in both.txt", "x");
    write_file(root_ + "\\plain\\in plain.txt", "x");
    write_file(root_ + "\\plain\\hidden file.txt", "x");
    write_file(root_ + "\\plain\\system file.txt", "x");
    make_folders(root_ + "\\plain\\quiet");
    hide("hidden");
    hide("system", FILE_ATTRIBUTE_SYSTEM);
    hide("both", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    hide("plain\\hidden file.txt");
    hide("plain\\system file.txt", FILE_ATTRIBUTE_SYSTEM);
    // An empty hidden folder is still an entry.
    hide("plain\\quiet");

    const std::vector<Text> found = every_entry(root_);
    // Plain folders (attributes DIRECTORY only) are searched but are not entries.
    EXPECT_EQ(sorted(found), sorted({"top.txt", "hidden", "hidden\\in hidden.txt", "system", "system\\in system.txt",
                                     "both", "both\\deeper\\in both.txt", "plain\\in plain.txt",
                                     "plain\\hidden file.txt", "plain\\system file.txt", "plain\\quiet"}));
    expect_depth_first(found);
}

TEST_F(Search, ReadOnlyFolderIsAnEntryAndIsSearched)
{
    write_file(root_ + "\\locked\\in locked.txt", "x");
    hide("locked", FILE_ATTRIBUTE_READONLY);
    WIN32_FIND_DATAA data;
    // Reads back the folder's attributes to see whether the read-only bit stuck.
    HANDLE h = FindFirstFileA((root_ + "\\locked").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    FindClose(h);
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_READONLY))
        GTEST_SKIP() << "this file system keeps no read-only bit on folders";
    // The folder comes before what lies inside it.
    EXPECT_EQ(every_entry(root_), (std::vector<Text>{"locked", "locked\\in locked.txt"}));
    // Clears the read-only bit before TearDown removes the tree.
    SetFileAttributesA((root_ + "\\locked").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(Search, HiddenFolderNamedLikeTheTypeIsAnEntryAndIsSearched)
{
    write_file(root_ + "\\x.flv\\inner.flv", "x");
    write_file(root_ + "\\x.flv\\deeper.flv\\deepest.flv", "x");
    // The hidden folder is listed under FLV because its name ends in .flv.
    hide("x.flv");
    // deeper.flv is a plain folder: searched, but not an entry itself.
    EXPECT_EQ(files_of_type(root_, "FLV"),
              (std::vector<Text>{"x.flv", "x.flv\\inner.flv", "x.flv\\deeper.flv\\deepest.flv"}));
}

TEST_F(Search, FoldersOnlyWithTheFolderMask)
{
    write_file(root_ + "\\a.flv", "x");
    write_file(root_ + "\\sub\\b.flv", "x");
    write_file(root_ + "\\sub\\inner\\c.flv", "x");
    make_folders(root_ + "\\hidden");
    hide("hidden");
    // With this mask only folders are listed, including plain ones, which the file mask leaves
    // out.
    EXPECT_EQ(sorted(every_entry(root_, 16)), sorted({"sub", "sub\\inner", "hidden"}));
}

// One walk for several types gives each type the files whose long name has
// its extension (not clip.flvx, whose short name ends in .FLV), in the order
// the inventory's walk lists them; an extension given twice gets the same
// files twice.
TEST_F(Search, OneWalkForSeveralTypesGivesEachTypeItsFiles)
{
    for (const char* f : {"a.flv", "b.gif", "c.rm", "d.rmvb", "readme", "sub\\e.FLV", "sub\\f.gif", "sub\\g",
                          "sub\\deep\\h.flv", "sub\\deep\\i.rm", "other\\j.flv", "other\\k.gif", ".dot\\l.flv",
                          "clip.flvx", "x.flv\\m.flv"})
        write_file(root_ + "\\" + f, "x");
    hide("x.flv");
    // A system file still counts for its type.
    hide("b.gif", FILE_ATTRIBUTE_SYSTEM);
    // "" selects names with no extension, and FLV is given twice.
    const std::vector<Text> extensions{"FLV", "GIF", "RM", "RMVB", "", "FLV"};
    // The top folder's matches come first, the hidden x.flv folder right before its own contents,
    // then sub, then other; clip.flvx and .dot\l.flv are absent.
    const std::vector<Text> flv{"a.flv", "x.flv", "x.flv\\m.flv", "sub\\e.FLV", "sub\\deep\\h.flv", "other\\j.flv"};
    const std::vector<std::vector<Text>> expected{
        flv, {"b.gif", "sub\\f.gif", "other\\k.gif"}, {"c.rm", "sub\\deep\\i.rm"}, {"d.rmvb"}, {"readme", "sub\\g"},
        flv};
    std::vector<TextList> walked;
    Text folder = root_;
    search_types(walked, folder, extensions);
    // An ASSERT, so that the walked[i] reads below stay within bounds.
    ASSERT_EQ(walked.size(), extensions.size());
    const std::vector<Text> inventory = every_entry(root_);
    for (std::size_t i = 0; i < extensions.size(); ++i) {
        SCOPED_TRACE(extensions[i]);
        const std::vector<Text> found = relative_entries(walked[i], root_);
        EXPECT_EQ(sorted(found), sorted(expected[i]));
        expect_depth_first(found);
        std::vector<Text> in_inventory_order;
        // Keeps the inventory's order while dropping the entries this type should not have; found
        // must match that sequence exactly.
        for (const Text& entry : inventory)
            if (std::count(expected[i].begin(), expected[i].end(), entry) > 0) in_inventory_order.push_back(entry);
        EXPECT_EQ(found, in_inventory_order);
    }
    // The two FLV lists must hold the same entries in the same order.
    EXPECT_EQ(entries_of(walked.back()), entries_of(walked.front()));
}

TEST_F(Search, EmptyOrMissingFolderAddsNothing)
{
    make_folders(root_ + "\\empty\\emptier");
    // Two missing folders, one of them with a trailing backslash, must behave like the empty one.
    for (const Text& f : {root_ + "\\empty", root_ + "\\missing", root_ + "\\missing\\deeper\\"}) {
        SCOPED_TRACE(f);
        TextList results;
        results.append("kept");
        Text folder = f;
        // The count includes only the entry that was already there.
        EXPECT_EQ(search_files(results, folder, true), 1);
        EXPECT_EQ(entries_of(results), std::vector<Text>{"kept"});
    }
}

// ---- link fixtures (made on the Linux side by make_link_fixtures.sh) -------

Text loop_cache()
{
    Text fixtures = fixtures_folder();
    // "" when the fixtures are not set up, which the tests then assert against.
    return fixtures.empty() ? Text() : fixtures + "\\loop\\cache";
}

TEST(SearchLinks, LoopBackUpTheTreeIsNotFollowed)
{
    const Text cache = loop_cache();
    ASSERT_FALSE(cache.empty()) << "TESSOREL_FIXTURES is not set";
    // sub\up leads back to cache: a finder that followed it would find clip.flv again and again.
    ASSERT_EQ(read_file(cache + "\\sub\\up\\sub\\clip.flv"), "in cache") << "fixture link sub\\up is missing";
    for (const Walked& walked : both_walks(cache)) {
        SCOPED_TRACE(walked.walk);
        // Found once through the real path, and never again through the link.
        EXPECT_EQ(std::count(walked.found.begin(), walked.found.end(), "sub\\clip.flv"), 1);
        for (const Text& f : walked.found)
            EXPECT_EQ(f.find("up\\"), Text::npos) << f << " was found through the link sub\\up";
    }
}

TEST(SearchLinks, LinkOutOfTheTreeIsNotFollowed)
{
    const Text cache = loop_cache();
    ASSERT_FALSE(cache.empty()) << "TESSOREL_FIXTURES is not set";
    ASSERT_EQ(read_file(cache + "\\elsewhere\\far.flv"), "outside")
        << "fixture link loop\\cache\\elsewhere does not lead to outside\\far.flv";
    for (const Walked& walked : both_walks(cache)) {
        SCOPED_TRACE(walked.walk);
        for (const Text& f : walked.found) {
            // No entry may come from outside the cache, whether named with far.flv or reached
            // through elsewhere.
            EXPECT_EQ(f.find("far.flv"), Text::npos) << f << " lies outside the cache";
            EXPECT_EQ(f.find("elsewhere\\"), Text::npos) << f << " was found through the link elsewhere";
        }
    }
}

}  // namespace
