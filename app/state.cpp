// Program-wide state, the start-up cache inventory and the release at shutdown.
#include "app/state.h"

#include "extract/cache_folder.h"
#include "extract/search.h"
#include "host/files.h"

Text cache_folder;
TextList cache_files;
TextList found_files;
Text current_type;
std::int32_t total_found = 0;
std::int32_t type_count = 0;
Text current_file_name;
FolderIdentity cache_identity;

void take_cache_inventory(Report& report)
{
    Text value = read_registry_text(registry_current_user,
                                    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\\Cache");
    // Without a usable value there is no cache: the folder stays empty, and
    // neither the inventory nor any later search lists a whole drive, the
    // user's own folders or the program's.
    const Text program_folder = program_directory();
    cache_folder = usable_cache_folder(value, program_folder);
    if (cache_folder.empty()) return;
    cache_identity = folder_identity(cache_folder);
    SearchLimits limits;
    limits.skipped_folders = folders_never_searched(cache_folder, program_folder);
    limits.report = &report;
    search_files(cache_files, cache_folder, "*.*", true, mask_files, limits);
}

void release_globals()
{
    Text().swap(cache_folder);
    cache_files.clear();
    found_files.clear();
    Text().swap(current_type);
    Text().swap(current_file_name);
    cache_identity = FolderIdentity();
}
