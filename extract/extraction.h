// Extraction without windows: every cached file of a type goes into the type's
// folder beside the program, as a whole copy under a free name. The caller
// reads the choice from its windows, hands it over as values and shows what
// the report tells.
#pragma once

#include <cstdint>
#include <vector>

#include "extract/report.h"
#include "host/named_lock.h"
#include "host/text.h"

// Why a custom extension cannot be extracted, if it cannot.
enum class CustomRefusal { none, forbidden_character, only_dots_and_spaces };
CustomRefusal check_custom_extension(const Text& extension);

// The program folder's lock: one extraction at a time into a folder, whichever
// of the programs started from it runs it (a path's spelling does not
// matter). False when another program holds it.
bool take_extraction_lock(NamedLock& lock, const Text& program_folder);

// What a run is given, as values: it reads nothing else.
struct ExtractionInputs {
    std::vector<Text> types;  // in the order they are run
    Text cache_folder;        // ending in a backslash; empty: there is no cache
    Text program_folder;      // without a final backslash
};

// An old type folder that could not be removed whole, and how many files are
// still in it (read-only, in use).
struct FilesLeft {
    Text folder;
    std::int32_t files;
};

struct ExtractionResult {
    std::int32_t total_found = 0;    // over all types
    std::int32_t failed_copies = 0;  // files found that could not be copied
    bool stopped = false;            // the report asked it to stop before the end
    // The old type folders the run set aside, to be removed once its result
    // is shown (remove_set_aside).
    std::vector<Text> set_aside;
    // Old type folders that could be neither moved aside nor emptied (a file
    // in use): what is left in them lies beside the new copies.
    std::vector<FilesLeft> kept_beside;
};

// A whole run, on the thread of its choice: one walk of the cache for all the
// types, then each type in order (Extraction::extract_type).
// Between two files it asks the report whether to stop; it then cleans up
// after itself and returns what it has done.
ExtractionResult extract_types(const ExtractionInputs& inputs, Report& report);

// Removes the folders named "~Tessorel-..." beside the program that another
// program left (stopped in the middle of a run): staging and set-aside
// folders. A link of that name goes as a link, never emptied. A run does it
// with its old type folders, once its result is shown.
void remove_leftovers(const Text& program_folder, const Report& report);

// Removes the set-aside folders of a run; stops between two files when asked.
std::vector<FilesLeft> remove_set_aside(const std::vector<Text>& folders, const Report& report);

// One run, a type at a time.
class Extraction {
public:
    Extraction(const Text& cache_folder, const Text& program_folder, Report& report);
    Extraction(const Extraction&) = delete;
    Extraction& operator=(const Extraction&) = delete;

    // Walks the cache once for all the types of the run, in their order;
    // extract_type then takes each type's files from that walk.
    void find_types(const std::vector<Text>& extensions);

    // One type: takes the type's files that find_types found into found
    // (none when find_types was not given this extension, or there is no
    // cache folder), reports the count, copies them into a staging folder of
    // the run's own, reporting each failure, and puts that folder in the type
    // folder's place (the old one set aside). Returns the number found.
    std::int32_t extract_type(const Text& extension, TextList& found);

    // Files found in this run that could not be copied.
    std::int32_t failed_copies() const { return failed_copies_; }
    const std::vector<Text>& set_aside() const { return set_aside_; }
    const std::vector<FilesLeft>& kept_beside() const { return kept_beside_; }

private:
    Text cache_folder_;
    Text program_folder_;
    Report& report_;
    std::vector<Text> skipped_folders_;
    // What find_types found, per extension; an entry is emptied once taken.
    std::vector<Text> found_extensions_;
    std::vector<TextList> found_lists_;
    std::vector<bool> found_taken_;
    std::int32_t failed_copies_ = 0;
    int own_number_ = 0;  // the last "~Tessorel-<process>-<n>" name tried
    std::vector<Text> set_aside_;
    std::vector<FilesLeft> kept_beside_;
};
