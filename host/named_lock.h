// A lock one process at a time holds, named after a path.
#pragma once

#include "host/text.h"

// A lock that one process at a time holds, named after a text (a path's
// spelling does not matter). Given back on release, at destruction or when
// the process ends.
class NamedLock {
public:
    NamedLock() = default;
    ~NamedLock() { release(); }
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    // True when this process holds the lock now (or held it already).
    bool take(const Text& purpose, const Text& path);
    void release();

private:
    void* handle_ = nullptr;
};
