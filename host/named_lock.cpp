// The named lock (see named_lock.h).
#include "host/named_lock.h"

#include <windows.h>

#include <cstdint>

#include "host/paths.h"

bool NamedLock::take(const Text& purpose, const Text& path)
{
    if (handle_) return true;
    // Object names cannot hold a backslash: the path's one spelling is hashed (FNV-1a).
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : path_key(path)) hash = (hash ^ c) * 1099511628211ull;
    char name[96];
    wsprintfA(name, "Tessorel.%s.%08lx%08lx", purpose.c_str(), static_cast<unsigned long>(hash >> 32),
              static_cast<unsigned long>(hash & 0xFFFFFFFFu));
    HANDLE mutex = CreateMutexA(nullptr, FALSE, name);
    if (!mutex) return false;
    DWORD waited = WaitForSingleObject(mutex, 0);
    // An abandoned lock belonged to a program that ended mid-run: it is free now.
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        CloseHandle(mutex);
        return false;
    }
    handle_ = mutex;
    return true;
}

void NamedLock::release()
{
    if (!handle_) return;
    ReleaseMutex(static_cast<HANDLE>(handle_));
    CloseHandle(static_cast<HANDLE>(handle_));
    handle_ = nullptr;
}
