// What the host's window files share (the builder, the events, the control
// operations, the message loop and the theme); nothing outside host/ includes
// it: a window's run-time state, finding its controls, reading a window's
// text, and the routines one file hands to another (the builder lays the
// event file's procedures on the controls; the message loop dispatches
// through the program's own Tab and Enter keys).
#pragma once

#include <windows.h>

#include <cstddef>
#include <map>
#include <vector>

#include "host/handles.h"
#include "host/picture.h"
#include "host/windows.h"

// Asks a window to destroy itself now if it is still marked closing.
constexpr UINT message_close_now = WM_APP + 1;
// Control ids start here, clear of IDOK and IDCANCEL.
constexpr int first_control_id = 100;

struct WindowState {
    HWND hwnd = nullptr;
    bool closing = false;
    HWND last_focus = nullptr;
    std::vector<HWND> controls;  // in the design's order; nullptr where one could not be made
    std::vector<Font> fonts;
    std::map<COLORREF, Brush> brushes;
    Picture picture;

    HBRUSH brush(COLORREF colour)
    {
        auto it = brushes.find(colour);
        if (it == brushes.end()) it = brushes.emplace(colour, Brush(CreateSolidBrush(colour))).first;
        return it->second.get();
    }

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

inline COLORREF to_colorref(Colour c)
{
    return c.system_button_face ? GetSysColor(COLOR_BTNFACE) : RGB(c.red, c.green, c.blue);
}

// Every Window object of the program, built or not.
std::vector<Window*>& all_windows();
bool any_window_exists();
// Set while load_window replaces a closing window, so its destruction does not
// end the program although for a moment no window exists.
extern bool rebuilding;

// The Window a top-level window was built for, or nullptr.
Window* window_of(HWND hwnd);
// The control at that index of the design while the window exists, else nullptr.
HWND control_hwnd(const Window& window, int index);
// The index in the design of a control of this window, from its handle; -1
// for anything else.
int index_of(const Window& window, HWND control);

// The whole text of any window or control.
Text window_text(HWND hwnd);

// The procedures the builder lays on top-level windows and controls.
LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp);
// True while show_working has put up the working pointer.
bool working_pointer_shown();
// The message the shell sends a window once its taskbar button exists
// (Windows 7 and later), and what the window does with it.
UINT taskbar_button_created_message();
void note_taskbar_button_created();
LRESULT CALLBACK group_box_proc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp);
LRESULT CALLBACK picture_box_proc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp);
LRESULT CALLBACK transparent_label_proc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp);

// Hands one message from the queue to its window, with the program's own
// Tab and Enter keys.
void dispatch(MSG& m);
