// One run at a time in the program (see run_guard.h).
#include "extract/run_guard.h"

namespace {

Report* running = nullptr;

}  // namespace

RunGuard::RunGuard(Report& report)
{
    if (running) return;
    running = &report;
    held_ = true;
}

RunGuard::~RunGuard() { release(); }

void RunGuard::release()
{
    if (held_) running = nullptr;
    held_ = false;
}

Report* RunGuard::current() { return running; }

bool run_in_progress() { return running != nullptr; }
bool run_allows_close() { return running == nullptr; }
