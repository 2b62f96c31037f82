// Real files for the tests: fresh temp folders, files with given bytes, a
// snapshot of a whole tree, and the registry value that names the cache.
#pragma once

#include <windows.h>

#include <map>
#include <string>

#include "host/text.h"

// Code page 936 <-> UTF-16.
std::wstring to_wide(const Text& text);
Text from_wide(const std::wstring& text);

// A new empty folder below the temp folder; path without a final backslash.
Text make_temp_folder(const char* prefix);

// Creates every missing folder of path.
void make_folders(const Text& path);
// Writes bytes to path, creating its folders first.
void write_file(const Text& path, const std::string& bytes);
// The file's bytes; empty when it cannot be read.
std::string read_file(const Text& path);
bool path_exists(const Text& path);
// The \\?\ form of path's full path, for the wide functions: it reaches names
// outside code page 936 and paths longer than MAX_PATH.
std::wstring long_path(const Text& path);
// Removes a whole tree, clearing read-only, hidden and system bits on the way;
// links are removed, never followed.
void remove_tree(const Text& path);

// Every entry below root: relative path -> content ("<dir>" for a folder).
// Links are listed ("<link>"), not followed. Names are in code page 936, with
// "{xxxx}" (its UTF-16 unit in hex) for a character outside it.
using TreeSnapshot = std::map<Text, std::string>;
TreeSnapshot snapshot_tree(const Text& root);

// The registry value the program reads at start-up to find the cache. Each
// function also serves the "Cache" value under another key of the user's (the
// system's own "User Shell Folders", say).
extern const char cache_key[];  // under HKEY_CURRENT_USER
void set_cache_value(const Text& value, DWORD type = REG_SZ, const char* key = cache_key);
void set_cache_value_raw(DWORD type, const void* bytes, DWORD size, const char* key = cache_key);
void delete_cache_value(const char* key = cache_key);

// Keeps the cache value as it was before a test and puts it back afterwards.
class SavedCacheValue {
public:
    explicit SavedCacheValue(const char* key = cache_key);
    ~SavedCacheValue();
    SavedCacheValue(const SavedCacheValue&) = delete;
    SavedCacheValue& operator=(const SavedCacheValue&) = delete;

private:
    const char* key_;
    bool existed_ = false;
    DWORD type_ = 0;
    std::string bytes_;
};

// A Linux-made fixture folder (symbolic links) named by TESSOREL_FIXTURES, or
// empty text when that variable is not set.
Text fixtures_folder();

// The Linux path of a path on one of Wine's drives (wine_get_unix_file_name),
// or empty text where there is none (not under Wine).
Text unix_path(const Text& path);
// Runs a shell command on the Linux side of Wine and waits for it: links and
// swaps of folders that Wine's own functions cannot make (they follow every
// link they are handed). True once it has run to its end with success.
bool run_linux_command(const Text& command);
