// Extraction without windows: every cached file of a type goes into the type's
// folder beside the program, as a whole copy under a free name. The caller
// reads the choice from its windows, hands it over as values and shows what
// the report tells.
#pragma once

#include <cstdint>
#include <vector>

#include "extract/report.h"
#include "host/files.h"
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

struct ExtractionResult {
    std::int32_t total_found = 0;    // over all types
    std::int32_t failed_copies = 0;  // files found that could not be copied
    bool stopped = false;            // the report asked it to stop before the end
};

// A whole run, on the thread of its choice: one walk of the cache for all the
// types, then each type in order (Extraction::extract_type). Between two files
// it asks the report whether to stop; it then cleans up after itself and
// returns what it has done.
ExtractionResult extract_types(const ExtractionInputs& inputs, Report& report);

// One run, a type at a time.
class Extraction {
public:
    Extraction(const Text& cache_folder, const Text& program_folder, Report& report);
    Extraction(const Extraction&) = delete;
    Extraction& operator=(const Extraction&) = delete;

    // Walks the cache once for all the types of the run, in their order;
    // extract_type then takes each type's files from that walk.
    void find_types(const std::vector<Text>& extensions);

    // One type: makes its folder a real folder beside the program, finds the
    // type's files in the cache (appended to found), reports the count, and
    // copies them, reporting each failure. The files come from find_types
    // when it found them for this extension, else from a search of its own.
    // Returns the number found.
    std::int32_t extract_type(const Text& extension, TextList& found);

    // Files found in this run that could not be copied.
    std::int32_t failed_copies() const { return failed_copies_; }

private:
    // Between two entries of an old type folder being removed: false stops it.
    static bool keep_removing(const void* report);

    Text cache_folder_;
    Text program_folder_;
    Report& report_;
    std::vector<Text> skipped_folders_;
    // What find_types found, per extension; an entry is emptied once taken.
    std::vector<Text> found_extensions_;
    std::vector<TextList> found_lists_;
    std::vector<bool> found_taken_;
    std::int32_t failed_copies_ = 0;
};
