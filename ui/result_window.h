// The result window: one row per extracted type with its count; a double-click
// opens that type's folder.
#pragma once

#include <cstdint>

#include "host/windows.h"

extern Window result_window;

// Appends a type's row, "EXT-文件 N 个", which keeps its extension beside it
// for open_type_folder.
void add_result_row(const Text& extension, std::int32_t count);

void open_type_folder();
void empty_result_list();
void close_result_window();
