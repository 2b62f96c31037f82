// The main window: the type check boxes, the custom extension and the commands.
#pragma once

#include "host/windows.h"

extern Window main_window;

// The fifteen fixed types, in the order the program works through them.
extern const char* const fixed_types[15];

void select_all_types();
void clear_all_types();
void open_logo_page();
void exit_program();

// The page the logo stands for.
extern const char logo_page_address[];
