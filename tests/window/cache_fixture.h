// What the window tests share: a temp cache that the registry names, files
// held open as another program would, and the extension box of the main window.
#pragma once

#include <gtest/gtest.h>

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
