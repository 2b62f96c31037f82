// How the window-free core talks to whoever runs it: it hands back the moments
// to answer the windows, and tells what it found, copied and could not copy.
#pragma once

#include <cstdint>

#include "host/text.h"

class Report {
public:
    virtual ~Report() = default;

    // Between two file operations (and at folder boundaries of a search): a
    // moment to answer whatever messages wait.
    virtual void answer_messages() = 0;
    // In the middle of one long copy: the same; false asks the copy to stop.
    virtual bool answer_messages_within() = 0;
    // Whether the run should stop at this file boundary (the program is about
    // to end): it then cleans up after itself and returns.
    virtual bool stop_requested() { return false; }

    // Extraction: a type's files are found (before they are copied).
    virtual void type_found(const Text& extension, std::int32_t count) { (void)extension, (void)count; }
    // One of them could not be copied.
    virtual void copy_failed(const Text& path) { (void)path; }
    // After each file of the type, copied or not: done of count.
    virtual void progress(std::int32_t done, std::int32_t count) { (void)done, (void)count; }
};
