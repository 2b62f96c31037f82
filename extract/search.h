// The cache finder, and the extraction and clearing built on it.
#pragma once

#include <cstdint>
#include <vector>

#include "host/text.h"

// What a search leaves out besides what its pattern and mask do not take.
struct SearchLimits {
    // When set, only entries whose long name has this extension (has_extension):
    // a pattern such as "*.FLV" also takes names whose short (8.3) name ends so.
    const Text* extension = nullptr;
    // Folders never entered, compared as Windows compares paths: the program's own.
    std::vector<Text> skipped_folders;
};

// Appends to results the full path of every entry below folder (and, with
// recurse, below its sub-folders, depth first) whose name matches pattern and
// whose attributes the mask accepts; returns the size of results. A folder
// without a final backslash gets one, in the caller's variable. Folders that
// are links (reparse points) are not descended into.
std::int32_t search_files(TextList& results, Text& folder, const Text& pattern, bool recurse, int mask = 39,
                          const SearchLimits& limits = SearchLimits());

// The main window's "提取": copies every cached file of each ticked type into
// its type folder and reports the counts.
void run_extraction();
// One type: prepares its folder, searches the cache, adds its row, copies.
void extract_type();
// The main window's "清空IE缓存文件": deletes every file of the start-up inventory.
void clear_cache();

// True while run_extraction is working; commands and close requests wait for it.
bool extraction_running();
// Whether the result window may honour a close request now.
bool extraction_allows_close();
