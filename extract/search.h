// The cache finder behind the start-up inventory and every type search.
#pragma once

#include <cstdint>
#include <vector>

#include "host/attributes.h"
#include "host/text.h"

class Report;

// What a search leaves out besides what its pattern and mask do not take.
struct SearchLimits {
    // When set, only entries whose long name has this extension (has_extension):
    // a pattern such as "*.FLV" also takes names whose short (8.3) name ends so.
    const Text* extension = nullptr;
    // Folders never entered, compared as Windows compares paths: the program's own.
    std::vector<Text> skipped_folders;
    // Asked at each folder whether the run should stop; none when null.
    const Report* report = nullptr;
};

// Appends to results the full path of every entry below folder (and, with
// recurse, below its sub-folders, depth first) whose name matches pattern and
// whose attributes the mask accepts; returns the size of results. A folder
// without a final backslash gets one, in the caller's variable. Folders that
// are links (reparse points), folders whose name begins with a dot and the
// skipped folders are not descended into. With the pattern "*.*", or with an
// extension in the limits (which then chooses instead of the pattern), each
// folder is listed once for its matches and its sub-folders together.
std::int32_t search_files(TextList& results, Text& folder, const Text& pattern, bool recurse, int mask = mask_files,
                          const SearchLimits& limits = SearchLimits());

// One walk for several types: results[i] gets, in the order search_files
// would give them, the files below folder whose long name has extensions[i]
// (mask_files, recursive). limits.extension is not used.
void search_types(std::vector<TextList>& results, Text& folder, const std::vector<Text>& extensions,
                  const SearchLimits& limits = SearchLimits());
