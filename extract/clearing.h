// Clearing without windows: the files of the start-up inventory are deleted.
#pragma once

#include <cstdint>

#include "extract/report.h"
#include "host/removal.h"
#include "host/text.h"

// Deletes every file of files that lies inside the cache as it was listed
// (listed: cache_folder's identity when the list was made). A link found there
// goes as the link where the system allows it, never through to what it points
// at; a cache folder, or a folder on the way to it, that has become a link to
// somewhere else or another folder since deletes nothing. Gives how many files
// were not deleted: those left outside the cache, and those still there as
// files (read-only, in use). Between two files it asks the report whether to
// stop.
std::int32_t delete_cache_files(const TextList& files, const Text& cache_folder, const FolderIdentity& listed,
                                Report& report);
