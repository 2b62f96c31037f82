// The recursive finder behind the start-up inventory and every type search.
#include "extract/search.h"

#include <algorithm>

#include "extract/names.h"
#include "extract/report.h"
#include "host/files.h"
#include "host/paths.h"

namespace {

struct Walk {
    TextList& results;
    const Text& pattern;
    bool recurse;
    int mask;
    const Text* extension;
    std::vector<Text> skipped_keys;  // path_key of each folder never entered
    Report* report;
};

// One folder and, with recurse, its sub-folders, depth first: the folder's own
// matches in listing order, then each sub-folder's tree.
void search_folder(const Walk& walk, Text& folder)
{
    // At folder boundaries, often enough that the windows stay live during a
    // long search; each look for messages costs time of its own, so not at
    // every folder (the report's side throttles).
    if (walk.report) walk.report->answer_messages();

    // A trail byte 0x5C is not a backslash: step over double-byte characters.
    if (!ends_with_backslash(folder)) folder += '\\';

    FindHandle handle;
    Text path = folder;  // folder + name, built in one buffer for every entry
    for (Text name = find_file(folder + walk.pattern, walk.mask, handle); !name.empty();
         name = find_file(Text(), walk.mask, handle)) {
        if (name == "." || name == "..") continue;
        // The long name decides the type, whichever name reaches the file.
        if (walk.extension && !has_extension(handle.long_name().empty() ? name : handle.long_name(), *walk.extension))
            continue;
        path.resize(folder.size());
        path += name;
        walk.results.append(path);
    }

    if (walk.recurse) {
        for (Text name = find_file(folder + "*.*", mask_folders, handle); !name.empty();
             name = find_file(Text(), mask_folders, handle)) {
            if (name[0] == '.') continue;
            // A junction or symbolic link may lead back up the tree or out of it.
            if (handle.attributes() & attribute_reparse_point) continue;
            Text sub = folder + name;
            if (!walk.skipped_keys.empty() &&
                std::find(walk.skipped_keys.begin(), walk.skipped_keys.end(), path_key(sub)) != walk.skipped_keys.end())
                continue;
            search_folder(walk, sub);
        }
    }
    find_close(handle);
}

}  // namespace

std::int32_t search_files(TextList& results, Text& folder, const Text& pattern, bool recurse, int mask,
                          const SearchLimits& limits)
{
    Walk walk{results, pattern, recurse, mask, limits.extension, {}, limits.report};
    for (const Text& skipped : limits.skipped_folders) walk.skipped_keys.push_back(path_key(skipped));
    // Whatever is already waiting is handled before the search starts.
    if (limits.report) limits.report->answer_messages();
    search_folder(walk, folder);
    return results.size();
}
