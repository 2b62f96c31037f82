// One run at a time in the program, an extraction or a clearing. While one is
// under way its report answers the windows' messages, so every command that
// starts a run, and every close request, checks here first and waits.
#pragma once

#include "extract/report.h"

class RunGuard {
public:
    // Takes the guard for this run unless another run holds it.
    explicit RunGuard(Report& report);
    ~RunGuard();
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

    bool held() const { return held_; }
    // Gives the guard up before the end of this object's life.
    void release();
    // The report of the run under way, or null.
    static Report* current();

private:
    bool held_ = false;
};

// True while a run is under way.
bool run_in_progress();
// Whether a close request may be honoured now (no run is under way).
bool run_allows_close();
