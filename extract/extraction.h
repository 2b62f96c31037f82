// Extraction without windows: every cached file of a type goes into the type's
// folder beside the program, as a whole copy under a free name. The caller
// reads the choice from its windows, runs the types in order and shows what
// the report tells.
#pragma once

#include <cstdint>
#include <vector>

#include "extract/report.h"
#include "extract/run_guard.h"
#include "host/files.h"
#include "host/text.h"

// Why a custom extension cannot be extracted, if it cannot.
enum class CustomRefusal { none, forbidden_character, only_dots_and_spaces };
CustomRefusal check_custom_extension(const Text& extension);

// One run. It holds the program's run guard (run_guard.h) and the program
// folder's lock (one extraction at a time, whichever of the programs started
// from that folder runs it) for as long as it lives.
class Extraction {
public:
    Extraction(const Text& cache_folder, const Text& program_folder, Report& report);
    Extraction(const Extraction&) = delete;
    Extraction& operator=(const Extraction&) = delete;

    // False when another program runs one into the same folder: nothing may be done.
    bool started() const { return started_; }

    // Walks the cache once for all the types of the run, in their order;
    // extract_type then takes each type's files from that walk.
    void find_types(const std::vector<Text>& extensions);

    // One type: makes its folder a real folder beside the program, finds the
    // type's files in the cache (appended to found), reports the count, and
    // copies them, reporting each failure. The files come from find_types
    // when it found them for this extension, else from a search of its own. current_file_name follows the
    // bare name being copied. Returns the number found.
    std::int32_t extract_type(const Text& extension, TextList& found, Text& current_file_name);

    // Files found in this run that could not be copied.
    std::int32_t failed_copies() const { return failed_copies_; }

private:
    Text cache_folder_;
    Text program_folder_;
    Report& report_;
    RunGuard guard_;
    std::vector<Text> skipped_folders_;
    // What find_types found, per extension; an entry is emptied once taken.
    std::vector<Text> found_extensions_;
    std::vector<TextList> found_lists_;
    std::vector<bool> found_taken_;
    NamedLock lock_;
    bool started_ = false;
    std::int32_t failed_copies_ = 0;
};
