// Runs of 提取 as the window tests drive them: every message box read and
// answered until the run is over, the rows and reports it left, the promises
// any run keeps, and a way to hold the program still while clicks queue up.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/driver.h"

struct RunSeen {
    std::vector<MessageBoxSeen> boxes;  // in the order they came
    std::vector<Text> rows;             // the result window's rows afterwards (none when it went)
};

// Clicks 提取 and answers every message box until the run is over: the run
// ends by unticking end_marker (a fixed type box ticked for it), or with a
// box that refuses it.
RunSeen extract_and_answer(Program& program, HWND end_marker);
// The same for a run that was started already.
RunSeen answer_until_the_run_ends(Program& program, HWND end_marker);

// The N of "注意：有N个文件未能复制…", or 0 when no such box came.
int failed_copies(const RunSeen& seen);

// Splits "EXT-文件 N 个" at its last "-".
std::pair<Text, int> parse_row(const Text& row);

// The promises of a run, whatever the cache held: the program folder holds the
// program and one flat type folder per row; every file a row counts is in its
// folder or counted as not copied. Gives the files copied.
int expect_nothing_lost(const Program& program, const RunSeen& seen);

void tick_all_fixed(Program& program);
void expect_exit_code_zero(Program& program);

// Suspends the program's main thread for as long as it lives. Nothing may be
// sent to the program meanwhile (it could not answer): find every handle first.
class PausedProgram {
public:
    explicit PausedProgram(const Program& program);
    ~PausedProgram();
    PausedProgram(const PausedProgram&) = delete;
    PausedProgram& operator=(const PausedProgram&) = delete;

private:
    HANDLE thread_;
};
