// The result window as a user meets it: its look after a run, the ways to
// close it, how a window left open takes the rows of the next run, and the
// double-click that opens a type folder in the shell. Every test starts its
// own copy of the program on its own temp cache folder.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/driver.h"
#include "support/temp_tree.h"
#include "window/cache_fixture.h"
#include "window/runs.h"
#include "window/texts.h"

namespace {

const char result_title[] = "提取完成！";
constexpr int result_width = 214;
constexpr int result_height = 327;

HWND list_of(HWND result) { return find_control_by_index(result, "ListBox", 0); }

std::vector<Text> texts(const std::vector<const char*>& v) { return std::vector<Text>(v.begin(), v.end()); }

// A run ends by unticking the fixed types: once those it ran with are
// unticked and nothing else is pending, the run is over (a window left open
// from before is visible all along, so its visibility does not tell).
void wait_for_run_end(Program& program, const std::vector<const char*>& types)
{
    std::vector<HWND> boxes;
    for (const char* type : types) boxes.push_back(program.control("Button", caption_of(type)));
    wait_until(
        [&] {
            for (HWND box : boxes)
                if (is_ticked(box)) return false;
            return true;
        },
        "the run to end");
    program.settle();
}

// Ticks the types (and 自定义 with its text, when given), clicks 提取 and waits
// for the visible list; the run is over once nothing else is pending.
HWND extract(Program& program, const std::vector<const char*>& types, const char* custom = nullptr)
{
    for (const char* type : types) click(program.control("Button", caption_of(type)));
    if (custom) {
        click(program.control("Button", custom_box));
        HWND edit = edit_box(program.main_window());
        bool ascii = true;
        for (const char* p = custom; *p; ++p) ascii = ascii && static_cast<unsigned char>(*p) < 0x80;
        if (ascii) type_text(edit, custom);
        else set_edit_text(edit, custom);
    }
    click(program.control("Button", extract_button));
    HWND result = program.wait_for_window(result_class);
    wait_for_run_end(program, types);
    expect_no_message_box(program);
    return result;
}

class ResultWindowTest : public CacheTest {
protected:
    void SetUp() override
    {
        CacheTest::SetUp();
        if (HasFatalFailure()) return;
        for (const char* f : {"a.flv", "sub\\b.flv", "song.mp3", "p.jpg", "q.jpg", "sub\\deep\\r.jpg", "logo.gif",
                              "x.a-b", "v.乗"})
            write_file(cache + "\\" + f, std::string("bytes of ") + f);
    }
};

// ---------------------------------------------------------------------------
// The look after a run with several rows.

TEST_F(ResultWindowTest, ListsOneRowPerTypeInACentredWindow)
{
    Program program;
    HWND main = program.main_window();
    HWND result = extract(program, {"GIF", "JPG", "MP3", "FLV"}, "a-b");

    EXPECT_EQ(class_name(result), result_class);
    EXPECT_EQ(window_text(result), result_title);
    const int left = (GetSystemMetrics(SM_CXSCREEN) - result_width) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - result_height) / 2;
    EXPECT_EQ(screen_place(result), (Place{left, top, result_width, result_height})) << "centred on the screen";
    EXPECT_NE(result, main);
    EXPECT_TRUE(is_visible(main)) << "the main window stays";
    EXPECT_EQ(style(result) & WS_CAPTION, WS_CAPTION);
    EXPECT_TRUE(style(result) & WS_SYSMENU) << "a close box";

    // A label, the list and the close button: nothing else.
    std::vector<HWND> controls = all_controls(result);
    EXPECT_EQ(controls.size(), 3u);
    HWND label = find_control(result, "Static", list_caption);
    HWND list = list_of(result);
    HWND close = find_control(result, "Button", close_result_button);
    EXPECT_EQ(GetParent(label), result);
    EXPECT_EQ(GetParent(list), result);
    EXPECT_EQ(GetParent(close), result);
    // Rows in the fixed order of the types, then the custom one: not sorted.
    EXPECT_EQ(rows(list), (std::vector<Text>{"FLV-文件 2 个", "MP3-文件 1 个", "JPG-文件 3 个", "GIF-文件 1 个",
                                             "A-B-文件 1 个"}));

    Text path = save_screenshot(result, "result_window.bmp");
    EXPECT_TRUE(path_exists(path));
}

// ---------------------------------------------------------------------------
// Ways to close the window: it goes, the program stays, and the next run
// lists only its own rows.

struct CloseCase {
    const char* name;
    void (*close)(Program& program, HWND result);
};

const CloseCase close_cases[] = {
    {"CloseButton", [](Program&, HWND result) { click(find_control(result, "Button", close_result_button)); }},
    {"EscapeKey",
     [](Program& program, HWND result) {
         // Escape where the user is: the list has the focus once the window shows.
         wait_until([&] { return IsChild(result, program.focused()) != FALSE; }, "the focus in the result window");
         program.press_key(VK_ESCAPE);
     }},
    {"CloseBox", [](Program&, HWND result) { PostMessageW(result, WM_SYSCOMMAND, SC_CLOSE, 0); }},
};

class ClosingTheResultWindow : public ResultWindowTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(ClosingTheResultWindow, LeavesTheProgramAndEmptiesTheNextList)
{
    Program program;
    HWND main = program.main_window();
    HWND result = extract(program, {"FLV", "JPG"});
    ASSERT_EQ(rows(list_of(result)), texts({"FLV-文件 2 个", "JPG-文件 3 个"}));

    GetParam().close(program, result);
    wait_until([&] { return !IsWindow(result); }, "the result window to close");
    program.settle();
    EXPECT_TRUE(program.running());
    EXPECT_TRUE(is_visible(main));
    EXPECT_TRUE(program.message_boxes().empty());

    HWND again = extract(program, {"GIF"});
    EXPECT_EQ(rows(list_of(again)), texts({"GIF-文件 1 个"}));
}

INSTANTIATE_TEST_SUITE_P(Ways, ClosingTheResultWindow, testing::ValuesIn(close_cases),
                         [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// A window left open takes the next run's rows below its own; a next run
// that finds nothing says so and closes it, old rows and all.

struct ReuseCase {
    const char* name;
    std::vector<const char*> second;  // types ticked for the second run
    std::vector<const char*> rows;    // the list afterwards; empty: "Sorry!" and the window closes
};

const ReuseCase reuse_cases[] = {
    {"NewRowsBelowOld", {"GIF", "MP3"}, {"FLV-文件 2 个", "MP3-文件 1 个", "GIF-文件 1 个"}},
    {"SameTypeAgain", {"FLV"}, {"FLV-文件 2 个", "FLV-文件 2 个"}},
    {"NothingTicked", {}, {}},
    {"NothingFound", {"WAV"}, {}},
};

class ResultWindowLeftOpen : public ResultWindowTest, public testing::WithParamInterface<ReuseCase> {};

TEST_P(ResultWindowLeftOpen, TakesTheNextRun)
{
    const ReuseCase& c = GetParam();
    Program program;
    program.main_window();
    HWND result = extract(program, {"FLV"});

    for (const char* type : c.second) click(program.control("Button", caption_of(type)));
    click(program.control("Button", extract_button));
    if (!c.rows.empty()) {
        wait_for_run_end(program, c.second);
        EXPECT_TRUE(program.message_boxes().empty());
        ASSERT_TRUE(IsWindow(result));
        EXPECT_EQ(program.windows_of_class(result_class), std::vector<HWND>{result}) << "the same window, no second";
        EXPECT_EQ(rows(list_of(result)), texts(c.rows));
        return;
    }
    MessageBoxSeen box = program.wait_for_message_box();
    EXPECT_EQ(box.title, "提示：");
    EXPECT_EQ(box.text, sorry_text);
    answer_message_box(box);
    wait_until([&] { return !IsWindow(result); }, "the result window to close");
    program.settle();
    EXPECT_TRUE(program.message_boxes().empty());
    EXPECT_EQ(program.find_window(result_class), nullptr);

    HWND again = extract(program, {"GIF"});
    EXPECT_EQ(rows(list_of(again)), texts({"GIF-文件 1 个"})) << "the old rows went with the window";
}

INSTANTIATE_TEST_SUITE_P(Cases, ResultWindowLeftOpen, testing::ValuesIn(reuse_cases),
                         [](const testing::TestParamInfo<ReuseCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// A double-click on a row opens that type's folder in the shell. Under Wine
// the shell opens a folder in Wine's explorer: a new top-level window of
// another process, titled with the folder's own name (its full path is not
// shown anywhere that can be read from outside).

// Top-level windows of other processes that appear while this lives; it
// closes them when it goes.
class NewWindowsOfOthers {
public:
    explicit NewWindowsOfOthers(const Program& program) : program_id_(program.process_id()) { before_ = visible(); }
    ~NewWindowsOfOthers()
    {
        for (HWND w : appeared()) PostMessageW(w, WM_CLOSE, 0, 0);
        wait_until([&] { return appeared().empty(); }, "the opened folder windows to close");
    }
    NewWindowsOfOthers(const NewWindowsOfOthers&) = delete;
    NewWindowsOfOthers& operator=(const NewWindowsOfOthers&) = delete;

    std::vector<HWND> appeared() const
    {
        std::vector<HWND> out;
        for (HWND w : visible())
            if (!before_.count(w)) out.push_back(w);
        return out;
    }

private:
    struct Search {
        DWORD skip_a, skip_b;
        std::set<HWND> found;
    };
    static BOOL CALLBACK collect(HWND hwnd, LPARAM lp)
    {
        auto* s = reinterpret_cast<Search*>(lp);
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        if (pid != s->skip_a && pid != s->skip_b && IsWindowVisible(hwnd)) s->found.insert(hwnd);
        return TRUE;
    }
    std::set<HWND> visible() const
    {
        Search s{program_id_, GetCurrentProcessId(), {}};
        EnumWindows(collect, reinterpret_cast<LPARAM>(&s));
        return s.found;
    }

    DWORD program_id_;
    std::set<HWND> before_;
};

struct OpenCase {
    const char* name;
    std::vector<const char*> types;
    const char* custom;  // nullptr: 自定义 unticked
    int row;
    const char* folder;  // the folder's name, which the explorer window shows as its title
};

const OpenCase open_cases[] = {
    {"FirstRow", {"FLV", "GIF"}, nullptr, 0, "FLV文件"},
    {"LaterRow", {"FLV", "JPG", "GIF"}, nullptr, 2, "GIF文件"},
    // Only the last "-" of a row ends the extension.
    {"CustomExtensionWithADash", {"MP3"}, "a-b", 1, "A-B文件"},
    {"CustomExtensionWithTrailByte5C", {}, "乗", 0, "乗文件"},
};

class DoubleClickOnARow : public ResultWindowTest, public testing::WithParamInterface<OpenCase> {};

TEST_P(DoubleClickOnARow, OpensThatTypeFolder)
{
    const OpenCase& c = GetParam();
    Program program;
    program.main_window();
    HWND result = extract(program, c.types, c.custom);
    HWND list = list_of(result);
    ASSERT_GT(row_count(list), c.row);
    ASSERT_TRUE(path_exists(program.folder() + "\\" + c.folder));

    NewWindowsOfOthers opened(program);
    double_click_row(list, c.row);
    HWND folder_window = nullptr;
    wait_until(
        [&] {
            for (HWND w : opened.appeared())
                if (window_text(w) == c.folder) folder_window = w;
            return folder_window != nullptr;
        },
        std::string("a window of the shell titled ") + c.folder);
    EXPECT_EQ(selected_row(list), c.row);
    program.settle();
    EXPECT_TRUE(program.message_boxes().empty()) << "the shell reported no error";
    EXPECT_TRUE(is_visible(result)) << "the list stays open";
    int folder_windows = 0;
    for (HWND w : opened.appeared()) folder_windows += class_name(w) == class_name(folder_window);
    EXPECT_EQ(folder_windows, 1) << "one folder opened, not more";
}

INSTANTIATE_TEST_SUITE_P(Rows, DoubleClickOnARow, testing::ValuesIn(open_cases),
                         [](const testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

}  // namespace
