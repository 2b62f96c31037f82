// Runs of 提取 as the window tests drive them (see runs.h).
#include "window/runs.h"

#include <cstdlib>
#include <set>
#include <string>

#include "support/temp_tree.h"
#include "window/texts.h"

// One entry per box of the main window. The types are matched by exact text, so lookups are
// case-sensitive: "flv" is not found.
const FixedType fixed_types[15] = {
    {"FLV", "FLV视频文件"}, {"SWF", "SWF动画文件"}, {"MPG", "MPG视频文件"}, {"RM", "RM视频文件"},
    {"RMVB", "RMVB视频文件"}, {"WMV", "WMV视频文件"}, {"AVI", "AVI视频文件"}, {"MP3", "MP3文件"},
    {"WAV", "WAV文件"},     {"WMA", "WMA文件"},     {"JPG", "JPG文件"},     {"BMP", "BMP文件"},
    {"GIF", "GIF文件"},     {"PNG", "PNG文件"},     {"ICO", "ICO文件"},
};

// Scans the table linearly. An unknown type throws DriverFailure, so a mistyped type stops the
// test at the driver.
const char* caption_of(const char* type)
{
    for (const FixedType& f : fixed_types)
        if (std::string(f.type) == type) return f.caption;
    throw DriverFailure(std::string("no fixed type ") + type);
}

void tick(Program& program, const std::vector<const char*>& types)
{
    // All boxes are clicked first and the program settles once, so the clicks queue up together
    // before any check.
    for (const char* type : types) click(program.control("Button", caption_of(type)));
    program.settle();
    // ASSERT_TRUE returns from tick at the first box found unticked; that box's type is named in
    // the failure.
    for (const char* type : types) ASSERT_TRUE(is_ticked(program.control("Button", caption_of(type)))) << type;
}

RunSeen extract_and_answer(Program& program, HWND end_marker)
{
    click(program.control("Button", extract_button));
    return answer_until_the_run_ends(program, end_marker);
}

RunSeen answer_until_the_run_ends(Program& program, HWND end_marker)
{
    // refused stays true once set, so a later box cannot undo it.
    RunSeen seen;
    bool refused = false;
    wait_until(
        [&] {
            // The predicate answers at most one box per call and returns false, so wait_until
            // polls again and each new box is read in turn.
            for (HWND b : program.message_boxes()) {
                MessageBoxSeen box = read_message_box(b);
                seen.boxes.push_back(box);
                refused = refused || box.text == refused_text || box.text == dots_only_text || box.text == busy_text;
                answer_message_box(box);
                // Waiting for the box to close keeps the next poll from reading and recording the
                // same box twice.
                wait_until([&] { return !IsWindow(b); }, "the message box to close");
                return false;
            }
            // The run is over on a refusing box (refused, dots only or busy) or once the program
            // has unticked the end marker.
            return refused || !is_ticked(end_marker);
        },
        "the run to end");
    expect_no_message_box(program);
    // rows stays empty when the result window is absent or hidden.
    if (HWND result = program.find_window(result_class)) {
        if (is_visible(result)) seen.rows = rows(find_control_by_index(result, "ListBox", 0));
    }
    return seen;
}

RunSeen extract_types(Program& program, const std::vector<const char*>& types)
{
    // types.at(0) throws on an empty list. The marker handle is taken before ticking.
    HWND end_marker = program.control("Button", caption_of(types.at(0)));
    tick(program, types);
    return extract_and_answer(program, end_marker);
}

void expect_no_message_box(Program& program)
{
    // Settling first lets boxes posted by earlier clicks show up before the check.
    program.settle();
    for (HWND b : program.message_boxes()) ADD_FAILURE() << "unexpected message box: " << read_message_box(b).text;
}

void clear_and_expect(Program& program, const Text& title, const Text& text)
{
    click(program.control("Button", clear_cache_button));
    MessageBoxSeen box = program.wait_for_message_box();
    EXPECT_EQ(box.title, title);
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.icon, nullptr) << "a plain message";
    EXPECT_EQ(box.buttons.size(), 1u) << "only an OK button";
    answer_message_box(box);
    wait_until([&] { return !IsWindow(box.hwnd); }, "the message to close");
    expect_no_message_box(program);
}

int failed_copies(const RunSeen& seen)
{
    int n = 0;
    for (const MessageBoxSeen& box : seen.boxes) {
        const Text& t = box.text;
        const Text prefix = "注意：有", suffix = "个文件未能复制（文件正在使用、无法读取或无法建立文件夹）。";
        // The text must be longer than prefix plus suffix, so at least one character of count lies
        // between them. Matching boxes are summed. For example, "注意：有3个…。" adds 3. A non-numeric
        // middle makes stoi throw.
        if (t.size() > prefix.size() + suffix.size() && t.compare(0, prefix.size(), prefix) == 0 &&
            t.compare(t.size() - suffix.size(), suffix.size(), suffix) == 0) {
            EXPECT_EQ(box.title, prompt_title);
            n += std::stoi(t.substr(prefix.size(), t.size() - prefix.size() - suffix.size()));
        }
    }
    return n;
}

std::pair<Text, int> parse_row(const Text& row)
{
    int dash = find_last(row, "-");
    const Text middle = "-文件 ";
    EXPECT_GT(dash, 0) << row;
    Text extension = left(row, dash - 1);
    Text rest = right(row, length(row) - dash + 1);
    EXPECT_EQ(rest.compare(0, middle.size(), middle), 0) << row;
    // For "JPG-文件 1000 个", atoi stops at the space before "个" and gives 1000. Splitting at the
    // last "-" keeps an extension that holds "-" whole.
    return {extension, std::atoi(rest.c_str() + middle.size())};
}

int expect_nothing_lost(const Program& program, const RunSeen& seen)
{
    TreeSnapshot tree = snapshot_tree(program.folder());
    std::set<Text> type_folders;
    int found = 0;
    for (const Text& row : seen.rows) {
        auto [extension, count] = parse_row(row);
        type_folders.insert(extension + "文件");
        found += count;
    }
    int copied = 0;
    // Top-level entries must be folders named by a row. Deeper entries count as copies only if
    // their parent is such a folder, so a nested subfolder's path fails the check.
    for (const auto& [path, content] : tree) {
        if (path == "Tessorel.exe") continue;
        int cut = find_last(path, "\\");
        if (cut < 0) {
            EXPECT_EQ(content, "<dir>") << path << " is a file the run put in the program folder";
            EXPECT_TRUE(type_folders.count(path)) << path << " is no type folder of this run";
            continue;
        }
        EXPECT_TRUE(type_folders.count(left(path, cut - 1))) << path << " lies outside the type folders";
        EXPECT_NE(content, "<dir>") << path << ": a type folder holds a folder";
        ++copied;
    }
    // Every file a row counts must show up as a copy or in the "未能复制" boxes.
    EXPECT_EQ(copied + failed_copies(seen), found) << "files found but neither copied nor reported";
    return copied;
}

void tick_all_fixed(Program& program)
{
    click(program.control("Button", select_all));
    program.settle();
}

void expect_exit_code_zero(Program& program)
{
    click(program.control("Button", exit_button));
    EXPECT_EQ(program.wait_for_exit(), 0u);
}

PausedProgram::PausedProgram(const Program& program)
    : thread_(OpenThread(THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT, FALSE, program.thread_id()))
{
    // SuspendThread signals failure with (DWORD)-1.
    if (!thread_ || SuspendThread(thread_) == static_cast<DWORD>(-1))
        throw DriverFailure("could not suspend the program's thread");
    // Asking for the context waits until the thread has really stopped.
    CONTEXT context{};
    context.ContextFlags = CONTEXT_CONTROL;
    // The context itself is discarded; CONTEXT_CONTROL is only the smallest set to request.
    GetThreadContext(thread_, &context);
}

PausedProgram::~PausedProgram()
{
    // One resume balances the single suspend in the constructor.
    ResumeThread(thread_);
    CloseHandle(thread_);
}
