// The main window's design and its own small routines.
#include "ui/main_window.h"

#include "extract/types.h"
#include "host/files.h"
#include "res/resource.h"
#include "ui/commands.h"
#include "ui/texts.h"

namespace {

constexpr Colour white = rgb(255, 255, 255);
constexpr Colour black = rgb(0, 0, 0);
constexpr Colour step_frame = rgb(0, 96, 192);
constexpr FontDesign gui = default_gui_font();
constexpr FontDesign song_19_bold{"宋体", 19, 700};
constexpr FontDesign song_12{"宋体", 12, 400};

// name, kind, caption, left, top, width, height, parent, enabled, text, back, font, event, resource
constexpr ControlDesign controls[] = {
    {"标签2", ControlKind::label, steps_caption, 13, 15, 91, 33, nullptr, true, black, white, song_19_bold, nullptr, 0},
    {"外形框2", ControlKind::shape, nullptr, 104, 14, 96, 24, nullptr, true, step_frame, button_face(), gui, nullptr, 0},
    {"外形框3", ControlKind::shape, nullptr, 208, 14, 168, 24, nullptr, true, step_frame, button_face(), gui, nullptr, 0},
    {"外形框4", ControlKind::shape, nullptr, 400, 14, 88, 24, nullptr, true, step_frame, button_face(), gui, nullptr, 0},
    {"透明标签1", ControlKind::transparent_label,
     steps_text, 107, 14, 368, 24, nullptr, true, black,
     white, song_12, nullptr, 0},
    {"分组框1", ControlKind::group_box, video_group, 6, 56, 168, 232, nullptr, true, black, white, gui, nullptr, 0},
    {"FLV", ControlKind::check_box, "FLV视频文件", 24, 32, 120, 24, "分组框1", true, black, white, gui, nullptr, 0},
    {"SWF", ControlKind::check_box, "SWF动画文件", 24, 58, 120, 24, "分组框1", true, black, white, gui, nullptr, 0},
    {"MPG", ControlKind::check_box, "MPG视频文件", 24, 84, 120, 24, "分组框1", true, black, white, gui, nullptr, 0},
    {"RM", ControlKind::check_box, "RM视频文件", 24, 110, 120, 24, "分组框1", true, black, white, gui, nullptr, 0},
    {"RMVB", ControlKind::check_box, "RMVB视频文件", 24, 136, 120, 24, "分组框1", true, black, white, gui, nullptr, 0},
    {"WMV", ControlKind::check_box, "WMV视频文件", 24, 162, 120, 24, "分组框1", true, black, white, gui, nullptr, 0},
    {"AVI", ControlKind::check_box, "AVI视频文件", 24, 189, 120, 24, "分组框1", true, black, white, gui, nullptr, 0},
    {"分组框2", ControlKind::group_box, audio_group, 176, 56, 168, 232, nullptr, true, black, white, gui, nullptr, 0},
    {"MP3", ControlKind::check_box, "MP3文件", 24, 32, 120, 24, "分组框2", true, black, white, gui, nullptr, 0},
    {"WAV", ControlKind::check_box, "WAV文件", 24, 58, 120, 24, "分组框2", true, black, white, gui, nullptr, 0},
    {"WMA", ControlKind::check_box, "WMA文件", 24, 84, 120, 24, "分组框2", true, black, white, gui, nullptr, 0},
    {"分组框3", ControlKind::group_box, picture_group, 347, 56, 168, 232, nullptr, true, black, white, gui, nullptr, 0},
    {"JPG", ControlKind::check_box, "JPG文件", 24, 32, 120, 24, "分组框3", true, black, white, gui, nullptr, 0},
    {"BMP", ControlKind::check_box, "BMP文件", 24, 58, 120, 24, "分组框3", true, black, white, gui, nullptr, 0},
    {"GIF", ControlKind::check_box, "GIF文件", 24, 84, 120, 24, "分组框3", true, black, white, gui, nullptr, 0},
    {"PNG", ControlKind::check_box, "PNG文件", 24, 110, 120, 24, "分组框3", true, black, white, gui, nullptr, 0},
    {"ICO", ControlKind::check_box, "ICO文件", 24, 136, 120, 24, "分组框3", true, black, white, gui, nullptr, 0},
    {"自定义", ControlKind::check_box, custom_box, 18, 295, 374, 24,
     nullptr, true, black, white, gui, nullptr, 0},
    {"编辑框1", ControlKind::edit_box, "", 416, 296, 72, 20, nullptr, true, black, white, gui, nullptr, 0},
    {"全部选中", ControlKind::push_button, select_all, 35, 340, 112, 32, nullptr, true, black, button_face(), gui,
     select_all_types, 0},
    {"全部取消", ControlKind::push_button, clear_all, 187, 340, 112, 32, nullptr, true, black, button_face(), gui,
     clear_all_types, 0},
    {"清空IE缓存文件", ControlKind::push_button, clear_cache_button, 331, 340, 160, 32, nullptr, false, black,
     button_face(), gui, clear_cache, 0},
    {"外形框1", ControlKind::shape, nullptr, 0, 388, 536, 2, nullptr, true, rgb(96, 96, 96), white, gui, nullptr, 0},
    {"图片框1", ControlKind::picture_box, nullptr, 2, 394, 182, 62, nullptr, true, black, button_face(), gui,
     open_logo_page, IDR_LOGO},
    {"提取", ControlKind::push_button, extract_button, 272, 408, 112, 32, nullptr, true, black, button_face(), gui,
     run_extraction, 0},
    {"按钮1", ControlKind::push_button, exit_button, 392, 408, 112, 32, nullptr, true, black, button_face(), gui,
     exit_program, 0},
};

// The check boxes of the fixed types are named after them, in their order;
// 自定义 is the one check box besides them.
constexpr bool same_text(const char* a, const char* b)
{
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

constexpr bool check_boxes_are_the_fixed_types()
{
    int n = 0;
    for (const ControlDesign& c : controls) {
        if (c.kind != ControlKind::check_box || same_text(c.name, "自定义")) continue;
        if (n == fixed_type_count || !same_text(c.name, fixed_types[n])) return false;
        ++n;
    }
    return n == fixed_type_count;
}
static_assert(check_boxes_are_the_fixed_types(), "the main window's check boxes must be the fixed types, in order");

const WindowDesign design{
    main_class,
    main_title,
    526,
    482,
    white,
    true,
    controls,
    static_cast<int>(sizeof controls / sizeof controls[0]),
    main_window_created,
    nullptr,
};

}  // namespace

Window main_window(design);

void select_all_types() { set_ticked_all(main_window, fixed_types, fixed_type_count, true); }

void clear_all_types() { set_ticked_all(main_window, fixed_types, fixed_type_count, false); }

void open_logo_page() { open_web_address(logo_page_address); }

void exit_program() { end_program_after_run(); }
