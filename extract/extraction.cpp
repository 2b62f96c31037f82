// Extraction: every cached file of each ticked type goes into the type's folder
// beside the program, and the result window lists the counts.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "app/state.h"
#include "extract/cache_folder.h"
#include "extract/names.h"
#include "extract/search.h"
#include "host/files.h"
#include "host/windows.h"
#include "ui/main_window.h"
#include "ui/result_window.h"

namespace {

bool running = false;
std::int32_t failed_copies = 0;

// Where one run copies to. A copy is made under a name of the run's own and
// takes its bare name, or the first numbered name that is free, only once it
// is whole: nothing already in the folder is ever replaced, and a copy that
// fails or is stopped leaves nothing behind.
class CopyTarget {
public:
    explicit CopyTarget(const Text& folder) : folder_(folder) {}

    CopyOutcome copy(const Text& source, const Text& name)
    {
        CopyOutcome copied = copy_to_temporary(source);
        if (copied != CopyOutcome::copied) return copied;
        // next_free remembers, per bare name, the number to try first, so a
        // name that a thousand cache folders share costs one attempt per copy
        // rather than a thousand.
        int& k = next_free_[name_key(name)];
        if (k < 1) k = 1;
        for (; k <= most_names; ++k) {
            RenameOutcome renamed = rename_new(temporary_, folder_ + (k == 1 ? name : numbered_name(name, k)));
            if (renamed == RenameOutcome::renamed) {
                ++k;
                return CopyOutcome::copied;
            }
            if (renamed == RenameOutcome::failed) break;
        }
        delete_file(temporary_);
        return CopyOutcome::failed;
    }

private:
    static constexpr int most_names = 100000;

    // Copies into the run's own name; one left by an earlier program that
    // could not be removed is stepped over.
    CopyOutcome copy_to_temporary(const Text& source)
    {
        for (; temporary_number_ < 100; ++temporary_number_) {
            temporary_ = folder_ + "~Tessorel-" + to_text(static_cast<std::int32_t>(current_process_id())) +
                         (temporary_number_ > 0 ? "-" + to_text(temporary_number_) : Text()) + ".tmp";
            // A large file keeps the windows answering while it is copied.
            CopyOutcome outcome = copy_file_new(source, temporary_, keep_answering_within);
            if (outcome != CopyOutcome::target_exists) return outcome;
        }
        return CopyOutcome::failed;
    }

    // Windows compares names without regard to case; folding the single-byte
    // letters is enough for a hint (a miss only costs attempts). The second
    // byte of a double-byte character is left alone: it is no letter.
    static Text name_key(const Text& name)
    {
        Text key = name;
        for (std::size_t i = 0; i < key.size(); i += code_page_character_length(key, i))
            if (key[i] >= 'a' && key[i] <= 'z') key[i] = static_cast<char>(key[i] - 'a' + 'A');
        return key;
    }

    Text folder_;
    Text temporary_;
    int temporary_number_ = 0;
    std::unordered_map<Text, int> next_free_;
};

bool is_folder(const Text& path)
{
    std::uint32_t attributes = file_attributes(path);
    return attributes != 0xFFFFFFFFu && (attributes & attribute_directory);
}

// Set for the length of one run: the folders below the cache that no search enters.
std::vector<Text> skipped_folders;

}  // namespace

bool extraction_running() { return running; }
bool extraction_allows_close() { return !running; }

void extract_type()
{
    const Text program_folder = program_directory();
    const Text folder_name = type_folder_name(current_type);
    // A real folder directly beside the program, whatever stood in its place:
    // a link is removed as a link (or, where it cannot be, stays and the
    // type's copies fail), never emptied or written through.
    const bool folder_ready = make_real_folder(program_folder, folder_name, keep_answering);

    // Without a cache folder nothing is searched: an empty folder text would
    // otherwise become the root of the drive.
    if (!cache_folder.empty()) {
        SearchLimits limits;
        limits.extension = &current_type;
        limits.skipped_folders = skipped_folders;
        search_files(found_files, cache_folder, "*." + current_type, true, 39, limits);
    }
    type_count = size(found_files);
    add_row(result_window, "列表框1", current_type + "-文件 " + to_text(type_count) + " 个");
    total_found += type_count;

    CopyTarget target(program_folder + "\\" + folder_name + "\\");
    for (int i = 1; i <= type_count; ++i) {
        Text source = found_files.at(i);
        current_file_name = bare_name(source);
        CopyOutcome outcome = folder_ready ? target.copy(source, current_file_name) : CopyOutcome::failed;
        // A folder named like a file of the type cannot be copied, and is not a
        // failure: its contents are found by the search like any other folder's.
        // Asked only when a copy fails, so the common path costs one call.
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
    if (custom && !names_an_extension(custom_text)) {
        message_box("自定义文件类型无效：后缀名不能只有点和空格，请重新填写！", 48, "提示：");
        return;
    }
    bool ticked[15];
    for (int i = 0; i < 15; ++i) ticked[i] = is_ticked(main_window, fixed_types[i]);

    // One run at a time fills the folders beside the program, whichever of
    // the programs started from there runs it.
    const Text program_folder = program_directory();
    NamedLock folder_lock;
    Text lock_path = final_path(program_folder);
    if (lock_path.empty()) lock_path = long_full_path(program_folder);
    if (!folder_lock.take("Extraction", lock_path)) {
        message_box("另一个Tessorel正在向这个文件夹提取文件，请等它提取完成后再试。", 48, "提示：");
        return;
    }

    running = true;
    failed_copies = 0;
    skipped_folders = folders_never_searched(cache_folder, program_folder);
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
