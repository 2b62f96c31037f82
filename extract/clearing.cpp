// Clearing without windows (see clearing.h).
#include "extract/clearing.h"

#include "extract/run_guard.h"
#include "host/files.h"

std::int32_t delete_cache_files(const TextList& files, const Text& cache_folder, Report& report)
{
    RunGuard guard(report);
    if (!guard.held()) return -1;
    const int n = size(files);
    const Text within = final_path(cache_folder);
    for (int i = 1; i <= n; ++i) {
        delete_file_within(files.at(i), within);
        report.progress(i, n);
        report.answer_messages();
    }

    std::int32_t left_over = 0;
    for (int i = 1; i <= n; ++i) {
        if (is_file(files.at(i))) ++left_over;
        report.answer_messages();
    }
    return left_over;
}
