// How the window-free core talks to whoever runs it: it tells what it found,
// copied and could not copy, and asks whether it should stop. A run works on
// a thread of its own, so whoever implements this passes the word on without
// waiting (a window is never touched from here).
#pragma once

#include <cstdint>

#include "host/text.h"

class Report {
public:
    virtual ~Report() = default;

    // Extraction: a type's files are found (before they are copied).
    virtual void type_found(const Text& extension, std::int32_t count) { (void)extension, (void)count; }
    // One of them could not be copied.
    virtual void copy_failed(const Text& path) { (void)path; }
    // After each file of the type (or of a clearing), copied or not: done of count.
    virtual void progress(std::int32_t done, std::int32_t count) { (void)done, (void)count; }
    // Whether the run should stop at this file boundary (the program is about
    // to end): it then cleans up after itself and returns.
    virtual bool stop_requested() const { return false; }
};
