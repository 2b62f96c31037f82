// The cache finder behind the start-up inventory and every type search.
#pragma once

#include <cstdint>
#include <vector>

#include "host/attributes.h"
#include "host/text.h"

class Report;

// What a search leaves out besides what its mask does not take.
struct SearchLimits {
    // Folders never entered, compared as Windows compares paths: the program's own.
    std::vector<Text> skipped_folders;
    // Asked at each folder whether the run should stop; none when null.
    const Report* report = nullptr;
};

// Appends to results the full path of every entry below folder (and, with
// recurse, below its sub-folders, depth first) whose attributes the mask
// accepts; returns the size of results. A folder without a final backslash
// gets one, in the caller's variable. Folders that are links (reparse points),
// folders whose name begins with a dot and the skipped folders are not
// descended into. Each folder is listed once, for its entries and its
// sub-folders together.
std::int32_t search_files(TextList& results, Text& folder, bool recurse, int mask = mask_files,
                          const SearchLimits& limits = SearchLimits());

// One walk for several types: results[i] gets, in the order search_files
// would give them, the files below folder whose long name has extensions[i]
// (has_extension; a name whose short (8.3) name alone ends so is not one of
// them), with mask_files, recursive.
void search_types(std::vector<TextList>& results, Text& folder, const std::vector<Text>& extensions,
                  const SearchLimits& limits = SearchLimits());
