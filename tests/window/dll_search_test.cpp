// A DLL left beside the program (in a download folder, say) must never be
// loaded by it. The test plants a marker DLL there under the names of system
// DLLs that the program and the shell load on its paths, has Wine prefer a DLL
// found there for each of those names (as Windows does for any DLL that is not
// a KnownDLL), and drives start-up, an extraction, the double-click that opens
// a folder in the shell, and a clearing. The marker writes down every load.
#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/driver.h"
#include "support/temp_tree.h"
#include "window/cache_fixture.h"
#include "window/runs.h"
#include "window/texts.h"

namespace {

// What the program (shell32, ole32 and what they pull in) and Wine's user32,
// uxtheme and shell load on these paths (seen with WINEDEBUG=+loaddll), and
// what the Windows shell loads to open a folder (dwmapi, propsys). Wine's
// user32 loads version.dll before the program's first instruction: it is
// planted too, and its early load shows that Wine takes planted DLLs at all
// (else this test would prove nothing). Left out:
// the program's static imports, and imm32, which Wine's user32 also takes
// before the program runs and calls at once, so a fake one stops the program
// before it can do anything.
const char* const planted_dlls[] = {
    "shell32", "ole32",    "oleaut32", "shlwapi",  "comctl32", "uxtheme",  "dwmapi",        "propsys", "rpcrt4",
    "shcore",  "comdlg32", "combase",  "winspool", "msimg32",  "actxprxy", "explorerframe", "version",
};

struct MarkerLine {
    Text dll;
    Text current_directory;
    DWORD process = 0;
};

// The lines the marker DLL wrote: "<its name>|<current directory>|<process id>".
std::vector<MarkerLine> read_marker_lines(const Text& file)
{
    std::vector<MarkerLine> lines;
    std::istringstream in(read_file(file));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t first = line.find('|'), last = line.rfind('|');
        if (line.empty() || first == last) {
            ADD_FAILURE() << "a marker line of another form: " << line;
            continue;
        }
        lines.push_back({line.substr(0, first), line.substr(first + 1, last - first - 1),
                         static_cast<DWORD>(std::stoul(line.substr(last + 1)))});
    }
    return lines;
}

// A visible top-level window of another process with that title, or nullptr.
HWND window_of_another_process(DWORD program_id, const Text& title)
{
    struct Search {
        DWORD skip;
        Text title;
        HWND found;
    } search{program_id, title, nullptr};
    EnumWindows(
        [](HWND hwnd, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            DWORD pid = 0;
            GetWindowThreadProcessId(hwnd, &pid);
            if (pid != s->skip && pid != GetCurrentProcessId() && IsWindowVisible(hwnd) && window_text(hwnd) == s->title)
                s->found = hwnd;
            return s->found == nullptr;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Wine prefers a DLL found on the search path over its own for these names
// while this lives: Wine 8 reads WINEDLLOVERRIDES from the Unix environment a
// process starts with, not from the block CreateProcess hands over, so the
// prefix's own setting is used, for every process (the shell's too). Values
// the prefix had are put back.
class NativeFirst {
public:
    explicit NativeFirst(const std::vector<Text>& dlls)
    {
        if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\DllOverrides", 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                            nullptr, &key_, nullptr) != ERROR_SUCCESS)
            throw DriverFailure("cannot open Wine's DLL overrides");
        for (const Text& dll : dlls) {
            char old[256];
            DWORD type = 0, size = sizeof old;
            const bool had = RegQueryValueExA(key_, dll.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(old), &size) ==
                                 ERROR_SUCCESS && type == REG_SZ;
            saved_.push_back({dll, had, had ? Text(old, strnlen(old, size)) : Text()});
            const char value[] = "native,builtin";
            if (RegSetValueExA(key_, dll.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof value) !=
                ERROR_SUCCESS)
                throw DriverFailure("cannot set Wine's DLL override for " + dll);
        }
    }
    ~NativeFirst()
    {
        for (const Saved& s : saved_) {
            if (s.had)
                RegSetValueExA(key_, s.dll.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(s.value.c_str()),
                               static_cast<DWORD>(s.value.size() + 1));
            else
                RegDeleteValueA(key_, s.dll.c_str());
        }
        RegCloseKey(key_);
    }
    NativeFirst(const NativeFirst&) = delete;
    NativeFirst& operator=(const NativeFirst&) = delete;

private:
    struct Saved {
        Text dll;
        bool had;
        Text value;
    };
    HKEY key_ = nullptr;
    std::vector<Saved> saved_;
};

class DllBesideTheProgram : public CacheTest {
protected:
    void TearDown() override
    {
        // Also after a step that failed midway: what was loaded until then still counts.
        if (program_id) expect_no_late_loads("the end");
        RecordProperty("loaded_before_the_program", before_the_program);
        std::cout << "planted DLLs loaded before the program's code:"
                  << (before_the_program.empty() ? " none" : before_the_program) << "\n";
        if (!folder.empty()) remove_tree(folder);
        CacheTest::TearDown();
    }

    // Checks the marker lines written since the last call. The program makes its
    // own folder current as soon as the search is restricted, and was started in
    // another: a line of the program with that other folder was written before
    // any of its code ran. Every other line is a planted DLL that was loaded.
    bool expect_no_late_loads(const char* until)
    {
        const std::vector<MarkerLine> lines = read_marker_lines(folder + "\\dll_markers.txt");
        bool none = true;
        for (; lines_checked < lines.size(); ++lines_checked) {
            const MarkerLine& line = lines[lines_checked];
            if (line.process == program_id && lstrcmpiA(line.current_directory.c_str(), start_directory.c_str()) == 0) {
                before_the_program += " " + line.dll;
                continue;
            }
            none = false;
            ADD_FAILURE() << line.dll << " beside the program was loaded by "
                          << (line.process == program_id ? "the program" : "process " + std::to_string(line.process))
                          << ", current directory " << line.current_directory << ", by " << until;
        }
        return none;
    }

    Text folder;
    Text start_directory;
    DWORD program_id = 0;
    std::size_t lines_checked = 0;
    Text before_the_program;
};

TEST_F(DllBesideTheProgram, IsNeverLoadedOnceTheProgramRuns)
{
    char marker_path[MAX_PATH * 2];
    const DWORD n = GetEnvironmentVariableA("TESSOREL_MARKER_DLL", marker_path, sizeof marker_path);
    const Text marker = n < sizeof marker_path ? Text(marker_path, n) : Text();
    if (marker.empty()) GTEST_SKIP() << "TESSOREL_MARKER_DLL does not name the marker DLL";
    ASSERT_TRUE(path_exists(marker)) << marker;
    folder = make_temp_folder("tessorel_planted");
    std::vector<Text> names;
    for (const char* dll : planted_dlls) {
        const Text planted = folder + "\\" + dll + ".dll";
        ASSERT_TRUE(CopyFileA(marker.c_str(), planted.c_str(), FALSE)) << planted;
        names.push_back(dll);
    }
    write_file(cache + "\\clip.flv", "FLV\x01 planted");

    NativeFirst native_first(names);
    Program program(ProgramPlace{folder, Text()}, {});
    start_directory = program.start_directory();
    program_id = program.process_id();
    // Once a planted DLL is in, what follows is no longer the program's doing.
    program.main_window();
    if (!expect_no_late_loads("start-up")) return;
    ASSERT_NE(before_the_program.find("version.dll"), Text::npos) << "Wine took no planted DLL at all";

    RunSeen run = extract_types(program, {"FLV"});
    ASSERT_EQ(run.rows, std::vector<Text>{"FLV-文件 1 个"});
    if (!expect_no_late_loads("an extraction")) return;

    // The shell opens the type folder in a process of its own.
    double_click_row(find_control_by_index(program.wait_for_window(result_class), "ListBox", 0), 0);
    wait_until([&] { return window_of_another_process(program_id, "FLV文件") != nullptr; },
               "a window of the shell titled FLV文件");
    if (!expect_no_late_loads("a double-click on a row")) return;

    clear_and_expect(program, "信息：", "IE缓存文件清空完毕！");
    EXPECT_TRUE(program.running());
    expect_no_late_loads("a clearing");
}

}  // namespace
