// Decisions about names and paths that need no Windows: which registry texts
// name a cache, which custom extensions are allowed, and the numbered names
// that keep equal bare names apart.
#pragma once

#include <vector>

#include "host/text.h"

// Whether a registry text names a usable cache folder: a full path (from a
// drive's root, or a network share) that is not a bare drive, a drive's root
// or a network share's root, and not empty or only spaces. Ask it
// of the text and of its full path, so "C:\\x\\.." is seen as the root too.
bool is_usable_cache_folder(const Text& folder);

// Whether a custom extension stays a plain name: no control character and none
// of \ / : * ? " < > |, looked for character by character over GBK text (a
// byte after a lead byte that cannot be a trail byte is looked at on its own).
bool is_valid_custom_extension(const Text& extension);

// Whether a custom extension names one: empty (names without a dot) or
// holding something besides dots and spaces, which path parsing drops.
bool names_an_extension(const Text& extension);

// Whether a file belongs to a type: its long name, without the final dots and
// spaces that path parsing drops, ends in "." and the extension (single-byte
// letters compared without regard to case, the dot starting a character). The
// empty extension takes the names without any dot.
bool has_extension(const Text& name, const Text& extension);

// The k-th name for a bare file name (k >= 2): "stem (k).ext", split at the
// last dot, or "name (k)" without a dot.
Text numbered_name(const Text& name, int k);

// The bare name of a path: what follows its last backslash (one that starts a
// character, not a 0x5C trail byte), or the whole path when it has none.
Text bare_name(const Text& path);

// The folder an extraction of this extension fills: the extension followed by 文件.
Text type_folder_name(const Text& extension);

// Whether a folder may serve as the cache, which is listed and whose files
// 清空IE缓存文件 deletes: never one of the user's or the system's own folders
// (guarded), nor a folder that holds one. A folder inside a guarded one is
// fine. The folder the system names as the Internet cache is always accepted.
bool is_clear_of_guarded_folders(const Text& cache, const std::vector<Text>& guarded, const Text& internet_cache);
