// Paths as the system resolves them: the program's folder, absolute and long
// forms, where a path really leads, and the limit of the ANSI functions.
#pragma once

#include "host/text.h"

// The folder that holds the program's file, without a final backslash.
Text program_directory();

// The absolute form of path (GetFullPathNameA), or empty text.
Text full_path(const Text& path);
// The absolute form with short (8.3) names written long where the path exists.
Text long_full_path(const Text& path);
// Where path really leads once every link on its way is followed, as the
// system names it ("\\?\C:\..."); empty text when the system cannot say
// (Windows XP has no way to ask, some network drives do not answer).
Text final_path(const Text& path);
// The same for a handle the caller opened (a HANDLE).
Text final_path_of(void* handle);

// Whether the ANSI file functions take path whole: they refuse one past
// MAX_PATH characters, while a copy may still write such a path, which could
// then be neither renamed nor deleted.
bool fits_path_limit(const Text& path);

// Makes path the process's current directory.
bool set_current_directory(const Text& path);
