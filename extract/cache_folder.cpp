// Which folder is the cache, and what below it the program never enters.
#include "extract/cache_folder.h"

#include "extract/names.h"
#include "host/paths.h"
#include "host/system_paths.h"
#include "host/user_folders.h"

namespace {

// A folder's spellings that count: its full long path and, where the system
// can tell, the place it leads to.
std::vector<Text> spellings(const Text& folder)
{
    std::vector<Text> out;
    for (const Text& s : {long_full_path(folder), final_path(folder)})
        if (!s.empty()) out.push_back(s);
    return out;
}

}  // namespace

Text usable_cache_folder(const Text& registry_value, const Text& program_folder)
{
    if (!is_usable_cache_folder(registry_value) || !is_usable_cache_folder(full_path(registry_value))) return Text();
    const std::vector<Text> cache = spellings(registry_value);
    if (cache.empty()) return Text();
    const std::vector<Text> program = spellings(program_folder);
    for (const Text& c : cache)
        for (const Text& p : program) {
            const PathRelation r = path_relation(c, p);
            if (r == PathRelation::same || r == PathRelation::inside) return Text();
        }
    // The cache the system names is always one; only another folder is
    // compared with the user's and the system's own (which loads the shell).
    const Text internet_cache = internet_cache_folder();
    const std::vector<Text> internet_cache_spellings = spellings(internet_cache);
    bool named_by_the_system = false;
    for (const Text& c : cache)
        for (const Text& i : internet_cache_spellings)
            named_by_the_system = named_by_the_system || path_relation(c, i) == PathRelation::same;
    if (!named_by_the_system) {
        const std::vector<Text> guarded = guarded_folders();
        for (const Text& c : cache)
            if (!is_clear_of_guarded_folders(c, guarded, internet_cache)) return Text();
    }
    Text folder = cache.front();
    if (!ends_with_backslash(folder)) folder += '\\';
    return folder;
}

std::vector<Text> folders_never_searched(const Text& cache_folder, const Text& program_folder)
{
    std::vector<Text> skipped;
    if (cache_folder.empty()) return skipped;
    const Text cache_long = long_full_path(cache_folder), program_long = long_full_path(program_folder);
    if (path_relation(program_long, cache_long) == PathRelation::inside) skipped.push_back(program_long);
    // Through a link the program's folder may lie below the place the cache
    // leads to while its own path does not show it: name it below the cache.
    const Text cache_final = final_path(cache_folder), program_final = final_path(program_folder);
    if (!cache_final.empty() && !program_final.empty() &&
        path_relation(program_final, cache_final) == PathRelation::inside) {
        const Text below = path_key(program_final).substr(path_key(cache_final).size());
        skipped.push_back(path_key(cache_long) + below);
    }
    return skipped;
}
