// The recursive finder behind the start-up inventory and every type search.
#include "extract/search.h"

#include "host/files.h"
#include "host/windows.h"

std::int32_t search_files(TextList& results, Text& folder, const Text& pattern, bool recurse, int mask)
{
    // Once per folder visited, so the windows stay live during a long search.
    process_pending_messages();

    // A trail byte 0x5C is not a backslash: step over double-byte characters.
    if (!ends_with_backslash(folder)) folder += '\\';

    FindHandle handle;
    for (Text name = find_file(folder + pattern, mask, handle); !name.empty(); name = find_file(Text(), mask, handle)) {
        if (name == "." || name == "..") continue;
        results.append(folder + name);
    }

    if (recurse) {
        for (Text name = find_file(folder + "*.*", attribute_directory, handle); !name.empty();
             name = find_file(Text(), attribute_directory, handle)) {
            if (name[0] == '.') continue;
            // A junction or symbolic link may lead back up the tree or out of it.
            if (handle.attributes() & attribute_reparse_point) continue;
            Text sub = folder + name;
            search_files(results, sub, pattern, true, mask);
        }
    }
    find_close(handle);
    return results.size();
}

