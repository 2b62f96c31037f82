// Clearing without windows: the files of the start-up inventory are deleted.
#pragma once

#include <cstdint>

#include "extract/report.h"
#include "host/text.h"

// Deletes every file of files that lies inside cache_folder (a link found
// there goes as the link where the system allows it, never through to what it
// points at). Gives how many of them are still there as files afterwards:
// read-only files and files in use stay. The run holds the run guard and
// gives the report its moments to answer between two deletions; -1 when
// another run holds the guard (nothing is deleted).
std::int32_t delete_cache_files(const TextList& files, const Text& cache_folder, Report& report);
