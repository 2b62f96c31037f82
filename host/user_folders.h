// The user's folders and the shell: where the Internet cache is kept, the
// folders that are the user's or the system's own, and opening a folder or a
// web address as the user would.
#pragma once

#include <vector>

#include "host/text.h"

// The folder the system names as the Internet cache, from where the system
// keeps it (the user's "User Shell Folders" value, expanded); empty when unset.
Text internet_cache_folder();

// The user's and the system's own folders (profile, desktop, documents,
// pictures, music, videos, roaming and local application data, Windows and
// System, both program files, the shared desktop and documents), each also as
// its final path where that differs. Asked of the shell (SHGetFolderPathA),
// which is loaded then.
std::vector<Text> guarded_folders();

void shell_open(const Text& path);
void open_web_address(const Text& address);
