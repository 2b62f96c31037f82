// Temp trees and the cache registry value for the tests.
#include "support/temp_tree.h"

#include <cstdio>
#include <vector>

const char cache_key[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

Text make_temp_folder(const char* prefix)
{
    char base[MAX_PATH + 1];
    DWORD n = GetTempPathA(sizeof base, base);
    Text root(base, n);
    if (!root.empty() && root.back() == '\\') root.pop_back();
    static unsigned counter = 0;
    for (;;) {
        char name[128];
        std::snprintf(name, sizeof name, "%s_%lu_%u_%lu", prefix, GetCurrentProcessId(), ++counter, GetTickCount());
        Text path = root + "\\" + name;
        if (CreateDirectoryA(path.c_str(), nullptr)) return path;
        if (GetLastError() != ERROR_ALREADY_EXISTS) return Text();
    }
}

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

std::string read_file(const Text& path)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::string();
    std::string out;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got > 0) out.append(buffer, got);
    CloseHandle(h);
    return out;
}

bool path_exists(const Text& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void remove_tree(const Text& path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        DeleteFileA(path.c_str());
        return;
    }
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        WIN32_FIND_DATAA data;
        HANDLE h = FindFirstFileA((path + "\\*").c_str(), &data);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                Text name = data.cFileName;
                if (name == "." || name == "..") continue;
                remove_tree(path + "\\" + name);
            } while (FindNextFileA(h, &data));
            FindClose(h);
        }
    }
    RemoveDirectoryA(path.c_str());
}

static void snapshot_into(TreeSnapshot& out, const Text& root, const Text& relative)
{
    WIN32_FIND_DATAA data;
    Text folder = relative.empty() ? root : root + "\\" + relative;
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        Text name = data.cFileName;
        if (name == "." || name == "..") continue;
        Text rel = relative.empty() ? name : relative + "\\" + name;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            out[rel] = "<link>";
        } else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            out[rel] = "<dir>";
            snapshot_into(out, root, rel);
        } else {
            out[rel] = read_file(root + "\\" + rel);
        }
    } while (FindNextFileA(h, &data));
    FindClose(h);
}

TreeSnapshot snapshot_tree(const Text& root)
{
    TreeSnapshot out;
    snapshot_into(out, root, Text());
    return out;
}

void set_cache_value_raw(DWORD type, const void* bytes, DWORD size)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, cache_key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    RegSetValueExA(key, "Cache", 0, type, static_cast<const BYTE*>(bytes), size);
    RegCloseKey(key);
}

void set_cache_value(const Text& value, DWORD type)
{
    set_cache_value_raw(type, value.c_str(), static_cast<DWORD>(value.size() + 1));
}

void delete_cache_value()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, cache_key, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
    RegDeleteValueA(key, "Cache");
    RegCloseKey(key);
}

SavedCacheValue::SavedCacheValue()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, cache_key, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    DWORD size = 0;
    if (RegQueryValueExA(key, "Cache", nullptr, &type_, nullptr, &size) == ERROR_SUCCESS) {
        bytes_.resize(size);
        if (RegQueryValueExA(key, "Cache", nullptr, &type_, reinterpret_cast<BYTE*>(&bytes_[0]), &size) ==
            ERROR_SUCCESS) {
            bytes_.resize(size);
            existed_ = true;
        }
    }
    RegCloseKey(key);
}

SavedCacheValue::~SavedCacheValue()
{
    if (existed_) set_cache_value_raw(type_, bytes_.data(), static_cast<DWORD>(bytes_.size()));
    else delete_cache_value();
}

Text fixtures_folder()
{
    char buffer[MAX_PATH * 2];
    DWORD n = GetEnvironmentVariableA("TESSOREL_FIXTURES", buffer, sizeof buffer);
    if (n == 0 || n >= sizeof buffer) return Text();
    return Text(buffer, n);
}
