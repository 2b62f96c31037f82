// The result window's design and its own routines.
#include "ui/result_window.h"

#include <vector>

#include "extract/names.h"
#include "host/system_paths.h"
#include "host/user_folders.h"
#include "ui/texts.h"

namespace {

constexpr FontDesign gui = default_gui_font();

DESIGN_CONTROL_INDEXES(RESULT_WINDOW_CONTROLS)

constexpr ControlDesign controls[] = {RESULT_WINDOW_CONTROLS(DESIGN_CONTROL_ROW)};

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

WindowOf<ResultControl> result_window(design);

void add_result_row(const Text& extension, std::int32_t count)
{
    const std::intptr_t index = static_cast<std::intptr_t>(row_extensions.size());
    if (add_row(result_window, ResultControl::type_list, result_row(extension, count), index) >= 0) row_extensions.push_back(extension);
}

void open_type_folder()
{
    // No row selected: the empty extension, whose folder is 文件.
    const std::intptr_t index = row_data(result_window, ResultControl::type_list, current_row(result_window, ResultControl::type_list));
    const Text extension =
        index >= 0 && static_cast<std::size_t>(index) < row_extensions.size() ? row_extensions[index] : Text();
    shell_open(program_directory() + "\\" + type_folder_name(extension));
}

void empty_result_list()
{
    clear_rows(result_window, ResultControl::type_list);
    row_extensions.clear();
}

void close_result_window() { close_window(result_window); }
