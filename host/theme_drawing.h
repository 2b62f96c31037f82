// The theme's drawing, for the procedures in host/theme.cpp that lay it over
// the standard controls. Each routine draws one control as its look asks.
#pragma once

#include <windows.h>

enum class ButtonLook { none, push, check, group };

// Only the plain kinds are drawn; owner-draw, radio, three-state, push-like
// and picture buttons keep their standard look.
ButtonLook button_look(HWND button);
// Draws a button's whole client area into target (whose origin is the client
// origin), through an off-screen bitmap so the control never flickers; hot
// while the mouse is over it.
void paint_button(HWND button, HDC target, bool hot);
// Group boxes hold their check boxes as children, and buttons draw through
// their parent's DC: keeps the children's pixels out of reach of dc.
void exclude_children(HWND parent, HDC dc);
// Edit and list boxes: the outer border pixel in the frame colour, and for a
// sunken client edge the inner one in the control's own background.
void paint_border(HWND control);
// True when the window's class has this name (any case).
bool is_class(HWND window, const char* class_name);
