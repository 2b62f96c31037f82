// Paths as the system resolves them (see system_paths.h).
#include "host/system_paths.h"

#include <windows.h>

#include <vector>

#include "host/handles.h"
#include "host/late_bound.h"

Text program_directory()
{
    // Grow the buffer until the whole path fits; a path may exceed MAX_PATH.
    std::vector<char> buffer(MAX_PATH + 1);
    // A result of buffer size minus one or more may be a cut-off path, so the buffer doubles (261
    // to 522 bytes) and the call repeats until a result fits with room to spare.
    for (;;) {
        DWORD n = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return Text();
        if (n < buffer.size() - 1) {
            Text path(buffer.data(), n);
            int cut = find_last(path, "\\");
            // "C:\x\a.exe" gives cut 5 and "C:\x"; a program in a drive root gives "C:", with no
            // backslash.
            return cut > 0 ? left(path, cut - 1) : Text();
        }
        buffer.resize(buffer.size() * 2);
    }
}

Text full_path(const Text& path)
{
    std::vector<char> buffer(MAX_PATH + 1);
    // GetFullPathNameA returns the length without the NUL when the path fits, or the size needed
    // with the NUL when it does not; the buffer grows to that size, and three results that never
    // fit give empty text.
    for (int attempt = 0; attempt < 3; ++attempt) {
        DWORD n = GetFullPathNameA(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
        if (n == 0) return Text();
        if (n < buffer.size()) return Text(buffer.data(), n);
        buffer.resize(n + 1);
    }
    return Text();
}

Text long_full_path(const Text& path)
{
    Text full = full_path(path);
    if (full.empty()) return full;
    std::vector<char> buffer(MAX_PATH + 1);
    // Same size rule as full_path; a result that never fits keeps the unshortened absolute path.
    for (int attempt = 0; attempt < 3; ++attempt) {
        DWORD n = GetLongPathNameA(full.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return full;  // a path that does not exist keeps its spelling
        if (n < buffer.size()) return Text(buffer.data(), n);
        buffer.resize(n + 1);
    }
    return full;
}

namespace {

constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

}  // namespace

Text final_path_of(void* handle)
{
    const auto final_path_of_handle = system_functions().final_path_of_handle;
    // Without that system function there is no way to ask, so the answer is empty text.
    if (!final_path_of_handle) return Text();
    std::vector<char> buffer(MAX_PATH + 1);
    for (int attempt = 0; attempt < 3; ++attempt) {
        DWORD n = final_path_of_handle(handle, buffer.data(), static_cast<DWORD>(buffer.size()), 0);
        if (n == 0) return Text();
        if (n < buffer.size()) return Text(buffer.data(), n);
        buffer.resize(n + 1);
    }
    return Text();
}

Text final_path(const Text& path)
{
    if (!system_functions().final_path_of_handle) return Text();
    // Access 0 with backup semantics opens a folder as well as a file, with no read rights needed,
    // following every link on the way.
    FileHandle h(CreateFileA(path.c_str(), 0, share_all, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return h ? final_path_of(h.get()) : Text();
}

bool fits_path_limit(const Text& path)
{
    // MAX_PATH counts UTF-16 units with the final NUL.
    const int units = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
    return units > 0 && units <= MAX_PATH;
}

bool set_current_directory(const Text& path)
{
    return SetCurrentDirectoryA(path.c_str()) != FALSE;
}
