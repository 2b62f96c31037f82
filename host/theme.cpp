// Lays the theme's drawing (host/theme_drawing.cpp) over the plain user32
// controls, without uxtheme or comctl32 v6 so that it looks the same on every
// system from XP on: a procedure of ours on each push button, check box,
// group box, edit and list box, and a hook that catches controls made later.
// The controls keep their class and styles; only their pixels change.
#include "host/theme.h"

#include <windows.h>

#include "host/handles.h"
#include "host/subclass.h"
#include "host/theme_drawing.h"

namespace {

// The look in use; 0 while the theme is off.
int current_look = 0;
HHOOK creation_hook = nullptr;

LRESULT CALLBACK themed_button_proc(HWND button, UINT message, WPARAM wp, LPARAM lp);

// The mouse is over the button: kept with the button's layer.
bool is_hot(HWND button)
{
    const bool* hot = subclass_flag(button, themed_button_proc);
    return hot && *hot;
}

// Puts the themed look back at once after the standard procedure has drawn
// its own straight on the screen.
void repaint_now(HWND button)
{
    if (current_look == 0 || !has_subclass(button, themed_button_proc) || !IsWindowVisible(button)) return;
    WindowDc dc(button, GetDC(button));
    if (!dc) return;
    exclude_children(button, dc.get());
    paint_button(button, dc.get(), current_look, is_hot(button));
}

// ---------------------------------------------------------------------------
// The procedures laid over the controls. Each may sit under another layer and
// may be left in place, idle, after the theme is switched off. After handing
// a message on, the control may have been destroyed or its layer taken off,
// so that is checked again before any more work.

// Hands the message on, then repaints the themed look over what the standard
// procedure drew.
LRESULT pass_then_repaint(HWND button, UINT message, WPARAM wp, LPARAM lp)
{
    LRESULT result = call_previous(button, themed_button_proc, message, wp, lp);
    repaint_now(button);
    return result;
}

LRESULT CALLBACK themed_button_proc(HWND button, UINT message, WPARAM wp, LPARAM lp)
{
    if (current_look == 0 || message == WM_NCDESTROY || button_look(button) == ButtonLook::none)
        return call_previous(button, themed_button_proc, message, wp, lp);

    switch (message) {
    case WM_ERASEBKGND:
        return 1;  // WM_PAINT covers every pixel
    case WM_PAINT:
        if (wp) {
            paint_button(button, reinterpret_cast<HDC>(wp), current_look, is_hot(button));
        } else {
            PaintDc dc(button);
            if (dc) {
                exclude_children(button, dc.get());
                paint_button(button, dc.get(), current_look, is_hot(button));
            }
        }
        return 0;
    case WM_PRINTCLIENT:
        paint_button(button, reinterpret_cast<HDC>(wp), current_look, is_hot(button));
        return 0;
    case WM_MOUSEMOVE: {
        LRESULT result = call_previous(button, themed_button_proc, message, wp, lp);
        bool* hot = subclass_flag(button, themed_button_proc);
        if (!hot) return result;
        bool changed = false;
        if (!*hot) {
            // Ask for WM_MOUSELEAVE to turn the hot look off again.
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, button, 0};
            if (TrackMouseEvent(&track)) {
                *hot = true;
                changed = true;
            }
        }
        if (changed || GetCapture() == button) repaint_now(button);
        return result;
    }
    case WM_MOUSELEAVE: {
        LRESULT result = call_previous(button, themed_button_proc, message, wp, lp);
        if (bool* hot = subclass_flag(button, themed_button_proc)) {
            *hot = false;
            repaint_now(button);
        }
        return result;
    }
    // The standard procedure paints straight on the screen for these.
    case BM_SETSTATE:
    case BM_SETCHECK:
    case BM_SETSTYLE:
    case BM_CLICK:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SETTEXT:
    case WM_SETFONT:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_UPDATEUISTATE:
    case WM_CAPTURECHANGED:
    case WM_SYSCOLORCHANGE:
        return pass_then_repaint(button, message, wp, lp);
    default:
        return call_previous(button, themed_button_proc, message, wp, lp);
    }
}

// Edit and list boxes.
LRESULT CALLBACK themed_frame_proc(HWND control, UINT message, WPARAM wp, LPARAM lp)
{
    LRESULT result = call_previous(control, themed_frame_proc, message, wp, lp);
    bool repaints = message == WM_NCPAINT || message == WM_NCACTIVATE || message == WM_ENABLE;
    if (repaints && current_look != 0 && has_subclass(control, themed_frame_proc) && IsWindowVisible(control))
        paint_border(control, current_look);
    return result;
}

// ---------------------------------------------------------------------------
// Laying the procedures on and taking them off.

// The procedure for a control of ours to draw, or nullptr.
WNDPROC themed_proc_for(HWND control)
{
    if (is_class(control, "Button")) return button_look(control) != ButtonLook::none ? themed_button_proc : nullptr;
    if (is_class(control, "Edit") || is_class(control, "ListBox")) return themed_frame_proc;
    return nullptr;
}

// A control that has the layer already, perhaps idle under another, keeps it.
void attach(HWND control)
{
    if (WNDPROC proc = themed_proc_for(control)) add_subclass(control, proc);
}

// Only the top layer can be taken off; below another layer ours stays,
// passing every message on until the control goes.
void detach(HWND control)
{
    remove_subclass(control, themed_button_proc);
    remove_subclass(control, themed_frame_proc);
}

LRESULT CALLBACK watch_creation(int code, WPARAM wp, LPARAM lp)
{
    if (code == HC_ACTION && current_look != 0) {
        const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lp);
        if (sent->message == WM_CREATE) attach(sent->hwnd);
    }
    return CallNextHookEx(creation_hook, code, wp, lp);
}

using WindowAction = void (*)(HWND);

BOOL CALLBACK visit_child(HWND window, LPARAM action)
{
    reinterpret_cast<WindowAction>(action)(window);
    return TRUE;
}

// EnumChildWindows walks every descendant, so check boxes inside group boxes
// are reached too.
BOOL CALLBACK visit_top_level(HWND window, LPARAM action)
{
    reinterpret_cast<WindowAction>(action)(window);
    EnumChildWindows(window, visit_child, action);
    return TRUE;
}

BOOL CALLBACK redraw_top_level(HWND window, LPARAM)
{
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return TRUE;
}

void for_each_window(WindowAction action)
{
    EnumThreadWindows(GetCurrentThreadId(), visit_top_level, reinterpret_cast<LPARAM>(action));
}

}  // namespace

void apply_control_theme(int look)
{
    if (look >= 1 && look <= 3) {
        current_look = look;
        if (!creation_hook)
            creation_hook = SetWindowsHookExA(WH_CALLWNDPROC, watch_creation, nullptr, GetCurrentThreadId());
        for_each_window(attach);
    } else {
        current_look = 0;
        if (creation_hook) {
            UnhookWindowsHookEx(creation_hook);
            creation_hook = nullptr;
        }
        for_each_window(detach);
    }
    EnumThreadWindows(GetCurrentThreadId(), redraw_top_level, 0);
}
