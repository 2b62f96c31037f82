// The commands of the windows' controls that reach the program's state and its
// runs. The windows' designs name them; the program defines them
// (app/commands.cpp), so the designs need nothing of the layer above.
#pragma once

// The main window's created event: switches the theme on, takes the cache
// inventory, empties the extension box and offers clearing when it found files.
void main_window_created();
// 提取: copies every cached file of each ticked type into its type folder and
// lists the counts in the result window.
void run_extraction();
// 清空IE缓存文件: deletes every file of the start-up inventory.
void clear_cache();
// 退出: ends the program; a run under way stops first at its next file
// boundary and removes what it made for itself.
void end_program_after_run();
// For the end of the message loop: a run still under way (the last window
// went during it) stops at its next file boundary and cleans up first.
void stop_run_before_exit();
