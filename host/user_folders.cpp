// The user's folders and the shell (see user_folders.h).
#include "host/user_folders.h"

#include <windows.h>
#include <shlobj.h>

#include "host/late_bound.h"
#include "host/registry.h"
#include "host/system_paths.h"

Text internet_cache_folder()
{
    // SHGetFolderPath(CSIDL_INTERNET_CACHE) would also rewrite the "Shell
    // Folders" copy of the cache's place, the very value the program reads
    // at start-up. Where the system keeps the place itself is read instead.
    return read_registry_text(RegistryRoot::current_user,
                              "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders\\Cache");
}

std::vector<Text> guarded_folders()
{
    static const int guarded[] = {
        CSIDL_PROFILE,       CSIDL_DESKTOPDIRECTORY, CSIDL_PERSONAL,      CSIDL_MYPICTURES,
        CSIDL_MYMUSIC,       CSIDL_MYVIDEO,          CSIDL_APPDATA,       CSIDL_LOCAL_APPDATA,
        CSIDL_WINDOWS,       CSIDL_SYSTEM,           CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILESX86,
        CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_COMMON_DOCUMENTS,
    };
    std::vector<Text> folders;
    const auto folder_path = shell_functions().folder_path;
    if (!folder_path) return folders;
    auto guard = [&](const Text& folder) {
        if (folder.empty()) return;
        // The same folder reached through a link is guarded as well.
        const Text leads_to = final_path(folder);
        folders.push_back(folder);
        if (!leads_to.empty()) folders.push_back(leads_to);
    };
    for (int csidl : guarded) {
        char buffer[MAX_PATH + 1] = "";
        if (SUCCEEDED(folder_path(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer))) guard(buffer);
    }
    // A 32-bit program on 64-bit Windows is told "Program Files (x86)" for
    // both program files folders; the 64-bit one is named only here (Windows 7 on).
    char buffer[MAX_PATH + 1] = "";
    const DWORD n = GetEnvironmentVariableA("ProgramW6432", buffer, sizeof buffer);
    if (n > 0 && n < sizeof buffer) guard(buffer);
    return folders;
}

namespace {

// The shell may hand a verb to an extension, which needs COM on this thread.
// Both are loaded when the shell is first asked to open something.
void shell_execute(HWND owner, const Text& target, const char* directory)
{
    start_com_once();
    if (const auto execute = shell_functions().execute)
        execute(owner, "open", target.c_str(), nullptr, directory, SW_SHOWNORMAL);
}

}  // namespace

void shell_open(const Text& path) { shell_execute(nullptr, path, ""); }

void open_web_address(const Text& address)
{
    HWND owner = FindWindowExA(nullptr, nullptr, nullptr, "Microsoft Internet Explorer");
    shell_execute(owner, address, nullptr);
}
