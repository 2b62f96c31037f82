// Window and dialog operations. A window is a fixed design (a table of named
// controls) plus its run-time state; handlers address controls by window and
// name. Everything here runs on the thread that owns the windows; a run's
// worker reaches it only by posting (host/worker.h).
#pragma once

#include <cstdint>
#include <memory>

#include "host/text.h"
#include "host/theme.h"

using Handler = void (*)();

struct Colour {
    bool system_button_face;  // the system's button-face colour, whatever it is
    std::uint8_t red, green, blue;
};
constexpr Colour rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return Colour{false, r, g, b}; }
constexpr Colour button_face() { return Colour{true, 0, 0, 0}; }

struct FontDesign {
    const char* face;  // nullptr: the system's default GUI font
    int height;        // character height in pixels
    int weight;
};
constexpr FontDesign default_gui_font() { return FontDesign{nullptr, 0, 0}; }

enum class ControlKind {
    label,              // Static, wraps at word boundaries
    one_line_label,     // Static, one line, vertically centred, no wrapping
    transparent_label,  // Static, one line, vertically centred, paints no background
    shape,              // Static, a 1-pixel rectangle outline filled with the fill colour
    picture_box,        // Static, shows a bitmap resource (the logo) stretched to the box
    group_box,          // Button BS_GROUPBOX; parent of the check boxes inside it
    check_box,          // Button BS_AUTOCHECKBOX
    push_button,        // Button BS_PUSHBUTTON
    edit_box,           // Edit, one line, upper case
    list_box,           // ListBox, unsorted, notifies double-clicks
};

struct ControlDesign {
    const char* name;
    ControlKind kind;
    const char* caption;
    int left, top, width, height;  // pixels, in the parent's client area
    const char* parent;            // a group box's name, or nullptr for the window
    bool enabled;
    Colour text;                   // text colour (outline colour for a shape)
    Colour back;                   // background (fill colour for a shape)
    FontDesign font;
    Handler on_event;              // clicked, double-clicked row, left button pressed
    int resource;                  // picture box: the bitmap resource id
};

struct WindowDesign {
    const char* class_name;
    const char* title;
    int width, height;  // outer size, centred on the screen when built
    Colour background;
    bool visible_at_load;
    const ControlDesign* controls;
    int control_count;
    Handler on_created;     // after every control exists, before it is shown
    Handler on_destroying;  // while the window is being destroyed
};

struct WindowState;

// A design and the window built from it, if one is open.
class Window {
public:
    explicit Window(const WindowDesign& design);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const WindowDesign& design() const { return design_; }
    WindowState* state() const { return state_.get(); }

private:
    friend struct WindowState;
    const WindowDesign& design_;
    std::unique_ptr<WindowState> state_;
};

// Start-up of the host: makes the program's folder the current directory.
void host_startup();

// Builds the window from its design (destroying first one that is waiting to
// close), runs its created event, then shows it if its design says so. An open
// window is only brought to the front (restored first if minimised).
bool load_window(Window& window);
// Marks the window closing; it is destroyed when its private message is
// dispatched (message loop, process_pending_messages or a message box's loop).
void close_window(Window& window);
void set_visible(Window& window, bool visible);
// Whether the window is built and not waiting to close.
bool window_is_open(const Window& window);

void set_enabled(Window& window, const char* control, bool enabled);
void set_text(Window& window, const char* control, const Text& text);
Text get_text(const Window& window, const char* control);
// Ticks or unticks several check boxes at once. Their group boxes repaint
// afterwards through the message loop rather than once per box, so a window
// with many boxes keeps answering while they change.
void set_ticked_all(Window& window, const char* const controls[], int count, bool ticked);
bool is_ticked(const Window& window, const char* control);

// List boxes; rows count from 0.
int row_count(const Window& window, const char* control);
int current_row(const Window& window, const char* control);
Text row_text(const Window& window, const char* control, int index);
// Appends a row that carries data (LB_SETITEMDATA) beside its text.
int add_row(Window& window, const char* control, const Text& text, std::intptr_t data = 0);
// The data of a row, or -1 outside the rows.
std::intptr_t row_data(const Window& window, const char* control, int index);
void clear_rows(Window& window, const char* control);

// The message box styles the program uses: an OK button and an icon or none.
enum : int {
    box_plain = 0,           // MB_OK
    box_warning = 0x30,      // MB_OK | MB_ICONEXCLAMATION
    box_information = 0x40,  // MB_OK | MB_ICONINFORMATION
};

// MessageBoxA with no owner, task-modal unless the style is system-modal.
// An empty title gives "信息：".
int message_box(const Text& text, int style, const Text& title);

// While a long run works: the pointer over the program's windows is the
// working-in-background one, and on Windows 7 and later the taskbar button of
// window shows the run's progress, done of total.
void show_working(const Window& window, bool working);
void show_progress(const Window& window, std::int32_t done, std::int32_t total);

// Dispatches until the last window of the program has been destroyed.
void run_message_loop();

// The routine run once at shutdown, whichever way the program ends.
void register_cleanup(Handler routine);
void run_cleanup_once();
// Runs the clean-up routine, then ends the process with code. No window is closed first.
[[noreturn]] void end_program(int code);
