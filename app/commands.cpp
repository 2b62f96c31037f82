// The commands that join the windows to the program's state and to the
// window-free runs: each reads its controls once, hands a run its inputs as
// values on a worker thread, and shows what the run reports as the worker
// posts it. The windows' thread never waits on the disk, and a request that
// comes while a run works is never dropped: closing a window takes effect at
// once, and 退出 stops the run at its next file boundary, then ends the program.
#include "ui/commands.h"

#include <memory>
#include <vector>

#include "app/state.h"
#include "extract/clearing.h"
#include "extract/extraction.h"
#include "extract/names.h"
#include "extract/types.h"
#include "host/named_lock.h"
#include "host/system_paths.h"
#include "host/windows.h"
#include "host/worker.h"
#include "ui/main_window.h"
#include "ui/result_window.h"
#include "ui/texts.h"

namespace {

// What a worker posts.
enum RunNote : int {
    note_row = 1,  // payload: a Row
    note_progress,  // value: thousandths of the whole run done
    note_done,      // the worker's last word: its results are written
    note_cleaned,   // the old type folders are removed, as far as they could be
};

struct Row {
    Text extension;
    std::int32_t count;
};

// The taskbar shows a run's progress in thousandths of each part (a type, or
// the one part of a clearing); reporting it more often than the screen can
// show it would only cost the run.
constexpr std::uint32_t progress_interval_ms = 30;

// The worker's side of a run: it posts rows and progress, and reads the stop
// flag, which the windows' thread sets.
class PostingReport : public Report {
public:
    explicit PostingReport(const StopFlag& stop) : stop_(stop) {}

    void type_found(const Text& extension, std::int32_t count) override
    {
        auto* row = new Row{extension, count};
        if (!post_run_message(note_row, 0, row)) delete row;
        ++parts_begun_;
    }
    void progress(std::int32_t done, std::int32_t count) override
    {
        const std::int32_t part = parts_begun_ > 0 ? parts_begun_ - 1 : 0;
        const std::int32_t permille = count > 0 ? static_cast<std::int32_t>(1000LL * done / count) : 1000;
        const std::int32_t value = part * 1000 + permille;
        const std::uint32_t now = milliseconds_now();
        if (value == shown_ || (done < count && now - last_posted_ < progress_interval_ms)) return;
        shown_ = value;
        last_posted_ = now;
        post_run_message(note_progress, value, nullptr);
    }
    bool stop_requested() const override { return stop_.is_set(); }

private:
    const StopFlag& stop_;
    int parts_begun_ = 0;
    std::int32_t shown_ = -1;
    std::uint32_t last_posted_ = 0;
};

// What a run's worker is doing.
enum class WorkerTask {
    run,           // copies or deletes: the run itself
    old_folders,   // removes the old type folders, once the result is on show
    none,
};

// A clearing's inputs: the start-up list, which nothing changes after the
// inventory, and where the cache was then.
struct ClearingInputs {
    const TextList* files = nullptr;
    Text cache_folder;
    FolderIdentity listed;
};

// One run under way: its inputs, its worker and what the worker leaves for the
// windows. Made and ended on the windows' thread; the worker reads the inputs
// and writes the results before its last message.
struct RunUnderWay {
    bool extraction = true;  // else a clearing
    StopFlag stop;
    PostingReport report{stop};
    NamedLock lock;  // an extraction's hold on the program folder
    ExtractionInputs extraction_inputs;
    ClearingInputs clearing_inputs;
    int parts = 1;
    // Results.
    ExtractionResult extracted;
    std::int32_t left_over = 0;
    std::vector<FilesLeft> left_in_old_folders;
    // What the windows' thread has seen of it.
    std::vector<Row> rows;
    WorkerTask task = WorkerTask::run;
    bool showing = false;  // the result is being shown (a box may be up)
    bool end_program_after = false;
    Worker worker;  // last: joined before the rest goes
};

std::unique_ptr<RunUnderWay> under_way;

void work(void* data)
{
    RunUnderWay& run = *static_cast<RunUnderWay*>(data);
    if (run.extraction) {
        run.extracted = extract_types(run.extraction_inputs, run.report);
    } else {
        const ClearingInputs& in = run.clearing_inputs;
        run.left_over = delete_cache_files(*in.files, in.cache_folder, in.listed, run.report);
    }
    post_run_message(note_done, 0, nullptr);
}

void clean(void* data)
{
    RunUnderWay& run = *static_cast<RunUnderWay*>(data);
    run.left_in_old_folders = remove_set_aside(run.extracted.set_aside, run.report);
    // What a program stopped in the middle of a run left beside this one.
    remove_leftovers(run.extraction_inputs.program_folder, run.report);
    post_run_message(note_cleaned, 0, nullptr);
}

// While a run works, 提取 and 清空IE缓存文件 are off; at its end they are on
// again as they were (clearing is offered only when the cache had files). The
// pointer and the taskbar button show the run meanwhile.
void commands_on(bool on)
{
    set_enabled(main_window, MainControl::extract_button, on);
    set_enabled(main_window, MainControl::clear_cache_button, on && size(cache_files) > 0);
    show_working(main_window, !on);
}

// The commands are off already.
void start(std::unique_ptr<RunUnderWay> run)
{
    under_way = std::move(run);
    if (under_way->worker.start(work, under_way.get())) return;
    under_way.reset();
    commands_on(true);
}

// One box for each old type folder that kept files it could not remove.
void warn_of_files_left(const std::vector<FilesLeft>& folders)
{
    for (const FilesLeft& left : folders)
        message_box(old_files_left_text(left.files, bare_name(left.folder)), box_warning, prompt_title);
}

// The end of an extraction, once its boxes are answered and its old type
// folders are gone: what could not be removed of them, the ticks cleared, and
// the commands on again.
void complete_extraction()
{
    std::unique_ptr<RunUnderWay> run = std::move(under_way);
    run->worker.join();
    run->lock.release();
    warn_of_files_left(run->left_in_old_folders);
    clear_all_types();
    commands_on(true);
}

// The rows, the result window, the boxes, the ticks cleared, and the
// commands on again, in that order. The copying is over already: whatever the
// user does to the windows from here on takes effect. The old type folders go
// on the worker meanwhile, so they never delay the result.
void show_extraction(RunUnderWay& run)
{
    run.showing = true;
    // A result window closed during the run is built again for its rows.
    if (!window_is_open(result_window)) {
        load_window(result_window);
        for (const Row& row : run.rows) add_result_row(row.extension, row.count);
    }
    const int rows = row_count(result_window, ResultControl::type_list);
    const bool listed = rows > 0 && run.extracted.total_found > 0;
    if (listed) {
        set_text(result_window, ResultControl::caption_label, list_caption);
        set_visible(result_window, true);
    }
    run.task = run.worker.start(clean, &run) ? WorkerTask::old_folders : WorkerTask::none;
    if (listed) {
        if (run.extracted.failed_copies > 0)
            message_box(failed_copies_text(run.extracted.failed_copies), box_warning, prompt_title);
    } else {
        message_box(rows > 0 ? sorry_text : nothing_chosen_text, box_information, prompt_title);
        close_window(result_window);
    }
    warn_of_files_left(run.extracted.kept_beside);
    run.showing = false;
    if (run.task == WorkerTask::none) complete_extraction();
}

void show_clearing()
{
    std::unique_ptr<RunUnderWay> run = std::move(under_way);
    commands_on(true);
    Text text = cleared_text;
    if (run->left_over > 0) text += left_over_text(run->left_over);
    message_box(text, box_plain, information_title);
}

// The worker's last word came: it is joined, and 退出, if it was pressed
// meanwhile, ends the program now.
RunUnderWay& worker_ended()
{
    RunUnderWay& run = *under_way;
    run.worker.join();
    run.task = WorkerTask::none;
    if (run.end_program_after) end_program(0);
    return run;
}

void finish_run()
{
    RunUnderWay& run = worker_ended();
    if (run.extraction) show_extraction(run);
    else show_clearing();
}

void finish_cleaning()
{
    if (!worker_ended().showing) complete_extraction();
}

void run_message(int kind, std::intptr_t value, void* payload)
{
    if (kind == note_row) {
        std::unique_ptr<Row> row(static_cast<Row*>(payload));
        if (!under_way) return;
        under_way->rows.push_back(*row);
        if (window_is_open(result_window)) add_result_row(row->extension, row->count);
    } else if (kind == note_progress && under_way) {
        show_progress(main_window, static_cast<std::int32_t>(value), under_way->parts * 1000);
    } else if (kind == note_done && under_way) {
        finish_run();
    } else if (kind == note_cleaned && under_way) {
        finish_cleaning();
    }
}

}  // namespace

void main_window_created()
{
    set_run_message_handler(run_message);
    apply_control_theme();
    take_cache_inventory();
    set_text(main_window, MainControl::custom_extension, Text());
    if (size(cache_files) > 0) set_enabled(main_window, MainControl::clear_cache_button, true);
}

void run_extraction()
{
    if (under_way) return;
    // Everything the run needs from the main window is read once, now.
    const bool custom = is_ticked(main_window, MainControl::custom);
    const Text custom_text = get_text(main_window, MainControl::custom_extension);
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
    auto run = std::make_unique<RunUnderWay>();
    for (int i = 0; i < fixed_type_count; ++i)
        if (is_ticked(main_window, type_check_box(i))) run->extraction_inputs.types.push_back(fixed_types[i]);
    if (custom) run->extraction_inputs.types.push_back(custom_text);
    run->extraction_inputs.cache_folder = cache_folder;
    run->extraction_inputs.program_folder = program_directory();
    run->parts = static_cast<int>(run->extraction_inputs.types.size());
    if (!take_extraction_lock(run->lock, run->extraction_inputs.program_folder)) {
        message_box(busy_text, box_warning, prompt_title);
        return;
    }
    commands_on(false);
    // Built hidden, or an open one brought to the front with its rows.
    load_window(result_window);
    start(std::move(run));
}

void clear_cache()
{
    if (under_way) return;
    auto run = std::make_unique<RunUnderWay>();
    run->extraction = false;
    run->clearing_inputs.files = &cache_files;
    run->clearing_inputs.cache_folder = cache_folder;
    run->clearing_inputs.listed = cache_identity;
    commands_on(false);
    start(std::move(run));
}

void end_program_after_run()
{
    // Nothing works on the disk (the result is on show): now.
    if (!under_way || under_way->task == WorkerTask::none) end_program(0);
    under_way->stop.set();
    under_way->end_program_after = true;
}

void stop_run_before_exit()
{
    // The last window went during a run: it stops at its next file boundary
    // and cleans up before the process ends.
    if (!under_way) return;
    under_way->stop.set();
    under_way->worker.join();
    under_way.reset();
}
