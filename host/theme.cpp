// Themed drawing of the standard controls: an XP-like look (rounded push
// buttons with a gradient face, framed check boxes, soft group frames, flat
// edit and list borders) painted over the plain user32 controls, without
// uxtheme or comctl32 v6 so that it looks the same on every system from XP on.
// The controls keep their class and styles; only their pixels change. Text and
// background colours still come from the parent's WM_CTLCOLOR* answers.
#include <windows.h>

#include <new>
#include <string>
#include <utility>

#include "host/handles.h"
#include "host/windows.h"

namespace {

// ---------------------------------------------------------------------------
// Colour schemes.

struct Palette {
    COLORREF frame;         // edit and list borders, the check box square
    COLORREF button_frame;  // push button outline
    COLORREF group_frame;   // group box outline
    COLORREF face_top, face_bottom;      // push button face
    COLORREF pushed_top, pushed_bottom;  // push button face while pressed
    COLORREF box_top, box_bottom;        // inside of the check box square
    COLORREF box_pushed_top, box_pushed_bottom;
    COLORREF default_ring;  // inner ring of the default or focused push button
    COLORREF hot_ring;      // inner ring while the mouse is over the control
    COLORREF mark;          // check mark
};

constexpr Palette kBlue{
    RGB(123, 158, 189), RGB(54, 88, 128),   RGB(191, 208, 224),
    RGB(255, 255, 255), RGB(232, 233, 228), RGB(221, 222, 215), RGB(243, 243, 239),
    RGB(222, 222, 216), RGB(255, 255, 255), RGB(178, 178, 168), RGB(242, 242, 236),
    RGB(128, 165, 228), RGB(245, 172, 50),  RGB(33, 161, 33)};
constexpr Palette kOlive{
    RGB(164, 185, 127), RGB(85, 110, 45),   RGB(212, 222, 193),
    RGB(255, 255, 255), RGB(234, 236, 222), RGB(222, 226, 207), RGB(244, 245, 237),
    RGB(224, 226, 214), RGB(255, 255, 255), RGB(180, 186, 160), RGB(243, 245, 236),
    RGB(180, 200, 120), RGB(245, 172, 50),  RGB(33, 161, 33)};
constexpr Palette kSilver{
    RGB(165, 172, 178), RGB(100, 104, 116), RGB(214, 217, 222),
    RGB(255, 255, 255), RGB(226, 226, 234), RGB(214, 214, 222), RGB(240, 240, 245),
    RGB(222, 222, 228), RGB(255, 255, 255), RGB(176, 176, 188), RGB(242, 242, 246),
    RGB(170, 176, 200), RGB(245, 172, 50),  RGB(33, 161, 33)};

// Disabled controls look the same in every scheme.
constexpr COLORREF kDisabledFrame = RGB(201, 199, 186);
constexpr COLORREF kDisabledFace = RGB(245, 244, 234);
constexpr COLORREF kDisabledMark = RGB(202, 200, 187);

constexpr int kBoxSize = 13;  // check box square, in pixels
constexpr int kBoxGap = 4;    // between the square and the caption

// ---------------------------------------------------------------------------
// State. Everything runs on the program's one thread.

int g_look = 0;  // 0: off
HHOOK g_hook = nullptr;

// Where each subclassed window keeps its chain; a private name so no one else
// reads or removes it.
const char kProperty[] = "Tessorel.ControlTheme";

enum class Family { button, framed };  // framed: Edit and ListBox

struct Subclass {
    WNDPROC previous;
    Family family;
    bool hot;  // the mouse is over the control
};

enum class ButtonLook { none, push, check, group };

const Palette& palette() {
    switch (g_look) {
    case 2: return kOlive;
    case 3: return kSilver;
    default: return kBlue;
    }
}

Subclass* subclass_of(HWND window) { return static_cast<Subclass*>(GetPropA(window, kProperty)); }

LONG style_of(HWND window) { return GetWindowLongA(window, GWL_STYLE); }

// Only the plain kinds are drawn; owner-draw, radio, three-state, push-like
// and picture buttons keep their standard look.
ButtonLook button_look(HWND window) {
    const LONG style = style_of(window);
    switch (style & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
        return (style & (BS_BITMAP | BS_ICON)) ? ButtonLook::none : ButtonLook::push;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
        return (style & (BS_PUSHLIKE | BS_BITMAP | BS_ICON)) ? ButtonLook::none : ButtonLook::check;
    case BS_GROUPBOX:
        return ButtonLook::group;
    default:
        return ButtonLook::none;
    }
}

// Which family a window belongs to, or false when it is not one we draw.
bool family_of(HWND window, Family& family) {
    char name[16] = {};
    if (!GetClassNameA(window, name, sizeof name)) return false;
    if (lstrcmpiA(name, "Button") == 0) {
        family = Family::button;
        return button_look(window) != ButtonLook::none;
    }
    if (lstrcmpiA(name, "Edit") == 0 || lstrcmpiA(name, "ListBox") == 0) {
        family = Family::framed;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Drawing helpers.

COLORREF mix(COLORREF from, COLORREF to, int step, int steps) {
    if (steps <= 0) return from;
    auto channel = [&](int a, int b) { return a + (b - a) * step / steps; };
    return RGB(channel(GetRValue(from), GetRValue(to)), channel(GetGValue(from), GetGValue(to)),
               channel(GetBValue(from), GetBValue(to)));
}

void fill(HDC dc, const RECT& area, COLORREF colour) {
    Brush brush(CreateSolidBrush(colour));
    if (brush) FillRect(dc, &area, brush.get());
}

void frame(HDC dc, const RECT& area, COLORREF colour) {
    Brush brush(CreateSolidBrush(colour));
    if (brush) FrameRect(dc, &area, brush.get());
}

// A vertical gradient in one-pixel strips; rows of one colour share a brush.
void fill_gradient(HDC dc, const RECT& area, COLORREF top, COLORREF bottom) {
    const int height = area.bottom - area.top;
    int y = 0;
    while (y < height) {
        const COLORREF colour = mix(top, bottom, y, height - 1);
        int end = y + 1;
        while (end < height && mix(top, bottom, end, height - 1) == colour) ++end;
        fill(dc, RECT{area.left, area.top + y, area.right, area.top + end}, colour);
        y = end;
    }
}

// The outline of a rounded rectangle, one pixel wide, inside area.
void round_frame(HDC dc, const RECT& area, int corner, COLORREF colour) {
    Pen pen(CreatePen(PS_SOLID, 1, colour));
    if (!pen) return;
    Selection keep_pen(dc, pen.get());
    Selection keep_brush(dc, GetStockObject(NULL_BRUSH));
    RoundRect(dc, area.left, area.top, area.right, area.bottom, corner, corner);
}

// Colours the parent chose for this control, asked the way the control
// itself asks; the text colour is whatever the answer left in the DC.
struct ParentColours {
    HBRUSH background;  // owned by whoever answered
    COLORREF text;
};

ParentColours ask_parent(HWND window, HDC dc, UINT message, int default_text, int default_back) {
    SetTextColor(dc, GetSysColor(default_text));
    SetBkColor(dc, GetSysColor(default_back));
    const HWND parent = GetParent(window);
    HBRUSH brush = nullptr;
    if (parent) {
        brush = reinterpret_cast<HBRUSH>(
            SendMessageA(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window)));
    }
    if (!brush) brush = GetSysColorBrush(default_back);
    return ParentColours{brush, GetTextColor(dc)};
}

std::string window_text(HWND window) {
    const int length = GetWindowTextLengthA(window);
    if (length <= 0) return std::string();
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(window, &text[0], length + 1)));
    return text;
}

LRESULT ui_state(HWND window) { return SendMessageA(window, WM_QUERYUISTATE, 0, 0); }

// Draws the caption in area with the given horizontal alignment, centred
// vertically (measured first when it wraps); returns the rectangle the text
// covers, for the focus mark.
RECT draw_caption(HDC dc, HWND window, const std::string& text, RECT area, UINT align) {
    UINT flags = align;
    if (ui_state(window) & UISF_HIDEACCEL) flags |= DT_HIDEPREFIX;
    if (style_of(window) & BS_MULTILINE)
        flags |= DT_WORDBREAK;
    else
        flags |= DT_SINGLELINE;

    RECT measured = area;
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &measured, flags | DT_CALCRECT);
    const int height = measured.bottom - measured.top;
    const int width = measured.right - measured.left;
    // Text taller than the room spills evenly over the margins, as the
    // standard control's does; the control's own edges still clip it.
    RECT place = area;
    place.top = area.top + ((area.bottom - area.top) - height) / 2;
    place.bottom = place.top + height;
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &place, flags);

    RECT covered = place;
    if (covered.top < area.top) covered.top = area.top;
    if (covered.bottom > area.bottom) covered.bottom = area.bottom;
    if (align == DT_CENTER) {
        covered.left = area.left + ((area.right - area.left) - width) / 2;
        if (covered.left < area.left) covered.left = area.left;
    }
    covered.right = covered.left + width;
    if (covered.right > area.right) covered.right = area.right;
    return covered;
}

void draw_focus(HDC dc, const RECT& area) {
    // DrawFocusRect inverts a dotted pattern; plain black and white make the
    // dots dark on the light faces.
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    DrawFocusRect(dc, &area);
}

// ---------------------------------------------------------------------------
// The three button looks, each drawing the whole client area into dc.

void draw_push_button(HWND window, HDC dc, const RECT& client, bool hot) {
    const Palette& p = palette();
    const HFONT font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    Selection keep_font(dc, font);
    const ParentColours colours = ask_parent(window, dc, WM_CTLCOLORBTN, COLOR_BTNTEXT, COLOR_BTNFACE);
    FillRect(dc, &client, colours.background);

    const LRESULT state = SendMessageA(window, BM_GETSTATE, 0, 0);
    const bool enabled = IsWindowEnabled(window) != FALSE;
    const bool pushed = enabled && (state & BST_PUSHED);
    const bool focused = GetFocus() == window;
    const bool is_default = (style_of(window) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;

    // The face is clipped to the rounded outline so the corners keep the
    // parent's background.
    {
        Region shape(CreateRoundRectRgn(client.left, client.top, client.right + 1, client.bottom + 1, 5, 5));
        if (shape) SelectClipRgn(dc, shape.get());
        if (!enabled)
            fill(dc, client, kDisabledFace);
        else if (pushed)
            fill_gradient(dc, client, p.pushed_top, p.pushed_bottom);
        else
            fill_gradient(dc, client, p.face_top, p.face_bottom);
        SelectClipRgn(dc, nullptr);
    }

    if (enabled && !pushed && (hot || is_default || focused)) {
        const COLORREF ring = hot ? p.hot_ring : p.default_ring;
        RECT inner = client;
        InflateRect(&inner, -1, -1);
        round_frame(dc, inner, 3, ring);
        InflateRect(&inner, -1, -1);
        frame(dc, inner, mix(ring, p.face_top, 1, 2));
    }
    round_frame(dc, client, 5, enabled ? p.button_frame : kDisabledFrame);

    const std::string text = window_text(window);
    if (!text.empty()) {
        RECT area = client;
        InflateRect(&area, -4, -3);
        if (pushed) OffsetRect(&area, 1, 1);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, enabled ? colours.text : GetSysColor(COLOR_GRAYTEXT));
        draw_caption(dc, window, text, area, DT_CENTER);
    }
    if (focused && !(ui_state(window) & UISF_HIDEFOCUS)) {
        RECT mark = client;
        InflateRect(&mark, -3, -3);
        draw_focus(dc, mark);
    }
}

void draw_check_mark(HDC dc, int left, int top, COLORREF colour) {
    Pen pen(CreatePen(PS_SOLID, 1, colour));
    if (!pen) return;
    Selection keep_pen(dc, pen.get());
    // Three rows give the tick its weight; LineTo leaves out the end point.
    for (int row = 0; row < 3; ++row) {
        MoveToEx(dc, left + 3, top + 5 + row, nullptr);
        LineTo(dc, left + 5, top + 7 + row);
        LineTo(dc, left + 10, top + 2 + row);
    }
}

void draw_check_box(HWND window, HDC dc, const RECT& client, bool hot) {
    const Palette& p = palette();
    const HFONT font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    Selection keep_font(dc, font);
    const ParentColours colours = ask_parent(window, dc, WM_CTLCOLORSTATIC, COLOR_WINDOWTEXT, COLOR_BTNFACE);
    FillRect(dc, &client, colours.background);

    const bool enabled = IsWindowEnabled(window) != FALSE;
    const bool pushed = enabled && (SendMessageA(window, BM_GETSTATE, 0, 0) & BST_PUSHED);
    const bool checked = SendMessageA(window, BM_GETCHECK, 0, 0) == BST_CHECKED;
    const bool box_right = (style_of(window) & BS_LEFTTEXT) != 0;

    const int box_left = box_right ? client.right - kBoxSize : client.left;
    const int box_top = client.top + ((client.bottom - client.top) - kBoxSize) / 2;
    const RECT box{box_left, box_top, box_left + kBoxSize, box_top + kBoxSize};
    RECT inside = box;
    InflateRect(&inside, -1, -1);
    if (!enabled)
        fill(dc, inside, RGB(255, 255, 255));
    else if (pushed)
        fill_gradient(dc, inside, p.box_pushed_top, p.box_pushed_bottom);
    else
        fill_gradient(dc, inside, p.box_top, p.box_bottom);
    if (enabled && hot && !pushed) {
        RECT ring = inside;
        frame(dc, ring, p.hot_ring);
        InflateRect(&ring, -1, -1);
        frame(dc, ring, mix(p.hot_ring, p.box_bottom, 1, 2));
    }
    frame(dc, box, enabled ? p.frame : kDisabledFrame);
    if (checked) draw_check_mark(dc, box.left, box.top, enabled ? p.mark : kDisabledMark);

    const std::string text = window_text(window);
    if (text.empty()) return;
    RECT area = client;
    if (box_right)
        area.right = box.left - kBoxGap;
    else
        area.left = box.right + kBoxGap;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, enabled ? colours.text : GetSysColor(COLOR_GRAYTEXT));
    RECT covered = draw_caption(dc, window, text, area, DT_LEFT);
    if (GetFocus() == window && !(ui_state(window) & UISF_HIDEFOCUS)) {
        InflateRect(&covered, 1, 0);
        IntersectRect(&covered, &covered, &client);
        draw_focus(dc, covered);
    }
}

void draw_group_box(HWND window, HDC dc, const RECT& client) {
    const Palette& p = palette();
    const HFONT font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    Selection keep_font(dc, font);
    const ParentColours colours = ask_parent(window, dc, WM_CTLCOLORSTATIC, COLOR_WINDOWTEXT, COLOR_BTNFACE);
    FillRect(dc, &client, colours.background);

    const std::string text = window_text(window);
    UINT flags = DT_SINGLELINE | DT_LEFT | DT_TOP;
    if (ui_state(window) & UISF_HIDEACCEL) flags |= DT_HIDEPREFIX;
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    RECT caption{client.left + 8, client.top, client.right - 8, client.top + metrics.tmHeight};
    if (!text.empty()) {
        RECT measured = caption;
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &measured, flags | DT_CALCRECT);
        if (measured.right < caption.right) caption.right = measured.right;
        caption.bottom = caption.top + (measured.bottom - measured.top);
    }

    // The outline runs through the middle of the caption line.
    const int middle = client.top + (caption.bottom - caption.top) / 2;
    const RECT outline{client.left, middle, client.right, client.bottom};
    round_frame(dc, outline, 7, p.group_frame);
    if (text.empty()) return;
    RECT gap{caption.left - 2, caption.top, caption.right + 2, caption.bottom};
    FillRect(dc, &gap, colours.background);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, IsWindowEnabled(window) ? colours.text : GetSysColor(COLOR_GRAYTEXT));
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &caption, flags);
}

// Draws the look of a button into dc (whose origin is the client origin),
// through an off-screen bitmap so the control never flickers.
void paint_button(HWND window, HDC target) {
    const Subclass* sub = subclass_of(window);
    const bool hot = sub && sub->hot;
    RECT client{};
    GetClientRect(window, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width <= 0 || height <= 0) return;

    auto draw = [&](HDC dc) {
        switch (button_look(window)) {
        case ButtonLook::push: draw_push_button(window, dc, client, hot); break;
        case ButtonLook::check: draw_check_box(window, dc, client, hot); break;
        case ButtonLook::group: draw_group_box(window, dc, client); break;
        case ButtonLook::none: break;
        }
    };

    MemoryDc memory(CreateCompatibleDC(target));
    Bitmap bitmap(memory ? CreateCompatibleBitmap(target, width, height) : nullptr);
    if (!memory || !bitmap) {
        // Low on resources: draw straight on the target, kept inside the control.
        const int saved = SaveDC(target);
        IntersectClipRect(target, client.left, client.top, client.right, client.bottom);
        draw(target);
        if (saved) RestoreDC(target, saved);
        return;
    }
    Selection keep_bitmap(memory.get(), bitmap.get());
    draw(memory.get());
    BitBlt(target, 0, 0, width, height, memory.get(), 0, 0, SRCCOPY);
}

// Group boxes hold their check boxes as children, and buttons draw through
// their parent's DC: keep the children's pixels out of reach.
void exclude_children(HWND window, HDC dc) {
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) continue;
        RECT area{};
        GetWindowRect(child, &area);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&area), 2);
        ExcludeClipRect(dc, area.left, area.top, area.right, area.bottom);
    }
}

// Puts the themed look back at once after the standard procedure has drawn
// its own straight on the screen.
void repaint_now(HWND window) {
    if (g_look == 0 || !subclass_of(window) || !IsWindowVisible(window)) return;
    WindowDc dc(window, GetDC(window));
    if (!dc) return;
    exclude_children(window, dc.get());
    paint_button(window, dc.get());
}

// Edit and list boxes: the outer border pixel in the frame colour, and for a
// sunken client edge the inner one in the control's own background.
void paint_border(HWND window) {
    const LONG style = style_of(window);
    const LONG ex_style = GetWindowLongA(window, GWL_EXSTYLE);
    const bool client_edge = (ex_style & WS_EX_CLIENTEDGE) != 0;
    if (!client_edge && !(ex_style & WS_EX_STATICEDGE) && !(style & WS_BORDER)) return;

    WindowDc dc(window, GetWindowDC(window));
    if (!dc) return;
    RECT area{};
    GetWindowRect(window, &area);
    OffsetRect(&area, -area.left, -area.top);
    const bool enabled = IsWindowEnabled(window) != FALSE;
    frame(dc.get(), area, enabled ? palette().frame : kDisabledFrame);
    if (!client_edge) return;

    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    UINT message = WM_CTLCOLORLISTBOX;
    if (lstrcmpiA(name, "Edit") == 0)
        message = (enabled && !(style & ES_READONLY)) ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC;
    const ParentColours colours =
        ask_parent(window, dc.get(), message, COLOR_WINDOWTEXT,
                   message == WM_CTLCOLORSTATIC ? COLOR_BTNFACE : COLOR_WINDOW);
    InflateRect(&area, -1, -1);
    FrameRect(dc.get(), &area, colours.background);
}

// ---------------------------------------------------------------------------
// The subclass procedure. It may sit under other subclasses and may be left
// in place, idle, after the theme is switched off; it never assumes it is
// the top of the chain. After chaining, the window may have been destroyed or
// unhooked, so the property is read again before any more work.

LRESULT button_message(HWND window, WNDPROC previous, UINT message, WPARAM wparam, LPARAM lparam) {
    if (button_look(window) == ButtonLook::none)
        return CallWindowProcA(previous, window, message, wparam, lparam);

    switch (message) {
    case WM_ERASEBKGND:
        return 1;  // WM_PAINT covers every pixel
    case WM_PAINT:
        if (wparam) {
            paint_button(window, reinterpret_cast<HDC>(wparam));
        } else {
            PaintDc dc(window);
            if (dc) {
                exclude_children(window, dc.get());
                paint_button(window, dc.get());
            }
        }
        return 0;
    case WM_PRINTCLIENT:
        paint_button(window, reinterpret_cast<HDC>(wparam));
        return 0;
    case WM_MOUSEMOVE: {
        const LRESULT result = CallWindowProcA(previous, window, message, wparam, lparam);
        Subclass* sub = subclass_of(window);
        if (!sub) return result;
        bool changed = false;
        if (!sub->hot) {
            // Ask for WM_MOUSELEAVE to turn the hot look off again.
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
            if (TrackMouseEvent(&track)) {
                sub->hot = true;
                changed = true;
            }
        }
        if (changed || GetCapture() == window) repaint_now(window);
        return result;
    }
    case WM_MOUSELEAVE: {
        const LRESULT result = CallWindowProcA(previous, window, message, wparam, lparam);
        if (Subclass* sub = subclass_of(window)) {
            sub->hot = false;
            repaint_now(window);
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
    case WM_SYSCOLORCHANGE: {
        const LRESULT result = CallWindowProcA(previous, window, message, wparam, lparam);
        repaint_now(window);
        return result;
    }
    default:
        return CallWindowProcA(previous, window, message, wparam, lparam);
    }
}

LRESULT framed_message(HWND window, WNDPROC previous, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_NCPAINT:
    case WM_NCACTIVATE:
    case WM_ENABLE: {
        const LRESULT result = CallWindowProcA(previous, window, message, wparam, lparam);
        if (g_look != 0 && subclass_of(window) && IsWindowVisible(window)) paint_border(window);
        return result;
    }
    default:
        return CallWindowProcA(previous, window, message, wparam, lparam);
    }
}

LRESULT CALLBACK themed_control(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    Subclass* sub = subclass_of(window);
    if (!sub) return DefWindowProcA(window, message, wparam, lparam);
    const WNDPROC previous = sub->previous;

    if (message == WM_NCDESTROY) {
        RemovePropA(window, kProperty);
        if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)) == themed_control)
            SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        delete sub;
        return CallWindowProcA(previous, window, message, wparam, lparam);
    }
    if (g_look == 0) return CallWindowProcA(previous, window, message, wparam, lparam);
    if (sub->family == Family::framed) return framed_message(window, previous, message, wparam, lparam);
    return button_message(window, previous, message, wparam, lparam);
}

// ---------------------------------------------------------------------------
// Putting the subclass in and taking it out.

void attach(HWND window) {
    Family family;
    if (!family_of(window, family)) return;
    if (subclass_of(window)) return;  // already ours, perhaps idle under another subclass

    Subclass* sub = new (std::nothrow) Subclass{nullptr, family, false};
    if (!sub) return;
    if (!SetPropA(window, kProperty, sub)) {
        delete sub;
        return;
    }
    SetLastError(0);
    const LONG_PTR previous =
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(themed_control));
    if (previous == 0 && GetLastError() != 0) {
        RemovePropA(window, kProperty);
        delete sub;
        return;
    }
    sub->previous = reinterpret_cast<WNDPROC>(previous);
}

// Only the top of the chain can be taken out; below another subclass ours
// stays, passing every message on until the window goes.
void detach(HWND window) {
    Subclass* sub = subclass_of(window);
    if (!sub) return;
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)) != themed_control) return;
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(sub->previous));
    RemovePropA(window, kProperty);
    delete sub;
}

LRESULT CALLBACK watch_creation(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HC_ACTION && g_look != 0) {
        const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lparam);
        if (sent->message == WM_CREATE) attach(sent->hwnd);
    }
    return CallNextHookEx(g_hook, code, wparam, lparam);
}

using WindowAction = void (*)(HWND);

BOOL CALLBACK visit_child(HWND window, LPARAM action) {
    reinterpret_cast<WindowAction>(action)(window);
    return TRUE;
}

// EnumChildWindows walks every descendant, so check boxes inside group boxes
// are reached too.
BOOL CALLBACK visit_top_level(HWND window, LPARAM action) {
    reinterpret_cast<WindowAction>(action)(window);
    EnumChildWindows(window, visit_child, action);
    return TRUE;
}

BOOL CALLBACK redraw_top_level(HWND window, LPARAM) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return TRUE;
}

void for_each_window(WindowAction action) {
    EnumThreadWindows(GetCurrentThreadId(), visit_top_level, reinterpret_cast<LPARAM>(action));
}

}  // namespace

void apply_control_theme(int look) {
    if (look >= 1 && look <= 3) {
        g_look = look;
        if (!g_hook)
            g_hook = SetWindowsHookExA(WH_CALLWNDPROC, watch_creation, nullptr, GetCurrentThreadId());
        for_each_window(attach);
    } else {
        g_look = 0;
        if (g_hook) {
            UnhookWindowsHookEx(g_hook);
            g_hook = nullptr;
        }
        for_each_window(detach);
    }
    EnumThreadWindows(GetCurrentThreadId(), redraw_top_level, 0);
}
