// Clearing without windows (see clearing.h).
#include "extract/clearing.h"

#include "host/files.h"
#include "host/removal.h"

std::int32_t delete_cache_files(const TextList& files, const Text& cache_folder, const FolderIdentity& listed,
                                Report& report)
{
    const int n = size(files);
    // The cache must still be the folder that was listed: once it has been
    // swapped (for a link to somewhere else, say), nothing is deleted there.
    // Without an identity from start-up (none could be read) the folder is
    // taken as it is now.
    RemovalWithin cache(cache_folder);
    const bool still_the_cache = !listed.known || same_folder(listed, cache.identity());

    std::int32_t left_over = 0;
    for (int i = 1; i <= n; ++i) {
        if (report.stop_requested()) return left_over;
        const Text& file = files.at(i);
        const DeleteOutcome outcome = still_the_cache ? cache.delete_file(file) : DeleteOutcome::outside;
        // A file that leads outside the cache stays and counts; one that could
        // not be deleted counts while it is still there as a file (read-only,
        // in use), not when it was gone already or is a folder now.
        if (outcome == DeleteOutcome::outside || (outcome == DeleteOutcome::failed && is_file(file))) ++left_over;
        report.progress(i, n);
    }
    return left_over;
}
