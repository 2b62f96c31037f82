// Hostile caches, registry values and custom texts, each a small fixture that
// tries to break one promise: nothing outside the program folder is created,
// removed or changed by 提取; nothing outside the start-up list is deleted by
// 清空IE缓存文件; every file found is copied or counted as not copied; and the
// program never crashes or hangs and ends with code 0.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/driver.h"
#include "support/temp_tree.h"
#include "window/cache_fixture.h"
#include "window/runs.h"
#include "window/texts.h"


namespace {

const char cleared_text[] = "IE缓存文件清空完毕！";
const char ico_box[] = "ICO文件";

// --- Files with any name and any length ----------------------------------------

// Writes bytes to folder\name (name in UTF-16, so it may hold characters that
// code page 936 lacks), making the folders of the way first.
void write_wide(const Text& folder, const std::wstring& name, const std::string& bytes)
{
    std::wstring path = long_path(folder) + L"\\" + name;
    for (std::size_t i = 7; i < path.size(); ++i)
        if (path[i] == L'\\') CreateDirectoryW(path.substr(0, i).c_str(), nullptr);
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) throw DriverFailure("could not make the fixture file " + from_wide(name));
    DWORD written = 0;
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
}

// Bytes that tell every fixture file apart, whatever characters its name holds.
std::string bytes_for(const std::wstring& name)
{
    std::string out = "\x01\xFE fixture";
    char unit[8];
    for (wchar_t c : name) {
        std::snprintf(unit, sizeof unit, " %04x", static_cast<unsigned>(c));
        out += unit;
    }
    return out + "\r\n";
}

// ---------------------------------------------------------------------------
// Hostile cache trees: extraction of all fifteen types, then clearing.

struct TreeCase {
    const char* name;
    void (*make)(const Text& cache);
    int copied;         // files that end up in the type folders
    int not_copied;     // files counted in the "未能复制" box
    int not_cleared;    // files still in the cache after clearing (never listed)
};

const std::wstring level_name = L"a_folder_name_of_thirty_chars_";  // 30 characters

// Folders nested until the path is far beyond MAX_PATH, a picture at every level.
void make_long_paths(const Text& cache)
{
    std::wstring path;
    for (int level = 1; level <= 12; ++level) {
        path += level_name + std::to_wstring(level) + L"\\";
        write_wide(cache, path + L"level" + std::to_wstring(level) + L".jpg", bytes_for(path));
    }
}

// 200 folders deep; files at the top, in the middle and at the bottom.
void make_deep_tree(const Text& cache)
{
    std::wstring path;
    for (int level = 1; level <= 200; ++level) {
        path += L"d\\";
        if (level == 1 || level == 50 || level == 200)
            write_wide(cache, path + L"at" + std::to_wstring(level) + L".gif", bytes_for(path));
    }
}

// Korean and emoji names of files and of a folder, beside a plain file.
void make_names_outside_gbk(const Text& cache)
{
    for (const wchar_t* name : {L"plain.flv", L"\xD55C\xAD6D.flv", L"\xD83D\xDE00.flv", L"\xD3F4\xB354\\in.flv",
                                L"mixed\xD55C.flv"})
        write_wide(cache, name, bytes_for(name));
}

// Characters whose second byte is "\" (0x5C) or "|" (0x7C) in code page 936.
void make_trail_byte_names(const Text& cache)
{
    for (const wchar_t* name : {L"\x4E57.swf", L"\x4E57\\\x4E57.swf", L"\x4E85\x4E85.swf", L"\x4E57\x4E85\\x.swf"})
        write_wide(cache, name, bytes_for(name));
}

// Spaces and dots where Windows itself would drop or refuse them.
void make_odd_spaces_and_dots(const Text& cache)
{
    for (const wchar_t* name : {L" lead.mp3", L"mid dle.mp3", L"trail .mp3", L"a..mp3", L"..mp3", L". .mp3",
                                L"dots.mp3.", L"space.mp3 ", L"sub. \\in.mp3"})
        write_wide(cache, name, bytes_for(name));
}

// Folders whose path is longer than MAX_PATH cannot be listed with the ANSI
// functions: what lies in them is not found (and so not counted). A name the
// code page cannot hold, or that ends in a dot or a space, is reached and
// copied by its short name.
const TreeCase tree_cases[] = {
    {"PathsLongerThanMaxPath", make_long_paths, 6, 0, 6},
    {"FolderTwoHundredDeep", make_deep_tree, 2, 0, 1},
    {"NamesOutsideGbk", make_names_outside_gbk, 5, 0, 0},
    {"TrailBytes5CAnd7C", make_trail_byte_names, 4, 0, 0},
    {"SpacesAndDotsAtOddPlaces", make_odd_spaces_and_dots, 9, 0, 0},
};

class HostileTree : public CacheTest, public testing::WithParamInterface<TreeCase> {};

TEST_P(HostileTree, ExtractsWhatItCanReportsTheRestAndClearsOnlyTheCache)
{
    const TreeCase& c = GetParam();
    c.make(cache);
    const TreeSnapshot cache_before = snapshot_tree(cache);

    Program program;
    HWND flv = program.control("Button", "FLV视频文件");
    tick_all_fixed(program);
    RunSeen seen = extract_and_answer(program, flv);
    EXPECT_EQ(snapshot_tree(cache), cache_before) << "extraction changed the cache";
    int copied = expect_nothing_lost(program, seen);
    EXPECT_EQ(copied, c.copied);
    EXPECT_EQ(failed_copies(seen), c.not_copied);
    // Every copy holds the bytes of a cache file, each cache file once.
    std::multiset<std::string> cache_files, copies;
    for (const auto& [path, content] : cache_before)
        if (content != "<dir>") cache_files.insert(content);
    for (const auto& [path, content] : snapshot_tree(program.folder()))
        if (path != "Tessorel.exe" && content != "<dir>") copies.insert(content);
    for (const std::string& copy : copies)
        EXPECT_EQ(copies.count(copy), cache_files.count(copy) ? 1u : 0u) << "a copy that matches no cache file";

    // Clearing deletes only what it listed; what it could not delete is either
    // gone or still there, and nothing new appears.
    const TreeSnapshot program_before = snapshot_tree(program.folder());
    click(program.control("Button", clear_cache_button));
    MessageBoxSeen box = program.wait_for_message_box();
    EXPECT_EQ(box.text, cleared_text) << "every listed file was deleted";
    answer_message_box(box);
    program.settle();
    EXPECT_EQ(snapshot_tree(program.folder()), program_before) << "clearing touched the program folder";
    int left_in_cache = 0;
    for (const auto& [path, content] : snapshot_tree(cache)) {
        auto before = cache_before.find(path);
        EXPECT_TRUE(before != cache_before.end() && before->second == content) << path << " was made or changed";
        if (content != "<dir>") ++left_in_cache;
    }
    EXPECT_EQ(left_in_cache, c.not_cleared);
    expect_exit_code_zero(program);
}

INSTANTIATE_TEST_SUITE_P(Trees, HostileTree, testing::ValuesIn(tree_cases),
                         [](const testing::TestParamInfo<TreeCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Links made on the Linux side: a loop, a folder and a file outside the cache,
// dangling links. Nothing outside is changed, nothing is found twice.

TEST(LinkedCache, ExtractionCopiesAndClearingDeletesNothingOutside)
{
    const Text fixtures = fixtures_folder();
    ASSERT_FALSE(fixtures.empty()) << "TESSOREL_FIXTURES is not set";
    for (const char* use : {"extract", "clear"}) {
        SCOPED_TRACE(use);
        const Text root = fixtures + "\\links-" + use;
        const Text cache = root + "\\cache", outside = root + "\\outside";
        ASSERT_EQ(read_file(cache + "\\elsewhere\\far.flv"), "outside clip") << "fixture link elsewhere is missing";
        SavedCacheValue saved;
        set_cache_value(cache);
        const TreeSnapshot outside_before = snapshot_tree(outside);
        const TreeSnapshot cache_before = snapshot_tree(cache);

        Program program;
        if (std::string(use) == "extract") {
            HWND flv = program.control("Button", "FLV视频文件");
            tick_all_fixed(program);
            RunSeen seen = extract_and_answer(program, flv);
            expect_nothing_lost(program, seen);
            // sub\clip.flv once (not again through sub\up), and far-link.flv, a link to a file, as a file.
            EXPECT_EQ(read_file(program.folder() + "\\FLV文件\\clip.flv"), "cache clip");
            EXPECT_EQ(read_file(program.folder() + "\\FLV文件\\far-link.flv"), "outside clip");
            EXPECT_FALSE(path_exists(program.folder() + "\\FLV文件\\far.flv")) << "the finder went through a link";
            EXPECT_FALSE(path_exists(program.folder() + "\\FLV文件\\clip (2).flv")) << "the loop was followed";
            EXPECT_EQ(snapshot_tree(cache), cache_before);
        } else {
            click(program.control("Button", clear_cache_button));
            MessageBoxSeen box = program.wait_for_message_box();
            // Wine shows a link to a file as the file itself, and deleting it
            // by name deletes what it points at: it is left, and counted.
            const bool link_left = path_exists(cache + "\\far-link.flv");
            EXPECT_EQ(box.text, link_left ? Text(cleared_text) + "\n有1个文件未能删除（只读、正在使用或已不在缓存文件夹中）。"
                                          : Text(cleared_text));
            answer_message_box(box);
            program.settle();
            EXPECT_FALSE(path_exists(cache + "\\pic.jpg"));
            EXPECT_FALSE(path_exists(cache + "\\sub\\clip.flv"));
        }
        EXPECT_EQ(snapshot_tree(outside), outside_before) << "something outside the cache changed";
        expect_exit_code_zero(program);
    }
}

// ---------------------------------------------------------------------------
// Registry values that name no usable cache: the program starts, lists
// nothing, offers no clearing, and an extraction finds nothing.

struct ValueCase {
    const char* name;
    DWORD type;
    std::string bytes;  // stored as they are, terminating NULs included
};

std::string text_value(const std::string& text) { return text + std::string(1, '\0'); }

const ValueCase value_cases[] = {
    {"UnknownVariable", REG_EXPAND_SZ, text_value("%TESSOREL_NO_SUCH_VARIABLE%\\Cache")},
    {"Dword", REG_DWORD, std::string("\x01\x00\x00\x00", 4)},
    {"Binary", REG_BINARY, std::string("C:\\\0", 4)},
    {"MultiString", REG_MULTI_SZ, std::string("C:\\\0\0", 5)},
    {"LongerThanMaxPath", REG_SZ, text_value("C:\\" + std::string(400, 'x'))},
    {"FolderThatDoesNotExist", REG_SZ, text_value("C:\\no\\such\\folder\\Content.IE5")},
    {"RelativeToTheProgram", REG_SZ, text_value(".")},
    {"RelativeSubFolder", REG_SZ, text_value("FLV文件")},
    {"DriveRelative", REG_SZ, text_value("C:windows")},
    {"ParentOfTheRoot", REG_SZ, text_value("C:\\windows\\..")},
    {"NotTerminated", REG_SZ, std::string("C:\\", 3)},
};

class HostileValue : public CacheTest, public testing::WithParamInterface<ValueCase> {};

TEST_P(HostileValue, StartsWithNoCacheAndTouchesNothing)
{
    const ValueCase& c = GetParam();
    set_cache_value_raw(c.type, c.bytes.data(), static_cast<DWORD>(c.bytes.size()));
    Program program;
    // A run of the program before makes a type folder that a relative value could name.
    write_file(program.folder() + "\\FLV文件\\kept.flv", "kept");
    HWND main = program.main_window();
    EXPECT_FALSE(is_enabled(program.control("Button", clear_cache_button))) << "a cache was listed";

    RunSeen seen = extract_types(program, {"ICO"});
    ASSERT_EQ(seen.boxes.size(), 1u);
    EXPECT_EQ(seen.boxes[0].text, sorry_text);
    EXPECT_EQ(read_file(program.folder() + "\\FLV文件\\kept.flv"), "kept");
    EXPECT_TRUE(is_visible(main));
    expect_exit_code_zero(program);
}

INSTANTIATE_TEST_SUITE_P(Values, HostileValue, testing::ValuesIn(value_cases),
                         [](const testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// 100 000 entries: start-up completes, memory stays bounded, the windows answer.

TEST(ManyEntries, HundredThousandEntriesStartAndExtract)
{
    const Text fixtures = fixtures_folder();
    ASSERT_FALSE(fixtures.empty()) << "TESSOREL_FIXTURES is not set";
    SavedCacheValue saved;

    // The same program on an empty cache first: what start-up costs without a list.
    const Text empty = make_temp_folder("tessorel_empty");
    set_cache_value(empty);
    std::size_t baseline = 0;
    {
        Program program;
        program.main_window();
        HANDLE h = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, program.process_id());
        ASSERT_NE(h, nullptr);
        baseline = private_bytes(h);
        CloseHandle(h);
    }
    remove_tree(empty);

    set_cache_value(fixtures + "\\many\\cache");
    Program program;
    HWND main = program.main_window();
    EXPECT_TRUE(is_enabled(program.control("Button", clear_cache_button)));
    HANDLE h = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, program.process_id());
    ASSERT_NE(h, nullptr);
    const std::size_t used = private_bytes(h);
    CloseHandle(h);
    ASSERT_GT(used, 0u) << "could not read the program's memory";
    const std::size_t entries = 100000;
    std::printf("private bytes: %zu with the list, %zu without: %.0f per entry\n", used, baseline,
                (static_cast<double>(used) - static_cast<double>(baseline)) / entries);
    // The paths are about 70 bytes each; anything near a kilobyte per entry means a leak or a copy too many.
    EXPECT_GT(baseline, 0u);
    EXPECT_LT(used, baseline + entries * 400);

    DWORD_PTR answer = 0;
    EXPECT_NE(SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, wait_limit_ms, &answer), 0)
        << "the main window does not answer";
    RunSeen seen = extract_types(program, {"JPG"});
    EXPECT_EQ(seen.rows, std::vector<Text>{"JPG-文件 1000 个"});
    // 200 folders hold the same five picture names: the later ones are numbered.
    EXPECT_EQ(expect_nothing_lost(program, seen), 1000);
    EXPECT_TRUE(path_exists(program.folder() + "\\JPG文件\\p004[1] (200).jpg"));
    expect_exit_code_zero(program);
}

// ---------------------------------------------------------------------------
// Random custom texts: refused exactly when they hold a control character or
// one of \ / : * ? " < > | (as a character of its own, not a trail byte), or
// are made only of dots and spaces (which name no extension); never a file
// or folder outside the program folder.

// The box a text is refused with, or nullptr when it is taken.
const char* oracle_refusal(const Text& text)
{
    static const std::string forbidden = "\\/:*?\"<>|";
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
            if (next >= 0x40 && next <= 0xFE && next != 0x7F) ++i;
            continue;
        }
        if (c < 0x20 || forbidden.find(static_cast<char>(c)) != std::string::npos) return refused_text;
    }
    if (!text.empty() && text.find_first_not_of(". ") == Text::npos) return dots_only_text;
    return nullptr;
}

// A short text drawn from letters, digits, the marks that matter, control
// characters and GBK characters (0x5C and 0x7C trail bytes among them).
Text random_text(std::mt19937& random)
{
    static const char* const pieces[] = {"a", "Z", "7", ".", "-", " ", "_", "~", "\\", "/", ":", "*", "?", "\"",
                                         "<", ">", "|", "\t", "\x01", "\x1F", "乗", "亅", "文", "件", "表", "..",
                                         "%", "$", "'", "#", "!", "@", "\x7F"};
    std::uniform_int_distribution<int> count(1, 6);
    std::uniform_int_distribution<std::size_t> pick(0, sizeof pieces / sizeof pieces[0] - 1);
    Text t;
    for (int n = count(random); n > 0; --n) t += pieces[pick(random)];
    return t;
}

using RandomCustomTexts = CacheTest;

TEST_F(RandomCustomTexts, AreRefusedExactlyWhenUnsafeAndStayInTheProgramFolder)
{
    const int runs = 240;
    // The cache holds files of a few extensions that the random texts can make.
    for (const char* f : {"a.A", "sub\\b.Z7", "c.~", "d.A.A", "e._", "f.7"})
        write_file(cache + "\\" + f, std::string("bytes of ") + f);
    const Text sibling = make_temp_folder("tessorel_sibling");
    write_file(sibling + "\\bystander.A", "bystander");
    const TreeSnapshot cache_before = snapshot_tree(cache);
    const TreeSnapshot sibling_before = snapshot_tree(sibling);

    std::mt19937 random(20261212);
    Program program;
    HWND main = program.main_window();
    HWND edit = edit_box(main);
    HWND ico = program.control("Button", ico_box);
    click(program.control("Button", custom_box));
    int refused = 0;
    for (int run = 0; run < runs; ++run) {
        const Text typed = random_text(random);
        set_edit_text(edit, typed);
        const Text held = window_text(edit);  // what the program reads
        SCOPED_TRACE("run " + std::to_string(run) + ", text \"" + held + "\"");
        click(ico);
        program.settle();
        RunSeen seen = extract_and_answer(program, ico);
        const char* refusal = oracle_refusal(held);
        const bool was_refused =
            !seen.boxes.empty() && (seen.boxes.front().text == refused_text || seen.boxes.front().text == dots_only_text);
        EXPECT_EQ(was_refused, refusal != nullptr);
        if (was_refused && refusal) {
            EXPECT_EQ(seen.boxes.front().text, refusal);
        }
        if (was_refused) {
            ++refused;
            EXPECT_EQ(seen.boxes.size(), 1u);
            EXPECT_EQ(seen.boxes.front().title, prompt_title);
            EXPECT_TRUE(is_ticked(ico)) << "a refused run keeps the ticks";
            click(ico);  // untick for the next run
            program.settle();
        } else {
            EXPECT_TRUE(path_exists(program.folder() + "\\" + held + "文件")) << "no type folder for the text";
        }
        // Every entry of the program folder is the program or a folder of type files.
        for (const auto& [path, content] : snapshot_tree(program.folder())) {
            if (path == "Tessorel.exe") continue;
            int cut = find_last(path, "\\");
            if (cut < 0) {
                EXPECT_EQ(content, "<dir>") << path;
            } else {
                EXPECT_EQ(find_last(left(path, cut - 1), "\\"), -1) << path << " is not directly in a type folder";
                EXPECT_NE(content, "<dir>") << path;
            }
        }
        ASSERT_EQ(snapshot_tree(cache), cache_before) << "the cache changed";
        ASSERT_EQ(snapshot_tree(sibling), sibling_before) << "a folder beside the cache changed";
        if (HasFailure()) break;
    }
    std::printf("%d of %d random texts refused\n", refused, runs);
    EXPECT_GT(refused, runs / 10);
    EXPECT_LT(refused, runs - runs / 10);
    remove_tree(sibling);
    expect_exit_code_zero(program);
}

}  // namespace
