// The result window's design and its own routines.
#include "ui/result_window.h"

#include "extract/run_guard.h"
#include "extract/names.h"
#include "host/files.h"
#include "ui/texts.h"

namespace {

constexpr FontDesign gui = default_gui_font();

// name, kind, caption, left, top, width, height, parent, enabled, text, back, font, event, resource
const ControlDesign controls[] = {
    {"标签1", ControlKind::one_line_label, "", 10, 10, 190, 30, nullptr, true, rgb(0, 0, 0), button_face(), gui,
     nullptr, 0},
    {"列表框1", ControlKind::list_box, nullptr, 24, 47, 160, 193, nullptr, true, rgb(0, 0, 128), rgb(255, 255, 255),
     gui, open_type_folder, 0},
    {"按钮1", ControlKind::push_button, close_result_button, 46, 254, 92, 32, nullptr, true, rgb(0, 0, 0), button_face(), gui,
     close_result_window, 0},
};

const WindowDesign design{
    result_class,
    result_title,
    214,
    327,
    button_face(),
    false,
    controls,
    static_cast<int>(sizeof controls / sizeof controls[0]),
    nullptr,
    empty_result_list,
    run_allows_close,
};

}  // namespace

Window result_window(design);

void open_type_folder()
{
    Text folder = program_directory();
    int row = current_row(result_window, "列表框1");
    Text text = row_text(result_window, "列表框1", row);
    // The part before the last "-" is the extension, even one that holds a "-" itself.
    int dash = find_last(text, "-");
    Text extension = left(text, dash - 1);
    shell_open(folder + "\\" + type_folder_name(extension));
}

void empty_result_list() { clear_rows(result_window, "列表框1"); }

void close_result_window()
{
    // A run still adding rows keeps its window.
    if (!run_allows_close()) return;
    close_window(result_window);
}
