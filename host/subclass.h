// Procedures of ours laid over the standard controls' own. Every window of
// the program keeps its layers the same way: each layer hands what it does not
// answer itself to the procedure it was laid over (call_previous). A window
// may carry several layers, one per procedure. Everything runs on the
// program's one thread.
#pragma once

#include <windows.h>

// Lays proc over the window's present procedure. False when proc is on the
// window already or the window refuses it.
bool add_subclass(HWND window, WNDPROC proc);
// True while proc is one of the window's layers.
bool has_subclass(HWND window, WNDPROC proc);
// A flag of proc's own, kept with the window while proc is on it (false at
// first); nullptr when proc is not on the window.
bool* subclass_flag(HWND window, WNDPROC proc);
// Hands a message on to the procedure proc was laid over. With WM_NCDESTROY
// proc's layer is forgotten first: the window is going.
LRESULT call_previous(HWND window, WNDPROC proc, UINT message, WPARAM wparam, LPARAM lparam);
