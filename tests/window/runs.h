// Runs of 提取 and 清空IE缓存文件 as the window tests drive them: the fixed
// types and their boxes, every message box read and answered until the run is
// over, the rows and reports it left, the promises any run keeps, and a way to
// hold the program still while clicks queue up.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/driver.h"

// The fifteen fixed types in the order of the main window, each with the
// caption of its box.
struct FixedType {
    const char* type;
    const char* caption;
};
extern const FixedType fixed_types[15];

// The caption of a fixed type's box ("FLV" -> "FLV视频文件").
const char* caption_of(const char* type);
// Clicks the boxes of the fixed types and checks that each is ticked.
void tick(Program& program, const std::vector<const char*>& types);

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
// Ticks the fixed types and runs them: the first type's box is the end marker.
RunSeen extract_types(Program& program, const std::vector<const char*>& types);

// Fails the test for each message box that is up once everything posted to
// the program before has been handled.
void expect_no_message_box(Program& program);

// Clicks 清空IE缓存文件, then reads, checks and answers the box that ends the
// clearing: its title and text, no icon, only an OK button; no other box is
// left behind it.
void clear_and_expect(Program& program, const Text& title, const Text& text);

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
