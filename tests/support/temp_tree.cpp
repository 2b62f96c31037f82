// Temp trees and the cache registry value for the tests.
#include "support/temp_tree.h"

#include <cstdio>
#include <vector>

// Converts in two passes: the first call, with no output buffer, returns the number of UTF-16
// units, and the second fills a string of exactly that size. An empty text returns at once rather
// than calling it with a length of zero.
std::wstring to_wide(const Text& text)
{
    if (text.empty()) return std::wstring();
    int n = MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()), &out[0], n);
    return out;
}

// Uses the same two-pass sizing in the other direction. Without flags, a character the code page
// lacks becomes its default character, unlike text_of below, which keeps such names apart.
Text from_wide(const std::wstring& text)
{
    if (text.empty()) return Text();
    int n = WideCharToMultiByte(936, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    Text out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(936, 0, text.data(), static_cast<int>(text.size()), &out[0], n, nullptr, nullptr);
    return out;
}

const char cache_key[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// Each name joins the prefix, process id, a counter and the tick count, for example
// "tessorel_core_1234_1_5000". Only a name that already exists is retried, with the next counter;
// any other failure of CreateDirectoryA returns empty text.
Text make_temp_folder(const char* prefix)
{
    char base[MAX_PATH + 1];
    DWORD n = GetTempPathA(sizeof base, base);
    Text root(base, n);
    // GetTempPathA ends its path with a backslash, so it is dropped here and put back once, below.
    if (!root.empty() && root.back() == '\\') root.pop_back();
    // The counter is shared by every call in the process, so two folders asked for within the same
    // tick still get different names.
    static unsigned counter = 0;
    for (;;) {
        char name[128];
        std::snprintf(name, sizeof name, "%s_%lu_%u_%lu", prefix, GetCurrentProcessId(), ++counter, GetTickCount());
        Text path = root + "\\" + name;
        if (CreateDirectoryA(path.c_str(), nullptr)) return path;
        if (GetLastError() != ERROR_ALREADY_EXISTS) return Text();
    }
}

// Creates each prefix that ends just before a backslash, then the whole path, ignoring folders
// that already exist. Starting at index 3 skips a drive root such as "C:\". For "C:\a\b" it
// creates "C:\a" at i=4 and "C:\a\b" at i=6.
void make_folders(const Text& path)
{
    for (std::size_t i = 3; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '\\') {
            Text part = path.substr(0, i);
            CreateDirectoryA(part.c_str(), nullptr);
        }
        // Step over the trail byte of a double-byte character.
        if (i < path.size() && static_cast<unsigned char>(path[i]) >= 0x80) ++i;
    }
}

// Creates the folders before the last backslash first, then creates or truncates the file with no
// sharing. An empty bytes string leaves an empty file, and any failure is silent.
void write_file(const Text& path, const std::string& bytes)
{
    int cut = find_last(path, "\\");
    if (cut > 1) make_folders(left(path, cut - 1));
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    if (!bytes.empty()) WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
}

// Any failure to read attributes, not only a missing path, counts as absent.
bool path_exists(const Text& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

namespace {

// Trees made by the tests hold names outside code page 936 and paths longer
// than MAX_PATH, which the A functions cannot reach: walk them with the wide
// functions on the \\?\ form of the full path.
// Code page 936, with "{xxxx}" (the UTF-16 unit in hex) for each character it
// lacks, so that names differing only there stay apart.
Text text_of(const std::wstring& wide)
{
    // Works one UTF-16 unit at a time in the ANSI code page. WC_NO_BEST_FIT_CHARS plus the lacking
    // flag reject near-matches, so a unit 0x2603 the code page lacks becomes "{2603}". Each half
    // of a surrogate pair is written on its own.
    Text out;
    for (wchar_t c : wide) {
        char bytes[8];
        BOOL lacking = FALSE;
        int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &c, 1, bytes, sizeof bytes, nullptr, &lacking);
        if (n > 0 && !lacking) {
            out.append(bytes, static_cast<std::size_t>(n));
        } else {
            std::snprintf(bytes, sizeof bytes, "{%04x}", static_cast<unsigned>(c));
            out += bytes;
        }
    }
    return out;
}

// Resets attributes before deleting, so read-only files and folders go too. A folder that is a
// reparse point is removed without being listed, so its target is left alone. Otherwise the
// children go first, then the empty folder. Failures are ignored.
void remove_tree_wide(const std::wstring& path)
{
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        DeleteFileW(path.c_str());
        return;
    }
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        WIN32_FIND_DATAW data;
        HANDLE h = FindFirstFileW((path + L"\\*").c_str(), &data);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                std::wstring name = data.cFileName;
                if (name == L"." || name == L"..") continue;
                remove_tree_wide(path + L"\\" + name);
            } while (FindNextFileW(h, &data));
            FindClose(h);
        }
    }
    RemoveDirectoryW(path.c_str());
}

std::string read_file_wide(const std::wstring& path)
{
    // Sharing read and write lets a file held open by another writer still be read. A missing file
    // and an empty file both give an empty string.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::string();
    std::string out;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got > 0) out.append(buffer, got);
    CloseHandle(h);
    return out;
}

// Keys join names with backslashes below the root, for example "sub\a.flv". The reparse bit is
// tested before the folder bit, so a linked folder is recorded, not entered.
void snapshot_into(TreeSnapshot& out, const std::wstring& folder, const Text& relative)
{
    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        Text rel = relative.empty() ? text_of(name) : relative + "\\" + text_of(name);
        std::wstring path = folder + L"\\" + name;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            out[rel] = "<link>";
        } else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            out[rel] = "<dir>";
            snapshot_into(out, path, rel);
        } else {
            out[rel] = read_file_wide(path);
        }
    } while (FindNextFileW(h, &data));
    FindClose(h);
}

}  // namespace

std::wstring long_path(const Text& path)
{
    std::vector<wchar_t> buffer(32768);
    std::wstring wide = to_wide(path);
    DWORD n = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (n == 0 || n >= buffer.size()) return wide;
    std::wstring full(buffer.data(), n);
    if (full.compare(0, 4, L"\\\\?\\") == 0) return full;
    if (full.compare(0, 2, L"\\\\") == 0) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

std::string read_file(const Text& path) { return read_file_wide(long_path(path)); }

void remove_tree(const Text& path) { remove_tree_wide(long_path(path)); }

TreeSnapshot snapshot_tree(const Text& root)
{
    TreeSnapshot out;
    snapshot_into(out, long_path(root), Text());
    return out;
}

void set_cache_value_raw(DWORD type, const void* bytes, DWORD size, const char* under)
{
    HKEY key = nullptr;
    // Creates the key when it is missing. If it cannot be opened, nothing is written.
    if (RegCreateKeyExA(HKEY_CURRENT_USER, under, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    RegSetValueExA(key, "Cache", 0, type, static_cast<const BYTE*>(bytes), size);
    RegCloseKey(key);
}

void set_cache_value(const Text& value, DWORD type, const char* under)
{
    // The size counts the terminating null, so "D:\c" is stored as 5 bytes.
    set_cache_value_raw(type, value.c_str(), static_cast<DWORD>(value.size() + 1), under);
}

void delete_cache_value(const char* under)
{
    HKEY key = nullptr;
    // Only opens the key, never creates it; a missing key or value leaves nothing to do.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, under, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
    RegDeleteValueA(key, "Cache");
    RegCloseKey(key);
}

// Stores the key pointer, not a copy, so that string must outlive the object. The first query
// learns the size and the second reads the data. existed_ is set only when both calls succeed.
SavedCacheValue::SavedCacheValue(const char* under) : key_(under)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key_, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    DWORD size = 0;
    if (RegQueryValueExA(key, "Cache", nullptr, &type_, nullptr, &size) == ERROR_SUCCESS) {
        bytes_.resize(size);
        if (RegQueryValueExA(key, "Cache", nullptr, &type_, reinterpret_cast<BYTE*>(&bytes_[0]), &size) ==
            ERROR_SUCCESS) {
            // The second query may report fewer bytes than the first, so the buffer is trimmed to
            // that size.
            bytes_.resize(size);
            existed_ = true;
        }
    }
    RegCloseKey(key);
}

SavedCacheValue::~SavedCacheValue()
{
    // Puts back the same type and bytes, or deletes the value if none was read at construction.
    if (existed_) set_cache_value_raw(type_, bytes_.data(), static_cast<DWORD>(bytes_.size()), key_);
    else delete_cache_value(key_);
}

Text fixtures_folder()
{
    char buffer[MAX_PATH * 2];
    DWORD n = GetEnvironmentVariableA("TESSOREL_FIXTURES", buffer, sizeof buffer);
    // An unset variable, or one longer than the buffer, gives empty text.
    if (n == 0 || n >= sizeof buffer) return Text();
    return Text(buffer, n);
}

Text unix_path(const Text& path)
{
    using UnixName = char*(CDECL*)(const WCHAR*);
    // Looked up at run time so the program still starts where the function is absent; then the
    // result is empty.
    const auto unix_name = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!unix_name) return Text();
    char* name = unix_name(to_wide(path).c_str());
    if (!name) return Text();
    // Linux names are UTF-8 here; the tests' texts are code page 936.
    std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, name, -1, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, name, -1, &wide[0], static_cast<int>(wide.size()));
    HeapFree(GetProcessHeap(), 0, name);
    if (!wide.empty()) wide.pop_back();
    return from_wide(wide);
}

bool run_linux_command(const Text& command)
{
    // Wine starts a Linux program handed to CreateProcess as it is, but its
    // handle cannot be waited for: the command leaves a mark when it is done.
    const Text mark_folder = make_temp_folder("tessorel_linux");
    const Text mark = mark_folder + "\\done", mark_unix = unix_path(mark);
    if (mark_unix.empty()) return false;
    // Since touch runs only after &&, the mark appears only when the command exits with success.
    // The command sits inside double quotes unchanged.
    std::string line = "/bin/sh -c \"(" + command + ") && touch '" + mark_unix + "'\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    bool done = false;
    if (CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        // Polls every 20 ms for up to 30000 ms in total. done is assigned in the condition, so the
        // loop stops as soon as the mark is seen.
        for (int waited = 0; waited < 30000 && !(done = path_exists(mark)); waited += 20) Sleep(20);
    }
    // The mark folder is removed whether or not the command finished.
    remove_tree(mark_folder);
    return done;
}
