// The recursive finder behind the start-up inventory and every type search.
#include "extract/search.h"

#include "host/files.h"
#include "host/windows.h"

namespace {

// One folder and, with recurse, its sub-folders, depth first: the folder's own
// matches in listing order, then each sub-folder's tree.
void search_folder(TextList& results, Text& folder, const Text& pattern, bool recurse, int mask)
{
    // At folder boundaries, often enough that the windows stay live during a
    // long search; each look for messages costs time of its own, so not at
    // every folder.
    keep_answering();

    // A trail byte 0x5C is not a backslash: step over double-byte characters.
    if (!ends_with_backslash(folder)) folder += '\\';

    FindHandle handle;
    Text path = folder;  // folder + name, built in one buffer for every entry
    for (Text name = find_file(folder + pattern, mask, handle); !name.empty(); name = find_file(Text(), mask, handle)) {
        if (name == "." || name == "..") continue;
        path.resize(folder.size());
        path += name;
        results.append(path);
    }

    if (recurse) {
        for (Text name = find_file(folder + "*.*", attribute_directory, handle); !name.empty();
             name = find_file(Text(), attribute_directory, handle)) {
            if (name[0] == '.') continue;
            // A junction or symbolic link may lead back up the tree or out of it.
            if (handle.attributes() & attribute_reparse_point) continue;
            Text sub = folder + name;
            search_folder(results, sub, pattern, true, mask);
        }
    }
    find_close(handle);
}

}  // namespace

std::int32_t search_files(TextList& results, Text& folder, const Text& pattern, bool recurse, int mask)
{
    // Whatever is already waiting is handled before the search starts.
    process_pending_messages();
    search_folder(results, folder, pattern, recurse, mask);
    return results.size();
}
