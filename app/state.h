// The program-wide state shared by the commands of both windows, the start-up
// inventory that fills it, and its release at shutdown.
#pragma once

#include <cstdint>

#include "host/files.h"
#include "host/text.h"

class Report;

extern Text cache_folder;             // the cache folder, ending in a backslash
extern TextList cache_files;          // every entry of the cache tree at start-up
extern TextList found_files;          // paths found for the type being extracted
extern Text current_type;             // extension being extracted, without the dot
extern std::int32_t total_found;      // files found over all types of the current run
extern std::int32_t type_count;       // files found for the current type
extern Text current_file_name;        // bare name of the file being copied
// Which folder the cache was when cache_files was listed: clearing deletes
// only inside that folder, whatever the cache folder's path leads to later.
extern FolderIdentity cache_identity;

// Finds the cache from the registry value and lists everything in it (nothing
// when the value names no usable cache); the report answers messages meanwhile.
void take_cache_inventory(Report& report);

// The clean-up routine, run once at shutdown.
void release_globals();
