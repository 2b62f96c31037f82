// The window builder: registers each window's class and builds the window and
// its controls from the design tables, then finds controls again by their
// index in the design or by handle. One builder for every window of the program.
#include <windows.h>

#include "host/subclass.h"
#include "host/window_state.h"
#include "res/resource.h"

// Builds the program's top-level windows and their child controls from WindowDesign tables, and
// keeps the registry of Window objects that lookups and quitting rely on. load_window registers
// the window class, then creates the window; window_proc stores the Window pointer and handle at
// WM_NCCREATE. Next, build_controls makes every control with id first_control_id plus its design
// index, sets its font and lays the event procedures on group boxes, picture boxes and transparent
// labels. index_of turns a handle back into that index and checks it against the stored handle;
// control_hwnd goes the other way. close_window only marks the window and posts a message, so the
// window procedure does the destroying.
bool rebuilding = false;

// A function-local static, so the list already exists when a Window built during static
// initialisation pushes itself into it.
std::vector<Window*>& all_windows()
{
    static std::vector<Window*> windows;
    return windows;
}

// The state exists from construction, but there is no window handle until load_window runs.
Window::Window(const WindowDesign& design) : design_(design), state_(std::make_unique<WindowState>())
{
    all_windows().push_back(this);
}

// Only the first matching entry is erased; each Window is added exactly once, by its constructor.
Window::~Window()
{
    auto& list = all_windows();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (*it == this) {
            list.erase(it);
            break;
        }
}

// hwnd is set at WM_NCCREATE and cleared at WM_NCDESTROY, so this is true while any window is
// between those two messages.
bool any_window_exists()
{
    for (Window* w : all_windows())
        if (w->state()->hwnd) return true;
    return false;
}

// Null before WM_NCCREATE stores the pointer and after WM_NCDESTROY clears it again.
Window* window_of(HWND hwnd)
{
    return reinterpret_cast<Window*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

HWND control_hwnd(const Window& window, int index)
{
    const WindowState* s = window.state();
    // Null while the window does not exist, for an index outside the design, and for a control
    // whose creation failed.
    if (!s->hwnd || index < 0 || static_cast<std::size_t>(index) >= s->controls.size()) return nullptr;
    return s->controls[static_cast<std::size_t>(index)];
}

int index_of(const Window& window, HWND control)
{
    if (!control) return -1;
    // Ids start at first_control_id, so id 103 gives index 3; the handle stored at that index must
    // also match, so a control of another window with the same id gives -1.
    int i = GetDlgCtrlID(control) - first_control_id;
    const WindowState* s = window.state();
    if (i < 0 || static_cast<std::size_t>(i) >= s->controls.size() || s->controls[static_cast<std::size_t>(i)] != control)
        return -1;
    return i;
}

namespace {

struct ControlClass {
    const char* class_name;
    DWORD style;
    DWORD ex_style;
};

// Maps each kind to its system class and styles; a value outside the switch falls back to a plain
// STATIC with no extra style.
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
    case ControlKind::edit_box: return {"EDIT", ES_LEFT | ES_AUTOHSCROLL | ES_UPPERCASE | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case ControlKind::list_box:
        return {"LISTBOX", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP, WS_EX_STATICEDGE};
    }
    return {"STATIC", 0, 0};
}

// Without a face, the stock GUI font is used and not stored, since stock objects are not deleted.
// Otherwise each call creates a new font; the negative height asks for that character height, and
// the font stays owned by s.fonts until forget_controls.
HFONT font_for(WindowState& s, const FontDesign& f)
{
    if (!f.face) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    HFONT font = CreateFontA(-f.height, 0, 0, 0, f.weight, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, f.face);
    s.fonts.emplace_back(font);
    return font;
}

// Needs s.hwnd, which WM_NCCREATE has already set by the time CreateWindowExA returns in
// load_window.
void build_controls(Window& window)
{
    WindowState& s = *window.state();
    const WindowDesign& d = window.design();
    HINSTANCE instance = GetModuleHandleA(nullptr);
    // Starting with null entries makes control_hwnd give null for controls not yet created during
    // the loop.
    s.controls.assign(static_cast<std::size_t>(d.control_count), nullptr);
    for (int i = 0; i < d.control_count; ++i) {
        const ControlDesign& c = d.controls[i];
        ControlClass cls = control_class(c.kind);
        // A parent is looked up by index, so only an earlier control that was created can be one;
        // a later, missing or failed parent falls back to the window itself.
        HWND parent = c.parent != in_window ? control_hwnd(window, c.parent) : s.hwnd;
        if (!parent) parent = s.hwnd;
        DWORD style = WS_CHILD | WS_VISIBLE | cls.style | (c.enabled ? 0 : WS_DISABLED);
        HWND hwnd = CreateWindowExA(cls.ex_style, cls.class_name, c.caption ? c.caption : "", style, c.left, c.top,
                                    c.width, c.height, parent,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(first_control_id + i)), instance,
                                    nullptr);
        s.controls[static_cast<std::size_t>(i)] = hwnd;
        // A failed control stays null in the list and gets no font or procedure.
        if (!hwnd) continue;
        SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_for(s, c.font)), FALSE);
        switch (c.kind) {
        case ControlKind::group_box: add_subclass(hwnd, group_box_proc); break;
        case ControlKind::picture_box:
            add_subclass(hwnd, picture_box_proc);
            if (c.resource) s.picture.load_resource(c.resource);
            break;
        case ControlKind::transparent_label: add_subclass(hwnd, transparent_label_proc); break;
        // A limit of 0 lifts the edit box's default text limit to the maximum.
        case ControlKind::edit_box: SendMessageA(hwnd, EM_LIMITTEXT, 0, 0); break;
        case ControlKind::list_box: {
            // Each row is made one pixel taller than the default, for example 16 becomes 17.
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

// LR_SHARED makes the system own the loaded icon, so it is never destroyed here.
HICON program_icon(int width_metric, int height_metric)
{
    return static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_TESSOREL), IMAGE_ICON,
                                         GetSystemMetrics(width_metric), GetSystemMetrics(height_metric), LR_SHARED));
}

// A class that already exists is reused as is, so the background and icons of a class name come
// from the first design that registered it.
bool register_class(const WindowDesign& d)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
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
    wc.hIcon = program_icon(SM_CXICON, SM_CYICON);
    wc.hIconSm = program_icon(SM_CXSMICON, SM_CYSMICON);
    return RegisterClassExA(&wc) != 0;
}

}  // namespace

// An open window that is not closing is only restored or brought forward, and no second one is
// built.
bool load_window(Window& window)
{
    WindowState& s = *window.state();
    if (s.hwnd && !s.closing) {
        if (IsIconic(s.hwnd)) ShowWindow(s.hwnd, SW_RESTORE);
        else SetActiveWindow(s.hwnd);
        return true;
    }
    // A window that close_window marked but has not yet destroyed is destroyed now, so it can be
    // built again; rebuilding keeps its WM_NCDESTROY from ending the program.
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

// A window with no handle is left alone. From here on, window_is_open reads false, but the handle
// lives until message_close_now arrives.
void close_window(Window& window)
{
    WindowState& s = *window.state();
    if (!s.hwnd) return;
    s.closing = true;
    PostMessageA(s.hwnd, message_close_now, 0, 0);
}
