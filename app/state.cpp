// Program-wide state, the start-up cache inventory and the release at shutdown.
#include "app/state.h"

#include "extract/cache_folder.h"
#include "extract/search.h"
#include "host/registry.h"
#include "host/system_paths.h"

Text cache_folder;
TextList cache_files;
FolderIdentity cache_identity;

void take_cache_inventory()
{
    Text value = read_registry_text(RegistryRoot::current_user,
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
    search_files(cache_files, cache_folder, true, mask_files, limits);
}

void release_globals()
{
    Text().swap(cache_folder);
    cache_files.clear();
    cache_identity = FolderIdentity();
}
