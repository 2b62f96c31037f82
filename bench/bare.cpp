// The benchmark's yardstick: a minimal Win32 program doing only the Win32 work
// Tessorel does, with nothing else around it. It reads the cache folder from the
// registry, lists the whole tree before its window shows (two passes per
// folder: matches, then sub-folders), shows one plain window, and on request
// extracts the fifteen fixed types or deletes every listed file.
//   WM_APP + 1: for each type, remove and recreate "<TYPE>文件" beside this
//               program, search "*.<TYPE>" over the tree, CopyFileA each file
//               (equal bare names get " (2)", " (3)", ... as Tessorel does),
//               then show the window "BareResultWindow".
//   WM_APP + 2: DeleteFileA every listed path, then a message box "信息：".
#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace {

constexpr UINT message_extract = WM_APP + 1;
constexpr UINT message_clear = WM_APP + 2;
// Read-only, hidden, system, archive: what Tessorel's listing accepts.
constexpr DWORD listed_attributes = 0x27;

const char* const types[15] = {"FLV", "SWF", "MPG", "RM",  "RMVB", "WMV", "AVI", "MP3",
                               "WAV", "WMA", "JPG", "BMP", "GIF",  "PNG", "ICO"};

std::string cache_folder;  // ends with a backslash; empty when there is none
std::vector<std::string> inventory;
std::string program_folder;  // ends with a backslash
HINSTANCE instance;

struct Found {
    std::string path;
    bool directory;
};

bool is_dot_name(const char* name) { return name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2])); }

// Two passes per folder, depth first, as Tessorel's finder walks.
template <typename Add>
void walk(const std::string& folder, const char* pattern, Add add)
{
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA((folder + pattern).c_str(), &data);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            if (!is_dot_name(data.cFileName) && (data.dwFileAttributes & listed_attributes))
                add(folder + data.cFileName, data.dwFileAttributes);
        } while (FindNextFileA(h, &data));
        FindClose(h);
    }
    h = FindFirstFileA((folder + "*.*").c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        DWORD a = data.dwFileAttributes;
        if (data.cFileName[0] == '.' || !(a & FILE_ATTRIBUTE_DIRECTORY) || (a & FILE_ATTRIBUTE_REPARSE_POINT)) continue;
        walk(folder + data.cFileName + "\\", pattern, add);
    } while (FindNextFileA(h, &data));
    FindClose(h);
}

void read_cache_folder()
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", 0,
                      KEY_READ, &key) != ERROR_SUCCESS)
        return;
    char value[4096];
    DWORD size = sizeof value - 1, type = 0;
    if (RegQueryValueExA(key, "Cache", nullptr, &type, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS &&
        type == REG_SZ && size > 0) {
        value[size] = '\0';
        cache_folder = value;
        if (!cache_folder.empty() && cache_folder.back() != '\\') cache_folder += '\\';
    }
    RegCloseKey(key);
}

void remove_tree(const std::string& folder)
{
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &data);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            if (is_dot_name(data.cFileName)) continue;
            std::string path = folder + "\\" + data.cFileName;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) remove_tree(path);
            else DeleteFileA(path.c_str());
        } while (FindNextFileA(h, &data));
        FindClose(h);
    }
    RemoveDirectoryA(folder.c_str());
}

// "stem (k).ext", or "name (k)" without a dot.
std::string numbered(const std::string& name, int k)
{
    std::string suffix = " (" + std::to_string(k) + ")";
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return name + suffix;
    return name.substr(0, dot) + suffix + name.substr(dot);
}

// Starts from the number the last copy of the same name left off at, as
// Tessorel does, so shared names cost one attempt per copy.
void copy_keeping_others(const std::string& source, const std::string& folder, const std::string& name,
                         std::map<std::string, int>& next_free)
{
    std::string key = name;
    CharUpperBuffA(&key[0], static_cast<DWORD>(key.size()));
    int& k = next_free[key];
    if (k < 1) k = 1;
    for (; k <= 100000; ++k) {
        if (CopyFileA(source.c_str(), (folder + (k == 1 ? name : numbered(name, k))).c_str(), TRUE)) {
            ++k;
            return;
        }
        DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return;
    }
}

HWND show_window(const char* class_name, const char* title, int width, int height)
{
    HWND hwnd = CreateWindowExA(0, class_name, title, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT,
                                CW_USEDEFAULT, width, height, nullptr, nullptr, instance, nullptr);
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    return hwnd;
}

void extract()
{
    std::vector<std::string> rows;
    for (const char* type : types) {
        std::string folder = program_folder + type + "文件";
        if (GetFileAttributesA(folder.c_str()) != INVALID_FILE_ATTRIBUTES) remove_tree(folder);
        CreateDirectoryA(folder.c_str(), nullptr);
        std::vector<Found> found;
        if (!cache_folder.empty())
            walk(cache_folder, (std::string("*.") + type).c_str(), [&](std::string path, DWORD a) {
                found.push_back({std::move(path), (a & FILE_ATTRIBUTE_DIRECTORY) != 0});
            });
        rows.push_back(std::string(type) + "-文件 " + std::to_string(found.size()) + " 个");
        folder += '\\';
        std::map<std::string, int> next_free;
        for (const Found& f : found)
            if (!f.directory) copy_keeping_others(f.path, folder, f.path.substr(f.path.rfind('\\') + 1), next_free);
    }
    HWND result = show_window("BareResultWindow", "提取完成！", 214, 327);
    HWND list = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 24, 47, 160, 193, result,
                                nullptr, instance, nullptr);
    for (const std::string& row : rows) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
}

void clear()
{
    for (const std::string& path : inventory) DeleteFileA(path.c_str());
    MessageBoxA(nullptr, "IE缓存文件清空完毕！", "信息：", MB_TASKMODAL);
}

LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case message_extract: extract(); return 0;
    case message_clear: clear(); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcA(hwnd, message, wp, lp);
    }
}

void register_class(const char* name)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = window_proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    wc.lpszClassName = name;
    RegisterClassA(&wc);
}

}  // namespace

int WINAPI WinMain(HINSTANCE hinstance, HINSTANCE, LPSTR, int)
{
    instance = hinstance;
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    program_folder.assign(path, n);
    program_folder.erase(program_folder.rfind('\\') + 1);

    read_cache_folder();
    if (!cache_folder.empty())
        walk(cache_folder, "*.*", [](std::string path, DWORD) { inventory.push_back(std::move(path)); });

    register_class("BareMainWindow");
    register_class("BareResultWindow");
    show_window("BareMainWindow", "bare", 526, 482);
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    return 0;
}
