// The benchmark driver: times Tessorel.exe against bare.exe (the same Win32 work
// with nothing around it) on generated cache trees, the way a user drives it:
// start-up to the main window, "提取" of all fifteen types to the result window,
// "清空IE缓存文件" to its message box. It prints figures; it judges nothing.
//
// bench_driver --tessorel EXE --bare EXE [--i686 EXE] --work DIR --empty DIR
//              --tree NAME ROUNDS TREE CLEAR_DIR [--tree ...] [--startup-tree NAME ROUNDS TREE]
// WORK gets one program folder per executable (the type folders land there),
// EMPTY is an empty cache for the memory baseline, CLEAR_DIR holds copies of
// TREE named tessorel-<i> and bare-<i> (i = 0 .. ROUNDS), one per clearing run.
// A --startup-tree is only started on: start-up time and memory.
#include <windows.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "extract/types.h"
#include "support/driver.h"
#include "support/temp_tree.h"

namespace {

constexpr DWORD longest_wait_ms = 15 * 60 * 1000;
constexpr int empty_rounds = 3;
// Captions of the fifteen fixed-type check boxes of Tessorel's main window.
const char* const type_captions[fixed_type_count] = {"FLV视频文件", "SWF动画文件", "MPG视频文件", "RM视频文件", "RMVB视频文件",
                                       "WMV视频文件", "AVI视频文件", "MP3文件",     "WAV文件",    "WMA文件",
                                       "JPG文件",     "BMP文件",     "GIF文件",     "PNG文件",    "ICO文件"};

double now_ms()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

[[noreturn]] void fail(const std::string& what) { throw DriverFailure(what); }

// Prints like printf, turning the program's GBK texts into UTF-8 for the
// Linux side, and flushes at once so progress shows while the runs go on.
void say(const char* format, ...)
{
    char buffer[2048];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n <= 0) return;
    std::wstring wide = to_wide(Text(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1)));
    int bytes =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &utf8[0], bytes, nullptr, nullptr);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    std::fflush(stdout);
}

// Where the Internet cache is. Internet Explorer keeps its cache where the
// system names the Internet cache, so the trees are named in both values that
// say so: "Shell Folders\Cache", which both programs read, and "User Shell
// Folders\Cache", the system's own. (A Cache value that is not the system's
// Internet cache makes Tessorel also compare it with the user's folders, which
// loads the shell: a cost of its own, not this one.) The system's value is put
// back when the driver ends.
const char user_shell_folders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

void point_cache_at(const Text& folder)
{
    set_cache_value(folder);
    set_cache_value(folder, REG_EXPAND_SZ, user_shell_folders);
}

// One of the two programs measured: Tessorel or the bare yardstick.
struct Kind {
    const char* name;
    bool tessorel;
    Text exe;     // the copy in its own program folder
    Text folder;  // that folder, no final backslash
    const char* main_class;
    const char* result_class;
};

// Whether a folder of Tessorel's own (a run's staging folder, or an old type
// folder set aside) is still in the program folder.
bool own_folders_left(const Text& program_folder)
{
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA((program_folder + "\\~Tessorel-*").c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) return false;
    FindClose(h);
    return true;
}

// A running copy; ended and closed by the destructor.
class Process {
public:
    Process(const Kind& kind)
    {
        Text command_line = "\"" + kind.exe + "\"";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        if (!CreateProcessA(kind.exe.c_str(), &command_line[0], nullptr, nullptr, FALSE, 0, nullptr,
                            kind.folder.c_str(), &startup, &info))
            fail("could not start " + kind.exe + ", error " + std::to_string(GetLastError()));
        CloseHandle(info.hThread);
        handle_ = info.hProcess;
        id_ = info.dwProcessId;
    }
    ~Process()
    {
        if (WaitForSingleObject(handle_, 0) == WAIT_TIMEOUT) {
            TerminateProcess(handle_, 1);
            WaitForSingleObject(handle_, 20000);
        }
        CloseHandle(handle_);
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    HANDLE handle() const { return handle_; }
    DWORD id() const { return id_; }
    bool running() const { return WaitForSingleObject(handle_, 0) == WAIT_TIMEOUT; }

private:
    HANDLE handle_ = nullptr;
    DWORD id_ = 0;
};

// A top-level window of the process with that class, visible or not.
HWND top_window(const Process& p, const char* class_name)
{
    HWND h = nullptr;
    while ((h = FindWindowExA(nullptr, h, class_name, nullptr)) != nullptr) {
        DWORD pid = 0;
        GetWindowThreadProcessId(h, &pid);
        if (pid == p.id()) return h;
    }
    return nullptr;
}

// Polls every millisecond until a window of that class is visible; gives it
// and the time it was first seen so.
HWND wait_visible(const Process& p, const char* class_name, double& seen_at)
{
    double start = now_ms();
    HWND h = nullptr;
    for (;;) {
        if (!h || !IsWindow(h)) h = top_window(p, class_name);
        if (h && IsWindowVisible(h)) {
            seen_at = now_ms();
            return h;
        }
        if (!p.running()) fail(std::string("the program ended before showing a ") + class_name);
        if (now_ms() - start > longest_wait_ms) fail(std::string("timed out waiting for a visible ") + class_name);
        Sleep(1);
    }
}

// Waits until the program's thread has handled what was waiting and is back in its loop.
void wait_idle(HWND window)
{
    DWORD_PTR result;
    if (!SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, longest_wait_ms, &result))
        fail("the program does not answer");
}

// Asks the main window every 10 ms whether it answers (WM_NULL, given up
// after a second) and keeps the longest time between two answers and the
// longest single round trip.
struct Probe {
    HWND window;
    volatile LONG stop = 0;
    double started = 0, longest_gap = 0, longest_round_trip = 0;
    double longest_gap_ended = 0;  // when the longest gap ended, in ms after start()
    HANDLE thread = nullptr;

    static DWORD WINAPI run(void* self)
    {
        Probe& p = *static_cast<Probe*>(self);
        double last_answer = p.started;
        while (!p.stop) {
            double sent = now_ms();
            DWORD_PTR result;
            bool answered = SendMessageTimeoutA(p.window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &result) != 0;
            double back = now_ms();
            if (answered) {
                if (back - last_answer > p.longest_gap) p.longest_gap_ended = back - p.started;
                p.longest_gap = std::max(p.longest_gap, back - last_answer);
                p.longest_round_trip = std::max(p.longest_round_trip, back - sent);
                last_answer = back;
            } else if (!IsWindow(p.window)) {
                break;
            }
            Sleep(10);
        }
        // A window thought hung gets no more answers above: wait for its next one.
        DWORD_PTR result;
        if (SendMessageTimeoutA(p.window, WM_NULL, 0, 0, SMTO_NORMAL, longest_wait_ms, &result)) {
            double back = now_ms();
            if (back - last_answer > p.longest_gap) p.longest_gap_ended = back - p.started;
            p.longest_gap = std::max(p.longest_gap, back - last_answer);
        }
        return 0;
    }
    void start(HWND w)
    {
        window = w;
        started = now_ms();
        thread = CreateThread(nullptr, 0, run, this, 0, nullptr);
    }
    // The last answer comes after the window is free again, so a window busy to the end still counts.
    void finish()
    {
        InterlockedExchange(&stop, 1);
        WaitForSingleObject(thread, longest_wait_ms);
        CloseHandle(thread);
    }
};

std::map<Text, HWND> controls_by_caption(HWND window)
{
    std::map<Text, HWND> out;
    for (HWND c : all_controls(window))
        if (lstrcmpiA(class_name(c).c_str(), "Button") == 0) out[window_text(c)] = c;
    return out;
}

HWND control_named(const std::map<Text, HWND>& controls, const char* caption)
{
    auto it = controls.find(caption);
    if (it == controls.end()) fail(std::string("no button \"") + caption + "\" in the main window");
    return it->second;
}

struct Figures {
    std::vector<double> startup, extract, clear, gap, round_trip, clear_gap;
    std::vector<double> private_tree, private_empty;
};

double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}
double minimum(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
double maximum(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// Every entry the listing sees (files with read-only, hidden, system or
// archive set), walking as the programs do; desktop.ini becomes hidden and
// system on the way, as Windows keeps it.
void survey(const Text& folder, int& files, int& folders)
{
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        Text name = data.cFileName;
        if (name == "." || name == "..") continue;
        Text path = folder + "\\" + name;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            ++folders;
            survey(path, files, folders);
            continue;
        }
        if (lstrcmpiA(name.c_str(), "desktop.ini") == 0 &&
            (data.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) !=
                (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
        if (data.dwFileAttributes & 0x27) ++files;
    } while (FindNextFileA(h, &data));
    FindClose(h);
}

int count_files(const Text& folder)
{
    int n = 0;
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) return -1;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++n;
    } while (FindNextFileA(h, &data));
    FindClose(h);
    return n;
}

// Waits until p's main window is shown and the program is idle with it: the
// window, the time from start to its showing, and the private bytes then.
struct Settled {
    HWND main;
    double startup;
    double memory;
};
Settled settle(const Process& p, const Kind& kind, double start)
{
    double shown = 0;
    HWND main = wait_visible(p, kind.main_class, shown);
    wait_idle(main);
    Sleep(100);
    wait_idle(main);
    return Settled{main, shown - start, static_cast<double>(private_bytes(p.handle()))};
}

// Start-up, then (tessorel: tick every type) one extraction; the process ends after.
void extraction_run(const Kind& kind, Figures& f, bool keep)
{
    const double start = now_ms();
    Process p(kind);
    const auto [main, startup, memory] = settle(p, kind, start);

    HWND extract_button = nullptr;
    if (kind.tessorel) {
        auto controls = controls_by_caption(main);
        extract_button = control_named(controls, "提取");
        std::vector<HWND> boxes;
        for (const char* caption : type_captions) boxes.push_back(control_named(controls, caption));
        click(control_named(controls, "全部选中"));
        wait_until(
            [&] {
                for (HWND b : boxes)
                    if (!is_ticked(b)) return false;
                return true;
            },
            "every type ticked");
        // The ticks repaint now, so their drawing is not timed as extraction.
        RedrawWindow(main, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        wait_idle(main);
    }

    Probe probe;
    probe.start(main);
    double clicked = now_ms(), done = 0;
    if (kind.tessorel) click(extract_button);
    else PostMessageA(main, WM_APP + 1, 0, 0);
    wait_visible(p, kind.result_class, done);
    probe.finish();
    if (keep) {
        f.startup.push_back(startup);
        f.private_tree.push_back(memory);
        f.extract.push_back(done - clicked);
        f.gap.push_back(probe.longest_gap);
        f.round_trip.push_back(probe.longest_round_trip);
    }
    say("  %-8s start-up %8.1f ms  extraction %9.1f ms  longest gap %7.1f ms (ended %.0f ms after the click)%s\n",
        kind.name, startup, done - clicked, probe.longest_gap, probe.longest_gap_ended, keep ? "" : "  (warm-up)");
    if (kind.tessorel) {
        // Tessorel removes the previous copies after showing the result. The
        // next round starts as a user's next run would, with that done (it is
        // not timed as extraction, only printed).
        const double shown = now_ms();
        while (own_folders_left(kind.folder) && p.running()) Sleep(20);
        say("  %-8s the previous copies removed %.1f ms after the result window showed\n", kind.name,
            now_ms() - shown);
    }
}

void empty_run(const Kind& kind, Figures& f)
{
    Process p(kind);
    f.private_empty.push_back(settle(p, kind, now_ms()).memory);
}

void clearing_run(const Kind& kind, Figures& f, bool keep, const Text& copy)
{
    point_cache_at(copy);
    Process p(kind);
    double shown = 0;
    HWND main = wait_visible(p, kind.main_class, shown);
    wait_idle(main);
    HWND clear_button = kind.tessorel ? control_named(controls_by_caption(main), "清空IE缓存文件") : nullptr;
    Probe probe;
    probe.start(main);
    double clicked = now_ms(), done = 0;
    if (kind.tessorel) click(clear_button);
    else PostMessageA(main, WM_APP + 2, 0, 0);
    HWND box = wait_visible(p, "#32770", done);
    probe.finish();
    MessageBoxSeen seen = read_message_box(box);
    if (seen.title != "信息：" || seen.text != "IE缓存文件清空完毕！")
        say("  %s: unexpected message box \"%s\": \"%s\"\n", kind.name, seen.title.c_str(), seen.text.c_str());
    if (keep) {
        f.clear.push_back(done - clicked);
        f.clear_gap.push_back(probe.longest_gap);
    }
    say("  %-8s clearing %8.1f ms  longest gap %7.1f ms%s\n", kind.name, done - clicked, probe.longest_gap,
        keep ? "" : "  (warm-up)");
}

struct TreeRun {
    Text name;
    int rounds;
    Text tree;
    Text clear_dir;
};

struct Summary {
    Text name;
    double startup_ratio, extract_ratio, clear_ratio, gap_ms, clear_gap_ms, bytes_per_entry;
};

std::vector<Kind*> in_order(Kind& a, Kind& b, int round)
{
    return round % 2 == 0 ? std::vector<Kind*>{&a, &b} : std::vector<Kind*>{&b, &a};
}

// The memory baseline: both programs on an empty cache.
void empty_runs(Kind& tessorel, Kind& bare, std::map<const Kind*, Figures*>& figures, const Text& empty)
{
    point_cache_at(empty);
    for (int r = 0; r < empty_rounds; ++r)
        for (Kind* k : in_order(tessorel, bare, r)) empty_run(*k, *figures[k]);
}

// Private bytes each inventory entry adds over the empty cache.
double per_entry(const Figures& f, int entries)
{
    return entries > 0 ? (median(f.private_tree) - median(f.private_empty)) / entries : 0.0;
}

Summary run_tree(const TreeRun& t, Kind& tessorel, Kind& bare, const Text& empty)
{
    int entries = 0, folders = 0;
    survey(t.tree, entries, folders);
    say("\n== %s tree: %d files in %d folders (%s); %d rounds after a warm-up\n", t.name.c_str(), entries, folders,
        t.tree.c_str(), t.rounds);

    Figures ft, fb;
    std::map<const Kind*, Figures*> figures{{&tessorel, &ft}, {&bare, &fb}};

    point_cache_at(t.tree);
    for (int r = 0; r <= t.rounds; ++r)
        for (Kind* k : in_order(tessorel, bare, r)) extraction_run(*k, *figures[k], r > 0);

    // Both must have done the same work for the times to compare.
    int copied_t = 0, copied_b = 0;
    for (const char* type : fixed_types) {
        int a = count_files(tessorel.folder + "\\" + type + "文件");
        int b = count_files(bare.folder + "\\" + type + "文件");
        copied_t += a;
        copied_b += b;
        if (a != b) say("  %s文件: Tessorel copied %d files, bare %d\n", type, a, b);
    }
    say("  files in the fifteen type folders: Tessorel %d, bare %d\n", copied_t, copied_b);

    empty_runs(tessorel, bare, figures, empty);

    for (int r = 0; r <= t.rounds; ++r)
        for (Kind* k : in_order(tessorel, bare, r))
            clearing_run(*k, *figures[k], r > 0,
                         t.clear_dir + "\\" + (k->tessorel ? "tessorel-" : "bare-") + std::to_string(r));

    auto row = [](const char* what, const std::vector<double>& a, const std::vector<double>& b) {
        say("  %-22s %10.1f %10.1f   %10.1f %10.1f   %6.2f\n", what, median(a), minimum(a), median(b), minimum(b),
            median(b) > 0 ? median(a) / median(b) : 0.0);
    };
    say("  %-22s %10s %10s   %10s %10s   %6s\n", "", "Tessorel", "", "bare", "", "ratio");
    say("  %-22s %10s %10s   %10s %10s   %6s\n", "(ms)", "median", "min", "median", "min", "median");
    row("start-up", ft.startup, fb.startup);
    row("extraction (15 types)", ft.extract, fb.extract);
    row("clearing", ft.clear, fb.clear);
    say("  main window not answering during extraction: Tessorel longest gap %.1f ms (longest round trip "
        "%.1f ms); bare %.1f ms\n",
        maximum(ft.gap), maximum(ft.round_trip), maximum(fb.gap));
    say("  main window not answering during clearing: Tessorel longest gap %.1f ms; bare %.1f ms\n",
        maximum(ft.clear_gap), maximum(fb.clear_gap));
    say("  private bytes after start-up: Tessorel %.2f MiB (empty cache %.2f MiB), bare %.2f MiB (empty "
        "%.2f MiB)\n",
        median(ft.private_tree) / 1048576, median(ft.private_empty) / 1048576, median(fb.private_tree) / 1048576,
        median(fb.private_empty) / 1048576);
    say("  private bytes per entry: Tessorel %.0f, bare %.0f\n", per_entry(ft, entries), per_entry(fb, entries));
    return Summary{t.name,
                   median(ft.startup) / median(fb.startup),
                   median(ft.extract) / median(fb.extract),
                   median(ft.clear) / median(fb.clear),
                   maximum(ft.gap),
                   maximum(ft.clear_gap),
                   per_entry(ft, entries)};
}

// A tree too large for timed extractions: start-up and memory only.
Summary run_startup_tree(const TreeRun& t, Kind& tessorel, Kind& bare, const Text& empty)
{
    int entries = 0, folders = 0;
    survey(t.tree, entries, folders);
    say("\n== %s tree, start-up and memory only: %d files in %d folders (%s); %d rounds after a warm-up\n",
        t.name.c_str(), entries, folders, t.tree.c_str(), t.rounds);
    Figures ft, fb;
    std::map<const Kind*, Figures*> figures{{&tessorel, &ft}, {&bare, &fb}};
    point_cache_at(t.tree);
    for (int r = 0; r <= t.rounds; ++r)
        for (Kind* k : in_order(tessorel, bare, r)) {
            Figures& f = *figures[k];
            const double start = now_ms();
            Process p(*k);
            const Settled settled = settle(p, *k, start);
            if (r > 0) {
                f.startup.push_back(settled.startup);
                f.private_tree.push_back(settled.memory);
            }
            say("  %-8s start-up %8.1f ms  private bytes %.2f MiB%s\n", k->name, settled.startup,
                settled.memory / 1048576, r > 0 ? "" : "  (warm-up)");
        }
    empty_runs(tessorel, bare, figures, empty);
    say("  start-up median: Tessorel %.1f ms (min %.1f), bare %.1f ms (min %.1f): ratio %.2f\n", median(ft.startup),
        minimum(ft.startup), median(fb.startup), minimum(fb.startup), median(ft.startup) / median(fb.startup));
    say("  private bytes per entry: Tessorel %.0f, bare %.0f\n", per_entry(ft, entries), per_entry(fb, entries));
    return Summary{t.name, median(ft.startup) / median(fb.startup), 0, 0, 0, 0, per_entry(ft, entries)};
}

double size_kb(const Text& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return static_cast<double>(data.nFileSizeLow) / 1024.0;
}

Kind prepare(const char* name, bool is_tessorel, const Text& exe, const Text& work, const char* main_class,
             const char* result_class)
{
    Text folder = work + "\\" + name;
    CreateDirectoryA(folder.c_str(), nullptr);
    Text base = exe.substr(exe.rfind('\\') + 1);
    Text copy = folder + "\\" + base;
    if (!CopyFileA(exe.c_str(), copy.c_str(), FALSE)) fail("could not copy " + exe + " to " + copy);
    return Kind{name, is_tessorel, copy, folder, main_class, result_class};
}

[[noreturn]] void usage()
{
    std::fprintf(stderr,
                 "usage: bench_driver --tessorel EXE --bare EXE [--i686 EXE] --work DIR --empty DIR\n"
                 "                    --tree NAME ROUNDS TREE CLEAR_DIR [--tree ...] [--startup-tree NAME ROUNDS TREE]\n");
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv)
{
    Text tessorel_exe, bare_exe, i686_exe, work, empty;
    std::vector<TreeRun> trees, startup_trees;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&] {
            if (i + 1 >= argc) usage();
            return Text(argv[++i]);
        };
        if (a == "--tessorel") tessorel_exe = next();
        else if (a == "--bare") bare_exe = next();
        else if (a == "--i686") i686_exe = next();
        else if (a == "--work") work = next();
        else if (a == "--empty") empty = next();
        else if (a == "--tree") {
            TreeRun t;
            t.name = next();
            t.rounds = std::atoi(next().c_str());
            t.tree = next();
            t.clear_dir = next();
            if (t.rounds < 1) usage();
            trees.push_back(t);
        } else if (a == "--startup-tree") {
            TreeRun t;
            t.name = next();
            t.rounds = std::atoi(next().c_str());
            t.tree = next();
            if (t.rounds < 1) usage();
            startup_trees.push_back(t);
        } else usage();
    }
    if (tessorel_exe.empty() || bare_exe.empty() || work.empty() || empty.empty() || (trees.empty() && startup_trees.empty())) usage();

    SavedCacheValue saved;
    SavedCacheValue saved_system(user_shell_folders);
    std::vector<Summary> summaries, startup_summaries;
    try {
        CreateDirectoryA(work.c_str(), nullptr);
        CreateDirectoryA(empty.c_str(), nullptr);
        Kind tessorel = prepare("tessorel", true, tessorel_exe, work, "TessorelMainWindow", "TessorelResultWindow");
        Kind bare = prepare("bare", false, bare_exe, work, "BareMainWindow", "BareResultWindow");
        for (const TreeRun& t : trees) summaries.push_back(run_tree(t, tessorel, bare, empty));
        for (const TreeRun& t : startup_trees) startup_summaries.push_back(run_startup_tree(t, tessorel, bare, empty));
    } catch (const DriverFailure& e) {
        say("benchmark stopped: %s\n", e.what());
        return 1;
    }

    double x64 = size_kb(tessorel_exe), x86 = i686_exe.empty() ? 0 : size_kb(i686_exe), bare_kb = size_kb(bare_exe);
    say("\nexecutables: Tessorel x86_64 %.0f KiB, Tessorel i686 %.0f KiB, bare x86_64 %.0f KiB\n", x64, x86, bare_kb);
    for (const Summary& s : summaries)
        say("%s: startup_ratio=%.2f extract_ratio=%.2f clear_ratio=%.2f max_gap_ms=%.0f clear_gap_ms=%.0f "
            "bytes_per_entry=%.0f exe_x86_64_kb=%.0f exe_i686_kb=%.0f\n",
            s.name.c_str(), s.startup_ratio, s.extract_ratio, s.clear_ratio, s.gap_ms, s.clear_gap_ms,
            s.bytes_per_entry, x64, x86);
    for (const Summary& s : startup_summaries)
        say("%s: startup_ratio=%.2f bytes_per_entry=%.0f\n", s.name.c_str(), s.startup_ratio, s.bytes_per_entry);
    return 0;
}
