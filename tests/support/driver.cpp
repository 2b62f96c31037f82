// The test driver: runs Tessorel.exe in its own process and works its windows
// from here with real window messages.
#include "support/driver.h"

#include <psapi.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstring>
#include <map>

#include "support/temp_tree.h"

namespace {

// Pause between polls in wait_until; with the 20000 ms limit a wait checks done() at most about
// 2000 times, fewer when done() itself takes time.
constexpr DWORD poll_ms = 10;
// Dialog item id that read_message_box passes to GetDlgItem to find the box's text control; a box
// with no child of that id leaves the seen text empty.
constexpr UINT message_box_text_id = 0xFFFF;

// Marked noreturn so callers such as send and find_control_by_index can end on fail() without
// returning a value.
[[noreturn]] void fail(const std::string& what) { throw DriverFailure(what); }

// Builds a label like "Button 0000ABCD \"OK\"" for failure messages; window_text sends messages,
// so describing a hung window can itself throw DriverFailure.
std::string describe(HWND hwnd)
{
    // Only the class name and handle go through this 160-byte buffer, so snprintf may cut a long
    // class name, while the window text is appended afterwards and is never cut.
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "%s %p \"", class_name(hwnd).c_str(), static_cast<void*>(hwnd));
    return buffer + window_text(hwnd) + "\"";
}

// SendMessage with a limit, so a hung program fails the test instead of hanging it.
bool try_send(HWND hwnd, UINT message, WPARAM wp, LPARAM lp, LRESULT& result)
{
    // result is written only on success, so on a timeout the caller keeps its own starting value.
    DWORD_PTR answer = 0;
    // A zero return covers both a timeout and a failed call such as a destroyed window; send tells
    // the two apart afterwards with IsWindow.
    if (!SendMessageTimeoutW(hwnd, message, wp, lp, SMTO_NORMAL, wait_limit_ms, &answer)) return false;
    result = static_cast<LRESULT>(answer);
    return true;
}

LRESULT send(HWND hwnd, UINT message, WPARAM wp, LPARAM lp, const char* what)
{
    LRESULT result = 0;
    if (try_send(hwnd, message, wp, lp, result)) return result;
    // The handle is printed as a decimal number in both failure texts.
    std::string window = std::to_string(reinterpret_cast<UINT_PTR>(hwnd));
    if (!IsWindow(hwnd)) fail(std::string("window ") + window + " is gone (asked for " + what + ")");
    fail(std::string("no answer to ") + what + " from window " + window);
}

void post(HWND hwnd, UINT message, WPARAM wp, LPARAM lp)
{
    // Failing at once keeps a message that was never queued from surfacing later as a puzzling
    // timeout in some wait.
    if (!PostMessageW(hwnd, message, wp, lp))
        fail("could not post message " + std::to_string(message) + " to window " +
             std::to_string(reinterpret_cast<UINT_PTR>(hwnd)));
}

// Case-insensitive, so "button" matches a window whose class is "Button".
bool same_class(HWND hwnd, const char* name) { return lstrcmpiA(class_name(hwnd).c_str(), name) == 0; }

// Carries the filter into the EnumWindows callback through its LPARAM and gathers the matches in
// found.
struct TopLevelSearch {
    DWORD process_id;
    const char* class_name;
    bool visible_only;
    std::vector<HWND> found;
};

BOOL CALLBACK collect_top_level(HWND hwnd, LPARAM lp)
{
    auto* search = reinterpret_cast<TopLevelSearch*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == search->process_id && same_class(hwnd, search->class_name) &&
        (!search->visible_only || IsWindowVisible(hwnd)))
        search->found.push_back(hwnd);
    // Returning TRUE lets EnumWindows visit every top-level window; matches stay in the order
    // EnumWindows gives them, which is what front() picks from.
    return TRUE;
}

std::vector<HWND> top_level_windows(DWORD process_id, const char* class_name, bool visible_only)
{
    TopLevelSearch search{process_id, class_name, visible_only, {}};
    // EnumWindows calls back before it returns, so the local search outlives every callback.
    EnumWindows(collect_top_level, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void collect_children(HWND parent, std::vector<HWND>& out)
{
    // Depth first, each child before its own descendants: a child P with children X and Y,
    // followed by a sibling Q, gives P, X, Y, Q; the starting window itself is not added.
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        out.push_back(child);
        collect_children(child, out);
    }
}

Text environment_value(const char* name)
{
    char buffer[MAX_PATH * 4];
    DWORD n = GetEnvironmentVariableA(name, buffer, sizeof buffer);
    // GetEnvironmentVariableA returns 0 for an unset or empty variable and the needed size when
    // the buffer is too small; both give an empty Text, so an over-long value reads as unset.
    if (n == 0 || n >= sizeof buffer) return Text();
    return Text(buffer, n);
}

// This process's environment with the given variables added or replaced, as
// the block CreateProcessA takes.
std::string environment_block(const std::vector<std::pair<Text, Text>>& extra)
{
    // Maps each upper-cased name to its whole "NAME=value" entry; order keeps first-seen order, so
    // inherited variables keep their places and new names go at the end.
    std::map<Text, Text> by_upper_name;  // Windows compares names without case
    std::vector<Text> order;
    // Takes its argument by value and upper-cases that copy in place; an empty string passes a
    // length of 0.
    auto upper = [](Text s) {
        CharUpperBuffA(&s[0], static_cast<DWORD>(s.size()));
        return s;
    };
    char* strings = GetEnvironmentStringsA();
    for (const char* p = strings; p && *p; p += std::strlen(p) + 1) {
        Text entry = p;
        // Searching from index 1 keeps a leading '=' in the name: "=C:=C:\x" splits at index 3,
        // giving the key "=C:".
        std::size_t eq = entry.find('=', 1);  // "=C:=C:\..." entries start with '='
        if (eq == Text::npos) continue;
        Text key = upper(entry.substr(0, eq));
        // A repeat of a name in another case replaces the earlier text but keeps its earlier
        // position.
        if (!by_upper_name.count(key)) order.push_back(key);
        by_upper_name[key] = entry;
    }
    if (strings) FreeEnvironmentStringsA(strings);
    // An extra pair keeps the caller's spelling: {"Path", "x"} replaces an inherited "PATH=..."
    // with "Path=x" in PATH's place.
    for (const auto& [name, value] : extra) {
        Text key = upper(name);
        if (!by_upper_name.count(key)) order.push_back(key);
        by_upper_name[key] = name + "=" + value;
    }
    std::string block;
    for (const Text& key : order) {
        block += by_upper_name[key];
        block += '\0';
    }
    // Each entry ends in its own NUL and one more NUL ends the block; std::string holds the
    // embedded NULs, so block.size() counts them all.
    block += '\0';
    return block;
}

void write_bmp(const Text& path, int width, int height, const std::vector<unsigned char>& pixels)
{
    // Each row is padded to a multiple of 4 bytes: a width of 5 gives 15 bytes, rounded up to 16.
    const DWORD row_bytes = static_cast<DWORD>((width * 3 + 3) & ~3);
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;  // bottom-up, as GetDIBits gives it
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    // pixels must hold at least row_bytes * height bytes; save_screenshot sizes its vector with
    // the same padding rule.
    info.biSizeImage = row_bytes * static_cast<DWORD>(height);
    file.bfType = 0x4D42;  // "BM"
    // Pixel data starts right after the two headers, 14 + 40 = 54 bytes into the file.
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + info.biSizeImage;
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
    bytes.append(reinterpret_cast<const char*>(&info), sizeof info);
    bytes.append(reinterpret_cast<const char*>(pixels.data()), info.biSizeImage);
    write_file(path, bytes);
}

}  // namespace

void wait_until(const std::function<bool()>& done, const std::string& what)
{
    // GetTickCount wraps after about 49.7 days; the unsigned subtraction below still gives the
    // elapsed time across a wrap.
    DWORD start = GetTickCount();
    for (;;) {
        // done() is checked before the limit, so a poll that finds it true returns even when the
        // limit has just passed; anything done() throws, such as fail(), leaves wait_until
        // unchanged.
        if (done()) return;
        if (GetTickCount() - start > wait_limit_ms)
            fail("timed out after " + std::to_string(wait_limit_ms / 1000) + " s waiting for " + what);
        Sleep(poll_ms);
    }
}

bool operator==(const Place& a, const Place& b)
{
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

std::ostream& operator<<(std::ostream& out, const Place& p)
{
    // Prints, for example, "(10, 20, 300 x 200)", so a GoogleTest comparison of two Places shows
    // readable values.
    return out << "(" << p.left << ", " << p.top << ", " << p.width << " x " << p.height << ")";
}

std::size_t private_bytes(HANDLE process)
{
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    // Both cb and the size argument give the extended struct's size, so the call also fills
    // PrivateUsage.
    if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters))
        return 0;
    return counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
}

Text class_name(HWND hwnd)
{
    char buffer[256];
    // GetClassNameA returns the copied length without the terminator; a failure gives 0 and an
    // empty Text.
    int n = GetClassNameA(hwnd, buffer, sizeof buffer);
    return n > 0 ? Text(buffer, static_cast<std::size_t>(n)) : Text();
}

Text window_text(HWND hwnd)
{
    // Sizes the buffer from WM_GETTEXTLENGTH plus one for the terminator, then trims it to the
    // count WM_GETTEXT reports, which may be smaller.
    LRESULT n = send(hwnd, WM_GETTEXTLENGTH, 0, 0, "WM_GETTEXTLENGTH");
    if (n <= 0) return Text();
    std::wstring buffer(static_cast<std::size_t>(n) + 1, L'\0');
    LRESULT got = send(hwnd, WM_GETTEXT, static_cast<WPARAM>(n) + 1, reinterpret_cast<LPARAM>(&buffer[0]),
                       "WM_GETTEXT");
    // A zero or negative count leaves the text empty.
    buffer.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return from_wide(buffer);
}

LONG style(HWND hwnd) { return GetWindowLongW(hwnd, GWL_STYLE); }
LONG ex_style(HWND hwnd) { return GetWindowLongW(hwnd, GWL_EXSTYLE); }
bool is_enabled(HWND hwnd) { return IsWindowEnabled(hwnd) != FALSE; }
bool is_visible(HWND hwnd) { return IsWindowVisible(hwnd) != FALSE; }

Place screen_place(HWND hwnd)
{
    RECT r{};
    // A failing GetWindowRect means the handle is no longer a window, so the test fails here
    // instead of using a zero rectangle.
    if (!GetWindowRect(hwnd, &r)) fail("no such window: " + std::to_string(reinterpret_cast<UINT_PTR>(hwnd)));
    // Turns the edges into a size: (10, 20)-(110, 70) gives (10, 20, 100 x 50).
    return Place{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

Place place_in_parent(HWND hwnd)
{
    RECT r{};
    if (!GetWindowRect(hwnd, &r)) fail("no such window: " + std::to_string(reinterpret_cast<UINT_PTR>(hwnd)));
    HWND parent = GetParent(hwnd);
    // With a null source, MapWindowPoints converts both corners from screen coordinates into the
    // parent's client area; when GetParent returns null, the rectangle stays in screen
    // coordinates.
    if (parent) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return Place{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// BST_INDETERMINATE counts as not ticked.
bool is_ticked(HWND check_box) { return send(check_box, BM_GETCHECK, 0, 0, "BM_GETCHECK") == BST_CHECKED; }

int control_id(HWND control) { return GetDlgCtrlID(control); }

int row_count(HWND list_box)
{
    LRESULT n = send(list_box, LB_GETCOUNT, 0, 0, "LB_GETCOUNT");
    // LB_ERR is reported as an empty list.
    return n == LB_ERR ? 0 : static_cast<int>(n);
}

Text row_text(HWND list_box, int row)
{
    // The length is counted in characters for the wide message; a row past the end returns LB_ERR.
    LRESULT n = send(list_box, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0, "LB_GETTEXTLEN");
    if (n == LB_ERR) fail("the list has no row " + std::to_string(row));
    std::wstring buffer(static_cast<std::size_t>(n) + 1, L'\0');
    LRESULT got = send(list_box, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&buffer[0]),
                       "LB_GETTEXT");
    if (got == LB_ERR) fail("the list has no row " + std::to_string(row));
    // got excludes the terminator, so the resize drops it.
    buffer.resize(static_cast<std::size_t>(got));
    return from_wide(buffer);
}

std::vector<Text> rows(HWND list_box)
{
    std::vector<Text> out;
    // The count is read once up front; if the list loses rows meanwhile, row_text fails on the
    // missing row.
    for (int i = 0, n = row_count(list_box); i < n; ++i) out.push_back(row_text(list_box, i));
    return out;
}

int selected_row(HWND list_box)
{
    LRESULT i = send(list_box, LB_GETCURSEL, 0, 0, "LB_GETCURSEL");
    return i == LB_ERR ? -1 : static_cast<int>(i);
}

std::vector<HWND> all_controls(HWND window)
{
    std::vector<HWND> out;
    collect_children(window, out);
    return out;
}

HWND find_control(HWND window, const char* class_name, const Text& caption)
{
    HWND found = nullptr;
    for (HWND c : all_controls(window)) {
        // The class is compared before the caption, which needs messages sent to the program; the
        // caption must match exactly, case included.
        if (!same_class(c, class_name) || window_text(c) != caption) continue;
        // Scanning goes on past the first match so that a duplicate caption fails the test instead
        // of silently picking one control.
        if (found) fail("more than one " + std::string(class_name) + " \"" + caption + "\"");
        found = c;
    }
    if (!found) fail("no " + std::string(class_name) + " \"" + caption + "\" in the window");
    return found;
}

HWND find_control_by_index(HWND window, const char* class_name, int index)
{
    int seen = 0;
    for (HWND c : all_controls(window))
        if (same_class(c, class_name) && seen++ == index) return c;
    fail("no " + std::string(class_name) + " number " + std::to_string(index) + " in the window");
}

HWND find_control_at(HWND parent, const char* class_name, int x, int y)
{
    HWND best = nullptr;
    long long best_area = 0;
    // Only parent's direct children are searched, not their descendants.
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (!same_class(c, class_name)) continue;
        Place p = place_in_parent(c);
        // Widened to long long so the product cannot overflow int.
        long long area = static_cast<long long>(p.width) * p.height;
        // The smallest covering control wins: a 200 x 100 group box and an 80 x 20 edit inside it
        // both cover (50, 30), and the edit's 1600 beats 20000; on a tie the earlier child stays,
        // because of the strict <.
        if (p.contains(x, y) && (!best || area < best_area)) {
            best = c;
            best_area = area;
        }
    }
    if (!best)
        fail("no " + std::string(class_name) + " covers (" + std::to_string(x) + ", " + std::to_string(y) + ")");
    return best;
}

// Posted rather than sent: a sent BM_CLICK returns only after the button's handler does, which for
// a message box is when the box closes.
void click(HWND button) { post(button, BM_CLICK, 0, 0); }

// MAKELPARAM keeps the low 16 bits of each coordinate, so a negative x of -20 travels as 0xFFEC
// and reads back as -20 when taken as signed.
void mouse_press(HWND control, int x, int y) { post(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }

void mouse_release(HWND control, int x, int y) { post(control, WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }

void press_and_slide_off(HWND control)
{
    // (4, 4) lies inside any control at least 5 pixels wide; the release at (-20, -20) lies above
    // and left of it, outside the client area.
    mouse_press(control, 4, 4);
    mouse_release(control, -20, -20);
}

void type_text(HWND edit, const Text& text)
{
    // One WM_CHAR per UTF-16 unit, with a repeat count of 1 in lParam; a character outside the BMP
    // goes as its two surrogates.
    for (wchar_t c : to_wide(text)) post(edit, WM_CHAR, c, 1);
}

void post_key(HWND target, UINT virtual_key)
{
    // Map type 0 turns the virtual key into its scan code, which goes in bits 16-23 of lParam,
    // with a repeat count of 1 in the low bits.
    UINT scan = MapVirtualKeyW(virtual_key, 0);
    LPARAM down = 1 | (static_cast<LPARAM>(scan) << 16);
    // Bit 30 marks the key as down before, and bit 31 marks it as being released, as a real key-up
    // carries them.
    LPARAM up = down | (1 << 30) | (static_cast<LPARAM>(1) << 31);
    post(target, WM_KEYDOWN, virtual_key, down);
    post(target, WM_KEYUP, virtual_key, up);
}

void double_click_row(HWND list_box, int row)
{
    LRESULT height = send(list_box, LB_GETITEMHEIGHT, 0, 0, "LB_GETITEMHEIGHT");
    LRESULT top = send(list_box, LB_GETTOPINDEX, 0, 0, "LB_GETTOPINDEX");
    if (height == LB_ERR || top == LB_ERR || row < top) fail("cannot place row " + std::to_string(row));
    int x = 8;
    // Middle of the row counted from the top visible row: a height of 16, top 3 and row 5 give (5
    // - 3) * 16 + 8 = 40; rows below the visible part are not checked.
    int y = static_cast<int>((row - top) * height + height / 2);
    LPARAM at = MAKELPARAM(x, y);
    // Down, up, double-click, up is the order a real double-click produces, so the list selects
    // the row before it sees the double-click.
    post(list_box, WM_LBUTTONDOWN, MK_LBUTTON, at);
    post(list_box, WM_LBUTTONUP, 0, at);
    post(list_box, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    post(list_box, WM_LBUTTONUP, 0, at);
}

MessageBoxSeen read_message_box(HWND box)
{
    MessageBoxSeen seen;
    seen.hwnd = box;
    // The box's own caption becomes the title.
    seen.title = window_text(box);
    if (HWND text = GetDlgItem(box, message_box_text_id)) seen.text = window_text(text);
    for (HWND c : all_controls(box)) {
        // Hidden controls are skipped, so a button the box keeps hidden is not listed.
        if (!IsWindowVisible(c)) continue;
        if (same_class(c, "Button")) seen.buttons.push_back(window_text(c));
        // The icon's id differs (0x14 on Windows, 0x440 in Wine's box); its style does not.
        else if (same_class(c, "Static") && (style(c) & SS_TYPEMASK) == SS_ICON &&
                 send(c, STM_GETICON, 0, 0, "STM_GETICON") != 0)
            seen.icon = c;
    }
    return seen;
}

void answer_message_box(const MessageBoxSeen& box, int id)
{
    // When no child has that id, the WM_COMMAND with BN_CLICKED and the id is posted to the box
    // itself.
    if (HWND button = GetDlgItem(box.hwnd, id)) click(button);
    else post(box.hwnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

Text save_screenshot(HWND window, const char* file_name)
{
    // Paint everything that is waiting, so the shot shows the window as it is now.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // The shot is copied from the screen, so any window lying over this one shows in it.
    Place p = screen_place(window);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, p.width, p.height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, p.width, p.height, screen, p.left, p.top, SRCCOPY);
    // The bitmap is selected out again before GetDIBits, which needs a bitmap that is not selected
    // into any device context.
    SelectObject(memory, old);

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = p.width;
    info.bmiHeader.biHeight = p.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    // Same 4-byte row padding as write_bmp; a positive biHeight asks GetDIBits for bottom-up rows.
    std::vector<unsigned char> pixels(static_cast<std::size_t>((p.width * 3 + 3) & ~3) * p.height);
    int lines = GetDIBits(memory, bitmap, 0, static_cast<UINT>(p.height), pixels.data(), &info, DIB_RGB_COLORS);
    // The GDI objects are released before the line count is checked, so the failing path leaks
    // none of them.
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (lines != p.height) fail(std::string("could not read the screen for ") + file_name);

    Text folder = environment_value("TESSOREL_ARTIFACTS");
    if (folder.empty()) {
        char temp[MAX_PATH + 1];
        // GetTempPathA returns the path's length without the terminator; the path ends in a
        // backslash, which is dropped below.
        DWORD n = GetTempPathA(sizeof temp, temp);
        folder = Text(temp, n);
    }
    // Dropping a final backslash lets the join below add exactly one.
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    make_folders(folder);
    Text path = folder + "\\" + file_name;
    write_bmp(path, p.width, p.height, pixels);
    if (!path_exists(path)) fail("could not write " + path);
    return path;
}

// A default ProgramPlace has an empty folder, which start() takes as a request for a fresh temp
// folder.
Program::Program(const std::vector<std::pair<Text, Text>>& environment) : Program(ProgramPlace(), environment) {}

Program::Program(const ProgramPlace& place, const std::vector<std::pair<Text, Text>>& environment)
{
    try {
        start(place, environment);
    } catch (...) {
        // A constructor that throws never reaches the destructor, so clean_up runs here to end a
        // started process and remove the folders before rethrowing.
        clean_up();
        throw;
    }
}

void Program::start(const ProgramPlace& place, const std::vector<std::pair<Text, Text>>& environment)
{
    Text exe = environment_value("TESSOREL_EXE");
    if (exe.empty()) fail("TESSOREL_EXE does not name the program");
    // An empty place.folder means the folder is made here and removed by clean_up; a given folder
    // is kept.
    owns_folder_ = place.folder.empty();
    if (owns_folder_) {
        folder_ = make_temp_folder("tessorel_program");
    } else {
        folder_ = place.folder;
        make_folders(folder_);
    }
    start_directory_ = make_temp_folder("tessorel_elsewhere");
    if (folder_.empty() || start_directory_.empty()) fail("could not make temp folders");
    Text copy = folder_ + "\\Tessorel.exe";
    // copy is the path the program runs from, and written is where the file goes; they differ only
    // when copy_into is given.
    Text written = (place.copy_into.empty() ? folder_ : place.copy_into) + "\\Tessorel.exe";
    // With bFailIfExists set, an existing Tessorel.exe is kept and ERROR_FILE_EXISTS is not an
    // error, so several Programs can share one folder.
    if (!CopyFileA(exe.c_str(), written.c_str(), TRUE) && GetLastError() != ERROR_FILE_EXISTS)
        fail("could not copy " + exe + " to " + written);

    // Whatever the program starts (a shell window for a folder, a browser) runs
    // in its job and ends with it, so nothing outlives the test.
    job_ = CreateJobObjectA(nullptr, nullptr);
    if (!job_) fail("could not make a job for the program");
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    // With this flag, closing the last handle to the job ends every process still in it.
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof limits);

    std::string block = environment_block(environment);
    // Quoted so a folder path with spaces stays one argument.
    Text command_line = "\"" + copy + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // Now and then Wine fails to set up a new process (ERROR_INTERNAL_ERROR)
    // before any of the program's code runs; another attempt then starts it.
    DWORD error = 0;
    // At most three attempts; any error other than ERROR_INTERNAL_ERROR stops at once.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Created suspended so the process is in the job before its first instruction runs, which
        // means any process it starts is in the job too.
        if (CreateProcessA(copy.c_str(), &command_line[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, &block[0],
                           start_directory_.c_str(), &startup, &info)) {
            error = 0;
            break;
        }
        error = GetLastError();
        if (error != ERROR_INTERNAL_ERROR) break;
    }
    if (error != 0) fail("could not start " + copy + ", error " + std::to_string(error));
    // The handles are stored before the job step so that clean_up can end the process if that step
    // fails.
    process_ = info.hProcess;
    process_id_ = info.dwProcessId;
    thread_id_ = info.dwThreadId;
    bool in_job = AssignProcessToJobObject(job_, info.hProcess) != FALSE;
    // Only a process already in the job is resumed; one left suspended is ended by clean_up
    // through the stored handle.
    if (in_job) ResumeThread(info.hThread);
    // The thread handle is not needed later; thread_id_ stays for GetGUIThreadInfo.
    CloseHandle(info.hThread);
    if (!in_job) fail("could not put the program in its job");
}

Program::~Program() { clean_up(); }

void Program::clean_up()
{
    if (process_) {
        if (running()) {
            TerminateProcess(process_, 1);
            // Waits up to wait_limit_ms for the process to end, so its exe is no longer running
            // when the folder is removed below.
            WaitForSingleObject(process_, wait_limit_ms);
        }
        CloseHandle(process_);
        process_ = nullptr;
    }
    if (job_) {
        // Ends whatever the program started that still runs, such as a shell window.
        TerminateJobObject(job_, 1);
        CloseHandle(job_);
        job_ = nullptr;
    }
    if (!folder_.empty() && owns_folder_) remove_tree(folder_);
    if (!start_directory_.empty()) remove_tree(start_directory_);
}

// A zero-time wait that times out means the process is not signalled, so it still runs; a null
// handle makes the wait fail, which reads as not running.
bool Program::running() const { return WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }

std::vector<HWND> Program::windows_of_class(const char* class_name) const
{
    return top_level_windows(process_id_, class_name, true);
}

HWND Program::find_window(const char* class_name) const
{
    // Hidden windows count here too; the first one in EnumWindows order is returned.
    std::vector<HWND> all = top_level_windows(process_id_, class_name, false);
    return all.empty() ? nullptr : all.front();
}

HWND Program::wait_for_window(const char* class_name)
{
    HWND found = nullptr;
    wait_until(
        [&] {
            std::vector<HWND> visible = windows_of_class(class_name);
            if (!visible.empty()) {
                found = visible.front();
                return true;
            }
            if (!running()) {
                DWORD code = 0;
                GetExitCodeProcess(process_, &code);
                fail(std::string("the program ended (exit code ") + std::to_string(code) + ") before showing a " +
                     class_name);
            }
            return false;
        },
        std::string("a visible ") + class_name);
    return found;
}

HWND Program::main_window()
{
    // The cached handle is reused while IsWindow accepts it; once that window is gone, the next
    // call waits for a new one.
    if (!main_window_ || !IsWindow(main_window_)) main_window_ = wait_for_window("TessorelMainWindow");
    return main_window_;
}

HWND Program::control(const char* class_name, const Text& caption)
{
    return find_control(main_window(), class_name, caption);
}

HWND Program::focused() const
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    // Asks about the thread CreateProcess returned, so focus held by a window of another thread is
    // not seen.
    if (!GetGUIThreadInfo(thread_id_, &info)) return nullptr;
    return info.hwndFocus;
}

void Program::wait_for_focus(HWND control)
{
    // describe runs once before the wait starts and sends messages to the control.
    wait_until([&] { return focused() == control; }, "the focus on " + describe(control));
}

void Program::press_key(UINT virtual_key)
{
    // Tries the focused control, then the thread's active window, then main_window(), which may
    // wait for a window to appear.
    HWND target = focused();
    if (!target) {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        if (GetGUIThreadInfo(thread_id_, &info)) target = info.hwndActive;
    }
    if (!target) target = main_window();
    post_key(target, virtual_key);
}

void Program::settle()
{
    // The marker is a setting that nobody sees and that can be read back from
    // here: the edit box's length limit (both values are far beyond any typing),
    // or the horizontal extent of a list box that has no horizontal scroll bar.
    if (!running()) return;  // nothing is left waiting
    // The cached main window is preferred; without it, the first visible TessorelResultWindow is
    // used.
    HWND window = main_window_ && IsWindow(main_window_) ? main_window_ : nullptr;
    if (!window) {
        std::vector<HWND> any = windows_of_class("TessorelResultWindow");
        if (any.empty()) {
            // Running is checked again, so a program that ended meanwhile returns quietly instead
            // of failing.
            if (!running()) return;
            fail("no window of the program to settle");
        }
        window = any.front();
    }
    UINT set = 0, get = 0;
    WPARAM a = 0, b = 0;
    HWND marker = nullptr;
    // The first Edit, or the first ListBox without WS_HSCROLL, in all_controls order becomes the
    // marker.
    for (HWND c : all_controls(window)) {
        if (same_class(c, "Edit")) {
            marker = c, set = EM_SETLIMITTEXT, get = EM_GETLIMITTEXT, a = 0x7FFFFFFD, b = 0x7FFFFFFC;
            break;
        }
        if (same_class(c, "ListBox") && !(style(c) & WS_HSCROLL)) {
            marker = c, set = LB_SETHORIZONTALEXTENT, get = LB_GETHORIZONTALEXTENT, a = 1, b = 2;
            break;
        }
    }
    if (!marker) {
        // A window whose controls are gone is being torn down with the program.
        wait_until([&] { return !running() || !IsWindow(window); }, "the program to finish closing its window");
        return;
    }
    LRESULT current = 0;
    // Sent, not posted, so the value is read through the program's own thread.
    if (!try_send(marker, get, 0, 0, current)) {
        if (!IsWindow(marker)) return;
        fail("no answer from the program's window");
    }
    // The new value always differs from the current one: a limit of 0x7FFFFFFD gets 0x7FFFFFFC,
    // and any other gets 0x7FFFFFFD, so reading the new value back shows the posted set was
    // handled after everything posted before it.
    WPARAM target = static_cast<WPARAM>(current) == a ? b : a;
    // A post that fails because the marker is gone returns at once.
    if (!PostMessageW(marker, set, target, 0) && !IsWindow(marker)) return;
    wait_until(
        [&] {
            LRESULT now = 0;
            // Closed (or the program ended) by what came before: nothing is left waiting there.
            if (!try_send(marker, get, 0, 0, now)) return !IsWindow(marker);
            return static_cast<WPARAM>(now) == target;
        },
        "the program to handle the messages posted to it");
}

std::vector<DWORD> Program::thread_ids() const
{
    // The snapshot lists the threads of the whole system; only those owned by the program's
    // process are kept.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) fail("could not list the threads");
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    std::vector<DWORD> ids;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == process_id_) ids.push_back(entry.th32ThreadID);
    CloseHandle(snapshot);
    return ids;
}

int Program::processes_started() const
{
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info{};
    if (!job_ || !QueryInformationJobObject(job_, JobObjectBasicAccountingInformation, &info, sizeof info, nullptr))
        fail("cannot count the processes the program started");
    // TotalProcesses counts every process ever in the job, ended ones included: 3 means the
    // program started two.
    return static_cast<int>(info.TotalProcesses) - 1;  // the program itself is one
}

std::vector<HWND> Program::message_boxes() const { return windows_of_class("#32770"); }

// The box is read once, right after it becomes visible.
MessageBoxSeen Program::wait_for_message_box() { return read_message_box(wait_for_window("#32770")); }

DWORD Program::wait_for_exit()
{
    wait_until([&] { return !running(); }, "the program to end");
    DWORD code = 0;
    // Read after the process has ended, so this is its final exit code.
    GetExitCodeProcess(process_, &code);
    return code;
}
