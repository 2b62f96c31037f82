// What the window tests share: a temp cache that the registry names, fixture
// files whose bytes tell where they came from, files held open as another
// program would, and the extension box of the main window.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/driver.h"
#include "support/temp_tree.h"

// Every test gets an empty cache folder that the Cache value names; the value
// the machine had is put back afterwards.
class CacheTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    SavedCacheValue saved_value;
    Text cache;
};

// Every fixture file holds bytes made from a label (its path, or "old:" and its
// path in the program folder), binary bytes included, so that a copy is checked
// byte for byte against where it came from.
std::string bytes_of(const Text& label);

struct FixtureFile {
    FixtureFile(const char* path, DWORD attributes = 0) : path(path), attributes(attributes) {}
    const char* path;
    DWORD attributes;  // set after writing; FILE_ATTRIBUTE_DIRECTORY: a folder, not a file
};

// Writes each file below root with the bytes of label_prefix and its path (or
// makes the folder), then sets its attributes.
void put_files(const Text& root, const std::vector<FixtureFile>& files, const char* label_prefix = "");

// Keeps files and folders open with no sharing, as a program using them would.
class Locks {
public:
    Locks() = default;
    Locks(const Locks&) = delete;
    Locks& operator=(const Locks&) = delete;
    ~Locks();
    void lock(const Text& path);

private:
    std::vector<HANDLE> handles_;
};

// 编辑框1: the only edit box of the main window.
HWND edit_box(HWND main);

// Puts text into the extension box as a paste would: typed double-byte
// characters do not reach an ANSI edit box intact under Wine, and a typed tab
// would move the focus instead.
void set_edit_text(HWND edit, const Text& text);
