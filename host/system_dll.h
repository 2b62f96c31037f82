// Functions of system DLLs looked up on first use, so that a DLL is loaded only
// by what needs it (not at every start-up), and a function a Windows version
// lacks is simply missing (null) there.
#pragma once

#include <windows.h>

template <typename Function>
Function system_function(const char* dll, const char* name)
{
    HMODULE module = GetModuleHandleA(dll);
    if (!module) module = LoadLibraryA(dll);
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}
