// The result window's design and its own routines.
#include "ui/result_window.h"

#include <vector>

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
};

// The extension of each row, by the index the row carries as its data.
std::vector<Text> row_extensions;

}  // namespace

Window result_window(design);

void add_result_row(const Text& extension, std::int32_t count)
{
    const std::intptr_t index = static_cast<std::intptr_t>(row_extensions.size());
    if (add_row(result_window, "列表框1", result_row(extension, count), index) >= 0) row_extensions.push_back(extension);
}

void open_type_folder()
{
    // No row selected: the empty extension, whose folder is 文件.
    const std::intptr_t index = row_data(result_window, "列表框1", current_row(result_window, "列表框1"));
    const Text extension =
        index >= 0 && static_cast<std::size_t>(index) < row_extensions.size() ? row_extensions[index] : Text();
    shell_open(program_directory() + "\\" + type_folder_name(extension));
}

void empty_result_list()
{
    clear_rows(result_window, "列表框1");
    row_extensions.clear();
}

void close_result_window() { close_window(result_window); }
