// The main window: the type check boxes, the custom extension and the commands.
#pragma once

#include "host/windows.h"

extern Window main_window;

void select_all_types();
void clear_all_types();
void open_logo_page();
void exit_program();
