// Functions that some Windows versions lack, or that live in DLLs the program
// loads only when it needs them, looked up once in one place. A function that
// is missing on this system is null. DLLs that are not loaded already come
// from the system folder only (system_dll.h).
#pragma once

#include <windows.h>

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

// kernel32 (Windows Vista and later) and ntdll: both are in every process.
struct FileFunctions {
    DWORD(WINAPI* final_path_of_handle)(HANDLE, LPSTR, DWORD, DWORD) = nullptr;  // GetFinalPathNameByHandleA
    int(WINAPI* compare_ordinal)(LPCWSTR, int, LPCWSTR, int, BOOL) = nullptr;     // CompareStringOrdinal
    LONG(NTAPI* create_file)(PHANDLE, ACCESS_MASK, NtObjectAttributes*, NtIoStatus*, PLARGE_INTEGER, ULONG, ULONG,
                             ULONG, ULONG, PVOID, ULONG) = nullptr;  // NtCreateFile
    LONG(NTAPI* query_object)(HANDLE, int, PVOID, ULONG, PULONG) = nullptr;          // NtQueryObject
    LONG(NTAPI* set_information_file)(HANDLE, NtIoStatus*, PVOID, ULONG, int) = nullptr;  // NtSetInformationFile

    // Whether a handle can be asked where it leads and deleted through: what
    // removal within a folder needs (Windows Vista and later; Wine).
    bool removal_within() const
    {
        return final_path_of_handle && compare_ordinal && create_file && query_object && set_information_file;
    }
};
const FileFunctions& file_functions();
