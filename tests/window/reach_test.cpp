// What the program may touch, tried with hostile places: a full disk and a
// read-only folder for the program, links where its type folders go, the
// program's own folder inside the cache, a cache value that names one of the
// user's own folders, and two programs extracting into one folder. Whatever
// stands in the way, every file in a type folder is a whole copy of a cache
// file, what could not be copied is counted, and nothing outside the
// program's type folders is created, changed or deleted.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "host/user_folders.h"
#include "support/driver.h"
#include "support/temp_tree.h"
#include "window/cache_fixture.h"
#include "window/runs.h"
#include "window/texts.h"

namespace {

const char cleared_title[] = "信息：";
const char cleared_text[] = "IE缓存文件清空完毕！";

// The mounts make_fixtures.sh could make (they need root).
bool fixture_mount(const char* name)
{
    const std::string list = read_file(fixtures_folder() + "\\mounts.txt");
    return list.find(std::string(name) + "\n") != std::string::npos;
}

// Every file below folder, by path relative to it, that is not a whole copy of
// some cache file (its content is compared with every cache file's).
std::vector<Text> not_whole_copies(const Text& folder, const TreeSnapshot& cache)
{
    std::set<std::string> contents;
    for (const auto& [path, content] : cache)
        if (content != "<dir>") contents.insert(content);
    std::vector<Text> bad;
    for (const auto& [path, content] : snapshot_tree(folder))
        if (content != "<dir>" && !contents.count(content)) bad.push_back(path);
    return bad;
}

// A program that started with no cache: 清空IE缓存文件 is off, and a run of
// FLV finds nothing and says so.
void expect_no_cache(Program& program)
{
    EXPECT_FALSE(is_enabled(program.control("Button", clear_cache_button))) << "a cache was listed";
    RunSeen seen = extract_types(program, {"FLV"});
    ASSERT_EQ(seen.boxes.size(), 1u);
    EXPECT_EQ(seen.boxes[0].text, sorry_text);
}

using ReachTest = CacheTest;

// ---------------------------------------------------------------------------
// A disk that fills up: the copy that does not fit leaves nothing behind, the
// others are whole, and the report counts the one.

TEST_F(ReachTest, FullDiskLeavesOnlyWholeCopiesAndCountsTheRest)
{
    if (!fixture_mount("full")) GTEST_SKIP() << "no 3 MB disk: mounting a tmpfs needs root";
    write_file(cache + "\\big.flv", std::string(5 * 1024 * 1024, 'B'));
    put_files(cache, {"a.flv", "sub\\b.flv", "c.flv", "d.flv"});
    const TreeSnapshot cache_before = snapshot_tree(cache);
    const Text folder = fixtures_folder() + "\\full\\program";
    {
        Program program(ProgramPlace{folder, ""}, {});
        RunSeen seen = extract_types(program, {"FLV"});
        ASSERT_EQ(seen.rows, std::vector<Text>{"FLV-文件 5 个"});
        EXPECT_EQ(failed_copies(seen), 1);
        EXPECT_EQ(expect_nothing_lost(program, seen), 4);
        EXPECT_EQ(not_whole_copies(folder + "\\FLV文件", cache_before), std::vector<Text>{});
        EXPECT_FALSE(path_exists(folder + "\\FLV文件\\big.flv"));
        expect_exit_code_zero(program);
    }
    EXPECT_EQ(snapshot_tree(cache), cache_before);
    remove_tree(folder + "\\FLV文件");
}

// ---------------------------------------------------------------------------
// A program folder that cannot be written to: no copy lands anywhere else, and
// every file found is reported as not copied.

TEST_F(ReachTest, ReadOnlyProgramFolderReportsEveryCopy)
{
    if (!fixture_mount("read-only")) GTEST_SKIP() << "no read-only folder: a read-only bind mount needs root";
    put_files(cache, {"a.flv", "sub\\b.flv", "c.flv", "p.gif", "sub\\q.gif"});
    const Text source = fixtures_folder() + "\\ro-src";
    {
        Program program(ProgramPlace{fixtures_folder() + "\\ro", source}, {});
        RunSeen seen = extract_types(program, {"FLV", "GIF"});
        EXPECT_EQ(seen.rows, (std::vector<Text>{"FLV-文件 3 个", "GIF-文件 2 个"}));
        EXPECT_EQ(failed_copies(seen), 5);
        EXPECT_EQ(expect_nothing_lost(program, seen), 0);
        expect_exit_code_zero(program);
    }
    TreeSnapshot folder = snapshot_tree(source);
    folder.erase("Tessorel.exe");
    EXPECT_EQ(folder, TreeSnapshot{}) << "nothing is written beside the program";
}

// ---------------------------------------------------------------------------
// A program folder so deep that a copy's temporary name would pass the path
// limit of the ANSI functions (which could then neither rename nor delete
// it): no such copy is tried, each is reported as not copied, and nothing but
// the empty type folder is written.

TEST_F(ReachTest, DeepProgramFolderWritesNoCopyItCouldNotFinish)
{
    put_files(cache, {"a.flv", "sub\\b.flv", "c.flv"});
    const Text base = make_temp_folder("tessorel_deep");
    ASSERT_FALSE(base.empty());
    // About 240 characters: a copy's own name still fits below FLV文件, its
    // temporary does not.
    Text folder = base;
    while (length(folder) + 1 < 240) folder += "\\" + Text(std::min(100, 240 - length(folder) - 1), 'd');
    {
        Program program(ProgramPlace{folder, ""}, {});
        RunSeen seen = extract_types(program, {"FLV"});
        EXPECT_EQ(seen.rows, std::vector<Text>{"FLV-文件 3 个"});
        EXPECT_EQ(failed_copies(seen), 3);
        TreeSnapshot tree = snapshot_tree(folder);
        tree.erase("Tessorel.exe");
        EXPECT_EQ(tree, (TreeSnapshot{{"FLV文件", "<dir>"}})) << "something was left beside the program";
        expect_exit_code_zero(program);
    }
    remove_tree(base);
}

// ---------------------------------------------------------------------------
// Links where the type folders go (made on the Linux side): to a folder with
// files, to an empty folder, to nowhere, to a file; and a real type folder
// holding links to a file and a folder outside. Nothing they lead to changes.
// Where the system cannot remove a link as a link (Wine resolves every
// handle's path), the type's copies fail and are reported.

TEST_F(ReachTest, LinksInPlaceOfTypeFoldersLeadNowhereOutside)
{
    const Text root = fixtures_folder() + "\\typelink";
    ASSERT_EQ(read_file(root + "\\outside\\keep.flv"), "outside clip") << "fixture typelink is missing";
    put_files(cache, {"a.flv", "b.gif", "c.jpg", "d.mp3", "e.wmv", "sub\\f.wmv"});
    const TreeSnapshot cache_before = snapshot_tree(cache);
    const TreeSnapshot outside_before = snapshot_tree(root + "\\outside");
    ASSERT_EQ(outside_before.size(), 5u);  // keep.flv, song.mp3, far.wmv, deeper, deeper\far.jpg
    const Text folder = root + "\\program";
    {
        Program program(ProgramPlace{folder, ""}, {});
        RunSeen seen = extract_types(program, {"FLV", "GIF", "JPG", "MP3", "WMV"});
        EXPECT_EQ(seen.rows, (std::vector<Text>{"FLV-文件 1 个", "WMV-文件 2 个", "MP3-文件 1 个", "JPG-文件 1 个",
                                                "GIF-文件 1 个"}));
        // Every copy is whole and lies directly in a type folder of the program.
        int copied = 0;
        for (const char* type : {"FLV文件", "GIF文件", "JPG文件", "MP3文件", "WMV文件"}) {
            const Text type_folder = folder + "\\" + type;
            DWORD attributes = GetFileAttributesA(type_folder.c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
                !(attributes & FILE_ATTRIBUTE_DIRECTORY))
                continue;  // still the link (or nothing): its copies were reported
            for (const auto& [path, content] : snapshot_tree(type_folder)) {
                if (content == "<dir>" || content == "<link>") continue;
                if (path == "far.wmv" || path == "deeper") continue;  // the links the fixture planted
                EXPECT_NE(std::find_if(cache_before.begin(), cache_before.end(),
                                       [&](const auto& e) { return e.second == content; }),
                          cache_before.end())
                    << type << "\\" << path << " is no whole copy";
                ++copied;
            }
        }
        EXPECT_EQ(copied + failed_copies(seen), 6) << "every file found is copied or reported";
        EXPECT_EQ(read_file(folder + "\\WMV文件\\e.wmv"), bytes_of("e.wmv")) << "a real type folder takes its copies";
        EXPECT_FALSE(path_exists(folder + "\\WMV文件\\old.wmv")) << "the earlier copy was not replaced";
        expect_exit_code_zero(program);
    }
    EXPECT_EQ(snapshot_tree(root + "\\outside"), outside_before) << "something the links lead to changed";
    EXPECT_TRUE(path_exists(root + "\\outside-empty")) << "an empty folder a link led to was removed";
    EXPECT_TRUE(snapshot_tree(root + "\\outside-empty").empty());
    EXPECT_FALSE(path_exists(root + "\\nowhere")) << "a dangling link's target was made";
    EXPECT_EQ(snapshot_tree(cache), cache_before);
}

// ---------------------------------------------------------------------------
// The program's own folder inside the cache, whichever way the Cache value
// spells the cache: neither the start-up list nor a search enters it, so
// extraction never copies the program's files and clearing never deletes
// them.

struct SpellingCase {
    const char* name;
    Text (*spell)(const Text& cache);
};

Text lower_case(const Text& path)
{
    Text out = path;
    for (std::size_t i = 0; i < out.size(); i += code_page_character_length(out, i))
        if (out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] - 'A' + 'a');
    return out;
}

const SpellingCase spelling_cases[] = {
    {"AsItIs", [](const Text& c) { return c; }},
    {"LowerCase", [](const Text& c) { return lower_case(c); }},
    {"FinalBackslash", [](const Text& c) { return c + "\\"; }},
    {"SlashesAndDoubledSeparators", [](const Text& c) {
         Text out;
         for (char ch : c) out += ch == '\\' ? "/" : Text(1, ch);
         return out + "//";
     }},
    {"DevicePrefix", [](const Text& c) { return "\\\\?\\" + c; }},
};

class ProgramInsideTheCache : public ReachTest, public testing::WithParamInterface<SpellingCase> {};

TEST_P(ProgramInsideTheCache, IsNeitherListedNorCopiedNorCleared)
{
    put_files(cache, {"a.flv", "sub\\b.flv", "sub\\c.gif"});
    const Text folder = cache + "\\prog";
    put_files(folder, {"FLV文件\\old.flv", "GIF文件\\keep.gif", "beside.flv", "notes\\n.gif"});
    set_cache_value(GetParam().spell(cache));
    Program program(ProgramPlace{folder, ""}, {});
    const TreeSnapshot program_before = snapshot_tree(folder);

    ASSERT_TRUE(is_enabled(program.control("Button", clear_cache_button))) << "the cache was not listed";
    RunSeen seen = extract_types(program, {"FLV"});
    EXPECT_EQ(seen.rows, std::vector<Text>{"FLV-文件 2 个"});
    EXPECT_EQ(failed_copies(seen), 0);
    TreeSnapshot expected = program_before;
    for (auto it = expected.begin(); it != expected.end();)
        it = it->first.rfind("FLV文件", 0) == 0 ? expected.erase(it) : std::next(it);
    expected["FLV文件"] = "<dir>";
    expected["FLV文件\\a.flv"] = bytes_of("a.flv");
    expected["FLV文件\\b.flv"] = bytes_of("sub\\b.flv");
    EXPECT_EQ(snapshot_tree(folder), expected) << "the run copied from the program's folder";

    const TreeSnapshot after_run = snapshot_tree(folder);
    clear_and_expect(program, cleared_title, cleared_text);
    EXPECT_EQ(snapshot_tree(folder), after_run) << "clearing reached the program's folder";
    EXPECT_FALSE(path_exists(cache + "\\a.flv"));
    EXPECT_FALSE(path_exists(cache + "\\sub\\c.gif"));
    expect_exit_code_zero(program);
}

INSTANTIATE_TEST_SUITE_P(Spellings, ProgramInsideTheCache, testing::ValuesIn(spelling_cases),
                         [](const testing::TestParamInfo<SpellingCase>& info) { return std::string(info.param.name); });

// A Cache value that names the program's folder, or a folder inside it, names
// no cache: nothing is listed or found, and the program's files stay.
TEST_F(ReachTest, ProgramFolderOrAFolderInItIsNoCache)
{
    const Text folder = cache + "\\prog";
    for (const char* inside : {"", "\\GIF文件", "\\notes"}) {
        SCOPED_TRACE(inside);
        put_files(folder, {"GIF文件\\keep.gif", "beside.flv", "notes\\n.flv"});
        set_cache_value(folder + inside);
        Program program(ProgramPlace{folder, ""}, {});
        const TreeSnapshot before = snapshot_tree(folder);
        expect_no_cache(program);
        TreeSnapshot expected = before;
        expected["FLV文件"] = "<dir>";  // made, as for any run that finds nothing
        EXPECT_EQ(snapshot_tree(folder), expected);
        expect_exit_code_zero(program);
        remove_tree(folder + "\\FLV文件");
    }
}

// ---------------------------------------------------------------------------
// The user's and the system's own folders. The test prefix must hold them as
// real folders: a fresh Wine prefix links Desktop, Documents and the others to
// the Linux home folder, which no test may list or touch.

struct KnownFolder {
    const char* name;
    int csidl;
};

const KnownFolder guarded_folders[] = {
    {"Profile", CSIDL_PROFILE},
    {"Desktop", CSIDL_DESKTOPDIRECTORY},
    {"Documents", CSIDL_PERSONAL},
    {"Pictures", CSIDL_MYPICTURES},
    {"Music", CSIDL_MYMUSIC},
    {"Videos", CSIDL_MYVIDEO},
    {"AppData", CSIDL_APPDATA},
    {"LocalAppData", CSIDL_LOCAL_APPDATA},
    {"Windows", CSIDL_WINDOWS},
    {"System", CSIDL_SYSTEM},
    {"ProgramFiles", CSIDL_PROGRAM_FILES},
    {"ProgramFilesX86", CSIDL_PROGRAM_FILESX86},
    {"SharedDesktop", CSIDL_COMMON_DESKTOPDIRECTORY},
    {"SharedDocuments", CSIDL_COMMON_DOCUMENTS},
};

Text known_folder(int csidl)
{
    char path[MAX_PATH + 1] = "";
    if (FAILED(SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) return Text();
    return Text(path);
}

void expect_real_folders()
{
    for (const KnownFolder& k : guarded_folders) {
        const Text path = known_folder(k.csidl);
        DWORD attributes = GetFileAttributesA(path.c_str());
        ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES) << k.name << ": " << path;
        ASSERT_FALSE(attributes & FILE_ATTRIBUTE_REPARSE_POINT)
            << k.name << " (" << path << ") is a link out of the test prefix: make it a real folder first";
    }
}

// A file of the FLV type planted in a folder for as long as it lives.
class Planted {
public:
    explicit Planted(const Text& folder) : path_(folder + "\\tessorel-planted.flv") { write_file(path_, "planted"); }
    ~Planted() { DeleteFileA(path_.c_str()); }
    Planted(const Planted&) = delete;
    Planted& operator=(const Planted&) = delete;
    const Text& path() const { return path_; }

private:
    Text path_;
};

class UsersOwnFolder : public testing::TestWithParam<KnownFolder> {};

TEST_P(UsersOwnFolder, OrAFolderHoldingOneIsNoCache)
{
    expect_real_folders();
    if (HasFatalFailure()) return;
    const Text folder = known_folder(GetParam().csidl);
    ASSERT_FALSE(folder.empty());
    // The folder itself, and the folder that holds it (a drive root is refused anyway).
    std::vector<Text> values{folder};
    const std::size_t cut = folder.rfind('\\');
    if (cut != Text::npos && cut > 2) values.push_back(folder.substr(0, cut));
    SavedCacheValue saved;
    for (const Text& value : values) {
        SCOPED_TRACE(value);
        Planted planted(folder);
        set_cache_value(value);
        Program program;
        expect_no_cache(program);
        EXPECT_EQ(read_file(planted.path()), "planted");
        expect_exit_code_zero(program);
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, UsersOwnFolder, testing::ValuesIn(guarded_folders),
                         [](const testing::TestParamInfo<KnownFolder>& info) { return std::string(info.param.name); });

Text cache_value()
{
    char value[MAX_PATH * 2] = "";
    DWORD size = sizeof value - 1;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, cache_key, 0, KEY_READ, &key) != ERROR_SUCCESS) return Text();
    RegQueryValueExA(key, "Cache", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    return Text(value);
}

// The cache the system names, and a folder inside Documents, are caches like
// any other: listed, searched and cleared. Asking the system for its folders
// leaves the Cache value as it was.
TEST(UsersOwnFolders, TheInternetCacheAndAFolderInsideOneAreCaches)
{
    expect_real_folders();
    if (HasFatalFailure()) return;
    SavedCacheValue saved;
    const Text internet_cache = known_folder(CSIDL_INTERNET_CACHE);
    ASSERT_FALSE(internet_cache.empty());
    const bool internet_cache_made = !path_exists(internet_cache);
    const Text documents = known_folder(CSIDL_PERSONAL);
    Planted in_documents(documents);
    for (const Text& cache : {internet_cache, internet_cache + "\\TessorelTest", documents + "\\TessorelCache"}) {
        SCOPED_TRACE(cache);
        put_files(cache, {"x.flv", "sub\\y.flv"});
        set_cache_value(cache);
        Program program;
        EXPECT_EQ(cache_value(), cache) << "the program changed the Cache value";
        EXPECT_TRUE(is_enabled(program.control("Button", clear_cache_button)));
        RunSeen seen = extract_types(program, {"FLV"});
        EXPECT_EQ(seen.rows, std::vector<Text>{"FLV-文件 2 个"});
        clear_and_expect(program, cleared_title, cleared_text);
        EXPECT_FALSE(path_exists(cache + "\\x.flv"));
        EXPECT_EQ(read_file(in_documents.path()), "planted");
        expect_exit_code_zero(program);
        remove_tree(cache + "\\sub");
    }
    remove_tree(internet_cache + "\\TessorelTest");
    remove_tree(documents + "\\TessorelCache");
    if (internet_cache_made) remove_tree(internet_cache);
}

// ---------------------------------------------------------------------------
// Two programs started from one folder: while one extracts, the other is
// refused and told why; nothing is copied twice, and the refused one extracts
// once the first is done.

TEST_F(ReachTest, TwoProgramsInOneFolderNeverExtractTogether)
{
    const int files = 600;
    for (int i = 0; i < files; ++i) write_file(cache + "\\f" + std::to_string(i % 7) + "\\c" + std::to_string(i) + ".flv",
                                               bytes_of(std::to_string(i)));
    const TreeSnapshot cache_before = snapshot_tree(cache);
    const Text folder = make_temp_folder("tessorel_shared");
    {
        Program first(ProgramPlace{folder, ""}, {});
        Program second(ProgramPlace{folder, ""}, {});
        HWND first_flv = first.control("Button", caption_of("FLV"));
        HWND second_flv = second.control("Button", caption_of("FLV"));
        HWND first_extract = first.control("Button", extract_button);
        tick(first, {"FLV"});
        tick(second, {"FLV"});

        // Hold the first in the middle of its run: its result window exists
        // but is not shown yet.
        click(first_extract);
        HWND result = nullptr;
        wait_until([&] { return (result = first.find_window(result_class)) != nullptr; }, "the first run to start");
        {
            PausedProgram paused(first);
            ASSERT_FALSE(IsWindowVisible(result)) << "the first run ended before it could be held";
            EXPECT_FALSE(IsWindowEnabled(first_extract)) << "提取 stays on during a run";
            RunSeen refused = extract_and_answer(second, second_flv);
            ASSERT_EQ(refused.boxes.size(), 1u);
            EXPECT_EQ(refused.boxes[0].title, prompt_title);
            EXPECT_EQ(refused.boxes[0].text, busy_text);
            EXPECT_TRUE(is_ticked(second_flv)) << "the refused run keeps its choice";
        }
        RunSeen held = answer_until_the_run_ends(first, first_flv);
        EXPECT_EQ(held.rows, std::vector<Text>{"FLV-文件 " + std::to_string(files) + " 个"});
        EXPECT_TRUE(is_enabled(first_extract)) << "提取 is off after the run";
        EXPECT_EQ(failed_copies(held), 0);

        RunSeen again = extract_and_answer(second, second_flv);
        EXPECT_EQ(again.rows, std::vector<Text>{"FLV-文件 " + std::to_string(files) + " 个"});
        EXPECT_EQ(failed_copies(again), 0);
        expect_exit_code_zero(first);
        expect_exit_code_zero(second);
    }
    const TreeSnapshot copies = snapshot_tree(folder + "\\FLV文件");
    EXPECT_EQ(copies.size(), static_cast<std::size_t>(files)) << "copies duplicated or missing";
    EXPECT_EQ(not_whole_copies(folder + "\\FLV文件", cache_before), std::vector<Text>{});
    for (const auto& [path, content] : copies) EXPECT_EQ(path.find("(2)"), Text::npos) << path;
    EXPECT_EQ(snapshot_tree(cache), cache_before);
    remove_tree(folder);
}

}  // namespace
