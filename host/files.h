// File-system, registry and shell operations. Paths are GBK texts handed to the
// Win32 "A" functions. Failures come back as false or as the empty text.
#pragma once

#include <cstdint>

#include "host/attributes.h"
#include "host/text.h"

// One open directory listing. Closes itself; cannot be copied.
class FindHandle {
public:
    FindHandle() = default;
    ~FindHandle();
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;
    FindHandle(FindHandle&& other) noexcept;
    FindHandle& operator=(FindHandle&& other) noexcept;

    bool is_open() const { return handle_ != nullptr; }
    // Attributes of the entry find_file returned last.
    std::uint32_t attributes() const { return attributes_; }

private:
    friend Text find_file(const Text& pattern, int mask, FindHandle& handle);
    friend void find_close(FindHandle& handle);
    void* handle_ = nullptr;
    std::uint32_t attributes_ = 0;
};

// The folder that holds the program's file, without a final backslash.
Text program_directory();

// The absolute form of path (GetFullPathNameA), or empty text.
Text full_path(const Text& path);

// Makes path the process's current directory.
bool set_current_directory(const Text& path);

// root 3 is HKEY_CURRENT_USER. path splits at its last backslash into key and
// value name. REG_SZ gives its text, REG_EXPAND_SZ its expanded text; anything
// else (missing key or value, another type, a failed read) gives empty text.
Text read_registry_text(int root, const Text& path);

// A non-empty pattern closes any listing open in handle and starts a new one;
// an empty pattern continues it. Returns the bare name of the next entry the
// mask accepts, or empty text when the listing has ended (it is then closed).
Text find_file(const Text& pattern, int mask, FindHandle& handle);
void find_close(FindHandle& handle);

// True when anything matches path (a file, a folder, a wildcard match).
bool file_exists(const Text& path);
// Attributes of path, or 0xFFFFFFFF when it does not exist.
std::uint32_t file_attributes(const Text& path);

bool delete_file(const Text& path);
// Replaces an existing target.
bool copy_file(const Text& source, const Text& target);
enum class CopyOutcome { copied, target_exists, failed };
// Like copy_file, but never replaces anything. keep_going, when given, runs
// as each piece of the file is copied; when it returns false the copy stops
// and the partial target is removed (the outcome is then failed).
CopyOutcome copy_file_new(const Text& source, const Text& target, bool (*keep_going)() = nullptr);
bool create_directory(const Text& path);
// Removes the folder with its contents (entries whose name begins with "."
// are left, and so is the folder then). Refuses an empty path and a drive root.
// between, when given, runs after each entry removed or tried.
bool delete_directory(const Text& path, void (*between)() = nullptr);

void shell_open(const Text& path);
void open_web_address(const Text& address);
