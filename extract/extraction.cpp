// Extraction: every cached file of each ticked type goes into the type's folder
// beside the program, and the result window lists the counts.
#include <cstdint>
#include <unordered_map>

#include "app/state.h"
#include "extract/names.h"
#include "extract/search.h"
#include "host/files.h"
#include "host/windows.h"
#include "ui/main_window.h"
#include "ui/result_window.h"

namespace {

bool running = false;
std::int32_t failed_copies = 0;

// Copies source into folder under its bare name, or under the first numbered
// name that is free: nothing already in the folder is ever replaced. next_free
// remembers, per bare name, the number to try first, so a name that a thousand
// cache folders share costs one attempt per copy rather than a thousand.
CopyOutcome copy_keeping_others(const Text& source, const Text& folder, const Text& name,
                                std::unordered_map<Text, int>& next_free)
{
    constexpr int most_names = 100000;
    // Windows compares names without regard to case; folding the single-byte
    // letters is enough for a hint (a miss only costs attempts). The second
    // byte of a double-byte character is left alone: it is no letter.
    Text key = name;
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (is_lead_byte(static_cast<unsigned char>(key[i]))) ++i;
        else if (key[i] >= 'a' && key[i] <= 'z') key[i] = static_cast<char>(key[i] - 'a' + 'A');
    }
    int& k = next_free[key];
    if (k < 1) k = 1;
    for (; k <= most_names; ++k) {
        // A large file keeps the windows answering while it is copied.
        CopyOutcome outcome = copy_file_new(source, folder + (k == 1 ? name : numbered_name(name, k)),
                                            keep_answering_within);
        if (outcome != CopyOutcome::target_exists) {
            if (outcome == CopyOutcome::copied) ++k;
            return outcome;
        }
    }
    return CopyOutcome::failed;
}

bool is_folder(const Text& path)
{
    std::uint32_t attributes = file_attributes(path);
    return attributes != 0xFFFFFFFFu && (attributes & attribute_directory);
}

}  // namespace

bool extraction_running() { return running; }
bool extraction_allows_close() { return !running; }

void extract_type()
{
    Text folder_name = type_folder_name(current_type);
    if (file_exists(folder_name)) delete_directory(folder_name, keep_answering);
    create_directory(folder_name);

    // Without a cache folder nothing is searched: an empty folder text would
    // otherwise become the root of the drive.
    if (!cache_folder.empty()) search_files(found_files, cache_folder, "*." + current_type, true);
    type_count = size(found_files);
    add_row(result_window, "列表框1", current_type + "-文件 " + to_text(type_count) + " 个");
    total_found += type_count;

    Text target_folder = program_directory() + "\\" + folder_name + "\\";
    std::unordered_map<Text, int> next_free;
    for (int i = 1; i <= type_count; ++i) {
        Text source = found_files.at(i);
        current_file_name = bare_name(source);
        // A folder named like a file of the type cannot be copied, and is not a
        // failure: its contents are found by the search like any other folder's.
        // Asked only when a copy fails, so the common path costs one call.
        CopyOutcome outcome = copy_keeping_others(source, target_folder, current_file_name, next_free);
        if (outcome == CopyOutcome::failed && !is_folder(source)) ++failed_copies;
        // Keep both windows answering while the files are copied.
        keep_answering();
    }
}

void run_extraction()
{
    if (running) return;

    // Everything the run needs from the main window is read once, now.
    bool custom = is_ticked(main_window, "自定义");
    Text custom_text = get_text(main_window, "编辑框1");
    if (custom && !is_valid_custom_extension(custom_text)) {
        message_box("自定义文件类型无效：后缀名中不能有 \\ / : * ? \" < > | 这些字符，请重新填写！", 48, "提示：");
        return;
    }
    bool ticked[15];
    for (int i = 0; i < 15; ++i) ticked[i] = is_ticked(main_window, fixed_types[i]);

    running = true;
    failed_copies = 0;
    load_window(result_window);
    // Building a window is the longest single step of a run: answer what
    // waited meanwhile before the first folder is touched.
    process_pending_messages();
    total_found = 0;
    for (int i = 0; i < 15; ++i) {
        if (!ticked[i]) continue;
        clear(found_files);
        current_type = fixed_types[i];
        extract_type();
    }
    if (custom) {
        clear(found_files);
        current_type = custom_text;
        extract_type();
    }

    int rows = row_count(result_window, "列表框1");
    if (rows > 0 && total_found == 0) {
        message_box("Sorry!没有找到任何文件，请重新打开网页或刷新试一下．", 64, "提示：");
        close_window(result_window);
    } else if (rows > 0) {
        set_text(result_window, "标签1", "列表如下：（双击可打开文件夹）");
        set_visible(result_window, true);
        if (failed_copies > 0)
            message_box("注意：有" + to_text(failed_copies) + "个文件未能复制（文件正在使用、无法读取或无法建立文件夹）。", 48,
                        "提示：");
    } else {
        message_box("您还没有选择任何文件类型！　请重新选择！", 64, "提示：");
        close_window(result_window);
    }
    clear_all_types();
    running = false;
}
