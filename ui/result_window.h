// The result window: one row per extracted type with its count; a double-click
// opens that type's folder.
#pragma once

#include <cstdint>

#include "host/windows.h"

// The result window's design, a row per control in the order of the
// controls' Tab and of their ids, in the form of MAIN_WINDOW_CONTROLS
// (ui/main_window.h).
#define RESULT_WINDOW_CONTROLS(X) \
    X(caption_label, "标签1", one_line_label, "", 10, 10, 190, 30, window, true, rgb(0, 0, 0), button_face(), gui, \
      nullptr, 0) \
    X(type_list, "列表框1", list_box, nullptr, 24, 47, 160, 193, window, true, rgb(0, 0, 128), rgb(255, 255, 255), \
      gui, open_type_folder, 0) \
    X(close_button, "按钮1", push_button, close_result_button, 46, 254, 92, 32, window, true, rgb(0, 0, 0), \
      button_face(), gui, close_result_window, 0)

// The result window's controls, by their ids in RESULT_WINDOW_CONTROLS.
enum class ResultControl { RESULT_WINDOW_CONTROLS(DESIGN_CONTROL_ID) };

extern WindowOf<ResultControl> result_window;

// Appends a type's row, "EXT-文件 N 个", which keeps its extension beside it
// for open_type_folder.
void add_result_row(const Text& extension, std::int32_t count);

void open_type_folder();
void empty_result_list();
void close_result_window();
