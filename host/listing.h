// Folder listings over FindFirstFileA: one entry at a time through a handle,
// or a folder's entries at once. Names are GBK texts.
#pragma once

#include <cstdint>
#include <vector>

#include "host/attributes.h"
#include "host/text.h"

// One open directory listing. Closes itself; cannot be copied.
class FindHandle {
public:
    FindHandle() = default;
    // Takes over a listing FindFirstFileA opened; its failure value holds none.
    explicit FindHandle(void* opened);
    ~FindHandle();
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;
    FindHandle(FindHandle&& other) noexcept;
    FindHandle& operator=(FindHandle&& other) noexcept;

    void* get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    // Attributes of the entry find_file returned last.
    std::uint32_t attributes() const { return attributes_; }
    // The long name of that entry when find_file gave its short name instead;
    // empty when the name it gave is the long one.
    const Text& long_name() const { return long_name_; }

private:
    friend Text find_file(const Text& pattern, int mask, FindHandle& handle);
    friend void find_close(FindHandle& handle);

    void* handle_ = nullptr;
    std::uint32_t attributes_ = 0;
    Text long_name_;
};

// A non-empty pattern closes any listing open in handle and starts a new one;
// an empty pattern continues it. Returns the bare name of the next entry the
// mask accepts, or empty text when the listing has ended (it is then closed).
Text find_file(const Text& pattern, int mask, FindHandle& handle);
void find_close(FindHandle& handle);

// Every entry of folder but "." and "..", in listing order, each under the
// name find_file gives (its short name where the long one cannot be handed
// back to the path functions) with its attributes. Empty when the folder
// cannot be listed.
struct ListedEntry {
    Text name;
    std::uint32_t attributes;
};
std::vector<ListedEntry> folder_entries(const Text& folder);
