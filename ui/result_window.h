// The result window: one row per extracted type with its count; a double-click
// opens that type's folder.
#pragma once

#include "host/windows.h"

extern Window result_window;

void open_type_folder();
void empty_result_list();
void close_result_window();
