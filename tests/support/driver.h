// Drives the real Tessorel.exe from another process, the way a user would: a
// private copy is started from its own folder, its windows and controls are
// found by class and caption (or place), clicked, typed into and read, and its
// message boxes are read and answered. Every wait polls up to wait_limit_ms and
// then fails the test with what it waited for; no step measures time.
#pragma once

#include <windows.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "host/text.h"
#include "support/temp_tree.h"

constexpr DWORD wait_limit_ms = 20000;

// Thrown when the program does not get where a step waits for it to be;
// GoogleTest reports the text as the test's failure and the Program's
// destructor still ends the process and removes its folder.
class DriverFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Polls done() until it is true; after wait_limit_ms throws DriverFailure
// naming what: "timed out waiting for <what>".
void wait_until(const std::function<bool()>& done, const std::string& what);

// A rectangle as left, top, width, height.
struct Place {
    int left, top, width, height;
    bool contains(int x, int y) const { return x >= left && x < left + width && y >= top && y < top + height; }
};
bool operator==(const Place& a, const Place& b);
inline bool operator!=(const Place& a, const Place& b) { return !(a == b); }
std::ostream& operator<<(std::ostream& out, const Place& p);

// --- Reading any window of the program ---------------------------------------

Text class_name(HWND hwnd);
// The window's text through WM_GETTEXT (the wide message, converted to code page 936).
Text window_text(HWND hwnd);
LONG style(HWND hwnd);
LONG ex_style(HWND hwnd);
bool is_enabled(HWND hwnd);
bool is_visible(HWND hwnd);
// Place of a top-level window on the screen, or of a control in its parent's client area.
Place screen_place(HWND hwnd);
Place place_in_parent(HWND hwnd);
bool is_ticked(HWND check_box);
// The id a control was given by its parent (GetDlgCtrlID).
int control_id(HWND control);

// Rows of a list box, read with the wide messages (an ANSI LB_GETTEXT sent to
// another process comes back as UTF-16 under Wine).
int row_count(HWND list_box);
Text row_text(HWND list_box, int row);
std::vector<Text> rows(HWND list_box);
// The selected row, or -1.
int selected_row(HWND list_box);

// --- Finding controls ---------------------------------------------------------

// Every control below window, depth first: a group box's check boxes follow it.
std::vector<HWND> all_controls(HWND window);
// The only control of that class (case-insensitive) and caption below window;
// fails the test when there is none or more than one.
HWND find_control(HWND window, const char* class_name, const Text& caption);
// The index-th control of that class below window, in all_controls order.
HWND find_control_by_index(HWND window, const char* class_name, int index);
// The smallest control of that class among parent's own children whose place
// covers the point (x, y) of parent's client area; for controls with no caption.
HWND find_control_at(HWND parent, const char* class_name, int x, int y);

// --- Acting on controls (posted: nothing here waits for the program) --------

// Posts BM_CLICK; a click that opens a message box does not block the driver.
void click(HWND button);
// Posts the left button going down and up at (x, y) of the control's client area.
void mouse_press(HWND control, int x, int y);
void mouse_release(HWND control, int x, int y);
// Gives a button or box the focus without clicking it: pressed inside,
// released outside, as a user who changes their mind.
void press_and_slide_off(HWND control);
// Posts WM_CHAR for each character of text (code page 936).
void type_text(HWND edit, const Text& text);
// Posts WM_KEYDOWN and WM_KEYUP of a virtual key to target.
void post_key(HWND target, UINT virtual_key);
// Double-clicks a list row at its place in the list's client area.
void double_click_row(HWND list_box, int row);

// --- Message boxes ---------------------------------------------------------------

struct MessageBoxSeen {
    HWND hwnd = nullptr;
    Text title;
    Text text;
    // The Static that shows the box's icon, or nullptr when it shows none (Wine
    // keeps an icon control in every box; without an icon it holds none).
    HWND icon = nullptr;
    std::vector<Text> buttons;  // captions, in window order
};
// Reads a message box window of the program.
MessageBoxSeen read_message_box(HWND box);
// Clicks the box's button with that id (IDOK, IDYES, ...).
void answer_message_box(const MessageBoxSeen& box, int id = IDOK);

// --- Screenshots -------------------------------------------------------------

// Copies the screen under the window into a 24-bit .bmp named file_name in the
// folder of TESSOREL_ARTIFACTS (the temp folder when that is not set); returns
// the file's path.
Text save_screenshot(HWND window, const char* file_name);

// Private memory of a process (PROCESS_QUERY_INFORMATION | PROCESS_VM_READ).
// Wine leaves PrivateUsage at 0 and gives the resident anonymous memory as
// PagefileUsage; on Windows both are the process's private commit. 0 on failure.
std::size_t private_bytes(HANDLE process);

// --- The program -------------------------------------------------------------

// A private copy of Tessorel.exe (from TESSOREL_EXE) in a fresh temp folder,
// started with another folder as its current directory. The destructor ends
// the process if it still runs, and every process it started (shell windows,
// a browser), and removes both folders.
// Where a Program runs from, when not from a fresh temp folder of its own.
struct ProgramPlace {
    // The program's folder: made when missing, and never removed (the test
    // owns it). A Tessorel.exe already there (another Program's) is used.
    Text folder;
    // Where Tessorel.exe is written when folder cannot be written to (folder
    // is then a read-only view of this one).
    Text copy_into;
};

class Program {
public:
    // environment: NAME, value pairs added to (or replacing) this process's environment.
    explicit Program(const std::vector<std::pair<Text, Text>>& environment = {});
    Program(const ProgramPlace& place, const std::vector<std::pair<Text, Text>>& environment);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The program's own folder (no final backslash) and the other folder it starts in.
    const Text& folder() const { return folder_; }
    const Text& start_directory() const { return start_directory_; }
    DWORD process_id() const { return process_id_; }
    DWORD thread_id() const { return thread_id_; }
    bool running() const;

    // The visible main window, waited for.
    HWND main_window();
    // A visible top-level window of this process with that class, waited for.
    HWND wait_for_window(const char* class_name);
    // A top-level window of this process with that class, visible or not, or nullptr.
    HWND find_window(const char* class_name) const;
    // Visible top-level windows of this process of that class.
    std::vector<HWND> windows_of_class(const char* class_name) const;

    // A control of the main window by class and caption (see find_control).
    HWND control(const char* class_name, const Text& caption);

    // The control that has the keyboard focus in the program's thread, or nullptr.
    HWND focused() const;
    // Waits until the focus is on control.
    void wait_for_focus(HWND control);
    // Posts a key to the focused control, or to the active window when none has the focus.
    void press_key(UINT virtual_key);

    // Waits until every message posted to the program's thread before this call
    // has been handled (a marker posted behind them is seen to take effect).
    // Returns at once when the program has ended or its window has gone.
    void settle();

    // Message boxes (class #32770) of this process.
    std::vector<HWND> message_boxes() const;
    MessageBoxSeen wait_for_message_box();

    // The ids of the threads the program's process has now (its run's worker
    // among them while one works).
    std::vector<DWORD> thread_ids() const;

    // How many processes the program has started so far (a shell window, a
    // browser for a web address), whether they still run or not.
    int processes_started() const;

    // Waits for the process to end and gives its exit code.
    DWORD wait_for_exit();

private:
    void start(const ProgramPlace& place, const std::vector<std::pair<Text, Text>>& environment);
    void clean_up();

    Text folder_;
    bool owns_folder_ = true;
    Text start_directory_;
    HANDLE job_ = nullptr;
    HANDLE process_ = nullptr;
    DWORD process_id_ = 0;
    DWORD thread_id_ = 0;
    HWND main_window_ = nullptr;
};
