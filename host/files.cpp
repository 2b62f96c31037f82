// File-system, registry and shell operations over the Win32 "A" functions.
#include "host/files.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstring>
#include <vector>

#include "host/paths.h"
#include "host/handles.h"
#include "host/late_bound.h"

FindHandle::FindHandle(void* opened) : handle_(opened == INVALID_HANDLE_VALUE ? nullptr : opened) {}

FindHandle::~FindHandle() { find_close(*this); }

FindHandle::FindHandle(FindHandle&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), attributes_(other.attributes_),
      long_name_(std::move(other.long_name_))
{
}

FindHandle& FindHandle::operator=(FindHandle&& other) noexcept
{
    if (this != &other) {
        find_close(*this);
        handle_ = std::exchange(other.handle_, nullptr);
        attributes_ = other.attributes_;
        long_name_ = std::move(other.long_name_);
    }
    return *this;
}

Text program_directory()
{
    // Grow the buffer until the whole path fits; a path may exceed MAX_PATH.
    std::vector<char> buffer(MAX_PATH + 1);
    for (;;) {
        DWORD n = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return Text();
        if (n < buffer.size() - 1) {
            Text path(buffer.data(), n);
            int cut = find_last(path, "\\");
            return cut > 0 ? left(path, cut - 1) : Text();
        }
        buffer.resize(buffer.size() * 2);
    }
}

Text full_path(const Text& path)
{
    std::vector<char> buffer(MAX_PATH + 1);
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

Text final_path(const Text& path)
{
    const auto final_path_of_handle = system_functions().final_path_of_handle;
    if (!final_path_of_handle) return Text();
    FileHandle h(CreateFileA(path.c_str(), 0, share_all, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!h) return Text();
    std::vector<char> buffer(MAX_PATH + 1);
    for (int attempt = 0; attempt < 3; ++attempt) {
        DWORD n = final_path_of_handle(h.get(), buffer.data(), static_cast<DWORD>(buffer.size()), 0);
        if (n == 0) return Text();
        if (n < buffer.size()) return Text(buffer.data(), n);
        buffer.resize(n + 1);
    }
    return Text();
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

static HKEY root_key(RegistryRoot root)
{
    switch (root) {
    case RegistryRoot::classes_root: return HKEY_CLASSES_ROOT;
    case RegistryRoot::local_machine: return HKEY_LOCAL_MACHINE;
    case RegistryRoot::current_user: return HKEY_CURRENT_USER;
    case RegistryRoot::users: return HKEY_USERS;
    }
    return nullptr;
}

static Text expand_environment(const Text& text)
{
    DWORD needed = ExpandEnvironmentStringsA(text.c_str(), nullptr, 0);
    if (needed == 0) return Text();
    std::vector<char> out(needed + 1);
    DWORD got = ExpandEnvironmentStringsA(text.c_str(), out.data(), static_cast<DWORD>(out.size()));
    if (got == 0 || got > out.size()) return Text();
    out.back() = '\0';
    return Text(out.data());
}

Text read_registry_text(RegistryRoot root, const Text& path)
{
    HKEY base = root_key(root);
    int cut = find_last(path, "\\");
    if (base == nullptr || cut < 1) return Text();
    Text key_name = left(path, cut - 1);
    Text value_name = right(path, length(path) - cut);

    HKEY opened = nullptr;
    if (RegOpenKeyExA(base, key_name.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return Text();
    Key key(opened);

    DWORD type = 0, size = 0;
    if (RegQueryValueExA(key.get(), value_name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return Text();
    if (type != REG_SZ && type != REG_EXPAND_SZ) return Text();
    // The stored value need not end in a NUL: read it and stop at the first NUL ourselves.
    std::vector<char> data(size + 1);
    LONG status;
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD got = static_cast<DWORD>(data.size() - 1);
        status = RegQueryValueExA(key.get(), value_name.c_str(), nullptr, &type,
                                  reinterpret_cast<BYTE*>(data.data()), &got);
        if (status == ERROR_MORE_DATA) {
            data.assign(got + 1, '\0');
            continue;
        }
        if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return Text();
        data[got] = '\0';
        Text value(data.data());
        return type == REG_EXPAND_SZ ? expand_environment(value) : value;
    }
    return Text();
}

// Whether a listed name can be handed back to the path functions: a character
// the code page lacks comes back as "?" (which no file name holds), and path
// parsing drops a final dot or space. Such an entry is reached by its short name.
static bool usable_in_a_path(const char* name)
{
    std::size_t n = std::strlen(name);
    if (n == 0 || std::strchr(name, '?') != nullptr) return false;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return true;
    return name[n - 1] != '.' && name[n - 1] != ' ';
}

static bool short_name_needed(const WIN32_FIND_DATAA& data)
{
    return !usable_in_a_path(data.cFileName) && usable_in_a_path(data.cAlternateFileName);
}

static Text listed_name(const WIN32_FIND_DATAA& data)
{
    return Text(short_name_needed(data) ? data.cAlternateFileName : data.cFileName);
}

Text find_file(const Text& pattern, int mask, FindHandle& handle)
{
    WIN32_FIND_DATAA data;
    if (!pattern.empty()) {
        find_close(handle);
        HANDLE h = FindFirstFileA(pattern.c_str(), &data);
        if (h == INVALID_HANDLE_VALUE) return Text();
        handle.handle_ = h;
    } else {
        if (handle.handle_ == nullptr) return Text();
        if (!FindNextFileA(handle.handle_, &data)) {
            find_close(handle);
            return Text();
        }
    }
    for (;;) {
        if (attributes_accepted(data.dwFileAttributes, mask)) {
            handle.attributes_ = data.dwFileAttributes;
            if (short_name_needed(data)) {
                handle.long_name_ = data.cFileName;
                return Text(data.cAlternateFileName);
            }
            handle.long_name_.clear();
            return Text(data.cFileName);
        }
        if (!FindNextFileA(handle.handle_, &data)) {
            find_close(handle);
            return Text();
        }
    }
}

void find_close(FindHandle& handle)
{
    if (handle.handle_ != nullptr) {
        FindClose(handle.handle_);
        handle.handle_ = nullptr;
    }
}

std::vector<ListedEntry> folder_entries(const Text& folder)
{
    std::vector<ListedEntry> entries;
    WIN32_FIND_DATAA data;
    FindHandle h(FindFirstFileA((folder + "\\*").c_str(), &data));
    if (!h) return entries;
    do {
        if (std::strcmp(data.cFileName, ".") == 0 || std::strcmp(data.cFileName, "..") == 0) continue;
        entries.push_back({listed_name(data), data.dwFileAttributes});
    } while (FindNextFileA(h.get(), &data));
    return entries;
}

std::uint32_t file_attributes(const Text& path)
{
    return GetFileAttributesA(path.c_str());
}

bool is_folder(const Text& path)
{
    const std::uint32_t attributes = file_attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool is_file(const Text& path)
{
    const std::uint32_t attributes = file_attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool delete_file(const Text& path) { return DeleteFileA(path.c_str()) != FALSE; }

namespace {

struct KeepGoing {
    bool (*ask)(const void*);
    const void* context;
};

DWORD CALLBACK copy_progress(LARGE_INTEGER, LARGE_INTEGER, LARGE_INTEGER, LARGE_INTEGER, DWORD, DWORD, HANDLE, HANDLE,
                             LPVOID data)
{
    const auto* keep_going = static_cast<const KeepGoing*>(data);
    return keep_going->ask(keep_going->context) ? PROGRESS_CONTINUE : PROGRESS_CANCEL;
}

}  // namespace

CopyOutcome copy_file_new(const Text& source, const Text& target, bool (*keep_going)(const void*),
                          const void* context)
{
    KeepGoing ask{keep_going, context};
    BOOL copied = keep_going ? CopyFileExA(source.c_str(), target.c_str(), copy_progress, &ask, nullptr,
                                           COPY_FILE_FAIL_IF_EXISTS)
                             : CopyFileA(source.c_str(), target.c_str(), TRUE);
    if (copied) return CopyOutcome::copied;
    DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return CopyOutcome::target_exists;
    // The target did not exist before (or the copy would have stopped at
    // once): whatever part of it was written is this copy's own. Wine leaves
    // it behind on a full disk.
    DeleteFileA(target.c_str());
    return CopyOutcome::failed;
}

RenameOutcome rename_new(const Text& from, const Text& to)
{
    if (MoveFileA(from.c_str(), to.c_str())) return RenameOutcome::renamed;
    DWORD error = GetLastError();
    // A folder of that name may answer "access denied" rather than "exists".
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ||
        GetFileAttributesA(to.c_str()) != INVALID_FILE_ATTRIBUTES)
        return RenameOutcome::target_exists;
    return RenameOutcome::failed;
}

std::uint32_t current_process_id() { return GetCurrentProcessId(); }

bool create_directory(const Text& path) { return CreateDirectoryA(path.c_str(), nullptr) != FALSE; }


Text internet_cache_folder()
{
    // SHGetFolderPath(CSIDL_INTERNET_CACHE) would also rewrite the "Shell
    // Folders" copy of the cache's place, the very value the program reads
    // at start-up. Where the system keeps the place itself is read instead.
    return read_registry_text(RegistryRoot::current_user,
                              "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders\\Cache");
}

std::vector<Text> guarded_folders()
{
    static const int guarded[] = {
        CSIDL_PROFILE,       CSIDL_DESKTOPDIRECTORY, CSIDL_PERSONAL,      CSIDL_MYPICTURES,
        CSIDL_MYMUSIC,       CSIDL_MYVIDEO,          CSIDL_APPDATA,       CSIDL_LOCAL_APPDATA,
        CSIDL_WINDOWS,       CSIDL_SYSTEM,           CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILESX86,
        CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_COMMON_DOCUMENTS,
    };
    std::vector<Text> folders;
    const auto folder_path = shell_functions().folder_path;
    if (!folder_path) return folders;
    auto guard = [&](const Text& folder) {
        if (folder.empty()) return;
        // The same folder reached through a link is guarded as well.
        const Text leads_to = final_path(folder);
        folders.push_back(folder);
        if (!leads_to.empty()) folders.push_back(leads_to);
    };
    for (int csidl : guarded) {
        char buffer[MAX_PATH + 1] = "";
        if (SUCCEEDED(folder_path(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer))) guard(buffer);
    }
    // A 32-bit program on 64-bit Windows is told "Program Files (x86)" for
    // both program files folders; the 64-bit one is named only here (Windows 7 on).
    char buffer[MAX_PATH + 1] = "";
    const DWORD n = GetEnvironmentVariableA("ProgramW6432", buffer, sizeof buffer);
    if (n > 0 && n < sizeof buffer) guard(buffer);
    return folders;
}

bool NamedLock::take(const Text& purpose, const Text& path)
{
    if (handle_) return true;
    // Object names cannot hold a backslash: the path's one spelling is hashed (FNV-1a).
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : path_key(path)) hash = (hash ^ c) * 1099511628211ull;
    char name[96];
    wsprintfA(name, "Tessorel.%s.%08lx%08lx", purpose.c_str(), static_cast<unsigned long>(hash >> 32),
              static_cast<unsigned long>(hash & 0xFFFFFFFFu));
    HANDLE mutex = CreateMutexA(nullptr, FALSE, name);
    if (!mutex) return false;
    DWORD waited = WaitForSingleObject(mutex, 0);
    // An abandoned lock belonged to a program that ended mid-run: it is free now.
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        CloseHandle(mutex);
        return false;
    }
    handle_ = mutex;
    return true;
}

void NamedLock::release()
{
    if (!handle_) return;
    ReleaseMutex(static_cast<HANDLE>(handle_));
    CloseHandle(static_cast<HANDLE>(handle_));
    handle_ = nullptr;
}

namespace {

// The shell may hand a verb to an extension, which needs COM on this thread.
// Both are loaded when the shell is first asked to open something.
void shell_execute(HWND owner, const Text& target, const char* directory)
{
    start_com_once();
    if (const auto execute = shell_functions().execute)
        execute(owner, "open", target.c_str(), nullptr, directory, SW_SHOWNORMAL);
}

}  // namespace

void shell_open(const Text& path) { shell_execute(nullptr, path, ""); }

void open_web_address(const Text& address)
{
    HWND owner = FindWindowExA(nullptr, nullptr, nullptr, "Microsoft Internet Explorer");
    shell_execute(owner, address, nullptr);
}
