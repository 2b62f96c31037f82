// Functions of system DLLs looked up on first use, so that a DLL is loaded only
// by what needs it (not at every start-up), and a function a Windows version
// lacks is simply missing (null) there. Each DLL comes from the system folder
// only: the program runs from a download folder, where anyone may have left a
// DLL of the same name.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <cstring>

// Takes the program's own folder and the current one out of the search for
// every DLL loaded from here on (only the current one where the first function
// is missing: XP, and Vista and 7 without KB2533623; XP before SP1 lacks both).
// Called first at start-up, before anything can load a DLL.
inline void restrict_dll_search()
{
    using DefaultDirectoriesFunction = BOOL(WINAPI*)(DWORD);
    using DirectoryFunction = BOOL(WINAPI*)(LPCSTR);
    constexpr DWORD search_system32 = 0x800;  // LOAD_LIBRARY_SEARCH_SYSTEM32
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    if (!kernel) return;
    const auto set_default = reinterpret_cast<DefaultDirectoriesFunction>(
        reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
    if (set_default && set_default(search_system32)) return;
    // The next best on XP SP1 and later: the current folder leaves the search.
    const auto set_directory =
        reinterpret_cast<DirectoryFunction>(reinterpret_cast<void*>(GetProcAddress(kernel, "SetDllDirectoryA")));
    if (set_directory) set_directory("");
}

// The system DLL of that name, loaded by its full path in the system folder;
// its own dependencies are then looked for in that folder first as well, on XP too.
inline HMODULE system_module(const char* dll)
{
    char path[MAX_PATH + 1];
    const UINT n = GetSystemDirectoryA(path, MAX_PATH);
    const std::size_t name_size = std::strlen(dll) + 1;
    if (n == 0 || n + 1 + name_size > sizeof path) return nullptr;
    path[n] = '\\';
    std::memcpy(path + n + 1, dll, name_size);
    HMODULE module = GetModuleHandleA(path);
    return module ? module : LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

template <typename Function>
Function system_function(const char* dll, const char* name)
{
    HMODULE module = system_module(dll);
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

// COM on this thread, apartment-threaded as the shell wants it, started the
// first time something needs it (ole32 is loaded then). False where it cannot
// be started.
inline bool start_com_once()
{
    static int started = -1;
    if (started < 0) {
        using InitializeFunction = HRESULT(WINAPI*)(LPVOID, DWORD);
        const auto initialize = system_function<InitializeFunction>("ole32.dll", "CoInitializeEx");
        started = initialize && SUCCEEDED(initialize(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
    }
    return started > 0;
}
