// File-system, registry and shell operations over the Win32 "A" functions.
#include "host/files.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstring>
#include <vector>

#include "host/handles.h"

FindHandle::~FindHandle() { find_close(*this); }

FindHandle::FindHandle(FindHandle&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), attributes_(other.attributes_)
{
}

FindHandle& FindHandle::operator=(FindHandle&& other) noexcept
{
    if (this != &other) {
        find_close(*this);
        handle_ = std::exchange(other.handle_, nullptr);
        attributes_ = other.attributes_;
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

bool set_current_directory(const Text& path)
{
    return SetCurrentDirectoryA(path.c_str()) != FALSE;
}

static HKEY root_key(int root)
{
    switch (root) {
    case 1: return HKEY_CLASSES_ROOT;
    case 2: return HKEY_LOCAL_MACHINE;
    case 3: return HKEY_CURRENT_USER;
    case 4: return HKEY_USERS;
    default: return nullptr;
    }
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

Text read_registry_text(int root, const Text& path)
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

static Text listed_name(const WIN32_FIND_DATAA& data)
{
    if (!usable_in_a_path(data.cFileName) && usable_in_a_path(data.cAlternateFileName))
        return Text(data.cAlternateFileName);
    return Text(data.cFileName);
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
            return listed_name(data);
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

bool file_exists(const Text& path)
{
    WIN32_FIND_DATAA data;
    Find h(FindFirstFileA(path.c_str(), &data));
    return static_cast<bool>(h);
}

std::uint32_t file_attributes(const Text& path)
{
    return GetFileAttributesA(path.c_str());
}

bool delete_file(const Text& path) { return DeleteFileA(path.c_str()) != FALSE; }

bool copy_file(const Text& source, const Text& target)
{
    return CopyFileA(source.c_str(), target.c_str(), FALSE) != FALSE;
}

static DWORD CALLBACK copy_progress(LARGE_INTEGER, LARGE_INTEGER, LARGE_INTEGER, LARGE_INTEGER, DWORD, DWORD,
                                   HANDLE, HANDLE, LPVOID data)
{
    auto keep_going = *static_cast<bool (**)()>(data);
    return keep_going() ? PROGRESS_CONTINUE : PROGRESS_CANCEL;
}

CopyOutcome copy_file_new(const Text& source, const Text& target, bool (*keep_going)())
{
    BOOL copied = keep_going ? CopyFileExA(source.c_str(), target.c_str(), copy_progress, &keep_going, nullptr,
                                           COPY_FILE_FAIL_IF_EXISTS)
                             : CopyFileA(source.c_str(), target.c_str(), TRUE);
    if (copied) return CopyOutcome::copied;
    DWORD error = GetLastError();
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? CopyOutcome::target_exists
                                                                        : CopyOutcome::failed;
}

bool create_directory(const Text& path) { return CreateDirectoryA(path.c_str(), nullptr) != FALSE; }

static void empty_directory(const Text& folder, void (*between)())
{
    WIN32_FIND_DATAA data;
    Find h(FindFirstFileA((folder + "\\*").c_str(), &data));
    if (!h) return;
    do {
        if (data.cFileName[0] == '.') continue;
        Text path = folder + "\\" + listed_name(data);
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // A link to a folder is removed as the link, never emptied through it.
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) empty_directory(path, between);
            RemoveDirectoryA(path.c_str());
        } else {
            DeleteFileA(path.c_str());
        }
        if (between) between();
    } while (FindNextFileA(h.get(), &data));
}

bool delete_directory(const Text& path, void (*between)())
{
    std::size_t start = path.find_first_not_of(' ');
    if (start == Text::npos) return false;
    Text folder = path.substr(start);
    // A drive root is never emptied; Windows takes "/" for a backslash too.
    if (folder.size() >= 2 && folder[1] == ':' &&
        (folder.size() == 2 || (folder.size() == 3 && (folder[2] == '\\' || folder[2] == '/'))))
        return false;
    // Through a link only the link goes: what it points at is not ours.
    DWORD attributes = GetFileAttributesA(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        empty_directory(folder, between);
    return RemoveDirectoryA(folder.c_str()) != FALSE;
}

// The shell may hand a verb to an extension, which needs COM on this thread.
static void start_com_once()
{
    static bool started = false;
    if (started) return;
    started = true;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
}

void shell_open(const Text& path)
{
    start_com_once();
    ShellExecuteA(nullptr, "open", path.c_str(), nullptr, "", SW_SHOWNORMAL);
}

void open_web_address(const Text& address)
{
    start_com_once();
    HWND owner = FindWindowExA(nullptr, nullptr, nullptr, "Microsoft Internet Explorer");
    ShellExecuteA(owner, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
