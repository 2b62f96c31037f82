// The program-wide state shared by the commands of both windows, the start-up
// inventory that fills it, and its release at shutdown.
#pragma once

#include <cstdint>

#include "host/removal.h"
#include "host/text.h"

// What a run uses only (the files found, the type under way, the counts, the
// file being copied) travels with the run on its own thread.
extern Text cache_folder;             // the cache folder, ending in a backslash
extern TextList cache_files;          // every entry of the cache tree at start-up
// Which folder the cache was when cache_files was listed: clearing deletes
// only inside that folder, whatever the cache folder's path leads to later.
extern FolderIdentity cache_identity;

// Finds the cache from the registry value and lists everything in it (nothing
// when the value names no usable cache).
void take_cache_inventory();

// The clean-up routine, run once at shutdown.
void release_globals();
