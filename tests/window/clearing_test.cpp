// 清空IE缓存文件 as a user meets it: every file the program listed in the
// cache at start-up goes, except those it cannot delete, which the closing
// message counts; folders and files that came later stay. Every test starts
// its own copy of the program on its own temp cache folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/driver.h"
#include "support/temp_tree.h"
#include "window/cache_fixture.h"
#include "window/runs.h"
#include "window/texts.h"

namespace {

const char done_title[] = "信息：";
const char done_text[] = "IE缓存文件清空完毕！";

// The message box passes a "\n"; the box shows it as it is.
Text done_with_left_over(int n) { return Text(done_text) + "\n有" + std::to_string(n) + "个文件未能删除（只读、正在使用或已不在缓存文件夹中）。"; }

class ClearingTest : public CacheTest {
protected:
    // The cache as expected afterwards: files by path (their bytes are the
    // fixture's) and folders.
    TreeSnapshot expected(const std::vector<const char*>& files, const std::vector<const char*>& folders) const
    {
        TreeSnapshot t;
        for (const char* f : files) t[f] = bytes_of(f);
        for (const char* f : folders) t[f] = "<dir>";
        return t;
    }
};

constexpr DWORD hidden = FILE_ATTRIBUTE_HIDDEN;
constexpr DWORD system_file = FILE_ATTRIBUTE_SYSTEM;
constexpr DWORD read_only = FILE_ATTRIBUTE_READONLY;

struct ClearCase {
    const char* name;
    std::vector<FixtureFile> at_start;       // in the cache when the program starts
    std::vector<const char*> locked;         // held open during the click
    std::vector<FixtureFile> added_later;    // put in the cache after start-up
    std::vector<const char*> became_folders; // start-up files replaced by folders after start-up
    int left_over;                           // start-up files still there as files
    std::vector<const char*> files_after;
    std::vector<const char*> folders_after;
};

const ClearCase clear_cases[] = {
    {"EveryFileGoesSubFoldersStay",
     {{"a.jpg"}, {"index.dat"}, {"Content.IE5\\X1Y2\\b[1].gif"}, {"Content.IE5\\X1Y2\\deep\\c.flv"}},
     {}, {}, {}, 0,
     {},
     {"Content.IE5", "Content.IE5\\X1Y2", "Content.IE5\\X1Y2\\deep"}},
    {"HiddenAndSystemFilesGoToo",
     {{"h.gif", hidden}, {"sub\\s.dat", system_file}, {"both.js", hidden | system_file}},
     {}, {}, {}, 0,
     {},
     {"sub"}},
    {"ReadOnlyFileStays",
     {{"a.jpg"}, {"sub\\r.gif", read_only}},
     {}, {}, {}, 1,
     {"sub\\r.gif"},
     {"sub"}},
    {"FileInUseStays",
     {{"a.jpg"}, {"busy.flv"}},
     {"busy.flv"}, {}, {}, 1,
     {"busy.flv"},
     {}},
    {"FilesAddedAfterStartUpStay",
     {{"a.jpg"}, {"sub\\b.gif"}},
     {}, {{"late.jpg"}, {"sub\\late.gif"}, {"new\\late.swf"}}, {}, 0,
     {"late.jpg", "sub\\late.gif", "new\\late.swf"},
     {"sub", "new"}},
    {"EveryKindLeftIsCounted",
     {{"a.jpg"}, {"r1.gif", read_only}, {"x\\r2.gif", read_only}, {"x\\busy.swf"}, {"x\\b.png"}},
     {"x\\busy.swf"}, {{"late.jpg"}}, {}, 3,
     {"r1.gif", "x\\r2.gif", "x\\busy.swf", "late.jpg"},
     {"x"}},
    // Only what is left as a file counts.
    {"StartUpFileReplacedByAFolder",
     {{"a.jpg"}, {"gone.dat"}},
     {}, {}, {"gone.dat"}, 0,
     {},
     {"gone.dat"}},
    // A folder whose name begins with a dot is never searched, so what is in it
    // is not in the start-up list and is not deleted; a dot-file is.
    {"DotNamedFolderIsNotCleared",
     {{"a.jpg"}, {".hidden.gif"}, {".sub\\b.gif"}},
     {}, {}, {}, 0,
     {".sub\\b.gif"},
     {".sub"}},
};

class ClearingTheCache : public ClearingTest, public testing::WithParamInterface<ClearCase> {};

TEST_P(ClearingTheCache, DeletesTheStartUpFilesAndCountsWhatIsLeft)
{
    const ClearCase& c = GetParam();
    put_files(cache, c.at_start);
    Program program;
    program.main_window();  // shown once the inventory is taken
    ASSERT_TRUE(is_enabled(program.control("Button", clear_cache_button)));
    put_files(cache, c.added_later);
    for (const char* f : c.became_folders) {
        ASSERT_TRUE(DeleteFileA((cache + "\\" + f).c_str()));
        make_folders(cache + "\\" + f);
    }
    const TreeSnapshot program_folder_before = snapshot_tree(program.folder());
    {
        Locks locks;
        for (const char* f : c.locked) locks.lock(cache + "\\" + f);
        clear_and_expect(program, done_title, c.left_over > 0 ? done_with_left_over(c.left_over) : Text(done_text));
    }
    EXPECT_EQ(snapshot_tree(cache), expected(c.files_after, c.folders_after));
    EXPECT_EQ(snapshot_tree(program.folder()), program_folder_before) << "only the cache is cleared";
    EXPECT_TRUE(program.running());
}

INSTANTIATE_TEST_SUITE_P(Cases, ClearingTheCache, testing::ValuesIn(clear_cases),
                         [](const testing::TestParamInfo<ClearCase>& info) { return std::string(info.param.name); });

// The cache that was listed at start-up is the only place clearing deletes
// in: when the cache folder, or a folder on the way to it, has become a link
// to somewhere else since (made on the Linux side, as Wine cannot make one),
// nothing is deleted there, and the listed files count as not deleted.

struct SwapCase {
    const char* name;
    const char* cache;  // below the test's root
    const char* swapped;  // the folder that becomes a link: the cache or one on its way
    bool to_type_folder;  // the link leads to the program's FLV文件 (filled by a run first), else to "out"
};

const SwapCase swap_cases[] = {
    {"CacheBecomesALinkToAnotherFolder", "c", "c", false},
    {"FolderOnTheWayBecomesALink", "way\\c", "way", false},
    {"CacheBecomesALinkToTheProgramsTypeFolder", "c", "c", true},
};

class CacheSwappedAfterStartUp : public ClearingTest, public testing::WithParamInterface<SwapCase> {};

TEST_P(CacheSwappedAfterStartUp, DeletesNothingWhereTheLinkLeads)
{
    const SwapCase& c = GetParam();
    const Text root = make_temp_folder("tessorel_swap");
    ASSERT_FALSE(root.empty());
    const std::vector<FixtureFile> names = {{"a.flv"}, {"b.jpg"}, {"notes.txt"}, {"sub\\c.flv"}};
    const Text cache_folder = root + "\\" + c.cache, swapped = root + "\\" + c.swapped;
    put_files(cache_folder, names);
    // Where the link will lead: other files of the same names, and one more.
    const Text out = root + "\\out", out_cache = out + right(cache_folder, length(cache_folder) - length(swapped));
    put_files(out_cache, names);
    write_file(out + "\\keep.txt", "keep");
    set_cache_value(cache_folder);

    Program program;
    program.main_window();
    ASSERT_TRUE(is_enabled(program.control("Button", clear_cache_button)));
    Text target = out;
    if (c.to_type_folder) {
        RunSeen seen = extract_types(program, {"FLV"});
        ASSERT_EQ(seen.rows, std::vector<Text>{"FLV-文件 2 个"});
        target = program.folder() + "\\FLV文件";
    }
    const TreeSnapshot target_before = snapshot_tree(target);
    const TreeSnapshot listed_before = snapshot_tree(swapped);
    const Text swapped_unix = unix_path(swapped), target_unix = unix_path(target);
    ASSERT_FALSE(swapped_unix.empty() || target_unix.empty()) << "no Linux path under this Wine";
    ASSERT_TRUE(run_linux_command("mv '" + swapped_unix + "' '" + swapped_unix + ".orig' && ln -s '" + target_unix +
                                  "' '" + swapped_unix + "'"));
    ASSERT_EQ(snapshot_tree(swapped), target_before) << "the swap did not take";

    clear_and_expect(program, done_title, done_with_left_over(static_cast<int>(names.size())));
    EXPECT_EQ(snapshot_tree(target), target_before) << "files where the link leads were deleted";
    EXPECT_EQ(snapshot_tree(swapped + ".orig"), listed_before) << "the listed files moved away were touched";
    EXPECT_TRUE(program.running());
    run_linux_command("rm -f '" + swapped_unix + "'");
    remove_tree(root);
}

INSTANTIATE_TEST_SUITE_P(Cases, CacheSwappedAfterStartUp, testing::ValuesIn(swap_cases),
                         [](const testing::TestParamInfo<SwapCase>& info) { return std::string(info.param.name); });

// A second click deletes nothing that came later and counts the same way.
TEST_F(ClearingTest, SecondClickDeletesNothingNewAndReportsTheSame)
{
    put_files(cache, {{"a.jpg"}, {"r.gif", read_only}, {"sub\\b.flv"}});
    Program program;
    program.main_window();
    clear_and_expect(program, done_title, done_with_left_over(1));
    EXPECT_EQ(snapshot_tree(cache), expected({"r.gif"}, {"sub"}));

    put_files(cache, {{"late.jpg"}, {"sub\\late.flv"}});
    clear_and_expect(program, done_title, done_with_left_over(1));
    EXPECT_EQ(snapshot_tree(cache), expected({"r.gif", "late.jpg", "sub\\late.flv"}, {"sub"}));

    // Once the read-only file may go, the next click takes it and counts nothing.
    ASSERT_TRUE(SetFileAttributesA((cache + "\\r.gif").c_str(), FILE_ATTRIBUTE_NORMAL));
    clear_and_expect(program, done_title, done_text);
    EXPECT_EQ(snapshot_tree(cache), expected({"late.jpg", "sub\\late.flv"}, {"sub"}));
}

// While a long clearing deletes, the windows answer, and what they are asked
// to do meanwhile waits: a click on 提取 or 清空IE缓存文件 starts nothing.
TEST_F(ClearingTest, ClicksDuringAClearingStartNothing)
{
    const int files = 2000;
    for (int i = 0; i < files; ++i) write_file(cache + "\\f" + std::to_string(i % 20) + "\\" + std::to_string(i) + ".flv", "x");
    Program program;
    HWND flv = program.control("Button", "FLV视频文件");
    HWND custom = program.control("Button", custom_box);
    HWND clear = program.control("Button", clear_cache_button);
    HWND extract = program.control("Button", extract_button);
    click(flv);
    program.settle();
    ASSERT_TRUE(is_ticked(flv));
    {
        PausedProgram paused(program);
        click(clear);
        click(extract);  // would copy what is being deleted
        click(clear);    // would clear a second time
        click(custom);   // the last in the queue
    }
    MessageBoxSeen box = program.wait_for_message_box();
    EXPECT_EQ(box.title, done_title);
    EXPECT_EQ(box.text, done_text);
    EXPECT_TRUE(is_ticked(custom)) << "the clicks waited for the end of the clearing";
    EXPECT_TRUE(is_ticked(flv)) << "an extraction ran";
    EXPECT_EQ(program.find_window(result_class), nullptr);
    EXPECT_TRUE(is_enabled(extract) && is_enabled(clear)) << "the commands are on again after the clearing";
    answer_message_box(box);
    wait_until([&] { return !IsWindow(box.hwnd); }, "the message to close");
    expect_no_message_box(program);
    int left = 0;
    for (const auto& [path, content] : snapshot_tree(cache)) left += content != "<dir>";
    EXPECT_EQ(left, 0);
}

}  // namespace
