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
