// Window and dialog operations. A window is a fixed design (a table of
// controls) plus its run-time state; handlers address a control by its window
// and its id in that window's design. Everything here runs on the thread that
// owns the windows; a run's worker reaches it only by posting (host/worker.h).
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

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
    const char* name;              // its name in the design
    ControlKind kind;
    const char* caption;
    int left, top, width, height;  // pixels, in the parent's client area
    int parent;                    // the index in the design of the group box it lies in, or in_window
    bool enabled;
    Colour text;                   // text colour (outline colour for a shape)
    Colour back;                   // background (fill colour for a shape)
    FontDesign font;
    Handler on_event;              // clicked, double-clicked row, left button pressed
    int resource;                  // picture box: the bitmap resource id
};

// ControlDesign::parent of a control that lies on the window itself.
inline constexpr int in_window = -1;

// A window's design is written as an X-macro table (ui/main_window.h), a row
// per control in the design's order:
//   X(id, name, kind, caption, left, top, width, height, parent, enabled, text, back, font, on_event, resource)
// as in ControlDesign, with kind an enumerator of ControlKind and parent the id
// of the group box the control lies in, or window. DESIGN_CONTROL_ID makes the
// ids into enumerators, in the table's order: the window's enum class of
// controls. DESIGN_CONTROL_INDEXES(table) names each id's index in namespace at
// (and at::window the window itself), which DESIGN_CONTROL_ROW, making a row
// into its ControlDesign, reads the parent from.
#define DESIGN_CONTROL_ID(id, ...) id,
#define DESIGN_CONTROL_INDEXES(table) \
    namespace at { \
    enum : int { window = in_window, table(DESIGN_CONTROL_ID) }; \
    }
#define DESIGN_CONTROL_ROW(id, name, kind, caption, left, top, width, height, parent, enabled, text, back, font, \
                           on_event, resource) \
    ControlDesign{name, ControlKind::kind, caption, left, top, width, height, at::parent, enabled, text, back, font, \
                  on_event, resource},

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

// A window whose controls are addressed by Id, the enum class made from its
// design's ids (DESIGN_CONTROL_ID): a misspelt control, or a control of
// another window, does not compile.
template <class Id>
class WindowOf : public Window {
    static_assert(std::is_enum<Id>::value, "a window's controls are named by an enum class");

public:
    using Window::Window;
};

// A control's index in its window's design.
template <class Id>
constexpr int control_index(Id control)
{
    static_assert(std::is_enum<Id>::value, "a control is named by its window's enum class");
    return static_cast<int>(control);
}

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

// The control operations, on a control by its index in the window's design;
// handlers call the typed forms below. A window that is not open reads as
// empty and ignores what is set.
namespace by_index {
void set_enabled(Window& window, int control, bool enabled);
void set_text(Window& window, int control, const Text& text);
Text get_text(const Window& window, int control);
void set_ticked_all(Window& window, const std::vector<int>& controls, bool ticked);
bool is_ticked(const Window& window, int control);
int row_count(const Window& window, int control);
int current_row(const Window& window, int control);
int add_row(Window& window, int control, const Text& text, std::intptr_t data);
std::intptr_t row_data(const Window& window, int control, int index);
void clear_rows(Window& window, int control);
}  // namespace by_index

template <class Id>
void set_enabled(WindowOf<Id>& window, Id control, bool enabled)
{
    by_index::set_enabled(window, control_index(control), enabled);
}
template <class Id>
void set_text(WindowOf<Id>& window, Id control, const Text& text)
{
    by_index::set_text(window, control_index(control), text);
}
template <class Id>
Text get_text(const WindowOf<Id>& window, Id control)
{
    return by_index::get_text(window, control_index(control));
}
// Ticks or unticks several check boxes at once. Their group boxes repaint
// afterwards through the message loop rather than once per box, so a window
// with many boxes keeps answering while they change.
template <class Id>
void set_ticked_all(WindowOf<Id>& window, const Id controls[], int count, bool ticked)
{
    std::vector<int> indexes;
    for (int i = 0; i < count; ++i) indexes.push_back(control_index(controls[i]));
    by_index::set_ticked_all(window, indexes, ticked);
}
template <class Id>
bool is_ticked(const WindowOf<Id>& window, Id control)
{
    return by_index::is_ticked(window, control_index(control));
}

// List boxes; rows count from 0.
template <class Id>
int row_count(const WindowOf<Id>& window, Id control)
{
    return by_index::row_count(window, control_index(control));
}
template <class Id>
int current_row(const WindowOf<Id>& window, Id control)
{
    return by_index::current_row(window, control_index(control));
}
// Appends a row that carries data (LB_SETITEMDATA) beside its text.
template <class Id>
int add_row(WindowOf<Id>& window, Id control, const Text& text, std::intptr_t data = 0)
{
    return by_index::add_row(window, control_index(control), text, data);
}
// The data of a row, or -1 outside the rows.
template <class Id>
std::intptr_t row_data(const WindowOf<Id>& window, Id control, int index)
{
    return by_index::row_data(window, control_index(control), index);
}
template <class Id>
void clear_rows(WindowOf<Id>& window, Id control)
{
    by_index::clear_rows(window, control_index(control));
}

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
