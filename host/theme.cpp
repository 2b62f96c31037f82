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
    if (!has_subclass(button, themed_button_proc) || !IsWindowVisible(button)) return;
    WindowDc dc(button, GetDC(button));
    if (!dc) return;
    exclude_children(button, dc.get());
    paint_button(button, dc.get(), is_hot(button));
}

// ---------------------------------------------------------------------------
// The procedures laid over the controls. Each may sit under another layer.
// After handing a message on, the control may have been destroyed and its
// layer gone with it, so that is checked again before any more work.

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
    if (message == WM_NCDESTROY || button_look(button) == ButtonLook::none)
        return call_previous(button, themed_button_proc, message, wp, lp);

    switch (message) {
    case WM_ERASEBKGND:
        return 1;  // WM_PAINT covers every pixel
    case WM_PAINT:
        if (wp) {
            paint_button(button, reinterpret_cast<HDC>(wp), is_hot(button));
        } else {
            PaintDc dc(button);
            if (dc) {
                exclude_children(button, dc.get());
                paint_button(button, dc.get(), is_hot(button));
            }
        }
        return 0;
    case WM_PRINTCLIENT:
        paint_button(button, reinterpret_cast<HDC>(wp), is_hot(button));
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
    if (repaints && has_subclass(control, themed_frame_proc) && IsWindowVisible(control)) paint_border(control);
    return result;
}

// ---------------------------------------------------------------------------
// Laying the procedures on.

// The procedure for a control of ours to draw, or nullptr.
WNDPROC themed_proc_for(HWND control)
{
    if (is_class(control, "Button")) return button_look(control) != ButtonLook::none ? themed_button_proc : nullptr;
    if (is_class(control, "Edit") || is_class(control, "ListBox")) return themed_frame_proc;
    return nullptr;
}

// A control that has the layer already keeps it: add_subclass lays none twice.
void attach(HWND control)
{
    if (WNDPROC proc = themed_proc_for(control)) add_subclass(control, proc);
}

LRESULT CALLBACK watch_creation(int code, WPARAM wp, LPARAM lp)
{
    if (code == HC_ACTION) {
        const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lp);
        if (sent->message == WM_CREATE) attach(sent->hwnd);
    }
    return CallNextHookEx(creation_hook, code, wp, lp);
}

BOOL CALLBACK attach_child(HWND window, LPARAM)
{
    attach(window);
    return TRUE;
}

// EnumChildWindows walks every descendant, so check boxes inside group boxes
// are reached too.
BOOL CALLBACK attach_top_level(HWND window, LPARAM)
{
    attach(window);
    EnumChildWindows(window, attach_child, 0);
    return TRUE;
}

BOOL CALLBACK redraw_top_level(HWND window, LPARAM)
{
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return TRUE;
}

}  // namespace

void apply_control_theme()
{
    if (!creation_hook) creation_hook = SetWindowsHookExA(WH_CALLWNDPROC, watch_creation, nullptr, GetCurrentThreadId());
    EnumThreadWindows(GetCurrentThreadId(), attach_top_level, 0);
    EnumThreadWindows(GetCurrentThreadId(), redraw_top_level, 0);
}
