// Which folder is the cache, and what below it the program never enters.
#pragma once

#include <vector>

#include "host/text.h"

// The folder a registry value names as the cache, as a full long path ending
// in a backslash, or empty text when it names no cache: not a full path, a
// drive or a share's root (is_usable_cache_folder), the program's own folder
// or a folder inside it, or one of the user's or the system's own folders or
// a folder that holds one (is_clear_of_guarded_folders). Links on the way are
// followed where the system can tell where they lead.
Text usable_cache_folder(const Text& registry_value, const Text& program_folder);

// The program's own folder as a walk from cache_folder meets it, when it lies
// below the cache: a search never enters it, so neither the inventory nor an
// extraction lists the program, its type folders or anything beside them.
std::vector<Text> folders_never_searched(const Text& cache_folder, const Text& program_folder);
