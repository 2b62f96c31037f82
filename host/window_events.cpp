// The window procedure and event dispatch: every message of the program's
// windows and of the controls with a procedure of ours (group boxes, the
// picture box, transparent labels) is answered here and routed to the
// routine its design names. The colours the designs give, the owner-drawn
// shapes and picture, the transparent labels' painting and the program's own
// Tab and Enter keys live here too.
#include <windows.h>

#include "host/subclass.h"
#include "host/window_state.h"

namespace {

LRESULT control_colours(Window& window, HDC dc, HWND control)
{
    int i = index_of(window, control);
    WindowState& s = *window.state();
    if (i < 0) return reinterpret_cast<LRESULT>(s.brush(to_colorref(window.design().background)));
    const ControlDesign& c = window.design().controls[i];
    SetTextColor(dc, to_colorref(c.text));
    if (c.kind == ControlKind::transparent_label) {
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    }
    COLORREF back = to_colorref(c.back);
    SetBkColor(dc, back);
    return reinterpret_cast<LRESULT>(s.brush(back));
}

void draw_shape(WindowState& s, const ControlDesign& c, HDC dc, const RECT& rect)
{
    FillRect(dc, &rect, s.brush(to_colorref(c.back)));
    FrameRect(dc, &rect, s.brush(to_colorref(c.text)));
}

// A transparent label paints no background of its own: what lies beneath it
// (the window's background and the shapes under it) shows through its text.
void paint_transparent_label(Window& window, int index, HWND label, HDC dc)
{
    WindowState& s = *window.state();
    const WindowDesign& d = window.design();
    const ControlDesign& c = d.controls[index];
    RECT client;
    GetClientRect(label, &client);
    MemoryDc memory_dc(CreateCompatibleDC(dc));
    Bitmap bitmap(CreateCompatibleBitmap(dc, client.right, client.bottom));
    if (!memory_dc || !bitmap) return;
    HDC memory = memory_dc.get();
    Selection bitmap_selected(memory, bitmap.get());
    FillRect(memory, &client, s.brush(to_colorref(d.background)));
    HWND parent = GetParent(label);
    for (int i = 0; i < d.control_count; ++i) {
        HWND other = s.controls[static_cast<std::size_t>(i)];
        if (d.controls[i].kind != ControlKind::shape || !other || GetParent(other) != parent || !IsWindowVisible(other))
            continue;
        RECT r;
        GetWindowRect(other, &r);
        MapWindowPoints(nullptr, label, reinterpret_cast<POINT*>(&r), 2);
        draw_shape(s, d.controls[i], memory, r);
    }
    Text text = window_text(label);
    Selection font_selected(memory, reinterpret_cast<HGDIOBJ>(SendMessageA(label, WM_GETFONT, 0, 0)));
    SetBkMode(memory, TRANSPARENT);
    SetTextColor(memory, to_colorref(c.text));
    DrawTextA(memory, text.c_str(), static_cast<int>(text.size()), &client,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
}

void draw_item(Window& window, const DRAWITEMSTRUCT& item)
{
    int i = index_of(window, item.hwndItem);
    if (i < 0) return;
    WindowState& s = *window.state();
    const ControlDesign& c = window.design().controls[i];
    if (c.kind == ControlKind::shape) {
        // The transparent label above paints this shape itself, under its text.
        const WindowDesign& d = window.design();
        for (int j = 0; j < d.control_count; ++j) {
            HWND label = s.controls[static_cast<std::size_t>(j)];
            if (d.controls[j].kind != ControlKind::transparent_label || !label) continue;
            RECT r;
            GetWindowRect(label, &r);
            MapWindowPoints(nullptr, item.hwndItem, reinterpret_cast<POINT*>(&r), 2);
            ExcludeClipRect(item.hDC, r.left, r.top, r.right, r.bottom);
        }
        draw_shape(s, c, item.hDC, item.rcItem);
    } else if (c.kind == ControlKind::picture_box) {
        FillRect(item.hDC, &item.rcItem, s.brush(to_colorref(c.back)));
        s.picture.draw(item.hDC, item.rcItem);
    }
}

void focus_first_control(HWND hwnd)
{
    HWND next = GetNextDlgTabItem(hwnd, nullptr, FALSE);
    if (next) SetFocus(next);
}

bool is_program_window(HWND hwnd)
{
    for (Window* w : all_windows())
        if (w->state()->hwnd == hwnd) return true;
    return false;
}

}  // namespace

// A group box is the parent of its check boxes: their notifications and colour
// requests reach it, and it hands them on to the window.
LRESULT CALLBACK group_box_proc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_COMMAND:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_DRAWITEM:
        return SendMessageA(GetAncestor(hwnd, GA_ROOT), message, wp, lp);
    default:
        return call_previous(hwnd, group_box_proc, message, wp, lp);
    }
}

// The picture box reacts to the press of the left button, not its release.
LRESULT CALLBACK picture_box_proc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp)
{
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
        HWND root = GetAncestor(hwnd, GA_ROOT);
        Window* window = window_of(root);
        int i = window ? index_of(*window, hwnd) : -1;
        if (i >= 0 && window->design().controls[i].on_event) window->design().controls[i].on_event();
        return 0;
    }
    return call_previous(hwnd, picture_box_proc, message, wp, lp);
}

LRESULT CALLBACK transparent_label_proc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp)
{
    Window* window = window_of(GetAncestor(hwnd, GA_ROOT));
    int i = window ? index_of(*window, hwnd) : -1;
    if (i >= 0) {
        switch (message) {
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            PaintDc dc(hwnd);
            paint_transparent_label(*window, i, hwnd, dc.get());
            return 0;
        }
        case WM_PRINTCLIENT:
            paint_transparent_label(*window, i, hwnd, reinterpret_cast<HDC>(wp));
            return 0;
        case WM_SETTEXT: {
            LRESULT r = call_previous(hwnd, transparent_label_proc, message, wp, lp);
            InvalidateRect(hwnd, nullptr, FALSE);
            return r;
        }
        default: break;
        }
    }
    return call_previous(hwnd, transparent_label_proc, message, wp, lp);
}

LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp)
{
    if (message == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
        auto* window = static_cast<Window*>(cs->lpCreateParams);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
        window->state()->hwnd = hwnd;
    }
    Window* window = window_of(hwnd);
    if (!window) return DefWindowProcA(hwnd, message, wp, lp);
    if (message == taskbar_button_created_message()) {
        note_taskbar_button_created();
        return 0;
    }
    const WindowDesign& d = window->design();
    WindowState& s = *window->state();

    switch (message) {
    case WM_COMMAND: {
        int id = LOWORD(wp);
        if (id == IDCANCEL) {  // Escape
            SendMessageA(hwnd, WM_CLOSE, 0, 0);
            return 0;
        }
        int i = index_of(*window, reinterpret_cast<HWND>(lp));
        if (i < 0) return 0;  // Enter (IDOK) and anything else: nothing
        const ControlDesign& c = d.controls[i];
        bool fires = (c.kind == ControlKind::push_button && HIWORD(wp) == BN_CLICKED) ||
                     (c.kind == ControlKind::list_box && HIWORD(wp) == LBN_DBLCLK);
        if (fires && c.on_event) c.on_event();
        return 0;
    }
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case message_close_now:
        if (s.closing) DestroyWindow(hwnd);
        return 0;
    case WM_NEXTDLGCTL: {
        // What a dialog does for Tab; IsDialogMessage asks the window for it.
        HWND target = LOWORD(lp) ? reinterpret_cast<HWND>(wp) : GetNextDlgTabItem(hwnd, GetFocus(), wp != 0);
        if (target) {
            SetFocus(target);
            char cls[16];
            if (GetClassNameA(target, cls, sizeof cls) && lstrcmpiA(cls, "Edit") == 0)
                SendMessageA(target, EM_SETSEL, 0, -1);
        }
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wp) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(hwnd, focus)) s.last_focus = focus;
        }
        return DefWindowProcA(hwnd, message, wp, lp);
    case WM_SETFOCUS:
        if (s.last_focus && IsWindow(s.last_focus) && IsChild(hwnd, s.last_focus)) SetFocus(s.last_focus);
        else focus_first_control(hwnd);
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        return control_colours(*window, reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp));
    case WM_DRAWITEM:
        draw_item(*window, *reinterpret_cast<DRAWITEMSTRUCT*>(lp));
        return TRUE;
    case WM_SETCURSOR: {
        // Controls pass the question up: during a run the whole window shows it.
        if (working_pointer_shown() && LOWORD(lp) == HTCLIENT) {
            SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_APPSTARTING)));
            return TRUE;
        }
        int i = index_of(*window, reinterpret_cast<HWND>(wp));
        if (i >= 0 && d.controls[i].kind == ControlKind::picture_box && LOWORD(lp) == HTCLIENT) {
            SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND)));
            return TRUE;
        }
        return DefWindowProcA(hwnd, message, wp, lp);
    }
    case WM_DESTROY:
        if (d.on_destroying) d.on_destroying();
        return 0;
    case WM_NCDESTROY:
        s.forget_controls();
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        if (!rebuilding && !any_window_exists()) PostQuitMessage(0);
        return DefWindowProcA(hwnd, message, wp, lp);
    default:
        return DefWindowProcA(hwnd, message, wp, lp);
    }
}

void dispatch(MSG& m)
{
    HWND root = m.hwnd ? GetAncestor(m.hwnd, GA_ROOT) : nullptr;
    if (root && is_program_window(root)) {
        // The dialog manager would make the push button that Tab reaches the
        // default one and Enter would then click it: these windows have no
        // default button, so Tab moves the focus here and Enter does nothing.
        if (m.message == WM_KEYDOWN && m.wParam == VK_TAB) {
            SendMessageA(root, WM_NEXTDLGCTL, (GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, 0);
            return;
        }
        if ((m.message == WM_KEYDOWN || m.message == WM_KEYUP) && m.wParam == VK_RETURN) return;
        if (m.message == WM_CHAR && (m.wParam == '\r' || m.wParam == '\t')) return;
        if (IsDialogMessageA(root, &m)) return;
    }
    TranslateMessage(&m);
    DispatchMessageA(&m);
}
