// File-system, registry and shell operations. Paths are GBK texts handed to the
// Win32 "A" functions. Failures come back as false or as the empty text.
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

// Every entry of folder but "." and "..", in listing order, each under the
// name find_file gives (its short name where the long one cannot be handed
// back to the path functions) with its attributes. Empty when the folder
// cannot be listed.
struct ListedEntry {
    Text name;
    std::uint32_t attributes;
};
std::vector<ListedEntry> folder_entries(const Text& folder);
    void* handle_ = nullptr;
    std::uint32_t attributes_ = 0;
    Text long_name_;
};

// The folder that holds the program's file, without a final backslash.
Text program_directory();

// The absolute form of path (GetFullPathNameA), or empty text.
Text full_path(const Text& path);
// The absolute form with short (8.3) names written long where the path exists.
Text long_full_path(const Text& path);
// Where path really leads once every link on its way is followed, as the
// system names it ("\\?\C:\..."); empty text when the system cannot say
// (Windows XP has no way to ask, some network drives do not answer).
Text final_path(const Text& path);

// Whether the ANSI file functions take path whole: they refuse one past
// MAX_PATH characters, while a copy may still write such a path, which could
// then be neither renamed nor deleted.
bool fits_path_limit(const Text& path);

// Makes path the process's current directory.
bool set_current_directory(const Text& path);

// The registry roots a value is read from.
enum class RegistryRoot { classes_root, local_machine, current_user, users };

// path splits at its last backslash into key and value name. REG_SZ gives its
// text, REG_EXPAND_SZ its expanded text; anything else (missing key or value,
// another type, a failed read) gives empty text.
Text read_registry_text(RegistryRoot root, const Text& path);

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

// Attributes of path, or no_attributes when it does not exist.
inline constexpr std::uint32_t no_attributes = 0xFFFFFFFFu;
std::uint32_t file_attributes(const Text& path);
// Whether path is there now as a folder (a link to one included), or as a file.
bool is_folder(const Text& path);
bool is_file(const Text& path);

bool delete_file(const Text& path);
enum class CopyOutcome { copied, target_exists, failed };
// Copies source to target, which must not exist yet: nothing already there is
// ever replaced (target_exists). keep_going(context), when given, runs as each
// piece of the file is copied (where the system reports pieces; Wine does
// not); when it returns false the copy stops. A copy that fails or is stopped
// leaves no target behind.
CopyOutcome copy_file_new(const Text& source, const Text& target, bool (*keep_going)(const void*) = nullptr,
                          const void* context = nullptr);
// The id of this program's process.
std::uint32_t current_process_id();

enum class RenameOutcome { renamed, target_exists, failed };
// Gives a file or a folder a new name, never replacing what already has that
// name. Never hand it a link: Wine renames what a link points at.
RenameOutcome rename_new(const Text& from, const Text& to);

bool create_directory(const Text& path);
// The folder the system names as the Internet cache, from where the system
// keeps it (the user's "User Shell Folders" value, expanded); empty when unset.
Text internet_cache_folder();

// The user's and the system's own folders (profile, desktop, documents,
// pictures, music, videos, roaming and local application data, Windows and
// System, both program files, the shared desktop and documents), each also as
// its final path where that differs. Asked of the shell (SHGetFolderPathA),
// which is loaded then.
std::vector<Text> guarded_folders();

// A lock that one process at a time holds, named after a text (a path's
// spelling does not matter). Given back on release, at destruction or when
// the process ends.
class NamedLock {
public:
    NamedLock() = default;
    ~NamedLock() { release(); }
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    // True when this process holds the lock now (or held it already).
    bool take(const Text& purpose, const Text& path);
    void release();

private:
    void* handle_ = nullptr;
};

void shell_open(const Text& path);
void open_web_address(const Text& address);
