// The main window: the type check boxes, the custom extension and the commands.
#pragma once

#include "host/windows.h"

// The main window's design, a row per control in the order of the controls'
// Tab and of their ids (the table's form is in host/windows.h):
// X(id, name, kind, caption, left, top, width, height, parent, enabled, text,
// back, font, on_event, resource). MainControl is made from its ids, and
// ui/main_window.cpp makes the design from its rows.
#define MAIN_WINDOW_CONTROLS(X) \
    X(steps_label, "标签2", label, steps_caption, 13, 15, 91, 33, window, true, black, white, song_19_bold, nullptr, 0) \
    X(step_1_frame, "外形框2", shape, nullptr, 104, 14, 96, 24, window, true, step_frame, button_face(), gui, nullptr, 0) \
    X(step_2_frame, "外形框3", shape, nullptr, 208, 14, 168, 24, window, true, step_frame, button_face(), gui, nullptr, 0) \
    X(step_3_frame, "外形框4", shape, nullptr, 400, 14, 88, 24, window, true, step_frame, button_face(), gui, nullptr, 0) \
    X(steps_text, "透明标签1", transparent_label, steps_text, 107, 14, 368, 24, window, true, black, white, song_12, \
      nullptr, 0) \
    X(video_group, "分组框1", group_box, video_group, 6, 56, 168, 232, window, true, black, white, gui, nullptr, 0) \
    X(flv, "FLV", check_box, "FLV视频文件", 24, 32, 120, 24, video_group, true, black, white, gui, nullptr, 0) \
    X(swf, "SWF", check_box, "SWF动画文件", 24, 58, 120, 24, video_group, true, black, white, gui, nullptr, 0) \
    X(mpg, "MPG", check_box, "MPG视频文件", 24, 84, 120, 24, video_group, true, black, white, gui, nullptr, 0) \
    X(rm, "RM", check_box, "RM视频文件", 24, 110, 120, 24, video_group, true, black, white, gui, nullptr, 0) \
    X(rmvb, "RMVB", check_box, "RMVB视频文件", 24, 136, 120, 24, video_group, true, black, white, gui, nullptr, 0) \
    X(wmv, "WMV", check_box, "WMV视频文件", 24, 162, 120, 24, video_group, true, black, white, gui, nullptr, 0) \
    X(avi, "AVI", check_box, "AVI视频文件", 24, 189, 120, 24, video_group, true, black, white, gui, nullptr, 0) \
    X(audio_group, "分组框2", group_box, audio_group, 176, 56, 168, 232, window, true, black, white, gui, nullptr, 0) \
    X(mp3, "MP3", check_box, "MP3文件", 24, 32, 120, 24, audio_group, true, black, white, gui, nullptr, 0) \
    X(wav, "WAV", check_box, "WAV文件", 24, 58, 120, 24, audio_group, true, black, white, gui, nullptr, 0) \
    X(wma, "WMA", check_box, "WMA文件", 24, 84, 120, 24, audio_group, true, black, white, gui, nullptr, 0) \
    X(picture_group, "分组框3", group_box, picture_group, 347, 56, 168, 232, window, true, black, white, gui, \
      nullptr, 0) \
    X(jpg, "JPG", check_box, "JPG文件", 24, 32, 120, 24, picture_group, true, black, white, gui, nullptr, 0) \
    X(bmp, "BMP", check_box, "BMP文件", 24, 58, 120, 24, picture_group, true, black, white, gui, nullptr, 0) \
    X(gif, "GIF", check_box, "GIF文件", 24, 84, 120, 24, picture_group, true, black, white, gui, nullptr, 0) \
    X(png, "PNG", check_box, "PNG文件", 24, 110, 120, 24, picture_group, true, black, white, gui, nullptr, 0) \
    X(ico, "ICO", check_box, "ICO文件", 24, 136, 120, 24, picture_group, true, black, white, gui, nullptr, 0) \
    X(custom, "自定义", check_box, custom_box, 18, 295, 374, 24, window, true, black, white, gui, nullptr, 0) \
    X(custom_extension, "编辑框1", edit_box, "", 416, 296, 72, 20, window, true, black, white, gui, nullptr, 0) \
    X(select_all_button, "全部选中", push_button, select_all, 35, 340, 112, 32, window, true, black, button_face(), \
      gui, select_all_types, 0) \
    X(clear_all_button, "全部取消", push_button, clear_all, 187, 340, 112, 32, window, true, black, button_face(), \
      gui, clear_all_types, 0) \
    X(clear_cache_button, "清空IE缓存文件", push_button, clear_cache_button, 331, 340, 160, 32, window, false, black, \
      button_face(), gui, clear_cache, 0) \
    X(bottom_line, "外形框1", shape, nullptr, 0, 388, 536, 2, window, true, rgb(96, 96, 96), white, gui, nullptr, 0) \
    X(logo, "图片框1", picture_box, nullptr, 2, 394, 182, 62, window, true, black, button_face(), gui, \
      open_logo_page, IDR_LOGO) \
    X(extract_button, "提取", push_button, extract_button, 272, 408, 112, 32, window, true, black, button_face(), \
      gui, run_extraction, 0) \
    X(exit_button, "按钮1", push_button, exit_button, 392, 408, 112, 32, window, true, black, button_face(), gui, \
      exit_program, 0)

// The main window's controls, by their ids in MAIN_WINDOW_CONTROLS.
enum class MainControl { MAIN_WINDOW_CONTROLS(DESIGN_CONTROL_ID) };

// Defined in ui/main_window.cpp from MAIN_WINDOW_CONTROLS. Its MainControl parameter lets callers
// address each control by its id.
extern WindowOf<MainControl> main_window;

// The check box of fixed_types[i] (extract/types.h).
MainControl type_check_box(int i);

// These four handlers are named in the on_event column of MAIN_WINDOW_CONTROLS. They must be
// declared here because ui/main_window.cpp expands that table before it defines them. This one
// ticks every fixed type box but leaves 自定义 alone.
void select_all_types();
// Unticks the fixed type boxes only; a ticked 自定义 stays ticked.
void clear_all_types();
// The logo picture box's handler. It opens logo_page_address from ui/texts.h in the web browser.
void open_logo_page();
// The 退出 button's handler. It goes through end_program_after_run, so a run under way first stops
// at its next file boundary and removes what it made, rather than the program ending at once.
void exit_program();
