// What the window tests share (see cache_fixture.h).
#include "window/cache_fixture.h"

void CacheTest::SetUp()
{
    // An empty path means no folder was made; the assertion ends SetUp before the Cache value is
    // pointed anywhere.
    cache = make_temp_folder("tessorel_cache");
    ASSERT_FALSE(cache.empty());
    set_cache_value(cache);
}

void CacheTest::TearDown() { remove_tree(cache); }

// The prefix is built with an explicit length of 5 because its first byte is NUL, which would
// otherwise end the literal. For the label "a.jpg" the result is 5 + 5 + 2 = 12 bytes.
std::string bytes_of(const Text& label) { return std::string("\0\xFF\r\n\x1A", 5) + label + "\x80\x7F"; }

void put_files(const Text& root, const std::vector<FixtureFile>& files, const char* label_prefix)
{
    for (const FixtureFile& f : files) {
        Text path = root + "\\" + f.path;
        if (f.attributes & FILE_ATTRIBUTE_DIRECTORY) make_folders(path);
        else write_file(path, bytes_of(Text(label_prefix) + f.path));
        // Attributes go on after the file is written, since a read-only file could not be written.
        // For folder|hidden, only hidden is applied, and to the folder.
        if (f.attributes & ~FILE_ATTRIBUTE_DIRECTORY) {
            ASSERT_TRUE(SetFileAttributesA(path.c_str(), f.attributes & ~FILE_ATTRIBUTE_DIRECTORY)) << path;
        }
    }
}

void Locks::lock(const Text& path)
{
    // Backup semantics let a folder be held open as well as a file.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) throw DriverFailure("could not lock " + path);
    handles_.push_back(h);
}

Locks::~Locks()
{
    for (HANDLE h : handles_) CloseHandle(h);
}

HWND edit_box(HWND main) { return find_control_by_index(main, "Edit", 0); }

void set_edit_text(HWND edit, const Text& text)
{
    std::wstring wide = to_wide(text);
    DWORD_PTR result = 0;
    // The timeout is wait_limit_ms, so a hung program makes this throw instead of blocking the
    // test.
    if (!SendMessageTimeoutW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()), SMTO_NORMAL, wait_limit_ms,
                             &result))
        throw DriverFailure("the extension box did not take its text");
}
