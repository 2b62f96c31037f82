// Extraction without windows (see extraction.h).
#include "extract/extraction.h"

#include <unordered_map>

#include "extract/cache_folder.h"
#include "extract/names.h"
#include "extract/search.h"

namespace {

// Where one run copies to. A copy is made under a name of the run's own and
// takes its bare name, or the first numbered name that is free, only once it
// is whole: nothing already in the folder is ever replaced, and a copy that
// fails or is stopped leaves nothing behind.
//
// The run's own name lies in a small folder of the run's own inside the type
// folder ("~Tessorel-<process>[-n]"), made on the first copy and removed at the
// end: making a new name costs Wine a look through every name of its folder,
// and the type folder may hold thousands. Where that folder cannot be made,
// the copy is made as "~Tessorel-<process>[-n].tmp" in the type folder itself.
class CopyTarget {
public:
    CopyTarget(const Text& folder, const Report& report)
        : folder_(folder), own_base_(folder + "~Tessorel-" + to_text(static_cast<std::int32_t>(current_process_id()))),
          report_(report)
    {
    }
    ~CopyTarget()
    {
        if (!own_folder_.empty()) remove_empty_directory(own_folder_);
    }
    CopyTarget(const CopyTarget&) = delete;
    CopyTarget& operator=(const CopyTarget&) = delete;

    CopyOutcome copy(const Text& source, const Text& name)
    {
        // A copy that could not be given its name, or a temporary that could
        // not be removed again, is never written: the ANSI functions refuse a
        // path past their limit, while a copy may still write one.
        if (!fits_path_limit(folder_ + name)) return CopyOutcome::failed;
        CopyOutcome copied = copy_to_temporary(source);
        if (copied != CopyOutcome::copied) return copied;
        // next_free remembers, per bare name, the number to try first, so a
        // name that a thousand cache folders share costs one attempt per copy
        // rather than a thousand.
        int& k = next_free_[name_key(name)];
        if (k < 1) k = 1;
        for (; k <= most_names; ++k) {
            const Text target = folder_ + (k == 1 ? name : numbered_name(name, k));
            if (!fits_path_limit(target)) break;
            RenameOutcome renamed = rename_new(temporary_, target);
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
    static constexpr int most_temporaries = 100;

    // Copies into the run's own name; one left by an earlier program that
    // could not be removed is stepped over.
    CopyOutcome copy_to_temporary(const Text& source)
    {
        if (!own_folder_tried_) make_own_folder();
        const Text base = own_folder_.empty() ? own_base_ : own_folder_ + "\\copy";
        for (; temporary_number_ < most_temporaries; ++temporary_number_) {
            temporary_ = base + (temporary_number_ > 0 ? "-" + to_text(temporary_number_) : Text()) + ".tmp";
            if (!fits_path_limit(temporary_)) return CopyOutcome::failed;
            // A large file is stopped halfway when the program is about to end.
            CopyOutcome outcome = copy_file_new(source, temporary_, keep_copying, &report_);
            if (outcome != CopyOutcome::target_exists) return outcome;
        }
        return CopyOutcome::failed;
    }

    // Only a folder this run has just made is its own: one of that name that
    // is already there (left by a program that was stopped) is stepped over.
    void make_own_folder()
    {
        own_folder_tried_ = true;
        for (int n = 0; n < 100; ++n) {
            Text candidate = own_base_ + (n > 0 ? "-" + to_text(n) : Text());
            // Only where its longest temporary still fits the path limit.
            if (!fits_path_limit(candidate + "\\copy-" + to_text(most_temporaries - 1) + ".tmp")) return;
            if (create_directory(candidate)) {
                own_folder_ = candidate;
                return;
            }
            if (file_attributes(candidate) == no_attributes) return;  // no new folder can be made here
        }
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

    static bool keep_copying(const void* report) { return !static_cast<const Report*>(report)->stop_requested(); }

    Text folder_;
    Text own_base_;
    const Report& report_;
    Text own_folder_;
    bool own_folder_tried_ = false;
    Text temporary_;
    int temporary_number_ = 0;
    std::unordered_map<Text, int> next_free_;
};

}  // namespace

CustomRefusal check_custom_extension(const Text& extension)
{
    if (!is_valid_custom_extension(extension)) return CustomRefusal::forbidden_character;
    if (!names_an_extension(extension)) return CustomRefusal::only_dots_and_spaces;
    return CustomRefusal::none;
}

bool take_extraction_lock(NamedLock& lock, const Text& program_folder)
{
    Text lock_path = final_path(program_folder);
    if (lock_path.empty()) lock_path = long_full_path(program_folder);
    return lock.take("Extraction", lock_path);
}

ExtractionResult extract_types(const ExtractionInputs& inputs, Report& report)
{
    ExtractionResult result;
    Extraction run(inputs.cache_folder, inputs.program_folder, report);
    run.find_types(inputs.types);
    for (const Text& type : inputs.types) {
        if (report.stop_requested()) break;
        TextList found;
        result.total_found += run.extract_type(type, found);
    }
    result.failed_copies = run.failed_copies();
    result.stopped = report.stop_requested();
    return result;
}

Extraction::Extraction(const Text& cache_folder, const Text& program_folder, Report& report)
    : cache_folder_(cache_folder), program_folder_(program_folder), report_(report),
      skipped_folders_(folders_never_searched(cache_folder, program_folder))
{
}

void Extraction::find_types(const std::vector<Text>& extensions)
{
    if (cache_folder_.empty()) return;
    SearchLimits limits;
    limits.skipped_folders = skipped_folders_;
    limits.report = &report_;
    Text folder = cache_folder_;
    found_extensions_ = extensions;
    search_types(found_lists_, folder, found_extensions_, limits);
    found_taken_.assign(extensions.size(), false);
}

std::int32_t Extraction::extract_type(const Text& extension, TextList& found)
{
    const Text folder_name = type_folder_name(extension);
    // A real folder directly beside the program, whatever stood in its place:
    // a link is removed as a link (or, where it cannot be, stays and the
    // type's copies fail), never emptied or written through. Removing an old
    // folder stops between two entries when the run is asked to stop.
    const bool folder_ready = make_real_folder(program_folder_, folder_name, keep_removing, &report_);

    // Without a cache folder nothing is searched: an empty folder text would
    // otherwise become the root of the drive.
    bool taken = false;
    for (std::size_t i = 0; i < found_extensions_.size() && !taken; ++i) {
        if (found_taken_[i] || found_extensions_[i] != extension) continue;
        found = std::move(found_lists_[i]);
        found_taken_[i] = taken = true;
    }
    if (!taken && !cache_folder_.empty()) {
        SearchLimits limits;
        limits.extension = &extension;
        limits.skipped_folders = skipped_folders_;
        limits.report = &report_;
        Text folder = cache_folder_;
        search_files(found, folder, "*." + extension, true, mask_files, limits);
    }
    const std::int32_t count = size(found);
    report_.type_found(extension, count);

    CopyTarget target(program_folder_ + "\\" + folder_name + "\\", report_);
    for (std::int32_t i = 1; i <= count; ++i) {
        // The program is ending: stop between two files, and the run's own
        // folder goes with the target.
        if (report_.stop_requested()) break;
        const Text& source = found.at(i);
        CopyOutcome outcome = folder_ready ? target.copy(source, bare_name(source)) : CopyOutcome::failed;
        // A folder named like a file of the type cannot be copied, and is not a
        // failure: its contents are found by the search like any other folder's.
        // Asked only when a copy fails, so the common path costs one call.
        if (outcome == CopyOutcome::failed && !is_folder(source)) {
            ++failed_copies_;
            report_.copy_failed(source);
        }
        report_.progress(i, count);
    }
    return count;
}

bool Extraction::keep_removing(const void* report) { return !static_cast<const Report*>(report)->stop_requested(); }
