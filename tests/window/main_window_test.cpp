// The main window as a user meets it: its frame, title and controls against
// the design, the clear-cache button for every kind of cache value, the two
// type buttons, the custom extension box, the keys and the logo. Every test
// starts its own copy of the program on its own temp cache folder.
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

enum class Kind { label, shape, transparent_label, group_box, check_box, push_button, edit_box, picture_box };

struct ExpectedControl {
    const char* name;     // the design's name, for messages
    Kind kind;
    const char* caption;  // nullptr: a control with no caption, found by its place
    Place place;          // in the parent's client area
    const char* parent;   // the group box's caption, or nullptr for the window
};

const char group_video[] = "视频动画文件";
const char group_audio[] = "音频文件";
const char group_picture[] = "图片文件";

const ExpectedControl designed_controls[] = {
    {"标签2", Kind::label, "操作步骤", {13, 15, 91, 33}, nullptr},
    {"外形框2", Kind::shape, nullptr, {104, 14, 96, 24}, nullptr},
    {"外形框3", Kind::shape, nullptr, {208, 14, 168, 24}, nullptr},
    {"外形框4", Kind::shape, nullptr, {400, 14, 88, 24}, nullptr},
    {"透明标签1", Kind::transparent_label, "1、清空IE缓存\u3000    2、打开或刷新要提取的网页\u3000     3、提取",
     {107, 14, 368, 24}, nullptr},
    {"分组框1", Kind::group_box, group_video, {6, 56, 168, 232}, nullptr},
    {"FLV", Kind::check_box, "FLV视频文件", {24, 32, 120, 24}, group_video},
    {"SWF", Kind::check_box, "SWF动画文件", {24, 58, 120, 24}, group_video},
    {"MPG", Kind::check_box, "MPG视频文件", {24, 84, 120, 24}, group_video},
    {"RM", Kind::check_box, "RM视频文件", {24, 110, 120, 24}, group_video},
    {"RMVB", Kind::check_box, "RMVB视频文件", {24, 136, 120, 24}, group_video},
    {"WMV", Kind::check_box, "WMV视频文件", {24, 162, 120, 24}, group_video},
    {"AVI", Kind::check_box, "AVI视频文件", {24, 189, 120, 24}, group_video},
    {"分组框2", Kind::group_box, group_audio, {176, 56, 168, 232}, nullptr},
    {"MP3", Kind::check_box, "MP3文件", {24, 32, 120, 24}, group_audio},
    {"WAV", Kind::check_box, "WAV文件", {24, 58, 120, 24}, group_audio},
    {"WMA", Kind::check_box, "WMA文件", {24, 84, 120, 24}, group_audio},
    {"分组框3", Kind::group_box, group_picture, {347, 56, 168, 232}, nullptr},
    {"JPG", Kind::check_box, "JPG文件", {24, 32, 120, 24}, group_picture},
    {"BMP", Kind::check_box, "BMP文件", {24, 58, 120, 24}, group_picture},
    {"GIF", Kind::check_box, "GIF文件", {24, 84, 120, 24}, group_picture},
    {"PNG", Kind::check_box, "PNG文件", {24, 110, 120, 24}, group_picture},
    {"ICO", Kind::check_box, "ICO文件", {24, 136, 120, 24}, group_picture},
    {"自定义", Kind::check_box, "自定义文件类型：（请直接填写文件类型的后缀名即可，例如GIF）", {18, 295, 374, 24},
     nullptr},
    {"编辑框1", Kind::edit_box, nullptr, {416, 296, 72, 20}, nullptr},
    {"全部选中", Kind::push_button, "全部选中", {35, 340, 112, 32}, nullptr},
    {"全部取消", Kind::push_button, "全部取消", {187, 340, 112, 32}, nullptr},
    {"清空IE缓存文件", Kind::push_button, "清空IE缓存文件", {331, 340, 160, 32}, nullptr},
    {"外形框1", Kind::shape, nullptr, {0, 388, 536, 2}, nullptr},
    {"图片框1", Kind::picture_box, nullptr, {2, 394, 182, 62}, nullptr},
    {"提取", Kind::push_button, "提取", {272, 408, 112, 32}, nullptr},
    {"按钮1", Kind::push_button, "退出", {392, 408, 112, 32}, nullptr},
};

const char clear_all[] = "全部取消";

const char main_title[] = "Tessorel V1.2(WindowsXP版)   --技术支持：github.com/tessorel/tessorel";
constexpr int main_width = 526;
constexpr int main_height = 482;

const char* class_of(Kind kind)
{
    switch (kind) {
    case Kind::group_box:
    case Kind::check_box:
    case Kind::push_button: return "Button";
    case Kind::edit_box: return "Edit";
    default: return "Static";
    }
}

bool takes_focus(Kind kind)
{
    return kind == Kind::check_box || kind == Kind::push_button || kind == Kind::edit_box;
}

Place centre_of_screen_place()
{
    int left = (GetSystemMetrics(SM_CXSCREEN) - main_width) / 2;
    int top = (GetSystemMetrics(SM_CYSCREEN) - main_height) / 2;
    return Place{left, top, main_width, main_height};
}

// Captions of the fixed type boxes that are ticked, in window order.
std::vector<std::string> ticked_fixed_boxes(Program& program)
{
    std::vector<std::string> out;
    for (const FixedType& f : fixed_types)
        if (is_ticked(program.control("Button", f.caption))) out.push_back(f.caption);
    return out;
}

std::vector<std::string> all_fixed_boxes()
{
    std::vector<std::string> out;
    for (const FixedType& f : fixed_types) out.push_back(f.caption);
    return out;
}

bool is_push_button(HWND control)
{
    return lstrcmpiA(class_name(control).c_str(), "Button") == 0 && (style(control) & BS_TYPEMASK) <= BS_DEFPUSHBUTTON;
}

HWND logo(HWND window)
{
    // 图片框1 has no caption: the Static that covers the middle of its place.
    return find_control_at(window, "Static", 2 + 182 / 2, 394 + 62 / 2);
}

using MainWindowTest = CacheTest;

// ---------------------------------------------------------------------------
// Frame, title and every control against the design.

TEST_F(MainWindowTest, WindowFrameTitleSizeAndPlace)
{
    Program program;
    HWND main = program.main_window();

    EXPECT_EQ(window_text(main), main_title);
    EXPECT_EQ(screen_place(main), centre_of_screen_place());
    // Under the 1024 x 768 test screen the centre is a known place.
    if (GetSystemMetrics(SM_CXSCREEN) == 1024 && GetSystemMetrics(SM_CYSCREEN) == 768) {
        EXPECT_EQ(screen_place(main), (Place{249, 143, 526, 482}));
    }

    LONG s = style(main);
    EXPECT_EQ(s & WS_CAPTION, WS_CAPTION) << "a title bar";
    EXPECT_TRUE(s & WS_SYSMENU) << "a system menu and close box";
    EXPECT_FALSE(s & WS_THICKFRAME) << "not resizable";
    EXPECT_FALSE(s & WS_MINIMIZEBOX) << "no minimise box";
    EXPECT_FALSE(s & WS_MAXIMIZEBOX) << "no maximise box";
    EXPECT_FALSE(s & WS_CHILD);
    LONG ex = ex_style(main);
    EXPECT_FALSE(ex & WS_EX_TOPMOST) << "not always on top";
    EXPECT_FALSE(ex & WS_EX_TOOLWINDOW) << "shown in the taskbar";
}

TEST_F(MainWindowTest, EveryControlAsDesigned)
{
    Program program;
    HWND main = program.main_window();

    std::vector<HWND> present = all_controls(main);
    EXPECT_EQ(present.size(), std::size(designed_controls)) << "no control missing, none extra";

    std::set<HWND> matched;
    for (const ExpectedControl& e : designed_controls) {
        SCOPED_TRACE(e.name);
        HWND parent = e.parent ? find_control(main, "Button", e.parent) : main;
        HWND c = nullptr;
        if (e.kind == Kind::edit_box) c = edit_box(main);
        else if (e.caption) c = find_control(main, class_of(e.kind), e.caption);
        else c = find_control_at(parent, class_of(e.kind), e.place.left + e.place.width / 2,
                                 e.place.top + e.place.height / 2);
        EXPECT_TRUE(matched.insert(c).second) << "found the same control twice";

        EXPECT_EQ(lstrcmpiA(class_name(c).c_str(), class_of(e.kind)), 0) << class_name(c);
        EXPECT_EQ(GetParent(c), parent) << "parent";
        EXPECT_EQ(place_in_parent(c), e.place);
        if (e.kind != Kind::edit_box) {
            EXPECT_EQ(window_text(c), e.caption ? e.caption : "");
        }

        LONG s = style(c);
        EXPECT_TRUE(s & WS_VISIBLE) << "visible";
        EXPECT_EQ((s & WS_TABSTOP) != 0, takes_focus(e.kind)) << "tab stop";
        bool enabled_by_design = std::string(e.name) != "清空IE缓存文件";  // empty cache here
        EXPECT_EQ(is_enabled(c), enabled_by_design) << "enabled";

        switch (e.kind) {
        case Kind::group_box: EXPECT_EQ(s & BS_TYPEMASK, BS_GROUPBOX); break;
        case Kind::check_box:
            EXPECT_EQ(s & BS_TYPEMASK, BS_AUTOCHECKBOX) << "a two-state box that ticks itself";
            EXPECT_FALSE(is_ticked(c)) << "unticked at start";
            break;
        case Kind::push_button: EXPECT_EQ(s & BS_TYPEMASK, BS_PUSHBUTTON) << "an ordinary, not default, button"; break;
        case Kind::edit_box:
            EXPECT_TRUE(s & ES_UPPERCASE);
            EXPECT_TRUE(s & ES_AUTOHSCROLL);
            EXPECT_FALSE(s & ES_MULTILINE);
            EXPECT_FALSE(s & ES_NOHIDESEL) << "the selection hides without the focus";
            EXPECT_TRUE(ex_style(c) & WS_EX_CLIENTEDGE) << "sunken border";
            EXPECT_EQ(window_text(c), "") << "empty at start";
            break;
        default: break;
        }
    }
}

TEST_F(MainWindowTest, StepsLabelLiesAboveItsThreeFrames)
{
    Program program;
    HWND main = program.main_window();
    HWND label = find_control(main, "Static", designed_controls[4].caption);
    for (int i = 1; i <= 3; ++i) {
        const Place& frame = designed_controls[i].place;
        HWND shape = find_control_at(main, "Static", frame.left + frame.width / 2, frame.top + frame.height / 2);
        SCOPED_TRACE(designed_controls[i].name);
        ASSERT_NE(shape, label);
        bool label_first = false;  // GW_HWNDNEXT walks from the top of the stack down
        for (HWND w = GetWindow(main, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
            if (w == label) {
                label_first = true;
                break;
            }
            if (w == shape) break;
        }
        EXPECT_TRUE(label_first) << "the label is drawn over the frame";
    }
}

TEST_F(MainWindowTest, ScreenshotOfTheMainWindow)
{
    Program program;
    HWND main = program.main_window();
    Text path = save_screenshot(main, "main_window.bmp");
    std::string bytes = read_file(path);
    ASSERT_GT(bytes.size(), sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER));
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    // The shot shows a drawn window, not a blank rectangle.
    const std::size_t pixels = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    std::set<std::string> colours;
    for (std::size_t i = pixels; i + 3 <= bytes.size() && colours.size() < 3; i += 3 * 97)
        colours.insert(bytes.substr(i, 3));
    EXPECT_GE(colours.size(), 3u);
}

// ---------------------------------------------------------------------------
// The clear-cache button: enabled only when the start-up inventory of the
// folder that the Cache value names found a file.

enum class ValueKind { missing, text, expandable_text, binary };

struct CacheCase {
    const char* name;
    ValueKind kind;
    const char* value;  // "{cache}" stands for the temp cache folder
    const char* file;   // a file put below the cache folder first, or nullptr
    bool enabled;
};

const CacheCase cache_cases[] = {
    {"EmptyFolder", ValueKind::text, "{cache}", nullptr, false},
    {"OneFile", ValueKind::text, "{cache}", "a.jpg", true},
    {"OneFileInASubFolder", ValueKind::text, "{cache}", "Content.IE5\\X1Y2\\logo[1].gif", true},
    {"OneFileValueWithFinalBackslash", ValueKind::text, "{cache}\\", "a.jpg", true},
    {"ExpandableValue", ValueKind::expandable_text, "%TESSOREL_CACHE_ROOT%", "a.jpg", true},
    {"ExpandableValueWithSubFolder", ValueKind::expandable_text, "%TESSOREL_CACHE_ROOT%\\Content.IE5\\",
     "Content.IE5\\a.swf", true},
    // No usable value: nothing is listed, in particular not a whole drive
    // (the program's own folder and the drive's root hold files).
    {"ValueMissing", ValueKind::missing, nullptr, "a.jpg", false},
    {"ValueEmpty", ValueKind::text, "", "a.jpg", false},
    {"ValueAllSpaces", ValueKind::text, "   ", "a.jpg", false},
    {"BareDrive", ValueKind::text, "C:", "a.jpg", false},
    {"DriveRoot", ValueKind::text, "C:\\", "a.jpg", false},
    {"SingleBackslash", ValueKind::text, "\\", "a.jpg", false},
    {"NotATextValue", ValueKind::binary, "{cache}", "a.jpg", false},
};

class ClearCacheButton : public MainWindowTest, public testing::WithParamInterface<CacheCase> {};

Text with_cache(const char* value, const Text& cache)
{
    Text out = value;
    std::size_t at = out.find("{cache}");
    if (at != Text::npos) out.replace(at, 7, cache);
    return out;
}

TEST_P(ClearCacheButton, EnabledOnlyWhenTheCacheHoldsAFile)
{
    const CacheCase& c = GetParam();
    if (c.file) write_file(cache + "\\" + c.file, "cached bytes");
    switch (c.kind) {
    case ValueKind::missing: delete_cache_value(); break;
    case ValueKind::text: set_cache_value(with_cache(c.value, cache), REG_SZ); break;
    case ValueKind::expandable_text: set_cache_value(with_cache(c.value, cache), REG_EXPAND_SZ); break;
    case ValueKind::binary: set_cache_value(with_cache(c.value, cache), REG_BINARY); break;
    }
    // The variable exists only in the program's environment, not in the test's.
    Program program({{"TESSOREL_CACHE_ROOT", cache}});
    HWND button = program.control("Button", clear_cache_button);
    EXPECT_EQ(is_enabled(button), c.enabled);
}

INSTANTIATE_TEST_SUITE_P(CacheValues, ClearCacheButton, testing::ValuesIn(cache_cases),
                         [](const testing::TestParamInfo<CacheCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// 全部选中 and 全部取消.

struct TypeButtonsCase {
    const char* name;
    std::vector<const char*> ticked_first;  // box captions clicked before the buttons
    std::vector<const char*> pressed;       // button captions, in order
    bool fixed_ticked;                      // all fifteen ticked after, or all unticked
    bool custom_ticked;
};

const TypeButtonsCase type_button_cases[] = {
    {"SelectAll", {}, {select_all}, true, false},
    {"SelectAllOverSomeTicked", {"FLV视频文件", "GIF文件"}, {select_all}, true, false},
    {"SelectAllLeavesTickedCustom", {custom_box}, {select_all}, true, true},
    {"SelectAllTwice", {}, {select_all, select_all}, true, false},
    {"ClearAll", {"FLV视频文件", "MP3文件", "ICO文件"}, {clear_all}, false, false},
    {"ClearAllLeavesTickedCustom", {"WMV视频文件", custom_box}, {clear_all}, false, true},
    {"ClearAllWithNothingTicked", {}, {clear_all}, false, false},
    {"SelectAllThenClearAllTwice", {custom_box}, {select_all, clear_all, clear_all}, false, true},
};

class TypeButtons : public MainWindowTest, public testing::WithParamInterface<TypeButtonsCase> {};

TEST_P(TypeButtons, ChangeOnlyTheFifteenFixedBoxes)
{
    const TypeButtonsCase& c = GetParam();
    Program program;
    HWND main = program.main_window();
    HWND edit = edit_box(main);
    type_text(edit, "mp4");
    for (const char* box : c.ticked_first) click(program.control("Button", box));
    program.settle();
    for (const char* box : c.ticked_first) ASSERT_TRUE(is_ticked(program.control("Button", box))) << box;

    for (const char* button : c.pressed) click(program.control("Button", button));
    program.settle();

    EXPECT_EQ(ticked_fixed_boxes(program), c.fixed_ticked ? all_fixed_boxes() : std::vector<std::string>());
    EXPECT_EQ(is_ticked(program.control("Button", custom_box)), c.custom_ticked) << "自定义";
    EXPECT_EQ(window_text(edit), "MP4") << "the custom extension is left as typed";
}

INSTANTIATE_TEST_SUITE_P(Cases, TypeButtons, testing::ValuesIn(type_button_cases),
                         [](const testing::TestParamInfo<TypeButtonsCase>& info) {
                             return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------
// The custom extension box turns letters into capitals as they are typed.

struct TypingCase {
    const char* name;
    const char* typed;
    const char* shown;
};

const TypingCase typing_cases[] = {
    {"LettersBecomeCapitals", "gif", "GIF"},
    {"DigitsStay", "mp3", "MP3"},
    {"OnlyDigits", "264", "264"},
    {"MixedCaseAndMarks", "Rm-v_b.2", "RM-V_B.2"},
    // No Chinese case: a posted WM_CHAR of a two-byte character reaches an ANSI
    // window through Wine's conversions as two separate bytes, whatever the program does.
};

class CustomExtensionBox : public MainWindowTest, public testing::WithParamInterface<TypingCase> {};

TEST_P(CustomExtensionBox, ShowsWhatWasTypedInCapitals)
{
    const TypingCase& c = GetParam();
    Program program;
    HWND edit = edit_box(program.main_window());
    type_text(edit, c.typed);
    program.settle();
    EXPECT_EQ(window_text(edit), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, CustomExtensionBox, testing::ValuesIn(typing_cases),
                         [](const testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Ways to close the window: each ends the program with exit code 0.

struct CloseCase {
    const char* name;
    void (*close)(Program& program, HWND main);
};

const CloseCase close_cases[] = {
    {"EscapeKey", [](Program& p, HWND) { p.press_key(VK_ESCAPE); }},
    {"EscapeKeyInTheExtensionBox",
     [](Program& p, HWND main) {
         HWND edit = edit_box(main);
         press_and_slide_off(edit);
         p.wait_for_focus(edit);
         p.press_key(VK_ESCAPE);
     }},
    {"ExitButton", [](Program& p, HWND) { click(p.control("Button", exit_button)); }},
    {"CloseBox", [](Program&, HWND main) { PostMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    {"CloseRequest", [](Program&, HWND main) { PostMessageW(main, WM_CLOSE, 0, 0); }},
};

class ClosingTheWindow : public MainWindowTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(ClosingTheWindow, EndsTheProgramWithCodeZero)
{
    Program program;
    HWND main = program.main_window();
    GetParam().close(program, main);
    EXPECT_EQ(program.wait_for_exit(), 0u);
    EXPECT_FALSE(IsWindow(main));
}

INSTANTIATE_TEST_SUITE_P(Ways, ClosingTheWindow, testing::ValuesIn(close_cases),
                         [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Enter does nothing, whichever control has the focus and however it got
// there: no click (a click of any of these would change a tick, open a message
// box or end the program), and the focus stays where it was.

enum class FocusBy { mouse, tab };

struct EnterCase {
    const char* name;
    const char* class_name;
    const char* caption;  // nullptr: the extension box
    FocusBy focus_by;
};

const EnterCase enter_cases[] = {
    {"OnSelectAllFocusedByMouse", "Button", select_all, FocusBy::mouse},
    {"OnClearAllFocusedByMouse", "Button", clear_all, FocusBy::mouse},
    {"OnExtractFocusedByMouse", "Button", extract_button, FocusBy::mouse},
    {"OnExitFocusedByMouse", "Button", exit_button, FocusBy::mouse},
    {"OnACheckBoxFocusedByMouse", "Button", "FLV视频文件", FocusBy::mouse},
    {"OnTheExtensionBoxFocusedByMouse", "Edit", nullptr, FocusBy::mouse},
    {"OnSelectAllFocusedByTab", "Button", select_all, FocusBy::tab},
    {"OnClearAllFocusedByTab", "Button", clear_all, FocusBy::tab},
    {"OnExtractFocusedByTab", "Button", extract_button, FocusBy::tab},
    {"OnExitFocusedByTab", "Button", exit_button, FocusBy::tab},
    {"OnACheckBoxFocusedByTab", "Button", "SWF动画文件", FocusBy::tab},
    {"OnTheExtensionBoxFocusedByTab", "Edit", nullptr, FocusBy::tab},
};

// Presses Tab, once the key before it has been handled, until the focus is on target.
void tab_to(Program& program, HWND target)
{
    program.settle();
    for (int step = 0; step < 60 && program.focused() != target; ++step) {
        program.press_key(VK_TAB);
        program.settle();
    }
    ASSERT_EQ(program.focused(), target) << "Tab never reached " << window_text(target);
}

class EnterKey : public MainWindowTest, public testing::WithParamInterface<EnterCase> {
protected:
    HWND focus_target(Program& program)
    {
        const EnterCase& c = GetParam();
        HWND main = program.main_window();
        HWND target = c.caption ? program.control(c.class_name, c.caption) : edit_box(main);
        if (c.focus_by == FocusBy::mouse) {
            press_and_slide_off(target);
            program.wait_for_focus(target);
        } else {
            tab_to(program, target);
        }
        return target;
    }
};

TEST_P(EnterKey, ClicksNothing)
{
    Program program;
    HWND main = program.main_window();
    HWND flv = program.control("Button", "FLV视频文件");
    click(flv);  // one tick that a stray 全部取消 or a second FLV click would take away
    program.settle();
    HWND target = focus_target(program);
    if (HasFatalFailure()) return;
    program.settle();
    ASSERT_TRUE(is_ticked(flv)) << "focusing clicked something";

    program.press_key(VK_RETURN);
    program.settle();

    ASSERT_TRUE(program.running()) << "Enter ended the program";
    EXPECT_TRUE(is_visible(main));
    EXPECT_TRUE(program.message_boxes().empty()) << "Enter started an extraction";
    EXPECT_EQ(ticked_fixed_boxes(program), std::vector<std::string>{"FLV视频文件"});
    if (is_push_button(target)) {
        EXPECT_NE(style(target) & BS_TYPEMASK, BS_DEFPUSHBUTTON) << "the focused button became the default";
    }
}

TEST_P(EnterKey, LeavesTheFocusWhereItWas)
{
    Program program;
    HWND target = focus_target(program);
    if (HasFatalFailure()) return;
    program.press_key(VK_RETURN);
    program.settle();
    ASSERT_TRUE(program.running()) << "Enter ended the program";
    EXPECT_EQ(program.focused(), target);
}

INSTANTIATE_TEST_SUITE_P(Focus, EnterKey, testing::ValuesIn(enter_cases),
                         [](const testing::TestParamInfo<EnterCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Tab goes round every control that takes the focus, and only those (the
// order is free).

TEST_F(MainWindowTest, TabVisitsEveryTabStopOnce)
{
    write_file(cache + "\\a.jpg", "x");  // so that 清空IE缓存文件 is enabled and a stop too
    Program program;
    HWND main = program.main_window();
    program.settle();
    ASSERT_NE(program.focused(), nullptr) << "a control of the window has the focus";

    std::set<HWND> expected;
    for (const FixedType& f : fixed_types) expected.insert(program.control("Button", f.caption));
    expected.insert(program.control("Button", custom_box));
    expected.insert(edit_box(main));
    for (const char* b : {select_all, clear_all, clear_cache_button, extract_button, exit_button})
        expected.insert(program.control("Button", b));
    ASSERT_EQ(expected.size(), 22u);

    HWND first = program.focused();
    std::vector<HWND> visited{first};
    for (std::size_t step = 0; step < 2 * expected.size(); ++step) {
        HWND before = program.focused();
        program.press_key(VK_TAB);
        program.settle();
        HWND now = program.focused();
        ASSERT_NE(now, before) << "Tab moved the focus";
        if (now == first) break;
        visited.push_back(now);
    }
    ASSERT_EQ(program.focused(), first) << "the focus came back round to where it started";
    std::set<HWND> visited_once(visited.begin(), visited.end());
    EXPECT_EQ(visited_once.size(), visited.size()) << "no control visited twice in one round";
    for (HWND w : visited) EXPECT_TRUE(expected.count(w)) << "not a tab stop: " << class_name(w) << " \""
                                                          << window_text(w) << "\"";
    EXPECT_EQ(visited_once, expected);
}

// A dialog makes the push button that Tab reaches its default button, and Enter
// then clicks it; this window has no default button whatever has the focus.
TEST_F(MainWindowTest, TabMakesNoButtonTheDefault)
{
    Program program;
    HWND main = program.main_window();
    program.settle();
    for (int step = 0; step < 25; ++step) {
        program.press_key(VK_TAB);
        program.settle();
        HWND now = program.focused();
        for (HWND c : all_controls(main)) {
            if (is_push_button(c)) {
                EXPECT_NE(style(c) & BS_TYPEMASK, BS_DEFPUSHBUTTON)
                    << "Tab onto \"" << window_text(now) << "\" made \"" << window_text(c) << "\" the default button";
            }
        }
    }
}

// ---------------------------------------------------------------------------
// The logo: a press of the left button hands the support page to the shell,
// which starts a browser process (Wine's winebrowser here; that no real page
// shows in the test world cannot be seen). The press alone does it, wherever
// the button goes up; the program keeps running with its window open and
// shows no message. A press elsewhere starts nothing. The hand pointer over
// the logo cannot be read from another process (cursor handles are per
// process), so it is not checked here.

enum class Release { none, on_the_logo, outside };

struct LogoCase {
    const char* name;
    bool on_the_logo;  // or on the steps label 标签2
    Release release;
    bool opens_page;
};

const LogoCase logo_cases[] = {
    {"PressAndReleaseOnTheLogo", true, Release::on_the_logo, true},
    {"PressOnTheLogoReleaseOutside", true, Release::outside, true},
    {"PressOnTheLogoNotYetReleased", true, Release::none, true},
    {"PressOnALabel", false, Release::on_the_logo, false},
};

class Logo : public MainWindowTest, public testing::WithParamInterface<LogoCase> {};

TEST_P(Logo, PressOpensThePageAndLeavesTheProgramRunning)
{
    const LogoCase& c = GetParam();
    Program program;
    HWND main = program.main_window();
    HWND picture = logo(main);
    EXPECT_EQ(place_in_parent(picture), (Place{2, 394, 182, 62}));
    HWND target = c.on_the_logo ? picture : find_control(main, "Static", "操作步骤");
    mouse_press(target, 20, 20);
    if (c.release == Release::on_the_logo) mouse_release(target, 22, 21);
    if (c.release == Release::outside) mouse_release(target, -40, -40);
    program.settle();
    if (c.opens_page) {
        // The shell may start a helper besides the browser: at least one process.
        wait_until([&] { return program.processes_started() >= 1; }, "the shell to start a browser");
    } else {
        EXPECT_EQ(program.processes_started(), 0);
    }
    ASSERT_TRUE(program.running());
    EXPECT_TRUE(is_visible(main));
    EXPECT_TRUE(program.message_boxes().empty());
    EXPECT_TRUE(program.windows_of_class("TessorelResultWindow").empty());
}

INSTANTIATE_TEST_SUITE_P(Presses, Logo, testing::ValuesIn(logo_cases),
                         [](const testing::TestParamInfo<LogoCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The program file's version record, as the ANSI functions give it: Explorer's
// properties page and installers read it this way.

TEST(ProgramFile, VersionRecord)
{
    char path[MAX_PATH * 2];
    DWORD n = GetEnvironmentVariableA("TESSOREL_EXE", path, sizeof path);
    ASSERT_TRUE(n > 0 && n < sizeof path) << "TESSOREL_EXE does not name the program";
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> record(size);
    ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, record.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(record.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);

    const struct {
        const char* name;
        Text value;
    } strings[] = {
        {"FileVersion", "1.0.0.0"},
        {"ProductVersion", "1.0.0.0"},
        {"ProductName", "Tessorel"},
        {"FileDescription", "可以提取你浏览过的网页图片、音乐、FLASH动画、电影等等.. 一切IE缓存里的文件都能提取出来。"},
    };
    for (const auto& [name, value] : strings) {
        char* text = nullptr;
        UINT chars = 0;
        Text query = Text("\\StringFileInfo\\080403a8\\") + name;
        ASSERT_TRUE(VerQueryValueA(record.data(), query.c_str(), reinterpret_cast<void**>(&text), &chars)) << name;
        EXPECT_EQ(Text(text), value) << name;
    }
}

}  // namespace
