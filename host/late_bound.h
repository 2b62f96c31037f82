// Every function the program looks up at run time, in one place: those some
// Windows versions lack, and those of DLLs loaded only when first needed (not
// at every start-up). A function missing on this system is null. A DLL that
// is not loaded yet comes from the system folder, by its full path, never from
// the program's folder: the program runs from download folders, where anyone
// may have left a DLL of the same name.
#pragma once

#include <windows.h>
#include <objbase.h>

// The NT calls behind the file functions, for what the Win32 ones cannot
// say: open relative to a folder's handle, without the path rules of Win32
// names; the name of what a handle leads to; delete through a handle.
struct NtUnicodeString {
    USHORT length;  // in bytes, without a final NUL
    USHORT maximum_length;
    PWSTR buffer;
};
struct NtObjectAttributes {
    ULONG length;
    HANDLE root;
    NtUnicodeString* name;
    ULONG attributes;
    PVOID security_descriptor;
    PVOID security_quality_of_service;
};
struct NtIoStatus {
    union {
        LONG status;
        PVOID pointer;
    };
    ULONG_PTR information;
};

// kernel32 and ntdll, which every process has loaded.
struct SystemFunctions {
    // Windows 8, and Vista and 7 with KB2533623.
    BOOL(WINAPI* set_default_dll_directories)(DWORD) = nullptr;  // SetDefaultDllDirectories
    // Windows XP SP1 and later.
    BOOL(WINAPI* set_dll_directory)(LPCSTR) = nullptr;  // SetDllDirectoryA
    // Windows Vista and later.
    DWORD(WINAPI* final_path_of_handle)(HANDLE, LPSTR, DWORD, DWORD) = nullptr;  // GetFinalPathNameByHandleA
    int(WINAPI* compare_ordinal)(LPCWSTR, int, LPCWSTR, int, BOOL) = nullptr;     // CompareStringOrdinal
    // ntdll, on every version.
    LONG(NTAPI* create_file)(PHANDLE, ACCESS_MASK, NtObjectAttributes*, NtIoStatus*, PLARGE_INTEGER, ULONG, ULONG,
                             ULONG, ULONG, PVOID, ULONG) = nullptr;                   // NtCreateFile
    LONG(NTAPI* query_object)(HANDLE, int, PVOID, ULONG, PULONG) = nullptr;          // NtQueryObject
    LONG(NTAPI* set_information_file)(HANDLE, NtIoStatus*, PVOID, ULONG, int) = nullptr;  // NtSetInformationFile

    // Whether a handle can be asked where it leads and deleted through: what
    // removal within a folder needs (Windows Vista and later; Wine).
    bool removal_within() const
    {
        return final_path_of_handle && compare_ordinal && create_file && query_object && set_information_file;
    }
};
const SystemFunctions& system_functions();

// ole32, loaded on the first call.
struct ComFunctions {
    HRESULT(WINAPI* initialize)(LPVOID, DWORD) = nullptr;                                 // CoInitializeEx
    HRESULT(WINAPI* create_instance)(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*) = nullptr;  // CoCreateInstance
};
const ComFunctions& com_functions();

// shell32, loaded on the first call (with ole32 first: see late_bound.cpp).
struct ShellFunctions {
    HRESULT(WINAPI* folder_path)(HWND, int, HANDLE, DWORD, LPSTR) = nullptr;                  // SHGetFolderPathA
    HINSTANCE(WINAPI* execute)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT) = nullptr;  // ShellExecuteA
};
const ShellFunctions& shell_functions();

// Takes the program's own folder and the current one out of the search for
// every DLL loaded from here on (only the current one where the first function
// is missing: XP, and Vista and 7 without KB2533623; XP before SP1 lacks both).
// Called first at start-up, before anything can load a DLL.
void restrict_dll_search();

// COM on this thread, apartment-threaded as the shell wants it, started the
// first time something needs it (ole32 is loaded then). False where it cannot
// be started.
bool start_com_once();
