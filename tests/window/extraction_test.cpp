// 提取 as a user meets it: which files of a temp cache land in which type
// folder beside a private copy of the program, byte for byte; the rows and
// message boxes of every outcome; refused custom extensions; equal bare names;
// failed copies; and clicks that arrive while a run is working. Every test has
// its own cache folder, named by the Cache value for as long as it runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/driver.h"
#include "support/temp_tree.h"
#include "window/cache_fixture.h"
#include "window/runs.h"
#include "window/texts.h"

namespace {

const char select_all_button[] = "全部选中";

const char nothing_chosen_text[] = "您还没有选择任何文件类型！\u3000请重新选择！";

Text failed_copies_text(int n)
{
    return "注意：有" + std::to_string(n) + "个文件未能复制（文件正在使用、无法读取或无法建立文件夹）。";
}

// ---------------------------------------------------------------------------
// Files. The fixture files' bytes name where they came from (bytes_of).

// 8 MiB that no other fixture file holds: a few of them make a run last long
// enough to be caught working.
std::string big_bytes()
{
    std::string big(8 << 20, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7919 >> 8);
    return big;
}

// Whether a run has made a folder of its own (~Tessorel-<process>-<n>) beside the program.
bool has_own_folder(const Program& program)
{
    WIN32_FIND_DATAA data;
    HANDLE found = FindFirstFileA((program.folder() + "\\~Tessorel-*").c_str(), &data);
    if (found == INVALID_HANDLE_VALUE) return false;
    FindClose(found);
    return true;
}

// What the program folder is expected to hold besides the program: a path and
// the label of its bytes, or nullptr for a folder.
using Expected = std::vector<std::pair<const char*, const char*>>;

TreeSnapshot expected_tree(const Expected& entries)
{
    TreeSnapshot t;
    t["Tessorel.exe"] = "<program>";
    for (const auto& [path, label] : entries) t[path] = label ? bytes_of(label) : "<dir>";
    return t;
}

// A text with the program's own folders ("~Tessorel-<process>-<n>") named
// without the process id: "~Tessorel-#-<n>".
Text without_process_id(const Text& text)
{
    Text out = text;
    const Text own = "~Tessorel-";
    for (std::size_t at = out.find(own); at != Text::npos; at = out.find(own, at + 1)) {
        const std::size_t digits = at + own.size();
        std::size_t end = digits;
        while (end < out.size() && out[end] >= '0' && out[end] <= '9') ++end;
        if (end > digits && end < out.size() && out[end] == '-') out.replace(digits, end - digits, "#");
    }
    return out;
}

TreeSnapshot program_tree(const Program& program)
{
    TreeSnapshot t;
    for (const auto& [path, content] : snapshot_tree(program.folder()))
        t[without_process_id(path)] = path == "Tessorel.exe" ? "<program>" : content;
    return t;
}

// ---------------------------------------------------------------------------
// The program's windows.

std::vector<std::string> ticked_types(Program& program)
{
    std::vector<std::string> out;
    for (const FixedType& f : fixed_types)
        if (is_ticked(program.control("Button", f.caption))) out.push_back(f.type);
    return out;
}

// The icon a message box shows, told apart by its pixels: the program's icon
// handles mean nothing in this process, so each standard icon is drawn here
// over the box's background and compared with the screen.
enum class Icon { none, error, question, warning, information };

const char* icon_name(Icon icon)
{
    switch (icon) {
    case Icon::none: return "none";
    case Icon::error: return "error";
    case Icon::question: return "question";
    case Icon::warning: return "warning";
    case Icon::information: return "information";
    }
    return "?";
}

std::vector<unsigned char> pixels_of(HDC source, int x, int y, int width, int height)
{
    HDC memory = CreateCompatibleDC(source);
    HBITMAP bitmap = CreateCompatibleBitmap(source, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, source, x, y, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
    GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 0;
    return pixels;
}

bool icon_on_screen_is(HWND icon_control, LPCSTR standard_icon)
{
    RECT r;
    if (!GetWindowRect(icon_control, &r)) return false;
    const int width = r.right - r.left, height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    std::vector<unsigned char> shown = pixels_of(screen, r.left, r.top, width, height);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    HBRUSH background = CreateSolidBrush(GetPixel(screen, r.left, r.top));  // icons leave their corners clear
    RECT all{0, 0, width, height};
    FillRect(memory, &all, background);
    DeleteObject(background);
    DrawIconEx(memory, 0, 0, LoadIconA(nullptr, standard_icon), width, height, 0, nullptr, DI_NORMAL);
    std::vector<unsigned char> drawn = pixels_of(memory, 0, 0, width, height);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return shown == drawn;
}

Icon shown_icon(const MessageBoxSeen& box)
{
    const HWND icon = box.icon;
    if (!icon) return Icon::none;
    const std::pair<Icon, LPCSTR> standard[] = {{Icon::error, IDI_HAND},
                                               {Icon::question, IDI_QUESTION},
                                               {Icon::warning, IDI_EXCLAMATION},
                                               {Icon::information, IDI_ASTERISK}};
    Icon found = Icon::none;
    wait_until(
        [&] {
            for (const auto& [kind, id] : standard)
                if (icon_on_screen_is(icon, id)) {
                    found = kind;
                    return true;
                }
            return false;
        },
        "the message box to show one of the standard icons");
    return found;
}

// Reads the one message box the program shows now, checks its title, text and
// icon, and answers it.
void expect_message_box(Program& program, const Text& text, Icon icon)
{
    MessageBoxSeen box = program.wait_for_message_box();
    EXPECT_EQ(box.title, prompt_title);
    EXPECT_EQ(box.text, text);
    EXPECT_STREQ(icon_name(shown_icon(box)), icon_name(icon));
    EXPECT_EQ(box.buttons.size(), 1u) << "only an OK button";
    EXPECT_EQ(program.message_boxes().size(), 1u);
    answer_message_box(box);
    wait_until([&] { return !IsWindow(box.hwnd); }, "the message box to close");
}

std::vector<Text> result_rows(HWND result) { return rows(find_control_by_index(result, "ListBox", 0)); }

// The box about files an old type folder kept when it was replaced, read and
// answered: n files, in the folder named where ("~Tessorel-#-<n>" for one set
// aside).
void expect_old_files_left(Program& program, int n, const Text& where)
{
    MessageBoxSeen box = program.wait_for_message_box();
    EXPECT_EQ(box.title, prompt_title);
    EXPECT_EQ(without_process_id(box.text), old_files_left_text(n, where));
    EXPECT_STREQ(icon_name(shown_icon(box)), icon_name(Icon::warning));
    answer_message_box(box);
    wait_until([&] { return !IsWindow(box.hwnd); }, "the box about the old folder to close");
}

// A run is over once 提取 is on again: after its boxes, and after the old
// type folders it set aside are gone.
void wait_for_the_run_end(Program& program)
{
    HWND extract = program.control("Button", extract_button);
    wait_until([&] { return is_enabled(extract); }, "the run to end");
}

using ExtractionTest = CacheTest;

// ---------------------------------------------------------------------------
// One run: the rows, the boxes, and what the program folder holds afterwards.

enum class Outcome { listed, sorry, nothing_chosen };

struct RunCase {
    const char* name;
    std::vector<FixtureFile> cache_files;
    std::vector<FixtureFile> before;   // put in the program folder before the program starts
    std::vector<const char*> ticked;   // fixed types, clicked in this order
    bool select_all;                   // 全部选中 first
    bool custom_ticked;
    const char* custom_text;           // typed into the extension box (it shows capitals)
    bool pasted;                       // set as a paste would: typed double-byte characters do not
                                       // reach an ANSI edit box intact under Wine
    Outcome outcome;
    std::vector<const char*> rows;     // when listed
    Expected program_folder;           // entries besides Tessorel.exe
    int old_files_left = 0;            // files the old FLV文件 kept, reported in ~Tessorel-#-2
};

constexpr DWORD hidden = FILE_ATTRIBUTE_HIDDEN;
constexpr DWORD system_file = FILE_ATTRIBUTE_SYSTEM;
constexpr DWORD read_only = FILE_ATTRIBUTE_READONLY;
constexpr DWORD folder = FILE_ATTRIBUTE_DIRECTORY;

const RunCase run_cases[] = {
    {"OneTypeFromEveryDepthAnyCase",
     {{"a.flv"}, {"Content.IE5\\X1Y2\\b[1].flv"}, {"Content.IE5\\X1Y2\\deep\\C.FLV"}, {"note.txt"}, {"clip.swf"},
      {"x.flv.txt"}, {"flv"}},
     {}, {"FLV"}, false, false, "", false, Outcome::listed,
     {"FLV-文件 3 个"},
     {{"FLV文件", nullptr},
      {"FLV文件\\a.flv", "a.flv"},
      {"FLV文件\\b[1].flv", "Content.IE5\\X1Y2\\b[1].flv"},
      {"FLV文件\\C.FLV", "Content.IE5\\X1Y2\\deep\\C.FLV"}}},
    {"HiddenSystemAndReadOnlyFilesAndAHiddenFolder",
     {{"h.gif", hidden}, {"s.gif", system_file}, {"r.gif", read_only}, {"secret", folder | hidden},
      {"secret\\in.gif"}},
     {}, {"GIF"}, false, false, "", false, Outcome::listed,
     {"GIF-文件 4 个"},
     {{"GIF文件", nullptr},
      {"GIF文件\\h.gif", "h.gif"},
      {"GIF文件\\s.gif", "s.gif"},
      {"GIF文件\\r.gif", "r.gif"},
      {"GIF文件\\in.gif", "secret\\in.gif"}}},
    {"RowsInFixedOrderWhateverTheClickOrder",
     {{"p.gif"}, {"m.mp3"}, {"sub\\v.flv"}, {"sub\\w.flv"}},
     {}, {"GIF", "WAV", "MP3", "FLV"}, false, false, "", false, Outcome::listed,
     {"FLV-文件 2 个", "MP3-文件 1 个", "WAV-文件 0 个", "GIF-文件 1 个"},
     {{"FLV文件", nullptr},
      {"FLV文件\\v.flv", "sub\\v.flv"},
      {"FLV文件\\w.flv", "sub\\w.flv"},
      {"MP3文件", nullptr},
      {"MP3文件\\m.mp3", "m.mp3"},
      {"WAV文件", nullptr},
      {"GIF文件", nullptr},
      {"GIF文件\\p.gif", "p.gif"}}},
    // Windows matches a pattern against 8.3 short names too: clip.flvx is
    // also CLIP~1.FLV. Only the long name's extension counts.
    {"LongNameExtensionOnly",
     {{"real.flv"}, {"clip.flvx"}, {"clip.flv1"}, {"sub\\pic.jpg_large"}, {"song.mp3a"}, {"tune.MP3"}},
     {}, {"FLV", "MP3", "JPG"}, false, false, "", false, Outcome::listed,
     {"FLV-文件 1 个", "MP3-文件 1 个", "JPG-文件 0 个"},
     {{"FLV文件", nullptr}, {"FLV文件\\real.flv", "real.flv"}, {"MP3文件", nullptr},
      {"MP3文件\\tune.MP3", "tune.MP3"}, {"JPG文件", nullptr}}},
    {"RmDoesNotTakeRmvb",
     {{"a.rm"}, {"b.rmvb"}},
     {}, {"RM", "RMVB"}, false, false, "", false, Outcome::listed,
     {"RM-文件 1 个", "RMVB-文件 1 个"},
     {{"RM文件", nullptr}, {"RM文件\\a.rm", "a.rm"}, {"RMVB文件", nullptr}, {"RMVB文件\\b.rmvb", "b.rmvb"}}},
    {"AllFifteenAndTheCustomOne",
     {{"f.flv"}, {"f.swf"}, {"f.mpg"}, {"f.rm"}, {"f.rmvb"}, {"f.wmv"}, {"f.avi"}, {"f.mp3"}, {"f.wav"},
      {"f.wma"}, {"f.jpg"}, {"f.bmp"}, {"f.gif"}, {"f.png"}, {"f.ico"}, {"f.mp4"}, {"g.mp4"}},
     {}, {}, true, true, "mp4", false, Outcome::listed,
     {"FLV-文件 1 个", "SWF-文件 1 个", "MPG-文件 1 个", "RM-文件 1 个", "RMVB-文件 1 个", "WMV-文件 1 个",
      "AVI-文件 1 个", "MP3-文件 1 个", "WAV-文件 1 个", "WMA-文件 1 个", "JPG-文件 1 个", "BMP-文件 1 个",
      "GIF-文件 1 个", "PNG-文件 1 个", "ICO-文件 1 个", "MP4-文件 2 个"},
     {{"FLV文件", nullptr},  {"FLV文件\\f.flv", "f.flv"},   {"SWF文件", nullptr},  {"SWF文件\\f.swf", "f.swf"},
      {"MPG文件", nullptr},  {"MPG文件\\f.mpg", "f.mpg"},   {"RM文件", nullptr},   {"RM文件\\f.rm", "f.rm"},
      {"RMVB文件", nullptr}, {"RMVB文件\\f.rmvb", "f.rmvb"}, {"WMV文件", nullptr},  {"WMV文件\\f.wmv", "f.wmv"},
      {"AVI文件", nullptr},  {"AVI文件\\f.avi", "f.avi"},   {"MP3文件", nullptr},  {"MP3文件\\f.mp3", "f.mp3"},
      {"WAV文件", nullptr},  {"WAV文件\\f.wav", "f.wav"},   {"WMA文件", nullptr},  {"WMA文件\\f.wma", "f.wma"},
      {"JPG文件", nullptr},  {"JPG文件\\f.jpg", "f.jpg"},   {"BMP文件", nullptr},  {"BMP文件\\f.bmp", "f.bmp"},
      {"GIF文件", nullptr},  {"GIF文件\\f.gif", "f.gif"},   {"PNG文件", nullptr},  {"PNG文件\\f.png", "f.png"},
      {"ICO文件", nullptr},  {"ICO文件\\f.ico", "f.ico"},   {"MP4文件", nullptr},  {"MP4文件\\f.mp4", "f.mp4"},
      {"MP4文件\\g.mp4", "g.mp4"}}},
    {"CustomOnlyTypedInSmallLetters",
     {{"x.dat"}, {"in\\y.DAT"}, {"z.flv"}},
     {}, {}, false, true, "dat", false, Outcome::listed,
     {"DAT-文件 2 个"},
     {{"DAT文件", nullptr}, {"DAT文件\\x.dat", "x.dat"}, {"DAT文件\\y.DAT", "in\\y.DAT"}}},
    {"CustomHoldingADash",
     {{"x.a-b"}, {"y.b"}},
     {}, {}, false, true, "a-b", false, Outcome::listed,
     {"A-B-文件 1 个"},
     {{"A-B文件", nullptr}, {"A-B文件\\x.a-b", "x.a-b"}}},
    // Trail bytes 0x5C ("\") and 0x7C ("|") are halves of a character, not the marks themselves.
    {"CustomWithTrailByte5C",
     {{"v.乗"}, {"w.txt"}},
     {}, {}, false, true, "乗", true, Outcome::listed,
     {"乗-文件 1 个"},
     {{"乗文件", nullptr}, {"乗文件\\v.乗", "v.乗"}}},
    {"CustomWithTrailByte7C",
     {{"sub\\v.亅"}, {"w.亅x"}},
     {}, {}, false, true, "亅", true, Outcome::listed,
     {"亅-文件 1 个"},
     {{"亅文件", nullptr}, {"亅文件\\v.亅", "sub\\v.亅"}}},
    // With no extension the pattern is "*.", which takes names without one
    // (and, under Wine, every name: so this cache holds only such names).
    {"EmptyCustomExtension",
     {{"readme"}, {"sub\\data"}},
     {}, {}, false, true, "", false, Outcome::listed,
     {"-文件 2 个"},
     {{"文件", nullptr}, {"文件\\readme", "readme"}, {"文件\\data", "sub\\data"}}},
    // Dot-files are found; folders whose name begins with a dot are not searched.
    {"DotNamedCacheFolderIsNotSearched",
     {{"a.swf"}, {".b.swf"}, {".sub\\c.swf"}},
     {}, {"SWF"}, false, false, "", false, Outcome::listed,
     {"SWF-文件 2 个"},
     {{"SWF文件", nullptr}, {"SWF文件\\a.swf", "a.swf"}, {"SWF文件\\.b.swf", ".b.swf"}}},
    {"OldTypeFolderIsReplacedOthersStay",
     {{"new.flv"}},
     {{"FLV文件\\old.flv"}, {"FLV文件\\sub\\x.txt"}, {"FLV文件\\h.flv", hidden}, {"GIF文件\\keep.gif"}},
     {"FLV"}, false, false, "", false, Outcome::listed,
     {"FLV-文件 1 个"},
     {{"FLV文件", nullptr}, {"FLV文件\\new.flv", "new.flv"}, {"GIF文件", nullptr},
      {"GIF文件\\keep.gif", "old:GIF文件\\keep.gif"}}},
    // Removing a type folder leaves what begins with a dot, and so the folder;
    // the new copies join what was left, and nothing left is replaced.
    // Names beginning with a dot are never removed from an old type folder: they
    // stay in it, set aside beside the program, and are reported.
    {"DotNamedLeftoversAreReportedWithTheOldFolder",
     {{"new.flv"}, {"sub\\.flv"}},
     {{"FLV文件\\.flv"}, {"FLV文件\\.cache\\x.flv"}, {"FLV文件\\old.flv"}},
     {"FLV"}, false, false, "", false, Outcome::listed,
     {"FLV-文件 2 个"},
     {{"FLV文件", nullptr}, {"FLV文件\\new.flv", "new.flv"}, {"FLV文件\\.flv", "sub\\.flv"},
      {"~Tessorel-#-2", nullptr}, {"~Tessorel-#-2\\.flv", "old:FLV文件\\.flv"}, {"~Tessorel-#-2\\.cache", nullptr},
      {"~Tessorel-#-2\\.cache\\x.flv", "old:FLV文件\\.cache\\x.flv"}},
     2},
    // What a program stopped in the middle of a run left beside itself (its
    // staging and set-aside folders) goes with the next run; a folder of the
    // user's that only begins like them stays (the tree names process ids "#").
    {"LeftoversOfAStoppedProgramGo",
     {{"a.flv"}},
     {{"~Tessorel-99999-1\\a.flv"}, {"~Tessorel-99999-2\\deep\\b.flv"}, {"~Tessorel-99999-3", folder},
      {"~Tessorel-notes\\keep.txt"}, {"~Tessorel-1-2-3\\keep.txt"}},
     {"FLV"}, false, false, "", false, Outcome::listed,
     {"FLV-文件 1 个"},
     {{"FLV文件", nullptr}, {"FLV文件\\a.flv", "a.flv"}, {"~Tessorel-notes", nullptr},
      {"~Tessorel-notes\\keep.txt", "old:~Tessorel-notes\\keep.txt"}, {"~Tessorel-#-2-3", nullptr},
      {"~Tessorel-#-2-3\\keep.txt", "old:~Tessorel-1-2-3\\keep.txt"}}},
    {"NothingFoundSaysSorryButMakesTheFolders",
     {{"a.txt"}, {"sub\\b.jpg"}},
     {{"FLV文件\\old.flv"}},
     {"FLV", "GIF"}, false, false, "", false, Outcome::sorry,
     {},
     {{"FLV文件", nullptr}, {"GIF文件", nullptr}}},
    {"NothingChosenTouchesNoFolder",
     {{"a.flv"}},
     {{"FLV文件\\old.flv"}},
     {}, false, false, "", false, Outcome::nothing_chosen,
     {},
     {{"FLV文件", nullptr}, {"FLV文件\\old.flv", "old:FLV文件\\old.flv"}}},
    {"TypedButUntickedCustomIsNoChoice",
     {{"a.flv"}, {"b.mp4"}},
     {},
     {}, false, false, "mp4", false, Outcome::nothing_chosen,
     {},
     {}},
};

class ExtractionRuns : public ExtractionTest, public testing::WithParamInterface<RunCase> {};

TEST_P(ExtractionRuns, CopyListAndReport)
{
    const RunCase& c = GetParam();
    put_files(cache, c.cache_files);
    const TreeSnapshot cache_before = snapshot_tree(cache);

    Program program;
    put_files(program.folder(), c.before, "old:");
    HWND main = program.main_window();
    HWND edit = edit_box(main);
    HWND custom = program.control("Button", custom_box);
    if (c.select_all) click(program.control("Button", select_all_button));
    tick(program, c.ticked);
    if (c.custom_ticked) click(custom);
    if (c.pasted) set_edit_text(edit, c.custom_text);
    else type_text(edit, c.custom_text);
    program.settle();
    const Text shown_text = window_text(edit);

    click(program.control("Button", extract_button));
    switch (c.outcome) {
    case Outcome::listed: {
        HWND result = program.wait_for_window(result_class);
        if (c.old_files_left == 0) expect_no_message_box(program);
        EXPECT_EQ(window_text(result), "提取完成！");
        EXPECT_EQ(window_text(find_control_by_index(result, "Static", 0)), list_caption);
        std::vector<Text> expected(c.rows.begin(), c.rows.end());
        EXPECT_EQ(result_rows(result), expected);
        if (c.old_files_left > 0) expect_old_files_left(program, c.old_files_left, "~Tessorel-#-2");
        break;
    }
    case Outcome::sorry:
    case Outcome::nothing_chosen: {
        MessageBoxSeen box = program.wait_for_message_box();
        // The window the run filled is still there while the box is, but never shown.
        HWND result = program.find_window(result_class);
        if (result) {
            EXPECT_FALSE(is_visible(result)) << "the result window was shown";
        }
        EXPECT_EQ(box.title, prompt_title);
        EXPECT_EQ(box.text, c.outcome == Outcome::sorry ? sorry_text : nothing_chosen_text);
        EXPECT_STREQ(icon_name(shown_icon(box)), icon_name(Icon::information));
        answer_message_box(box);
        wait_until([&] { return program.find_window(result_class) == nullptr; }, "the result window to be closed");
        expect_no_message_box(program);
        break;
    }
    }

    wait_for_the_run_end(program);
    expect_no_message_box(program);
    EXPECT_EQ(program_tree(program), expected_tree(c.program_folder));
    EXPECT_EQ(snapshot_tree(cache), cache_before) << "the cache is only read";
    EXPECT_TRUE(snapshot_tree(program.start_directory()).empty()) << "nothing lands in the current directory";
    EXPECT_TRUE(ticked_types(program).empty()) << "every fixed type is unticked after a run";
    EXPECT_EQ(is_ticked(custom), c.custom_ticked) << "自定义 keeps its tick";
    EXPECT_EQ(window_text(edit), shown_text) << "the extension box keeps its text";
    EXPECT_TRUE(program.running());
}

INSTANTIATE_TEST_SUITE_P(Cases, ExtractionRuns, testing::ValuesIn(run_cases),
                         [](const testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// A custom extension that could leave the type folder or name a wildcard is
// refused before anything happens.

struct RefusedCase {
    const char* name;
    const char* text;
    const char* box = refused_text;
};

const RefusedCase refused_cases[] = {
    {"ParentFolder", "..\\x"}, {"Drive", "c:x"},    {"Star", "*"},         {"Slash", "a/b"},
    {"Question", "a?b"},       {"Bar", "a|b"},      {"Quote", "a\"b"},     {"Less", "a<b"},
    {"Greater", "a>b"},        {"Tab", "\t"},       {"UnitSeparator", "x\x1F"},
    // A single-byte mark after a double-byte character is still that mark.
    {"StarAfterChinese", "文*"},
    // Path parsing drops final dots and spaces: such a text names no extension.
    {"OnlyDots", "..", dots_only_text},
    {"DotsAndSpaces", ". .", dots_only_text},
};

class RefusedCustomExtension : public ExtractionTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedCustomExtension, WarnsAndTouchesNothing)
{
    put_files(cache, {{"a.flv"}, {"b.gif"}, {"x\\c.flv"}});
    const TreeSnapshot cache_before = snapshot_tree(cache);
    Program program;
    put_files(program.folder(), {{"FLV文件\\old.flv"}}, "old:");
    HWND main = program.main_window();
    HWND edit = edit_box(main);
    HWND custom = program.control("Button", custom_box);
    tick(program, {"FLV", "GIF"});
    click(custom);
    set_edit_text(edit, GetParam().text);
    program.settle();
    const Text shown_text = window_text(edit);

    click(program.control("Button", extract_button));
    expect_message_box(program, GetParam().box, Icon::warning);
    expect_no_message_box(program);

    EXPECT_EQ(program.find_window(result_class), nullptr) << "no result window";
    EXPECT_EQ(program_tree(program), expected_tree({{"FLV文件", nullptr}, {"FLV文件\\old.flv", "old:FLV文件\\old.flv"}}));
    EXPECT_EQ(snapshot_tree(cache), cache_before);
    EXPECT_TRUE(snapshot_tree(program.start_directory()).empty());
    EXPECT_EQ(ticked_types(program), (std::vector<std::string>{"FLV", "GIF"})) << "the ticks stay as they were";
    EXPECT_TRUE(is_ticked(custom));
    EXPECT_EQ(window_text(edit), shown_text);
}

INSTANTIATE_TEST_SUITE_P(Texts, RefusedCustomExtension, testing::ValuesIn(refused_cases),
                         [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST_F(ExtractionTest, RefusedCustomExtensionLeavesAnOpenResultWindowAsItWas)
{
    put_files(cache, {{"a.flv"}, {"b.gif"}});
    Program program;
    HWND main = program.main_window();
    tick(program, {"FLV"});
    click(program.control("Button", extract_button));
    HWND result = program.wait_for_window(result_class);
    expect_no_message_box(program);
    const TreeSnapshot folder_before = program_tree(program);

    tick(program, {"GIF"});
    click(program.control("Button", custom_box));
    set_edit_text(edit_box(main), "a|b");
    click(program.control("Button", extract_button));
    expect_message_box(program, refused_text, Icon::warning);
    expect_no_message_box(program);

    ASSERT_TRUE(IsWindow(result));
    EXPECT_TRUE(is_visible(result));
    EXPECT_EQ(result_rows(result), std::vector<Text>{"FLV-文件 1 个"});
    EXPECT_EQ(program_tree(program), folder_before);
    EXPECT_EQ(ticked_types(program), std::vector<std::string>{"GIF"});
}

// ---------------------------------------------------------------------------
// Equal bare names: nothing already in a type folder is ever replaced; the
// later file in search order (a folder's own files, then its sub-folders
// depth first in listing order) gets the next free " (k)" name.

// The sub-folders of folder in the order a listing gives them.
std::vector<Text> listed_folders(const Text& folder)
{
    std::vector<Text> out;
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) return out;
    do {
        Text name = data.cFileName;
        if (name != "." && name != ".." && (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) out.push_back(name);
    } while (FindNextFileA(h, &data));
    FindClose(h);
    return out;
}

struct SameNameCase {
    const char* name;
    std::vector<FixtureFile> cache_files;
    std::vector<const char*> listing;  // the cache root's sub-folders in the order the case assumes
    std::vector<FixtureFile> before;
    bool custom_empty;                 // 自定义 ticked with no text; else GIF ticked
    const char* row;
    Expected program_folder;
    int old_files_left = 0;            // files the old type folder kept, reported in ~Tessorel-#-2
};

const SameNameCase same_name_cases[] = {
    {"OwnFilesFirstThenSubFoldersDepthFirst",
     {{"z\\same.gif"}, {"a\\deeper\\same.gif"}, {"a\\same.gif"}, {"same.gif"}},
     {"a", "z"},
     {}, false, "GIF-文件 4 个",
     {{"GIF文件", nullptr},
      {"GIF文件\\same.gif", "same.gif"},
      {"GIF文件\\same (2).gif", "a\\same.gif"},
      {"GIF文件\\same (3).gif", "a\\deeper\\same.gif"},
      {"GIF文件\\same (4).gif", "z\\same.gif"}}},
    {"NamesDifferingOnlyInCase",
     {{"SAME.GIF"}, {"sub\\same.gif"}},
     {"sub"},
     {}, false, "GIF-文件 2 个",
     {{"GIF文件", nullptr}, {"GIF文件\\SAME.GIF", "SAME.GIF"}, {"GIF文件\\same (2).gif", "sub\\same.gif"}}},
    {"NumberedNameAlreadyTaken",
     {{"x.gif"}, {"a\\x (2).gif"}, {"b\\x.gif"}},
     {"a", "b"},
     {}, false, "GIF-文件 3 个",
     {{"GIF文件", nullptr},
      {"GIF文件\\x.gif", "x.gif"},
      {"GIF文件\\x (2).gif", "a\\x (2).gif"},
      {"GIF文件\\x (3).gif", "b\\x.gif"}}},
    {"NameWithoutADot",
     {{"noext"}, {"sub\\noext"}},
     {"sub"},
     {}, true, "-文件 2 个",
     {{"文件", nullptr}, {"文件\\noext", "noext"}, {"文件\\noext (2)", "sub\\noext"}}},
    {"NameWithSeveralDots",
     {{"a.b.gif"}, {"sub\\a.b.gif"}},
     {"sub"},
     {}, false, "GIF-文件 2 个",
     {{"GIF文件", nullptr}, {"GIF文件\\a.b.gif", "a.b.gif"}, {"GIF文件\\a.b (2).gif", "sub\\a.b.gif"}}},
    // A read-only file from an earlier run cannot be removed; the new copy
    // goes beside it. Its writable neighbour goes as usual.
    // A read-only file of the old folder cannot go: it stays in that folder,
    // set aside beside the program, and is reported; the type folder holds
    // the new copies only.
    {"ReadOnlyLeftoverIsReported",
     {{"same.gif"}},
     {},
     {{"GIF文件\\same.gif", read_only}, {"GIF文件\\gone.gif"}},
     false, "GIF-文件 1 个",
     {{"GIF文件", nullptr}, {"GIF文件\\same.gif", "same.gif"}, {"~Tessorel-#-2", nullptr},
      {"~Tessorel-#-2\\same.gif", "old:GIF文件\\same.gif"}},
     1},
};

class EqualBareNames : public ExtractionTest, public testing::WithParamInterface<SameNameCase> {};

TEST_P(EqualBareNames, NeverOverwriteEachOther)
{
    const SameNameCase& c = GetParam();
    put_files(cache, c.cache_files);
    std::vector<Text> assumed(c.listing.begin(), c.listing.end());
    ASSERT_EQ(listed_folders(cache), assumed) << "the case assumes this listing order";

    Program program;
    put_files(program.folder(), c.before, "old:");
    HWND main = program.main_window();
    if (c.custom_empty) click(program.control("Button", custom_box));
    else tick(program, {"GIF"});
    program.settle();
    ASSERT_EQ(window_text(edit_box(main)), "");

    click(program.control("Button", extract_button));
    HWND result = program.wait_for_window(result_class);
    if (c.old_files_left > 0) expect_old_files_left(program, c.old_files_left, "~Tessorel-#-2");
    wait_for_the_run_end(program);
    expect_no_message_box(program);
    EXPECT_EQ(result_rows(result), std::vector<Text>{c.row});
    EXPECT_EQ(program_tree(program), expected_tree(c.program_folder));
}

INSTANTIATE_TEST_SUITE_P(Cases, EqualBareNames, testing::ValuesIn(same_name_cases),
                         [](const testing::TestParamInfo<SameNameCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Copies that fail are counted and reported once the list is shown; the rows
// still count the files found.

struct FailureCase {
    const char* name;
    std::vector<FixtureFile> cache_files;
    std::vector<const char*> locked;  // cache files held open with no sharing
    std::vector<FixtureFile> before;
    std::vector<const char*> held;    // entries of the program folder held open with no sharing
    std::vector<const char*> ticked;
    std::vector<const char*> rows;
    int failed;                       // 0: no report
    Expected program_folder;
    int old_files_left = 0;           // files the old FLV文件 kept, reported in ~Tessorel-#-2
};

const FailureCase failure_cases[] = {
    {"FileWhereTheTypeFolderShouldBe",
     {{"a.flv"}, {"sub\\b.flv"}, {"c.gif"}},
     {},
     {{"FLV文件"}},
     {},
     {"FLV", "GIF"},
     {"FLV-文件 2 个", "GIF-文件 1 个"},
     2,
     {{"FLV文件", "old:FLV文件"}, {"GIF文件", nullptr}, {"GIF文件\\c.gif", "c.gif"}}},
    {"CacheFileInUse",
     {{"a.jpg"}, {"b.jpg"}},
     {"b.jpg"},
     {},
     {},
     {"JPG"},
     {"JPG-文件 2 个"},
     1,
     {{"JPG文件", nullptr}, {"JPG文件\\a.jpg", "a.jpg"}}},
    {"BothKindsAddUp",
     {{"a.flv"}, {"b.flv"}, {"p.png"}, {"q.png"}},
     {"q.png"},
     {{"FLV文件"}},
     {},
     {"FLV", "PNG"},
     {"FLV-文件 2 个", "PNG-文件 2 个"},
     3,
     {{"FLV文件", "old:FLV文件"}, {"PNG文件", nullptr}, {"PNG文件\\p.png", "p.png"}}},
    // A hidden folder named like a file of the type is found (and counted),
    // but it is no failed copy; what it holds is found too.
    {"HiddenFolderNamedLikeAFile",
     {{"x.flv", folder | hidden}, {"x.flv\\inner.flv"}, {"top.flv"}},
     {},
     {},
     {},
     {"FLV"},
     {"FLV-文件 3 个"},
     0,
     {{"FLV文件", nullptr}, {"FLV文件\\inner.flv", "x.flv\\inner.flv"}, {"FLV文件\\top.flv", "top.flv"}}},
    // A type folder, or a file left in it, that another program holds open:
    // what cannot be removed stays, and the new copies go in beside it.
    {"TypeFolderHeldOpen",
     {{"a.flv"}},
     {},
     {{"FLV文件", folder}},
     {"FLV文件"},
     {"FLV"},
     {"FLV-文件 1 个"},
     0,
     {{"FLV文件", nullptr}, {"FLV文件\\a.flv", "a.flv"}}},
    // A file of the old folder in use cannot go: it stays in that folder, set
    // aside beside the program, and is reported.
    {"LeftoverHeldOpenIsReported",
     {{"a.flv"}},
     {},
     {{"FLV文件\\a.flv"}},
     {"FLV文件\\a.flv"},
     {"FLV"},
     {"FLV-文件 1 个"},
     0,
     {{"FLV文件", nullptr}, {"FLV文件\\a.flv", "a.flv"}, {"~Tessorel-#-2", nullptr},
      {"~Tessorel-#-2\\a.flv", "old:FLV文件\\a.flv"}},
     1},
};

class FailedCopies : public ExtractionTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(FailedCopies, AreReportedAfterTheList)
{
    const FailureCase& c = GetParam();
    put_files(cache, c.cache_files);
    const TreeSnapshot cache_before = snapshot_tree(cache);
    Program program;
    put_files(program.folder(), c.before, "old:");
    program.main_window();
    tick(program, c.ticked);
    {
        Locks locks;
        for (const char* path : c.locked) locks.lock(cache + "\\" + path);
        for (const char* path : c.held) locks.lock(program.folder() + "\\" + path);

        click(program.control("Button", extract_button));
        HWND result = program.wait_for_window(result_class);
        if (c.failed > 0) {
            // The report comes over the list, which stays.
            MessageBoxSeen box = program.wait_for_message_box();
            EXPECT_TRUE(is_visible(result)) << "the list is shown before the report";
            EXPECT_EQ(box.title, prompt_title);
            EXPECT_EQ(box.text, failed_copies_text(c.failed));
            EXPECT_STREQ(icon_name(shown_icon(box)), icon_name(Icon::warning));
            answer_message_box(box);
            wait_until([&] { return !IsWindow(box.hwnd); }, "the report to close");
        }
        if (c.old_files_left > 0) expect_old_files_left(program, c.old_files_left, "~Tessorel-#-2");
        wait_for_the_run_end(program);
        expect_no_message_box(program);
        std::vector<Text> expected(c.rows.begin(), c.rows.end());
        EXPECT_EQ(result_rows(result), expected);
        EXPECT_TRUE(is_visible(result));
        EXPECT_TRUE(ticked_types(program).empty());
    }
    EXPECT_EQ(program_tree(program), expected_tree(c.program_folder));
    EXPECT_EQ(snapshot_tree(cache), cache_before);
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedCopies, testing::ValuesIn(failure_cases),
                         [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Runs do not interleave: clicks of 提取 and 清空IE缓存文件 that come while a
// run works start nothing. The program's thread is held still while they
// queue up behind a click of 提取, so all of them arrive while that run is
// under way, every time.

TEST_F(ExtractionTest, ClicksDuringARunStartNoOtherRun)
{
    put_files(cache, {{"a.flv"}, {"sub\\b.flv"}, {"c.gif"}});
    const TreeSnapshot cache_before = snapshot_tree(cache);
    Program program;
    program.main_window();
    tick(program, {"FLV", "GIF"});
    HWND extract = program.control("Button", extract_button);
    HWND clear = program.control("Button", clear_cache_button);
    HWND custom = program.control("Button", custom_box);
    ASSERT_TRUE(is_enabled(clear));
    ASSERT_FALSE(is_ticked(custom));
    {
        PausedProgram paused(program);
        click(extract);
        click(clear);    // would empty the cache
        click(extract);  // would start a second run inside the first
        click(custom);   // the last in the queue: once it is ticked, everything before has been handled
    }
    // The run is over when it has unticked the fixed types.
    wait_until([&] { return is_ticked(custom) && ticked_types(program).empty(); },
               "the clicks queued during the run to be handled and the run to end");
    expect_no_message_box(program);
    HWND result = program.find_window(result_class);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(is_visible(result));
    EXPECT_EQ(result_rows(result), (std::vector<Text>{"FLV-文件 2 个", "GIF-文件 1 个"})) << "one run";
    EXPECT_EQ(snapshot_tree(cache), cache_before) << "the cache was not cleared";
    EXPECT_EQ(program_tree(program), expected_tree({{"FLV文件", nullptr},
                                                    {"FLV文件\\a.flv", "a.flv"},
                                                    {"FLV文件\\b.flv", "sub\\b.flv"},
                                                    {"GIF文件", nullptr},
                                                    {"GIF文件\\c.gif", "c.gif"}}));
}

// ---------------------------------------------------------------------------
// No request is lost: 退出, and each way to close the result window, take
// effect whenever they come: while a run works (the result window of an
// earlier run is open), as the run's result window appears, and while the box
// that ends a run is up. The program's thread is held still while a request
// queues up at its moment: behind 提取, or behind the word of a worker that
// has finished.

struct Request {
    const char* name;
    bool exits;        // 退出: the program ends, with code 0
    bool by_the_user;  // a key or the close box, which a disabled window never gets
    void (*make)(HWND exit, HWND result, HWND list, HWND close_button);
};

const Request requests[] = {
    {"Exit", true, false, [](HWND exit, HWND, HWND, HWND) { click(exit); }},
    {"CloseMessage", false, false, [](HWND, HWND result, HWND, HWND) { PostMessageW(result, WM_CLOSE, 0, 0); }},
    {"CloseBox", false, true,
     [](HWND, HWND result, HWND, HWND) { PostMessageW(result, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    {"CloseButton", false, false, [](HWND, HWND, HWND, HWND button) { click(button); }},
    {"EscapeKey", false, true, [](HWND, HWND, HWND list, HWND) { post_key(list, VK_ESCAPE); }},
};

enum class Moment { during_a_run, as_the_result_window_appears, while_a_closing_box_is_up };

struct RequestCase {
    Request request;
    const char* moment_name;
    Moment moment;
};

// Every request at every moment, but for the keys and the close box while a
// box is up: the box is task-modal, so the system gives them to no window of
// the program then (the box's own loop handles 退出 and 关闭本窗口, which are
// clicks, and a close message).
std::vector<RequestCase> request_cases()
{
    const std::pair<const char*, Moment> moments[] = {
        {"DuringARun", Moment::during_a_run},
        {"AsTheResultWindowAppears", Moment::as_the_result_window_appears},
        {"WhileAClosingBoxIsUp", Moment::while_a_closing_box_is_up},
    };
    std::vector<RequestCase> cases;
    for (const Request& r : requests)
        for (const auto& [name, moment] : moments)
            if (!(r.by_the_user && moment == Moment::while_a_closing_box_is_up)) cases.push_back({r, name, moment});
    return cases;
}

class RequestDuringARun : public ExtractionTest, public testing::WithParamInterface<RequestCase> {};

// Whether every thread of the program that is not in before has ended, each
// waited for up to wait_ms.
bool new_threads_ended(const Program& program, const std::vector<DWORD>& before, DWORD wait_ms)
{
    for (DWORD id : program.thread_ids()) {
        if (std::find(before.begin(), before.end(), id) != before.end()) continue;
        HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, id);
        if (!thread) continue;  // ended already
        const DWORD waited = WaitForSingleObject(thread, wait_ms);
        CloseHandle(thread);
        if (waited != WAIT_OBJECT_0) return false;
    }
    return true;
}

TEST_P(RequestDuringARun, TakesEffect)
{
    const Request& request = GetParam().request;
    const Moment moment = GetParam().moment;
    put_files(cache, {{"a.flv"}, {"sub\\b.flv"}, {"c.gif"}, {"busy.gif"}});
    // Large files make the second run last long enough to be caught working.
    const std::string big = big_bytes();
    for (int i = 0; i < 6; ++i) write_file(cache + "\\big" + std::to_string(i) + ".gif", big);
    const TreeSnapshot cache_before = snapshot_tree(cache);

    Program program;
    program.main_window();
    HWND exit = program.control("Button", "退出");
    HWND extract = program.control("Button", extract_button);
    HWND gif = program.control("Button", caption_of("GIF"));
    // A first run leaves its result window open.
    tick(program, {"FLV"});
    click(extract);
    HWND result = program.wait_for_window(result_class);
    wait_until([&] { return ticked_types(program).empty(); }, "the first run to end");
    expect_no_message_box(program);
    ASSERT_EQ(result_rows(result), std::vector<Text>{"FLV-文件 2 个"});
    HWND list = find_control_by_index(result, "ListBox", 0);
    HWND close_button = find_control(result, "Button", close_result_button);

    tick(program, {"GIF"});
    Locks locks;
    // busy.gif held open: the second run cannot copy it, and ends with a box.
    if (moment == Moment::while_a_closing_box_is_up) locks.lock(cache + "\\busy.gif");
    switch (moment) {
    case Moment::during_a_run: {
        PausedProgram paused(program);
        click(extract);
        request.make(exit, result, list, close_button);
        break;
    }
    case Moment::as_the_result_window_appears: {
        // The run's last word is posted by its worker just before the worker
        // ends. Once the run's own folder or GIF文件 is there, the worker has
        // started (after 提取 was handled); held still then, the program's
        // threads that came with 提取 are waited for, so that word waits in
        // the queue (or was handled), and the request is queued behind it.
        const std::vector<DWORD> before = program.thread_ids();
        click(extract);
        wait_until([&] { return has_own_folder(program) || path_exists(program.folder() + "\\GIF文件"); },
                   "the second run's worker to start");
        // The program's thread may be held while it holds a lock the worker
        // needs to end (the heap's, say, on a busy machine): should the
        // worker still run after a while, the program goes on for a moment
        // and is held again.
        std::optional<PausedProgram> paused;
        const DWORD started = GetTickCount();
        for (;;) {
            paused.emplace(program);
            if (new_threads_ended(program, before, 1000)) break;
            paused.reset();
            ASSERT_LT(GetTickCount() - started, wait_limit_ms) << "the second run's worker did not end";
        }
        request.make(exit, result, list, close_button);
        break;
    }
    case Moment::while_a_closing_box_is_up: {
        click(extract);
        MessageBoxSeen box = program.wait_for_message_box();
        ASSERT_EQ(box.text, failed_copies_text(1));
        ASSERT_TRUE(is_visible(result));
        request.make(exit, result, list, close_button);
        if (!request.exits) {
            wait_until([&] { return !IsWindow(result); }, "the result window to close under the box");
            EXPECT_TRUE(IsWindow(box.hwnd)) << "the box went with the window";
            answer_message_box(box);
        }
        break;
    }
    }

    if (request.exits) {
        EXPECT_EQ(program.wait_for_exit(), 0u);
        std::set<std::string> sources;
        for (const auto& [path, content] : cache_before) sources.insert(content);
        for (const auto& [path, content] : program_tree(program)) {
            if (content == "<dir>" || path == "Tessorel.exe") continue;
            EXPECT_EQ(find_last(path, "~"), -1) << path << " was left by the run";
            EXPECT_TRUE(sources.count(content)) << path << " is not a whole copy";
        }
        return;
    }
    wait_until([&] { return !is_ticked(gif); }, "the second run to end");
    expect_no_message_box(program);
    HWND now = program.find_window(result_class);
    if (moment == Moment::during_a_run) {
        // The earlier window went at once; this run's result comes in a new one.
        ASSERT_NE(now, nullptr);
        EXPECT_NE(now, result);
        EXPECT_TRUE(is_visible(now));
        EXPECT_EQ(result_rows(now), std::vector<Text>{"GIF-文件 8 个"});
    } else {
        wait_until([&] { return program.find_window(result_class) == nullptr; }, "the result window to close");
        // The next run's list holds its own rows only.
        tick(program, {"FLV"});
        click(extract);
        HWND next = program.wait_for_window(result_class);
        wait_until([&] { return ticked_types(program).empty(); }, "the third run to end");
        EXPECT_EQ(result_rows(next), std::vector<Text>{"FLV-文件 2 个"});
    }
    EXPECT_TRUE(program.running());
}

INSTANTIATE_TEST_SUITE_P(Moments, RequestDuringARun, testing::ValuesIn(request_cases()),
                         [](const testing::TestParamInfo<RequestCase>& info) {
                             return std::string(info.param.request.name) + info.param.moment_name;
                         });

// 退出 during a run ends the program with code 0 between two file operations,
// pressed while a large file is being copied into the run's own folder: what
// reached the type folder is a whole copy of its cache file, and neither that
// folder nor any temporary is left behind.
TEST_F(ExtractionTest, ExitDuringARunLeavesOnlyWholeCopies)
{
    put_files(cache, {{"a.flv"}, {"sub\\b.flv"}, {"sub\\c.flv"}});
    const std::string big = big_bytes();
    for (int i = 0; i < 12; ++i) write_file(cache + "\\big" + std::to_string(i) + ".flv", big);
    Program program;
    program.main_window();
    tick(program, {"FLV"});
    // Found before the run: the windows answer only now and then during one.
    HWND exit = program.control("Button", "退出");
    click(program.control("Button", extract_button));
    // The type's copies are made in a folder of the run's own beside the
    // program, which takes the type folder's name once the type is done.
    wait_until([&] { return has_own_folder(program); }, "the run's own folder beside the program");
    {
        // Held still meanwhile, the program meets the click as soon as it
        // can, however fast its windows would answer.
        PausedProgram paused(program);
        click(exit);
    }
    EXPECT_EQ(program.wait_for_exit(), 0u);
    // A type stopped halfway never takes the type folder's place, and the
    // run's own folder goes with what it held. (Should the copies have
    // outrun the click, the type folder holds all of them, whole.)
    TreeSnapshot tree = program_tree(program);
    RecordProperty("stopped_halfway", tree.size() == 1 ? "yes" : "no");
    if (tree.size() == 1) {
        EXPECT_EQ(tree, (TreeSnapshot{{"Tessorel.exe", "<program>"}}));
        return;
    }
    EXPECT_EQ(tree.size(), 17u) << "the program, the type folder and its 15 copies";
    for (const auto& [path, content] : tree) {
        if (path == "Tessorel.exe" || path == "FLV文件") continue;
        EXPECT_EQ(find_last(path, "~"), -1) << path << " was left by the run";
        const Text name = right(path, length(path) - find_last(path, "\\"));
        const std::string source =
            name.compare(0, 3, "big") == 0 ? big : bytes_of(name == "a.flv" ? name : "sub\\" + name);
        EXPECT_TRUE(content == source) << path << " is not a whole copy (" << content.size() << " bytes)";
    }
}

}  // namespace
