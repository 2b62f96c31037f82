// The one table of functions looked up at run time (see late_bound.h).
#include "host/late_bound.h"

#include <cstring>

namespace {

// The system DLL of that name, loaded by its full path in the system folder;
// its own dependencies are then looked for in that folder first as well, on XP too.
HMODULE system_module(const char* dll)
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
void look_up(Function& function, HMODULE module, const char* name)
{
    function = module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

}  // namespace

const SystemFunctions& system_functions()
{
    static const SystemFunctions functions = [] {
        SystemFunctions f;
        const HMODULE kernel = GetModuleHandleA("kernel32.dll");
        const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
        look_up(f.set_default_dll_directories, kernel, "SetDefaultDllDirectories");
        look_up(f.set_dll_directory, kernel, "SetDllDirectoryA");
        look_up(f.final_path_of_handle, kernel, "GetFinalPathNameByHandleA");
        look_up(f.compare_ordinal, kernel, "CompareStringOrdinal");
        look_up(f.create_file, ntdll, "NtCreateFile");
        look_up(f.query_object, ntdll, "NtQueryObject");
        look_up(f.set_information_file, ntdll, "NtSetInformationFile");
        return f;
    }();
    return functions;
}

const ComFunctions& com_functions()
{
    static const ComFunctions functions = [] {
        ComFunctions f;
        const HMODULE ole32 = system_module("ole32.dll");
        look_up(f.initialize, ole32, "CoInitializeEx");
        look_up(f.create_instance, ole32, "CoCreateInstance");
        return f;
    }();
    return functions;
}

const ShellFunctions& shell_functions()
{
    static const ShellFunctions functions = [] {
        ShellFunctions f;
        // Shell32 loads ole32 on its first calls, and Wine then searches the
        // program's folder first whatever the restriction; one loaded already
        // from the system folder is used instead.
        com_functions();
        const HMODULE shell32 = system_module("shell32.dll");
        look_up(f.folder_path, shell32, "SHGetFolderPathA");
        look_up(f.execute, shell32, "ShellExecuteA");
        return f;
    }();
    return functions;
}

void restrict_dll_search()
{
    constexpr DWORD search_system32 = 0x800;  // LOAD_LIBRARY_SEARCH_SYSTEM32
    const SystemFunctions& system = system_functions();
    if (system.set_default_dll_directories && system.set_default_dll_directories(search_system32)) return;
    // The next best on XP SP1 and later: the current folder leaves the search.
    if (system.set_dll_directory) system.set_dll_directory("");
}

bool start_com_once()
{
    static int started = -1;
    if (started < 0) {
        const auto initialize = com_functions().initialize;
        started = initialize && SUCCEEDED(initialize(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
    }
    return started > 0;
}
