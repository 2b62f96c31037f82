// The control operations handlers use: a window's visibility, a control's
// text, enabled state and tick, a list box's rows, and the message box.
// Controls are addressed by window and index in its design (the typed forms
// in host/windows.h give the index); a window that is not open reads as empty
// and ignores what is set.
#include <windows.h>

#include <algorithm>

#include "host/window_state.h"

// Reads a control's whole text by asking for its length first and copying that many characters
// plus the terminator. The by_index operations resolve their control through control_hwnd, which
// gives null while the window does not exist, is out of range or failed to be created; they then
// do nothing, or return 0, -1 or empty text. List rows carry an integer beside their text: add_row
// stores it and row_data reads it back.
Text window_text(HWND hwnd)
{
    int n = GetWindowTextLengthA(hwnd);
    if (n <= 0) return Text();
    std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
    int got = GetWindowTextA(hwnd, buffer.data(), n + 1);
    return Text(buffer.data(), got > 0 ? static_cast<std::size_t>(got) : 0);
}

void set_visible(Window& window, bool visible)
{
    if (HWND h = window.state()->hwnd) ShowWindow(h, visible ? SW_SHOW : SW_HIDE);
}

// False as soon as close_window marks the window, even though its handle still exists until the
// posted message is handled.
bool window_is_open(const Window& window)
{
    const WindowState* s = window.state();
    return s->hwnd != nullptr && !s->closing;
}

namespace by_index {

void set_enabled(Window& window, int control, bool enabled)
{
    if (HWND h = control_hwnd(window, control)) EnableWindow(h, enabled ? TRUE : FALSE);
}

void set_text(Window& window, int control, const Text& text)
{
    if (HWND h = control_hwnd(window, control)) SetWindowTextA(h, text.c_str());
}

Text get_text(const Window& window, int control)
{
    HWND h = control_hwnd(window, control);
    return h ? window_text(h) : Text();
}

// Redraw is turned off once for each distinct parent, which may be the window or a group box. Once
// all ticks are set, it is turned back on and each parent is redrawn with its children in one
// pass.
void set_ticked_all(Window& window, const std::vector<int>& controls, bool ticked)
{
    std::vector<HWND> parents;
    for (int control : controls) {
        HWND h = control_hwnd(window, control);
        if (!h) continue;
        HWND parent = GetParent(h);
        if (std::find(parents.begin(), parents.end(), parent) == parents.end()) {
            parents.push_back(parent);
            SendMessageA(parent, WM_SETREDRAW, FALSE, 0);
        }
        SendMessageA(h, BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    for (HWND parent : parents) {
        SendMessageA(parent, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
}

bool is_ticked(const Window& window, int control)
{
    HWND h = control_hwnd(window, control);
    // Only a full tick counts; BST_INDETERMINATE reads as not ticked.
    return h && SendMessageA(h, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

int row_count(const Window& window, int control)
{
    HWND h = control_hwnd(window, control);
    if (!h) return 0;
    LRESULT n = SendMessageA(h, LB_GETCOUNT, 0, 0);
    return n == LB_ERR ? 0 : static_cast<int>(n);
}

int current_row(const Window& window, int control)
{
    HWND h = control_hwnd(window, control);
    if (!h) return -1;
    LRESULT i = SendMessageA(h, LB_GETCURSEL, 0, 0);
    return i == LB_ERR ? -1 : static_cast<int>(i);
}

// The list box has no LBS_SORT, so the row is appended and its index is the last one.
int add_row(Window& window, int control, const Text& text, std::intptr_t data)
{
    HWND h = control_hwnd(window, control);
    if (!h) return -1;
    LRESULT i = SendMessageA(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // LB_ERR and LB_ERRSPACE are negative, so a failed add gives -1 and no data is stored.
    if (i < 0) return -1;
    SendMessageA(h, LB_SETITEMDATA, static_cast<WPARAM>(i), static_cast<LPARAM>(data));
    return static_cast<int>(i);
}

// Gives -1 for a negative index, a missing control or a row beyond the end; data that is itself -1
// cannot be told apart from these.
std::intptr_t row_data(const Window& window, int control, int index)
{
    HWND h = control_hwnd(window, control);
    if (!h || index < 0) return -1;
    LRESULT data = SendMessageA(h, LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
    return data == LB_ERR ? -1 : static_cast<std::intptr_t>(data);
}

void clear_rows(Window& window, int control)
{
    if (HWND h = control_hwnd(window, control)) SendMessageA(h, LB_RESETCONTENT, 0, 0);
}

}  // namespace by_index

// With no owner window, the box is task modal unless the caller asked for system modal; an empty
// title gets the fixed default title.
int message_box(const Text& text, int style, const Text& title)
{
    UINT flags = static_cast<UINT>(style);
    if (!(flags & MB_SYSTEMMODAL)) flags |= MB_TASKMODAL;
    return MessageBoxA(nullptr, text.c_str(), title.empty() ? "信息：" : title.c_str(), flags);
}
