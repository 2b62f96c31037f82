// Folder listings (see listing.h).
#include "host/listing.h"

#include <windows.h>

#include <cstring>
#include <utility>

// INVALID_HANDLE_VALUE, the failure value of FindFirstFileA, becomes null, so operator bool is
// false and nothing is closed later.
FindHandle::FindHandle(void* opened) : handle_(opened == INVALID_HANDLE_VALUE ? nullptr : opened) {}

FindHandle::~FindHandle() { find_close(*this); }

FindHandle::FindHandle(FindHandle&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), attributes_(other.attributes_),
      long_name_(std::move(other.long_name_))
{
}

// The listing held is closed first; the self check keeps a self-move from closing the listing it
// keeps.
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

// Whether a listed name can be handed back to the path functions: a character
// the code page lacks comes back as "?" (which no file name holds), and path
// parsing drops a final dot or space. Such an entry is reached by its short name.
static bool usable_in_a_path(const char* name)
{
    std::size_t n = std::strlen(name);
    // An empty name fails, which covers an entry with no short name, whose cAlternateFileName is
    // empty.
    if (n == 0 || std::strchr(name, '?') != nullptr) return false;
    // These two pass before the final-dot test, which would otherwise refuse them.
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return true;
    return name[n - 1] != '.' && name[n - 1] != ' ';
}

static bool short_name_needed(const WIN32_FIND_DATAA& data)
{
    // Only when the long name fails and the short one passes: an unusable long name with no short
    // name is still given as it is.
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
        // The previous listing is closed even when the new one fails to open, so the handle is
        // then empty.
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
    // Refused entries are skipped; when the listing runs out it is closed, so a later
    // empty-pattern call returns empty text at once.
    for (;;) {
        if (attributes_accepted(data.dwFileAttributes, mask)) {
            handle.attributes_ = data.dwFileAttributes;
            if (short_name_needed(data)) {
                handle.long_name_ = data.cFileName;
                return Text(data.cAlternateFileName);
            }
            // Cleared so that long_name does not report the previous entry's long name.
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
        // continue in a do-while jumps to the condition, so FindNextFileA still advances past
        // these two.
        if (std::strcmp(data.cFileName, ".") == 0 || std::strcmp(data.cFileName, "..") == 0) continue;
        entries.push_back({listed_name(data), data.dwFileAttributes});
    } while (FindNextFileA(h.get(), &data));
    return entries;
}
