// The theme's look: its colours and sizes, and the drawing of push buttons,
// check boxes, group boxes and the borders of edit and list boxes in an
// XP-like style (rounded push buttons with a gradient face, framed check
// boxes, soft group frames, flat edit and list borders). Text and background
// colours still come from the parent's WM_CTLCOLOR* answers.
#include "host/theme_drawing.h"

#include "host/handles.h"
#include "host/window_state.h"

namespace {

// The look's colours.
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

constexpr COLORREF hot_orange = RGB(245, 172, 50);
constexpr COLORREF tick_green = RGB(33, 161, 33);
constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF black = RGB(0, 0, 0);

// In the order of Palette's fields, a row each: the three outlines; the push
// button's face and pushed face; the check box's inside and pushed inside;
// the two rings and the tick.
constexpr Palette palette{
    RGB(123, 158, 189), RGB(54, 88, 128), RGB(191, 208, 224),
    white, RGB(232, 233, 228), RGB(221, 222, 215), RGB(243, 243, 239),
    RGB(222, 222, 216), white, RGB(178, 178, 168), RGB(242, 242, 236),
    RGB(128, 165, 228), hot_orange, tick_green};

// Disabled controls.
constexpr COLORREF disabled_frame = RGB(201, 199, 186);
constexpr COLORREF disabled_face = RGB(245, 244, 234);
constexpr COLORREF disabled_mark = RGB(202, 200, 187);
constexpr COLORREF disabled_box = white;  // inside of a disabled check box's square
// DrawFocusRect inverts a dotted pattern; black and white make the dots dark
// on the light faces.
constexpr COLORREF focus_dots = black;
constexpr COLORREF focus_gaps = white;

// Sizes, in pixels.
constexpr int push_button_corner = 5;  // the rounding of the outline
constexpr int ring_corner = 3;         // the rounding of the default or hot ring
constexpr int push_caption_inset_x = 4;
constexpr int push_caption_inset_y = 3;
constexpr int push_focus_inset = 3;
constexpr int box_size = 13;  // the check box square
constexpr int box_gap = 4;    // between the square and the caption
constexpr int group_corner = 7;
constexpr int group_caption_indent = 8;  // from the group box's edge to its caption
constexpr int group_caption_gap = 2;     // the outline stops this far from the caption

// The tick in the check box square: three strokes, one below the other, each
// through these points (from the square's top left corner).
constexpr POINT tick_points[] = {{3, 5}, {5, 7}, {10, 2}};
constexpr int tick_strokes = 3;

LONG style_of(HWND control) { return GetWindowLongA(control, GWL_STYLE); }

LRESULT ui_state(HWND control) { return SendMessageA(control, WM_QUERYUISTATE, 0, 0); }

HFONT font_of(HWND control) { return reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)); }

// ---------------------------------------------------------------------------
// Drawing helpers.

// The colour step/steps of the way from one colour to another.
COLORREF mix(COLORREF from, COLORREF to, int step, int steps)
{
    if (steps <= 0) return from;
    auto channel = [&](int a, int b) { return a + (b - a) * step / steps; };
    return RGB(channel(GetRValue(from), GetRValue(to)), channel(GetGValue(from), GetGValue(to)),
               channel(GetBValue(from), GetBValue(to)));
}

COLORREF halfway(COLORREF from, COLORREF to) { return mix(from, to, 1, 2); }

void fill(HDC dc, const RECT& area, COLORREF colour)
{
    Brush brush(CreateSolidBrush(colour));
    if (brush) FillRect(dc, &area, brush.get());
}

void frame(HDC dc, const RECT& area, COLORREF colour)
{
    Brush brush(CreateSolidBrush(colour));
    if (brush) FrameRect(dc, &area, brush.get());
}

// A vertical gradient in one-pixel strips; rows of one colour share a brush.
void fill_gradient(HDC dc, const RECT& area, COLORREF top, COLORREF bottom)
{
    int height = area.bottom - area.top;
    int y = 0;
    while (y < height) {
        COLORREF colour = mix(top, bottom, y, height - 1);
        int end = y + 1;
        while (end < height && mix(top, bottom, end, height - 1) == colour) ++end;
        fill(dc, RECT{area.left, area.top + y, area.right, area.top + end}, colour);
        y = end;
    }
}

// The outline of a rounded rectangle, one pixel wide, inside area.
void round_frame(HDC dc, const RECT& area, int corner, COLORREF colour)
{
    Pen pen(CreatePen(PS_SOLID, 1, colour));
    if (!pen) return;
    Selection pen_selected(dc, pen.get());
    Selection brush_selected(dc, GetStockObject(NULL_BRUSH));
    RoundRect(dc, area.left, area.top, area.right, area.bottom, corner, corner);
}

// Colours the parent chose for this control, asked the way the control
// itself asks; the text colour is whatever the answer left in the DC.
struct ParentColours {
    HBRUSH background;  // owned by whoever answered
    COLORREF text;
};

ParentColours ask_parent(HWND control, HDC dc, UINT message, int default_text, int default_back)
{
    SetTextColor(dc, GetSysColor(default_text));
    SetBkColor(dc, GetSysColor(default_back));
    HWND parent = GetParent(control);
    HBRUSH brush = nullptr;
    if (parent)
        brush = reinterpret_cast<HBRUSH>(
            SendMessageA(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
    if (!brush) brush = GetSysColorBrush(default_back);
    return ParentColours{brush, GetTextColor(dc)};
}

// The start of every button look: the parent's background over the whole
// client area, and the colours it chose.
ParentColours fill_background(HWND button, HDC dc, const RECT& client, UINT message, int default_text)
{
    ParentColours colours = ask_parent(button, dc, message, default_text, COLOR_BTNFACE);
    FillRect(dc, &client, colours.background);
    return colours;
}

bool is_pushed(HWND button) { return (SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; }

// Draws the caption in area with the given horizontal alignment, centred
// vertically (measured first when it wraps); returns the rectangle the text
// covers, for the focus mark.
RECT draw_caption(HDC dc, HWND button, const Text& text, RECT area, UINT align)
{
    UINT flags = align;
    if (ui_state(button) & UISF_HIDEACCEL) flags |= DT_HIDEPREFIX;
    flags |= (style_of(button) & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;

    RECT measured = area;
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &measured, flags | DT_CALCRECT);
    int height = measured.bottom - measured.top;
    int width = measured.right - measured.left;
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

void draw_focus(HDC dc, const RECT& area)
{
    SetTextColor(dc, focus_dots);
    SetBkColor(dc, focus_gaps);
    DrawFocusRect(dc, &area);
}

// ---------------------------------------------------------------------------
// The three button looks, each drawing the whole client area into dc.

void draw_push_button(HWND button, const Palette& p, HDC dc, const RECT& client, bool hot)
{
    Selection font_selected(dc, font_of(button));
    ParentColours colours = fill_background(button, dc, client, WM_CTLCOLORBTN, COLOR_BTNTEXT);

    bool enabled = IsWindowEnabled(button) != FALSE;
    bool pushed = enabled && is_pushed(button);
    bool focused = GetFocus() == button;
    bool is_default = (style_of(button) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;

    // The face is clipped to the rounded outline so the corners keep the
    // parent's background.
    {
        Region outline(CreateRoundRectRgn(client.left, client.top, client.right + 1, client.bottom + 1,
                                          push_button_corner, push_button_corner));
        if (outline) SelectClipRgn(dc, outline.get());
        if (!enabled) fill(dc, client, disabled_face);
        else if (pushed) fill_gradient(dc, client, p.pushed_top, p.pushed_bottom);
        else fill_gradient(dc, client, p.face_top, p.face_bottom);
        SelectClipRgn(dc, nullptr);
    }

    if (enabled && !pushed && (hot || is_default || focused)) {
        COLORREF ring = hot ? p.hot_ring : p.default_ring;
        RECT inner = client;
        InflateRect(&inner, -1, -1);
        round_frame(dc, inner, ring_corner, ring);
        InflateRect(&inner, -1, -1);
        frame(dc, inner, halfway(ring, p.face_top));
    }
    round_frame(dc, client, push_button_corner, enabled ? p.button_frame : disabled_frame);

    Text text = window_text(button);
    if (!text.empty()) {
        RECT area = client;
        InflateRect(&area, -push_caption_inset_x, -push_caption_inset_y);
        if (pushed) OffsetRect(&area, 1, 1);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, enabled ? colours.text : GetSysColor(COLOR_GRAYTEXT));
        draw_caption(dc, button, text, area, DT_CENTER);
    }
    if (focused && !(ui_state(button) & UISF_HIDEFOCUS)) {
        RECT mark = client;
        InflateRect(&mark, -push_focus_inset, -push_focus_inset);
        draw_focus(dc, mark);
    }
}

void draw_tick(HDC dc, int left, int top, COLORREF colour)
{
    Pen pen(CreatePen(PS_SOLID, 1, colour));
    if (!pen) return;
    Selection pen_selected(dc, pen.get());
    // LineTo leaves out the end point.
    for (int stroke = 0; stroke < tick_strokes; ++stroke) {
        MoveToEx(dc, left + tick_points[0].x, top + tick_points[0].y + stroke, nullptr);
        LineTo(dc, left + tick_points[1].x, top + tick_points[1].y + stroke);
        LineTo(dc, left + tick_points[2].x, top + tick_points[2].y + stroke);
    }
}

void draw_check_box(HWND button, const Palette& p, HDC dc, const RECT& client, bool hot)
{
    Selection font_selected(dc, font_of(button));
    ParentColours colours = fill_background(button, dc, client, WM_CTLCOLORSTATIC, COLOR_WINDOWTEXT);

    bool enabled = IsWindowEnabled(button) != FALSE;
    bool pushed = enabled && is_pushed(button);
    bool checked = SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
    bool box_right = (style_of(button) & BS_LEFTTEXT) != 0;

    int box_left = box_right ? client.right - box_size : client.left;
    int box_top = client.top + ((client.bottom - client.top) - box_size) / 2;
    RECT box{box_left, box_top, box_left + box_size, box_top + box_size};
    RECT inside = box;
    InflateRect(&inside, -1, -1);
    if (!enabled) fill(dc, inside, disabled_box);
    else if (pushed) fill_gradient(dc, inside, p.box_pushed_top, p.box_pushed_bottom);
    else fill_gradient(dc, inside, p.box_top, p.box_bottom);
    if (enabled && hot && !pushed) {
        RECT ring = inside;
        frame(dc, ring, p.hot_ring);
        InflateRect(&ring, -1, -1);
        frame(dc, ring, halfway(p.hot_ring, p.box_bottom));
    }
    frame(dc, box, enabled ? p.frame : disabled_frame);
    if (checked) draw_tick(dc, box.left, box.top, enabled ? p.mark : disabled_mark);

    Text text = window_text(button);
    if (text.empty()) return;
    RECT area = client;
    if (box_right) area.right = box.left - box_gap;
    else area.left = box.right + box_gap;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, enabled ? colours.text : GetSysColor(COLOR_GRAYTEXT));
    RECT covered = draw_caption(dc, button, text, area, DT_LEFT);
    if (GetFocus() == button && !(ui_state(button) & UISF_HIDEFOCUS)) {
        InflateRect(&covered, 1, 0);
        IntersectRect(&covered, &covered, &client);
        draw_focus(dc, covered);
    }
}

void draw_group_box(HWND button, const Palette& p, HDC dc, const RECT& client)
{
    Selection font_selected(dc, font_of(button));
    ParentColours colours = fill_background(button, dc, client, WM_CTLCOLORSTATIC, COLOR_WINDOWTEXT);

    Text text = window_text(button);
    UINT flags = DT_SINGLELINE | DT_LEFT | DT_TOP;
    if (ui_state(button) & UISF_HIDEACCEL) flags |= DT_HIDEPREFIX;
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    RECT caption{client.left + group_caption_indent, client.top, client.right - group_caption_indent,
                 client.top + metrics.tmHeight};
    if (!text.empty()) {
        RECT measured = caption;
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &measured, flags | DT_CALCRECT);
        if (measured.right < caption.right) caption.right = measured.right;
        caption.bottom = caption.top + (measured.bottom - measured.top);
    }

    // The outline runs through the middle of the caption line.
    int middle = client.top + (caption.bottom - caption.top) / 2;
    round_frame(dc, RECT{client.left, middle, client.right, client.bottom}, group_corner, p.group_frame);
    if (text.empty()) return;
    RECT gap{caption.left - group_caption_gap, caption.top, caption.right + group_caption_gap, caption.bottom};
    FillRect(dc, &gap, colours.background);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, IsWindowEnabled(button) ? colours.text : GetSysColor(COLOR_GRAYTEXT));
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &caption, flags);
}

}  // namespace

ButtonLook button_look(HWND button)
{
    LONG style = style_of(button);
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

void paint_button(HWND button, HDC target, bool hot)
{
    const Palette& p = palette;
    RECT client{};
    GetClientRect(button, &client);
    int width = client.right - client.left;
    int height = client.bottom - client.top;
    if (width <= 0 || height <= 0) return;

    auto draw = [&](HDC dc) {
        switch (button_look(button)) {
        case ButtonLook::push: draw_push_button(button, p, dc, client, hot); break;
        case ButtonLook::check: draw_check_box(button, p, dc, client, hot); break;
        case ButtonLook::group: draw_group_box(button, p, dc, client); break;
        case ButtonLook::none: break;
        }
    };

    MemoryDc memory(CreateCompatibleDC(target));
    Bitmap bitmap(memory ? CreateCompatibleBitmap(target, width, height) : nullptr);
    if (!memory || !bitmap) {
        // Low on resources: draw straight on the target, kept inside the control.
        int saved = SaveDC(target);
        IntersectClipRect(target, client.left, client.top, client.right, client.bottom);
        draw(target);
        if (saved) RestoreDC(target, saved);
        return;
    }
    Selection bitmap_selected(memory.get(), bitmap.get());
    draw(memory.get());
    BitBlt(target, 0, 0, width, height, memory.get(), 0, 0, SRCCOPY);
}

void exclude_children(HWND parent, HDC dc)
{
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) continue;
        RECT area{};
        GetWindowRect(child, &area);
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&area), 2);
        ExcludeClipRect(dc, area.left, area.top, area.right, area.bottom);
    }
}

bool is_class(HWND window, const char* class_name)
{
    char name[16] = {};
    return GetClassNameA(window, name, sizeof name) && lstrcmpiA(name, class_name) == 0;
}

void paint_border(HWND control)
{
    LONG style = style_of(control);
    LONG ex_style = GetWindowLongA(control, GWL_EXSTYLE);
    bool client_edge = (ex_style & WS_EX_CLIENTEDGE) != 0;
    if (!client_edge && !(ex_style & WS_EX_STATICEDGE) && !(style & WS_BORDER)) return;

    WindowDc dc(control, GetWindowDC(control));
    if (!dc) return;
    RECT area{};
    GetWindowRect(control, &area);
    OffsetRect(&area, -area.left, -area.top);
    bool enabled = IsWindowEnabled(control) != FALSE;
    frame(dc.get(), area, enabled ? palette.frame : disabled_frame);
    if (!client_edge) return;

    UINT message = WM_CTLCOLORLISTBOX;
    if (is_class(control, "Edit"))
        message = (enabled && !(style & ES_READONLY)) ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC;
    ParentColours colours = ask_parent(control, dc.get(), message, COLOR_WINDOWTEXT,
                                       message == WM_CTLCOLORSTATIC ? COLOR_BTNFACE : COLOR_WINDOW);
    InflateRect(&area, -1, -1);
    FrameRect(dc.get(), &area, colours.background);
}

