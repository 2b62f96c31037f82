// Builds windows from their designs and gives handlers the few control
// operations they use. One builder for every window; the window procedure only
// routes each event to the routine its design names.
#include "host/windows.h"

#include <windows.h>
#include <ole2.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "host/files.h"
#include "host/handles.h"
#include "host/picture.h"
#include "res/resource.h"

namespace {

// Builds every program window and its controls from WindowDesign tables, routes their messages to
// the handlers the design names, and gives handlers control operations addressed by control name.
// It also runs the message loop and the pump that long work calls. WindowState holds each Window's
// handles, fonts and cached brushes. It is filled by WM_NCCREATE and build_controls and cleared at
// WM_NCDESTROY, which also posts quit when no window is left and no rebuild is under way.
// close_window posts this message, and the window acts on it only while its closing flag is still
// set.
constexpr UINT message_close_now = WM_APP + 1;
// Control i gets id 100 + i, and index_of subtracts it again: id 105 gives index 5.
constexpr int first_control_id = 100;  // keeps clear of IDOK and IDCANCEL
// The property under which subclass keeps a control's previous window procedure; chain reads it
// and removes it at WM_NCDESTROY.
const char previous_proc_property[] = "Tessorel.PreviousProc";

// Every Window object, built or not; a function-local static, so it exists before any Window
// constructed at static initialisation pushes into it.
std::vector<Window*>& all_windows()
{
    static std::vector<Window*> windows;
    return windows;
}

// Set while load_window replaces a closing window, so its destruction does not
// end the program although for a moment no window exists.
bool rebuilding = false;

// Set by register_cleanup; run_cleanup_once calls it at most once, with cleanup_done as the guard.
Handler cleanup_routine = nullptr;
bool cleanup_done = false;

// A system button-face colour takes the current system colour and ignores red, green and blue.
COLORREF to_colorref(Colour c)
{
    return c.system_button_face ? GetSysColor(COLOR_BTNFACE) : RGB(c.red, c.green, c.blue);
}

}  // namespace

// The run-time state of one Window. controls is in design order, with nullptr where a control
// could not be made; fonts and brushes own their GDI objects until forget_controls clears them;
// picture keeps what a picture box loaded.
struct WindowState {
    HWND hwnd = nullptr;
    bool closing = false;
    HWND last_focus = nullptr;
    std::vector<HWND> controls;
    std::vector<Font> fonts;
    std::map<COLORREF, Brush> brushes;
    Picture picture;

    // One brush per colour, created on first request and kept until forget_controls. Callers,
    // including the colour replies to controls, use the handle without deleting it.
    HBRUSH brush(COLORREF colour)
    {
        auto it = brushes.find(colour);
        if (it == brushes.end())
            it = brushes.emplace(colour, Brush(CreateSolidBrush(colour))).first;
        return it->second.get();
    }

    // Called at WM_NCDESTROY. With hwnd null, control_hwnd and is_open see no window, and closing
    // is reset so a later load_window builds afresh; picture is kept.
    void forget_controls()
    {
        hwnd = nullptr;
        closing = false;
        last_focus = nullptr;
        controls.clear();
        fonts.clear();
        brushes.clear();
    }
};

// Registers this object in all_windows; no window exists until load_window.
Window::Window(const WindowDesign& design) : design_(design), state_(std::make_unique<WindowState>())
{
    all_windows().push_back(this);
}

// Removes only the first matching entry; each Window is added once, by its constructor.
Window::~Window()
{
    auto& list = all_windows();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (*it == this) {
            list.erase(it);
            break;
        }
}

namespace {

// True while any Window is between WM_NCCREATE, which sets hwnd, and WM_NCDESTROY, which clears
// it.
bool any_window_exists()
{
    for (Window* w : all_windows())
        if (w->state()->hwnd) return true;
    return false;
}

// Null before WM_NCCREATE stores the pointer and after WM_NCDESTROY sets it back to zero.
Window* window_of(HWND hwnd)
{
    return reinterpret_cast<Window*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

// A linear search over all_windows; dispatch uses it so only the program's own top-level windows
// get its key handling.
bool is_program_window(HWND hwnd)
{
    for (Window* w : all_windows())
        if (w->state()->hwnd == hwnd) return true;
    return false;
}

// The first control whose name matches exactly, or -1; both the asked name and every design name
// must be non-null strings for strcmp.
int control_index(const Window& window, const char* name)
{
    const WindowDesign& d = window.design();
    for (int i = 0; i < d.control_count; ++i)
        if (std::strcmp(d.controls[i].name, name) == 0) return i;
    return -1;
}

// Null while the window does not exist, for an unknown name and for a control that failed to be
// made. During build_controls, controls later in the design are still null.
HWND control_hwnd(const Window& window, const char* name)
{
    const WindowState* s = window.state();
    if (!s->hwnd) return nullptr;
    int i = control_index(window, name);
    return i < 0 ? nullptr : s->controls[static_cast<std::size_t>(i)];
}

// The index of a control of this window from its handle, or -1.
int index_of(const Window& window, HWND control)
{
    if (!control) return -1;
    int i = GetDlgCtrlID(control) - first_control_id;
    const WindowState* s = window.state();
    if (i < 0 || static_cast<std::size_t>(i) >= s->controls.size() || s->controls[static_cast<std::size_t>(i)] != control)
        return -1;
    return i;
}

// Null when no previous procedure was recorded; chain then falls back to DefWindowProcA.
WNDPROC previous_proc(HWND hwnd)
{
    return reinterpret_cast<WNDPROC>(GetPropA(hwnd, previous_proc_property));
}

// build_controls calls this once for each group box, picture box or transparent label; the old
// procedure is kept on the control itself.
void subclass(HWND hwnd, WNDPROC proc)
{
    LONG_PTR old = SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
    SetPropA(hwnd, previous_proc_property, reinterpret_cast<HANDLE>(old));
}

// The property is removed only after the previous procedure has handled WM_NCDESTROY, the last
// message a window gets, so it is still there for every earlier message.
LRESULT chain(HWND hwnd, UINT message, WPARAM wp, LPARAM lp)
{
    WNDPROC previous = previous_proc(hwnd);
    LRESULT result = previous ? CallWindowProcA(previous, hwnd, message, wp, lp) : DefWindowProcA(hwnd, message, wp, lp);
    if (message == WM_NCDESTROY) RemovePropA(hwnd, previous_proc_property);
    return result;
}

// A group box is the parent of its check boxes: their notifications and colour
// requests reach it, and it hands them on to the window.
LRESULT CALLBACK group_box_proc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp)
{
    // These go to the top-level ancestor rather than the parent, so controls inside nested group
    // boxes also reach window_proc.
    switch (message) {
    case WM_COMMAND:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_DRAWITEM:
        return SendMessageA(GetAncestor(hwnd, GA_ROOT), message, wp, lp);
    default:
        return chain(hwnd, message, wp, lp);
    }
}

// The picture box reacts to the press of the left button, not its release.
LRESULT CALLBACK picture_box_proc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp)
{
    // A quick second press may arrive as a double-click, and handling it too makes every press
    // fire the handler. Returning 0 without chaining keeps the press from the static control.
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
        HWND root = GetAncestor(hwnd, GA_ROOT);
        Window* window = window_of(root);
        int i = window ? index_of(*window, hwnd) : -1;
        if (i >= 0 && window->design().controls[i].on_event) window->design().controls[i].on_event();
        return 0;
    }
    return chain(hwnd, message, wp, lp);
}

// Declared ahead because build_controls lays it on controls before its definition.
LRESULT CALLBACK transparent_label_proc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp);

struct ControlClass {
    const char* class_name;
    DWORD style;
    DWORD ex_style;
};

// Maps each kind to its system class and styles; a value outside the switch becomes a plain STATIC
// with no extra style.
ControlClass control_class(ControlKind kind)
{
    switch (kind) {
    case ControlKind::label: return {"STATIC", SS_LEFT, 0};
    case ControlKind::one_line_label: return {"STATIC", SS_LEFTNOWORDWRAP | SS_CENTERIMAGE, 0};
    case ControlKind::transparent_label: return {"STATIC", SS_LEFTNOWORDWRAP | SS_CENTERIMAGE, WS_EX_TRANSPARENT};
    case ControlKind::shape: return {"STATIC", SS_OWNERDRAW, 0};
    case ControlKind::picture_box: return {"STATIC", SS_OWNERDRAW | SS_NOTIFY, 0};
    case ControlKind::group_box: return {"BUTTON", BS_GROUPBOX | BS_LEFT, WS_EX_CONTROLPARENT};
    case ControlKind::check_box:
        return {"BUTTON", BS_AUTOCHECKBOX | BS_LEFT | BS_VCENTER | BS_MULTILINE | WS_TABSTOP, 0};
    case ControlKind::push_button:
        return {"BUTTON", BS_PUSHBUTTON | BS_CENTER | BS_VCENTER | BS_MULTILINE | WS_TABSTOP, 0};
    // ES_UPPERCASE turns typed letters into capitals as they are entered.
    case ControlKind::edit_box: return {"EDIT", ES_LEFT | ES_AUTOHSCROLL | ES_UPPERCASE | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case ControlKind::list_box:
        return {"LISTBOX", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP, WS_EX_STATICEDGE};
    }
    return {"STATIC", 0, 0};
}

// Without a face, the stock GUI font is used and not stored, since stock objects are not deleted.
// Otherwise each control gets a new font with the GB2312 character set; the negative height asks
// for that character height. The font is owned by s.fonts until forget_controls.
HFONT font_for(WindowState& s, const FontDesign& f)
{
    if (!f.face) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    HFONT font = CreateFontA(-f.height, 0, 0, 0, f.weight, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, f.face);
    s.fonts.emplace_back(font);
    return font;
}

// Needs s.hwnd, which WM_NCCREATE sets before CreateWindowExA returns in load_window.
void build_controls(Window& window)
{
    WindowState& s = *window.state();
    const WindowDesign& d = window.design();
    HINSTANCE instance = GetModuleHandleA(nullptr);
    // Null entries first, so lookups by name during the loop give null for controls not yet
    // created.
    s.controls.assign(static_cast<std::size_t>(d.control_count), nullptr);
    for (int i = 0; i < d.control_count; ++i) {
        const ControlDesign& c = d.controls[i];
        ControlClass cls = control_class(c.kind);
        // A parent named in the design must come earlier in it and have been created; otherwise,
        // or with no name, the control goes on the window itself.
        HWND parent = c.parent ? control_hwnd(window, c.parent) : s.hwnd;
        if (!parent) parent = s.hwnd;
        DWORD style = WS_CHILD | WS_VISIBLE | cls.style | (c.enabled ? 0 : WS_DISABLED);
        HWND hwnd = CreateWindowExA(cls.ex_style, cls.class_name, c.caption ? c.caption : "", style, c.left, c.top,
                                    c.width, c.height, parent,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(first_control_id + i)), instance,
                                    nullptr);
        s.controls[static_cast<std::size_t>(i)] = hwnd;
        // A failed control stays null and gets no font or procedure.
        if (!hwnd) continue;
        SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_for(s, c.font)), FALSE);
        switch (c.kind) {
        case ControlKind::group_box: subclass(hwnd, group_box_proc); break;
        case ControlKind::picture_box:
            subclass(hwnd, picture_box_proc);
            if (c.resource) s.picture.load_resource(c.resource);
            break;
        case ControlKind::transparent_label: subclass(hwnd, transparent_label_proc); break;
        // A limit of 0 lifts the edit box's default text limit to the maximum.
        case ControlKind::edit_box: SendMessageA(hwnd, EM_LIMITTEXT, 0, 0); break;
        case ControlKind::list_box: {
            // Each row is made one pixel taller than the default: 16 becomes 17.
            LRESULT h = SendMessageA(hwnd, LB_GETITEMHEIGHT, 0, 0);
            if (h != LB_ERR) SendMessageA(hwnd, LB_SETITEMHEIGHT, 0, MAKELPARAM(h + 1, 0));
            break;
        }
        default: break;
        }
    }
    // A transparent label lies above whatever it is drawn over.
    for (int i = 0; i < d.control_count; ++i)
        if (d.controls[i].kind == ControlKind::transparent_label && s.controls[static_cast<std::size_t>(i)])
            SetWindowPos(s.controls[static_cast<std::size_t>(i)], HWND_TOP, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// A control index_of does not know gets the window's background brush. A transparent label gets a
// hollow brush and transparent text background, so nothing is painted behind its text. Any other
// control gets its design's text and back colours, with the back brush from the cache.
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

// Fills with the back colour, then draws a one-unit frame in the text colour.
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
    // Everything is drawn into an off-screen bitmap and copied to the label in one BitBlt.
    MemoryDc memory_dc(CreateCompatibleDC(dc));
    Bitmap bitmap(CreateCompatibleBitmap(dc, client.right, client.bottom));
    // If the memory DC or bitmap cannot be made, nothing is painted.
    if (!memory_dc || !bitmap) return;
    HDC memory = memory_dc.get();
    Selection bitmap_selected(memory, bitmap.get());
    // The fill uses the window's background even when the label sits inside a group box.
    FillRect(memory, &client, s.brush(to_colorref(d.background)));
    HWND parent = GetParent(label);
    for (int i = 0; i < d.control_count; ++i) {
        HWND other = s.controls[static_cast<std::size_t>(i)];
        // Only visible shapes with the same parent as the label are drawn. Their screen rectangles
        // are mapped into the label's coordinates, so the part that overlaps the label lands in
        // the bitmap.
        if (d.controls[i].kind != ControlKind::shape || !other || GetParent(other) != parent || !IsWindowVisible(other))
            continue;
        RECT r;
        GetWindowRect(other, &r);
        MapWindowPoints(nullptr, label, reinterpret_cast<POINT*>(&r), 2);
        draw_shape(s, d.controls[i], memory, r);
    }
    // GetWindowTextA copies at most 511 characters here, so longer text is cut.
    char text[512];
    int n = GetWindowTextA(label, text, sizeof text);
    // WM_GETFONT gives the font build_controls set on the label.
    Selection font_selected(memory, reinterpret_cast<HGDIOBJ>(SendMessageA(label, WM_GETFONT, 0, 0)));
    SetBkMode(memory, TRANSPARENT);
    SetTextColor(memory, to_colorref(c.text));
    DrawTextA(memory, text, n, &client, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
}

LRESULT CALLBACK transparent_label_proc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp)
{
    Window* window = window_of(GetAncestor(hwnd, GA_ROOT));
    int i = window ? index_of(*window, hwnd) : -1;
    if (i >= 0) {
        switch (message) {
        // Claiming the background as erased keeps the system from erasing it before WM_PAINT.
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            paint_transparent_label(*window, i, hwnd, dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_PRINTCLIENT:
            paint_transparent_label(*window, i, hwnd, reinterpret_cast<HDC>(wp));
            return 0;
        // The text is stored first; the label is then invalidated so WM_PAINT draws the new text
        // over the shapes beneath.
        case WM_SETTEXT: {
            LRESULT r = chain(hwnd, message, wp, lp);
            InvalidateRect(hwnd, nullptr, FALSE);
            return r;
        }
        default: break;
        }
    }
    // Labels that index_of does not find in their top-level window get their previous procedure
    // for every message.
    return chain(hwnd, message, wp, lp);
}

void draw_item(Window& window, const DRAWITEMSTRUCT& item)
{
    int i = index_of(window, item.hwndItem);
    if (i < 0) return;
    WindowState& s = *window.state();
    const ControlDesign& c = window.design().controls[i];
    // Clips out every transparent label that exists, whatever its parent, before the fill, so the
    // shape does not paint over text a label already drew.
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
        // The picture box is filled with its back colour first, so any area the picture leaves
        // uncovered shows that colour.
        FillRect(item.hDC, &item.rcItem, s.brush(to_colorref(c.back)));
        s.picture.draw(item.hDC, item.rcItem);
    }
}

// Focuses the first tab stop of the window; with none, the focus is left as it is.
void focus_first_control(HWND hwnd)
{
    HWND next = GetNextDlgTabItem(hwnd, nullptr, FALSE);
    if (next) SetFocus(next);
}

LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp)
{
    // lpCreateParams is the Window that load_window passed, so from here window_of finds it.
    // Messages that come before WM_NCCREATE find no Window and go to DefWindowProcA.
    if (message == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
        auto* window = static_cast<Window*>(cs->lpCreateParams);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
        window->state()->hwnd = hwnd;
    }
    Window* window = window_of(hwnd);
    if (!window) return DefWindowProcA(hwnd, message, wp, lp);
    const WindowDesign& d = window->design();
    WindowState& s = *window->state();

    switch (message) {
    // Only a push button's click and a list box's double-click fire on_event; other notifications,
    // such as check box clicks forwarded by group boxes, do nothing here.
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
    // may_close can refuse a close asked through the title bar or Escape; close_window goes
    // through message_close_now and is not asked.
    case WM_CLOSE:
        if (d.may_close && !d.may_close()) return 0;
        DestroyWindow(hwnd);
        return 0;
    // Acts only while closing is still set.
    case message_close_now:
        if (s.closing) DestroyWindow(hwnd);
        return 0;
    case WM_NEXTDLGCTL: {
        // What a dialog does for Tab; IsDialogMessage asks the window for it.
        HWND target = LOWORD(lp) ? reinterpret_cast<HWND>(wp) : GetNextDlgTabItem(hwnd, GetFocus(), wp != 0);
        if (target) {
            SetFocus(target);
            char cls[16];
            // Tabbing into an edit box selects its whole text; class names longer than the buffer
            // are cut and so never match.
            if (GetClassNameA(target, cls, sizeof cls) && lstrcmpiA(cls, "Edit") == 0)
                SendMessageA(target, EM_SETSEL, 0, -1);
        }
        return 0;
    }
    case WM_ACTIVATE:
        // The focused child is remembered when the window is deactivated, so WM_SETFOCUS can give
        // it back.
        if (LOWORD(wp) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(hwnd, focus)) s.last_focus = focus;
        }
        return DefWindowProcA(hwnd, message, wp, lp);
    case WM_SETFOCUS:
        // The remembered control may have been destroyed or moved, so it is checked again; failing
        // that, the first tab stop gets the focus.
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
        // The hand pointer shows only over a picture box's client area; everything else gets the
        // default handling.
        int i = index_of(*window, reinterpret_cast<HWND>(wp));
        if (i >= 0 && d.controls[i].kind == ControlKind::picture_box && LOWORD(lp) == HTCLIENT) {
            SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND)));
            return TRUE;
        }
        return DefWindowProcA(hwnd, message, wp, lp);
    }
    case WM_DESTROY:
        // Runs while the controls still exist, so the handler can still read them.
        if (d.on_destroying) d.on_destroying();
        return 0;
    // Clears the state and the stored pointer, so later messages to this handle go to
    // DefWindowProcA. Quit is posted once the last window is gone, unless load_window is
    // rebuilding one.
    case WM_NCDESTROY:
        s.forget_controls();
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        if (!rebuilding && !any_window_exists()) PostQuitMessage(0);
        return DefWindowProcA(hwnd, message, wp, lp);
    default:
        return DefWindowProcA(hwnd, message, wp, lp);
    }
}

bool register_class(const WindowDesign& d)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
    // A class that already exists is reused as is, so the background and icons of a class name
    // come from the first design that registered it.
    if (GetClassInfoExA(instance, d.class_name, &existing)) return true;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = window_proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    // A system colour index plus one stands for that colour's brush.
    wc.hbrBackground = d.background.system_button_face
                           ? reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1))
                           : CreateSolidBrush(to_colorref(d.background));  // lives as long as the class
    wc.lpszClassName = d.class_name;
    // LR_SHARED leaves the icons to the system, so they are never destroyed here.
    wc.hIcon = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDI_TESSOREL), IMAGE_ICON,
                                             GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), LR_SHARED));
    wc.hIconSm = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDI_TESSOREL), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                               LR_SHARED));
    return RegisterClassExA(&wc) != 0;
}

void dispatch(MSG& m)
{
    // Messages for windows outside the program, such as a message box, skip the key handling and
    // IsDialogMessageA.
    HWND root = m.hwnd ? GetAncestor(m.hwnd, GA_ROOT) : nullptr;
    if (root && is_program_window(root)) {
        // The dialog manager would make the push button that Tab reaches the
        // default one and Enter would then click it: these windows have no
        // default button, so Tab moves the focus here and Enter does nothing.
        if (m.message == WM_KEYDOWN && m.wParam == VK_TAB) {
            // The high bit of GetKeyState means Shift is down, and wp 1 asks WM_NEXTDLGCTL for the
            // previous tab stop.
            SendMessageA(root, WM_NEXTDLGCTL, (GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, 0);
            return;
        }
        // Enter is dropped for every control of the program's windows, edit and list boxes
        // included.
        if ((m.message == WM_KEYDOWN || m.message == WM_KEYUP) && m.wParam == VK_RETURN) return;
        if (m.message == WM_CHAR && (m.wParam == '\r' || m.wParam == '\t')) return;
        // IsDialogMessageA handles the remaining dialog keys, such as arrows, and consumes the
        // message when it does.
        if (IsDialogMessageA(root, &m)) return;
    }
    TranslateMessage(&m);
    DispatchMessageA(&m);
}

}  // namespace

void host_startup()
{
    // COM is started only when the shell is first asked to open something:
    // the logo decodes without it, and starting it costs every launch.
    set_current_directory(program_directory());
}

// An open window that is not closing is only restored or brought forward. A window marked by
// close_window is destroyed now, with rebuilding set so WM_NCDESTROY does not quit, and then built
// again.
bool load_window(Window& window)
{
    WindowState& s = *window.state();
    if (s.hwnd && !s.closing) {
        if (IsIconic(s.hwnd)) ShowWindow(s.hwnd, SW_RESTORE);
        else SetActiveWindow(s.hwnd);
        return true;
    }
    if (s.hwnd) {
        rebuilding = true;
        DestroyWindow(s.hwnd);
        rebuilding = false;
    }
    const WindowDesign& d = window.design();
    if (!register_class(d)) return false;
    // Centres on the screen: a 600-wide window on a 1920-wide screen gets x = (1920 - 600) / 2 =
    // 660.
    int x = (GetSystemMetrics(SM_CXSCREEN) - d.width) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - d.height) / 2;
    HWND hwnd = CreateWindowExA(0, d.class_name, d.title, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, x, y, d.width,
                                d.height, nullptr, nullptr, GetModuleHandleA(nullptr), &window);
    if (!hwnd) return false;
    build_controls(window);
    if (d.on_created) d.on_created();
    // on_created may have closed or replaced the window, so it is shown only if the handle just
    // made is still the current one.
    if (d.visible_at_load && s.hwnd == hwnd) {
        ShowWindow(hwnd, SW_SHOW);
        UpdateWindow(hwnd);
    }
    return true;
}

// Destruction is deferred to message_close_now. Until it arrives, is_open is false but exists is
// still true.
void close_window(Window& window)
{
    WindowState& s = *window.state();
    if (!s.hwnd) return;
    s.closing = true;
    PostMessageA(s.hwnd, message_close_now, 0, 0);
}

// is_open is false once close_window has marked the window; exists stays true until the handle is
// gone.
bool is_open(const Window& window) { return window.state()->hwnd && !window.state()->closing; }
bool exists(const Window& window) { return window.state()->hwnd != nullptr; }

void set_visible(Window& window, bool visible)
{
    if (HWND h = window.state()->hwnd) ShowWindow(h, visible ? SW_SHOW : SW_HIDE);
}

bool is_visible(const Window& window)
{
    HWND h = window.state()->hwnd;
    return h && IsWindowVisible(h);
}

// The control operations below do nothing, or give 0, -1 or empty text, when the window does not
// exist or the name is unknown.
void set_enabled(Window& window, const char* control, bool enabled)
{
    if (HWND h = control_hwnd(window, control)) EnableWindow(h, enabled ? TRUE : FALSE);
}

void set_text(Window& window, const char* control, const Text& text)
{
    if (HWND h = control_hwnd(window, control)) SetWindowTextA(h, text.c_str());
}

Text get_text(const Window& window, const char* control)
{
    HWND h = control_hwnd(window, control);
    if (!h) return Text();
    // The length comes first to size the buffer, plus one for the terminator; the copy may return
    // fewer characters, and only those are kept.
    int n = GetWindowTextLengthA(h);
    if (n <= 0) return Text();
    std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
    int got = GetWindowTextA(h, buffer.data(), n + 1);
    return Text(buffer.data(), got > 0 ? static_cast<std::size_t>(got) : 0);
}

void set_ticked(Window& window, const char* control, bool ticked)
{
    if (HWND h = control_hwnd(window, control)) SendMessageA(h, BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// Redraw is turned off once for each distinct parent, which may be the window or a group box. When
// all ticks are set, it is turned back on and each parent is redrawn with its children in one
// pass.
void set_ticked_all(Window& window, const char* const controls[], int count, bool ticked)
{
    std::vector<HWND> parents;
    for (int i = 0; i < count; ++i) {
        HWND h = control_hwnd(window, controls[i]);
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

bool is_ticked(const Window& window, const char* control)
{
    HWND h = control_hwnd(window, control);
    return h && SendMessageA(h, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

int row_count(const Window& window, const char* control)
{
    HWND h = control_hwnd(window, control);
    if (!h) return 0;
    LRESULT n = SendMessageA(h, LB_GETCOUNT, 0, 0);
    return n == LB_ERR ? 0 : static_cast<int>(n);
}

int current_row(const Window& window, const char* control)
{
    HWND h = control_hwnd(window, control);
    if (!h) return -1;
    LRESULT i = SendMessageA(h, LB_GETCURSEL, 0, 0);
    return i == LB_ERR ? -1 : static_cast<int>(i);
}

Text row_text(const Window& window, const char* control, int index)
{
    HWND h = control_hwnd(window, control);
    if (!h || index < 0) return Text();
    // A negative index is rejected first, and one past the last row gives LB_ERR; either way the
    // result is empty text.
    LRESULT n = SendMessageA(h, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (n == LB_ERR || n < 0) return Text();
    std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
    LRESULT got = SendMessageA(h, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    if (got == LB_ERR || got < 0) return Text();
    return Text(buffer.data(), static_cast<std::size_t>(got));
}

int add_row(Window& window, const char* control, const Text& text)
{
    HWND h = control_hwnd(window, control);
    if (!h) return -1;
    // The list box has no LBS_SORT, so the row is appended. LB_ERR and LB_ERRSPACE are negative
    // and give -1.
    LRESULT i = SendMessageA(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    return i < 0 ? -1 : static_cast<int>(i);
}

void clear_rows(Window& window, const char* control)
{
    if (HWND h = control_hwnd(window, control)) SendMessageA(h, LB_RESETCONTENT, 0, 0);
}

int message_box(const Text& text, int style, const Text& title)
{
    // With no owner window, the box is task modal unless the caller asked for system modal; an
    // empty title gets the fixed default title.
    UINT flags = static_cast<UINT>(style);
    if (!(flags & MB_SYSTEMMODAL)) flags |= MB_TASKMODAL;
    return MessageBoxA(nullptr, text.c_str(), title.empty() ? "信息：" : title.c_str(), flags);
}

namespace {
// Zero at start, so the first call to answer_now_and_then handles messages at once, unless the
// tick count is itself below 20.
DWORD last_answered = 0;  // when process_pending_messages last ran (GetTickCount)
}  // namespace

// Handles every waiting message through dispatch. A WM_QUIT found on the way is posted again with
// its code and stops the draining, so run_message_loop still sees it and ends.
void process_pending_messages()
{
    last_answered = GetTickCount();
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            // Leave it for the message loop.
            PostQuitMessage(static_cast<int>(m.wParam));
            return;
        }
        dispatch(m);
    }
}

namespace {

// Set by end_program_when_safe and read after every pump; the process ends at the next
// keep_answering, or the caller of keep_answering_within stops.
bool end_pending = false;
int end_code = 0;

// Handles what is waiting when 20 ms have passed since messages were last handled.
void answer_now_and_then()
{
    // Unsigned subtraction survives the tick count wrapping: last 4294967290 and now 10 give 16,
    // still under 20.
    if (GetTickCount() - last_answered < 20) return;
    process_pending_messages();
}

}  // namespace

// If an end was requested, even by a handler run during this pump, the program ends here and the
// call does not return.
void keep_answering()
{
    answer_now_and_then();
    if (end_pending) end_program(end_code);
}

// Returns false instead of ending, so the caller can unwind its own work first.
bool keep_answering_within()
{
    answer_now_and_then();
    return !end_pending;
}

// Only records the request, and a later call's code replaces an earlier one.
void end_program_when_safe(int code)
{
    end_pending = true;
    end_code = code;
}

// With no window there is nothing to wait for, so it returns at once. The loop ends when
// GetMessageA returns 0 for WM_QUIT or -1 on error.
void run_message_loop()
{
    if (!any_window_exists()) return;
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) > 0) dispatch(m);
}

// A second call replaces the first routine.
void register_cleanup(Handler routine) { cleanup_routine = routine; }

// The flag is set before the routine runs, so an end_program called from within it does not run it
// again.
void run_cleanup_once()
{
    if (cleanup_done) return;
    cleanup_done = true;
    if (cleanup_routine) cleanup_routine();
}

// Cleanup runs first, then ExitProcess ends the process with the code, and the call never returns.
void end_program(int code)
{
    run_cleanup_once();
    ExitProcess(static_cast<UINT>(code));
}
