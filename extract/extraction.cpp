// Extraction without windows (see extraction.h).
#include "extract/extraction.h"

#include <unordered_map>
#include <vector>

#include "extract/cache_folder.h"
#include "extract/names.h"
#include "extract/search.h"
#include "host/files.h"
#include "host/listing.h"
#include "host/named_lock.h"
#include "host/removal.h"
#include "host/system_paths.h"

namespace {

// Windows compares names without regard to case; folding the single-byte
// letters is enough for a hint (a miss only costs attempts). The second byte
// of a double-byte character is left alone: it is no letter.
Text name_key(const Text& name)
{
    Text key = name;
    for (std::size_t i = 0; i < key.size(); i += code_page_character_length(key, i))
        if (key[i] >= 'a' && key[i] <= 'z') key[i] = static_cast<char>(key[i] - 'a' + 'A');
    return key;
}

Text own_prefix() { return "~Tessorel-" + to_text(static_cast<std::int32_t>(current_process_id())) + "-"; }

bool keep_going(const void* report) { return !static_cast<const Report*>(report)->stop_requested(); }

// How many files lie below folder (links are not followed).
std::int32_t files_below(const Text& folder)
{
    std::int32_t n = 0;
    for (const ListedEntry& entry : folder_entries(folder)) {
        if (!(entry.attributes & attribute_directory)) ++n;
        else if (!(entry.attributes & attribute_reparse_point)) n += files_below(folder + "\\" + entry.name);
    }
    return n;
}

// Where one type's copies go while the type is under way: a folder of the
// run's own beside the program ("~Tessorel-<process>-<n>"), each copy under
// its final name (its bare name, or the first numbered one that is free).
// Once the type is done, the old type folder is set aside and this folder
// takes its name, a rename each: a type folder never shows a partial copy,
// and the old copies never mix with the new ones. A staging folder that is
// not placed goes, with whatever it holds.
class Staging {
public:
    Staging(const Text& program_folder, const Text& folder_name, int& own_number, const Report& report)
        : program_folder_(program_folder), final_(program_folder + "\\" + folder_name), own_number_(own_number),
          report_(report)
    {
    }
    ~Staging()
    {
        if (!folder_.empty()) delete_directory(folder_);
    }
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;

    CopyOutcome copy(const Text& source, const Text& name)
    {
        if (!made_) make();
        if (folder_.empty()) return CopyOutcome::failed;
        // next_free remembers, per bare name, the number to try first, so a
        // name that a thousand cache folders share costs one attempt per copy.
        int& k = next_free_[name_key(name)];
        if (k < 1) k = 1;
        for (; k <= most_names; ++k) {
            const Text target = k == 1 ? name : numbered_name(name, k);
            // Neither here nor where it will lie may the path pass the limit of
            // the ANSI functions, which could then neither move nor delete it.
            if (!fits_path_limit(folder_ + "\\" + target) || !fits_path_limit(final_ + "\\" + target))
                return CopyOutcome::failed;
            const CopyOutcome outcome = copy_file_new(source, folder_ + "\\" + target, keep_going, &report_);
            if (outcome == CopyOutcome::target_exists) continue;
            if (outcome == CopyOutcome::copied) {
                ++k;
                ++copied_;
            }
            return outcome;
        }
        return CopyOutcome::failed;
    }

    // Copies made so far.
    std::int32_t copied() const { return copied_; }

    // Puts the copies in place of the type folder. An old folder is set aside
    // (its new path added to set_aside); where it cannot be moved (a file in it
    // in use), it is emptied in place and the copies join what is left, which
    // kept_beside notes. False when the copies cannot be placed (a file or a
    // link that cannot go stands there, or nothing can be made beside the
    // program): they are then removed.
    bool place(std::vector<Text>& set_aside, std::vector<FilesLeft>& kept_beside)
    {
        if (!made_) make();
        if (folder_.empty()) return false;
        const std::uint32_t attributes = file_attributes(final_);
        if (attributes != no_attributes) {
            if (!(attributes & attribute_directory)) return false;
            if (attributes & attribute_reparse_point) {
                // A link is removed as a link, never emptied or moved (Wine would move what it points at).
                delete_directory(final_);
                if (file_attributes(final_) != no_attributes) return false;
            } else if (!set_old_folder_aside(set_aside)) {
                return join_what_is_left(kept_beside);
            }
        }
        if (rename_new(folder_, final_) != RenameOutcome::renamed) return false;
        folder_.clear();
        return true;
    }

private:
    static constexpr int most_names = 100000;

    Text next_own_name() { return program_folder_ + "\\" + own_prefix() + to_text(++own_number_); }

    // Only a folder this run has just made is its own: a name already there
    // (left by a program that was stopped) is stepped over.
    void make()
    {
        made_ = true;
        for (int n = 0; n < 100; ++n) {
            const Text candidate = next_own_name();
            if (!fits_path_limit(candidate)) return;
            if (create_directory(candidate)) {
                folder_ = candidate;
                return;
            }
            if (file_attributes(candidate) == no_attributes) return;  // no folder can be made here
        }
    }

    bool set_old_folder_aside(std::vector<Text>& set_aside)
    {
        for (int n = 0; n < 100; ++n) {
            const Text aside = next_own_name();
            const RenameOutcome renamed = rename_new(final_, aside);
            if (renamed == RenameOutcome::renamed) {
                set_aside.push_back(aside);
                return true;
            }
            if (renamed == RenameOutcome::failed) return false;
        }
        return false;
    }

    // The old folder could not be moved: what can go from it goes, and the
    // copies are moved in one by one beside what is left, under free names.
    bool join_what_is_left(std::vector<FilesLeft>& kept_beside)
    {
        if (delete_directory(final_) || file_attributes(final_) == no_attributes)
            return rename_new(folder_, final_) == RenameOutcome::renamed ? (folder_.clear(), true) : false;
        const std::int32_t left = files_below(final_);
        if (left > 0) kept_beside.push_back({final_, left});
        for (const ListedEntry& entry : folder_entries(folder_)) {
            const Text& name = entry.name;
            for (int k = 1; k <= most_names; ++k) {
                const Text target = final_ + "\\" + (k == 1 ? name : numbered_name(name, k));
                const RenameOutcome renamed = rename_new(folder_ + "\\" + name, target);
                if (renamed != RenameOutcome::target_exists) break;
            }
        }
        return true;
    }

    Text program_folder_;
    Text final_;
    int& own_number_;
    const Report& report_;
    Text folder_;
    bool made_ = false;
    std::int32_t copied_ = 0;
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
    result.set_aside = run.set_aside();
    result.kept_beside = run.kept_beside();
    result.stopped = report.stop_requested();
    return result;
}

namespace {

// Whether a name is one a run gives its own folders: "~Tessorel-<digits>-<digits>".
// Nothing else of that beginning is the program's to remove.
bool is_own_folder_name(const Text& name)
{
    static const Text prefix = "~Tessorel-";
    if (name.compare(0, prefix.size(), prefix) != 0) return false;
    std::size_t i = prefix.size(), dashes = 0, digits = 0;
    for (; i < name.size(); ++i) {
        if (name[i] == '-' && digits > 0 && dashes == 0) {
            ++dashes;
            digits = 0;
        } else if (name[i] >= '0' && name[i] <= '9') {
            ++digits;
        } else {
            return false;
        }
    }
    return dashes == 1 && digits > 0;
}

}  // namespace

void remove_leftovers(const Text& program_folder, const Report& report)
{
    // Another program's folders only: this one's own may still be in use.
    const Text own = own_prefix();
    for (const ListedEntry& entry : folder_entries(program_folder)) {
        if (!(entry.attributes & attribute_directory) || !is_own_folder_name(entry.name) ||
            entry.name.compare(0, own.size(), own) == 0)
            continue;
        if (report.stop_requested()) return;
        delete_directory(program_folder + "\\" + entry.name, keep_going, &report);
    }
}

std::vector<FilesLeft> remove_set_aside(const std::vector<Text>& folders, const Report& report)
{
    std::vector<FilesLeft> left;
    for (const Text& folder : folders) {
        if (report.stop_requested()) break;
        if (delete_directory(folder, keep_going, &report) || file_attributes(folder) == no_attributes) continue;
        if (report.stop_requested()) break;
        left.push_back({folder, files_below(folder)});
    }
    return left;
}

Extraction::Extraction(const Text& cache_folder, const Text& program_folder, Report& report)
    : cache_folder_(cache_folder), program_folder_(program_folder), report_(report),
      skipped_folders_(folders_never_searched(cache_folder, program_folder))
{
}

void Extraction::find_types(const std::vector<Text>& extensions)
{
    // Without a cache folder nothing is searched: an empty folder text would
    // otherwise become the root of the drive.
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
    // The first list of this extension not taken yet: an extension the run
    // was given twice takes one list each time.
    for (std::size_t i = 0; i < found_extensions_.size(); ++i) {
        if (found_taken_[i] || found_extensions_[i] != extension) continue;
        found = std::move(found_lists_[i]);
        found_taken_[i] = true;
        break;
    }
    const std::int32_t count = size(found);
    report_.type_found(extension, count);

    Staging staging(program_folder_, folder_name, own_number_, report_);
    std::int32_t failed = 0;
    for (std::int32_t i = 1; i <= count; ++i) {
        // The program is ending: stop between two files. The type's folder
        // stays as it was, and the staging folder goes with what it holds.
        if (report_.stop_requested()) return count;
        const Text& source = found.at(i);
        const CopyOutcome outcome = staging.copy(source, bare_name(source));
        // A folder named like a file of the type cannot be copied, and is not a
        // failure: its contents are found by the search like any other folder's.
        // Asked only when a copy fails, so the common path costs one call.
        if (outcome == CopyOutcome::failed && !is_folder(source)) {
            ++failed;
            report_.copy_failed(source);
        }
        report_.progress(i, count);
    }
    if (report_.stop_requested()) return count;
    // Copies that cannot take the type folder's place count as not copied.
    if (!staging.place(set_aside_, kept_beside_)) failed += staging.copied();
    failed_copies_ += failed;
    return count;
}
