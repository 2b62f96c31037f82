// The commands that join the windows to the program's state and to the
// window-free runs: each reads its controls, calls the core and shows what it
// reports.
#include "ui/commands.h"

#include "app/state.h"
#include "extract/clearing.h"
#include "extract/extraction.h"
#include "extract/run_guard.h"
#include "extract/types.h"
#include "host/files.h"
#include "host/windows.h"
#include "ui/main_window.h"
#include "ui/result_window.h"
#include "ui/texts.h"

namespace {

// The windows' side of a run (and of the start-up search): they answer
// between and within file operations, and the result window takes one row
// per type.
class WindowReport : public Report {
public:
    // types: how many parts the run's progress is made of (one per type, or
    // one for a clearing).
    explicit WindowReport(int types = 1) : types_(types) {}

    void answer_messages() override { keep_answering(); }
    bool answer_messages_within() override { return keep_answering_within(); }
    bool stop_requested() override { return end_requested(); }
    void type_found(const Text& extension, std::int32_t count) override
    {
        add_row(result_window, "列表框1", result_row(extension, count));
        ++types_begun_;
    }
    void progress(std::int32_t done, std::int32_t count) override
    {
        // Each part weighs the same; the taskbar shows thousandths.
        const std::int32_t part = types_begun_ > 0 ? types_begun_ - 1 : 0;
        const std::int32_t permille = count > 0 ? static_cast<std::int32_t>(1000LL * done / count) : 1000;
        const std::int32_t value = part * 1000 + permille;
        if (value == shown_) return;
        shown_ = value;
        show_progress(main_window, value, types_ * 1000);
    }

private:
    int types_;
    int types_begun_ = 0;
    std::int32_t shown_ = -1;
};

// While a run works, 提取 and 清空IE缓存文件 are off; at its end they are on
// again as they were (clearing is offered only when the cache had files).
// The pointer and the taskbar button show the run meanwhile.
class CommandsOff {
public:
    CommandsOff()
    {
        set_enabled(main_window, "提取", false);
        set_enabled(main_window, "清空IE缓存文件", false);
        show_working(main_window, true);
    }
    ~CommandsOff()
    {
        show_working(main_window, false);
        set_enabled(main_window, "提取", true);
        set_enabled(main_window, "清空IE缓存文件", size(cache_files) > 0);
    }
    CommandsOff(const CommandsOff&) = delete;
    CommandsOff& operator=(const CommandsOff&) = delete;
};

}  // namespace

void main_window_created()
{
    apply_control_theme(theme_look_standard);
    WindowReport report;
    take_cache_inventory(report);
    set_text(main_window, "编辑框1", Text());
    if (size(cache_files) > 0) set_enabled(main_window, "清空IE缓存文件", true);
}

namespace {

void extract_and_report()
{
    // Everything the run needs from the main window is read once, now.
    const bool custom = is_ticked(main_window, "自定义");
    const Text custom_text = get_text(main_window, "编辑框1");
    if (custom) {
        switch (check_custom_extension(custom_text)) {
        case CustomRefusal::forbidden_character:
            message_box(refused_text, box_warning, prompt_title);
            return;
        case CustomRefusal::only_dots_and_spaces:
            message_box(dots_only_text, box_warning, prompt_title);
            return;
        case CustomRefusal::none:
            break;
        }
    }
    bool ticked[fixed_type_count];
    for (int i = 0; i < fixed_type_count; ++i) ticked[i] = is_ticked(main_window, fixed_types[i]);

    std::vector<Text> types;
    for (int i = 0; i < fixed_type_count; ++i)
        if (ticked[i]) types.push_back(fixed_types[i]);
    if (custom) types.push_back(custom_text);

    WindowReport report(static_cast<int>(types.size()));
    Extraction run(cache_folder, program_directory(), report);
    if (!run.started()) {
        message_box(busy_text, box_warning, prompt_title);
        return;
    }
    CommandsOff commands_off;
    load_window(result_window);
    // Building a window is the longest single step of a run: answer what
    // waited meanwhile before the first folder is touched.
    process_pending_messages();
    // One walk of the cache finds the files of every type of the run.
    run.find_types(types);

    total_found = 0;
    auto extract = [&](const Text& type) {
        clear(found_files);
        current_type = type;
        type_count = run.extract_type(current_type, found_files, current_file_name);
        total_found += type_count;
    };
    for (const Text& type : types) {
        // 退出 was pressed: the run has cleaned up after itself and reports nothing.
        if (end_requested()) return;
        extract(type);
    }
    if (end_requested()) return;

    // Showing the result repaints several windows: answer what waited before
    // and after that step.
    process_pending_messages();
    const int rows = row_count(result_window, "列表框1");
    if (rows > 0 && total_found == 0) {
        message_box(sorry_text, box_information, prompt_title);
        close_window(result_window);
    } else if (rows > 0) {
        set_text(result_window, "标签1", list_caption);
        set_visible(result_window, true);
        process_pending_messages();
        if (run.failed_copies() > 0) message_box(failed_copies_text(run.failed_copies()), box_warning, prompt_title);
    } else {
        message_box(nothing_chosen_text, box_information, prompt_title);
        close_window(result_window);
    }
    // The ticks go last: once they are off, the run is over and 提取 is on
    // again (the commands come back as the run ends, with nothing answered
    // in between).
    clear_all_types();
}

}  // namespace

void run_extraction()
{
    if (run_in_progress()) return;
    extract_and_report();
    // 退出 pressed while the run was ending waited for its end: that is now.
    end_program_if_requested();
}

void clear_cache()
{
    if (run_in_progress()) return;
    // The windows answer between two deletions; commands and close requests
    // wait for the end, as during an extraction.
    WindowReport report;
    std::int32_t left_over = 0;
    {
        CommandsOff commands_off;
        left_over = delete_cache_files(cache_files, cache_folder, cache_identity, report);
    }
    if (left_over < 0) return;
    if (end_requested()) {
        end_program_if_requested();
        return;
    }
    // Making the message box takes a while: answer what waited first.
    process_pending_messages();
    Text text = cleared_text;
    if (left_over > 0) text += left_over_text(left_over);
    message_box(text, box_plain, information_title);
}
