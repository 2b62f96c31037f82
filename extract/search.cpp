// The recursive finder behind the start-up inventory and every type search.
#include "extract/search.h"

#include <algorithm>

#include "extract/names.h"
#include "extract/report.h"
#include "host/listing.h"
#include "host/paths.h"

namespace {

// Where a walk puts what it finds: every entry the mask takes (extension
// null), or those whose long name has the extension.
struct Sink {
    const Text* extension;
    TextList* results;
};

struct Walk {
    std::vector<Sink> sinks;
    bool recurse;
    int mask;
    std::vector<Text> skipped_keys;  // path_key of each folder never entered
    const Report* report;
};

bool is_skipped(const Walk& walk, const Text& folder)
{
    return !walk.skipped_keys.empty() &&
           std::find(walk.skipped_keys.begin(), walk.skipped_keys.end(), path_key(folder)) != walk.skipped_keys.end();
}

// Whether the walk goes down into a listed entry.
bool enters(const Walk& walk, const Text& name, std::uint32_t attributes)
{
    // Dot-folders are not searched, and a junction or symbolic link may lead
    // back up the tree or out of it.
    return walk.recurse && attributes_accepted(attributes, mask_folders) && name[0] != '.' &&
           !(attributes & attribute_reparse_point);
}

// One folder and, with recurse, its sub-folders, depth first: the folder's own
// matches in listing order, then each sub-folder's tree.
void search_folder(const Walk& walk, Text& folder)
{
    // A run asked to stop leaves the rest of the walk.
    if (walk.report && walk.report->stop_requested()) return;

    // A trail byte 0x5C is not a backslash: step over double-byte characters.
    if (!ends_with_backslash(folder)) folder += '\\';

    FindHandle handle;
    Text path = folder;  // folder + name, built in one buffer for every entry
    std::vector<Text> sub_folders;
    // One listing gives both the matches and the sub-folders.
    for (Text name = find_file(folder + "*.*", walk.mask | mask_folders, handle); !name.empty();
         name = find_file(Text(), walk.mask | mask_folders, handle)) {
        if (name == "." || name == "..") continue;
        const std::uint32_t attributes = handle.attributes();
        if (attributes_accepted(attributes, walk.mask)) {
            // The long name decides the type, whichever name reaches the file.
            const Text& long_name = handle.long_name().empty() ? name : handle.long_name();
            path.resize(folder.size());
            path += name;
            for (const Sink& sink : walk.sinks)
                if (!sink.extension || has_extension(long_name, *sink.extension)) sink.results->append(path);
        }
        if (enters(walk, name, attributes)) sub_folders.push_back(name);
    }
    find_close(handle);

    for (const Text& name : sub_folders) {
        Text sub = folder + name;
        if (!is_skipped(walk, sub)) search_folder(walk, sub);
    }
}

void walk_from(Walk& walk, Text& folder, const SearchLimits& limits)
{
    for (const Text& skipped : limits.skipped_folders) walk.skipped_keys.push_back(path_key(skipped));
    search_folder(walk, folder);
}

}  // namespace

std::int32_t search_files(TextList& results, Text& folder, bool recurse, int mask, const SearchLimits& limits)
{
    Walk walk{{{nullptr, &results}}, recurse, mask, {}, limits.report};
    walk_from(walk, folder, limits);
    return results.size();
}

void search_types(std::vector<TextList>& results, Text& folder, const std::vector<Text>& extensions,
                  const SearchLimits& limits)
{
    results.resize(extensions.size());
    Walk walk{{}, true, mask_files, {}, limits.report};
    for (std::size_t i = 0; i < extensions.size(); ++i) walk.sinks.push_back({&extensions[i], &results[i]});
    walk_from(walk, folder, limits);
}
