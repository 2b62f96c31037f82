// The main window's design and its own small routines.
#include "ui/main_window.h"

#include <array>

#include "extract/types.h"
#include "host/user_folders.h"
#include "res/resource.h"
#include "ui/commands.h"
#include "ui/texts.h"

namespace {

// Background and text colour of the window and most controls; a colour is built by rgb from red,
// green and blue parts.
constexpr Colour white = rgb(255, 255, 255);
constexpr Colour black = rgb(0, 0, 0);
// Outline colour of the three step boxes behind steps_text.
constexpr Colour step_frame = rgb(0, 96, 192);
constexpr FontDesign gui = default_gui_font();
constexpr FontDesign song_19_bold{"宋体", 19, 700};
constexpr FontDesign song_12{"宋体", 12, 400};

// Gives each control of MAIN_WINDOW_CONTROLS its row index, such as at::custom below. This is how
// the design's rows are reached by position.
DESIGN_CONTROL_INDEXES(MAIN_WINDOW_CONTROLS)

constexpr ControlDesign controls[] = {MAIN_WINDOW_CONTROLS(DESIGN_CONTROL_ROW)};
// The size comes from the table itself, so adding or removing a row in MAIN_WINDOW_CONTROLS needs
// no change here.
constexpr int control_count = static_cast<int>(sizeof controls / sizeof controls[0]);

// The check boxes of the fixed types: every check box but 自定义, in the
// design's order.
constexpr std::array<MainControl, fixed_type_count> find_type_check_boxes()
{
    // The scan follows table order and skips 自定义. FLV sits at row 6, after the four step controls,
    // steps_text and video_group, so boxes[0] is flv; ICO fills the last slot.
    std::array<MainControl, fixed_type_count> boxes{};
    int n = 0;
    for (int i = 0; i < control_count && n < fixed_type_count; ++i)
        if (controls[i].kind == ControlKind::check_box && i != at::custom) boxes[n++] = static_cast<MainControl>(i);
    return boxes;
}
constexpr std::array<MainControl, fixed_type_count> type_check_boxes = find_type_check_boxes();

// Compile-time string equality. It walks both strings until a differs from b or a ends, then
// checks that both stopped on the same character.
constexpr bool same_text(const char* a, const char* b)
{
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

// They are as many as the fixed types and named after them, in their order.
constexpr bool check_boxes_are_the_fixed_types()
{
    // The design has 16 check boxes: 7 video, 3 audio, 5 picture, and 自定义. This check therefore
    // holds only when fixed_type_count is 15.
    int check_boxes = 0;
    for (const ControlDesign& c : controls)
        if (c.kind == ControlKind::check_box) ++check_boxes;
    if (controls[at::custom].kind != ControlKind::check_box || check_boxes != fixed_type_count + 1) return false;
    for (int n = 0; n < fixed_type_count; ++n)
        if (!same_text(controls[control_index(type_check_boxes[n])].name, fixed_types[n])) return false;
    return true;
}
// Because of this check, reordering, renaming or adding a type check box without changing
// fixed_types fails to compile.
static_assert(check_boxes_are_the_fixed_types(), "the main window's check boxes must be the fixed types, in order");

// main_window_created runs when the window is created. The nullptr fills the slot where the result
// window passes empty_result_list.
const WindowDesign design{
    main_class,
    main_title,
    526,
    482,
    white,
    true,
    controls,
    control_count,
    main_window_created,
    nullptr,
};

}  // namespace

// It is defined after design in this file, so design is initialised before it.
WindowOf<MainControl> main_window(design);

// i must lie in [0, fixed_type_count). The cast adds no bounds check.
MainControl type_check_box(int i) { return type_check_boxes[static_cast<std::size_t>(i)]; }

// Only the fixed type boxes are ticked; 自定义 keeps its state.
void select_all_types() { set_ticked_all(main_window, type_check_boxes.data(), fixed_type_count, true); }

void clear_all_types() { set_ticked_all(main_window, type_check_boxes.data(), fixed_type_count, false); }

void open_logo_page() { open_web_address(logo_page_address); }

void exit_program() { end_program_after_run(); }
