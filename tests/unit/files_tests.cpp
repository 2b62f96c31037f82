// Host file and registry operations on real temp trees and a private registry key.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "gbk_samples.h"
#include "host/attributes.h"
#include "host/files.h"
#include "host/registry.h"
#include "host/removal.h"
#include "host/system_paths.h"
#include "support/temp_tree.h"

namespace {

// ---- read_registry_text ----------------------------------------------------

// A key of this test's own under HKCU\Software\TessorelTest, removed afterwards.
class Registry : public testing::Test {
protected:
    // Subkey of HKEY_CURRENT_USER that every test here writes under; read() builds value paths
    // from it, and TearDown removes it together with anything below it.
    static constexpr const char* key_path = "Software\\TessorelTest\\UnitRegistry";

    // Creates the key, or opens it if a previous run left it behind, and keeps the handle in key_
    // for set_raw; a failure here stops the test before any value is written.
    void SetUp() override
    {
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key_path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr),
                  ERROR_SUCCESS);
    }
    void TearDown() override
    {
        // The handle is closed before the key it refers to is deleted.
        RegCloseKey(key_);
        // RegDeleteKeyA alone refuses a key that still has subkeys, so the helper deletes children
        // first.
        delete_key_tree(HKEY_CURRENT_USER, key_path);
        // Only goes when no other test left a key there.
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\TessorelTest");
        // Removes the variable that ExpandableTextIsExpanded sets, so it does not leak into later
        // tests in the same process.
        SetEnvironmentVariableA("TESSOREL_TEST_VAR", nullptr);
    }

    // Deletes path below base depth first; a key that cannot be opened, missing or not, is left
    // alone without reporting anything.
    static void delete_key_tree(HKEY base, const Text& path)
    {
        HKEY key = nullptr;
        if (RegOpenKeyExA(base, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
        char name[256];
        for (;;) {
            // RegEnumKeyExA overwrites n with the length of the name it returned, so the buffer
            // size is reset before every call.
            DWORD n = sizeof name;
            // Always index 0: each child found is deleted before the next call, so the remaining
            // subkeys move down; the loop ends when enumeration fails, which is normally when none
            // are left.
            if (RegEnumKeyExA(key, 0, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
            // The child name is relative to the open key, which serves as the base of the
            // recursive call.
            delete_key_tree(key, name);
        }
        RegCloseKey(key);
        // Runs after the handle is closed and all children are gone, so the key is empty when it
        // is deleted.
        RegDeleteKeyA(base, path.c_str());
    }

    // Writes exactly size bytes with the given type, so tests can store text without its NUL or
    // bytes under non-text types; an ASSERT failure returns from this helper only, and the test
    // goes on.
    void set_raw(const Text& name, DWORD type, const void* bytes, DWORD size)
    {
        ASSERT_EQ(RegSetValueExA(key_, name.c_str(), 0, type, static_cast<const BYTE*>(bytes), size), ERROR_SUCCESS);
    }
    // Stored with its terminating NUL, the usual way.
    void set_text(const Text& name, DWORD type, const Text& value)
    {
        // c_str() ends in a NUL, so size() + 1 stores that byte as well.
        set_raw(name, type, value.c_str(), static_cast<DWORD>(value.size() + 1));
    }
    // Goes through read_registry_text with one "key\value" text, so every read also exercises how
    // that text is split into key path and value name.
    static Text read(const Text& name)
    {
        return read_registry_text(RegistryRoot::current_user, Text(key_path) + "\\" + name);
    }

    // Opened by SetUp and closed by TearDown; set_raw writes through it.
    HKEY key_ = nullptr;
};

TEST_F(Registry, TextValuesReadAsStored)
{
    // 3 + 5000 + 6 = 5009 characters, far beyond MAX_PATH, so a read that stops at a fixed buffer
    // size would not match.
    const Text long_value = "C:\\" + Text(5000, 'x') + "\\cache";
    const struct {
        const char* name;
        Text value;
    } cases[] = {
        {"Plain", "C:\\Documents and Settings\\user\\Local Settings\\Temporary Internet Files"},
        {"TrailingBackslash", "C:\\cache\\"},
        {"Chinese", "C:\\" + yun + "\\" + chu + "\\" + jin},
        {"Long", long_value},
        {"Empty", ""},
    };
    // Every value is written before any is read, so each read happens while all the others are
    // present.
    for (const auto& c : cases) set_text(c.name, REG_SZ, c.value);
    for (const auto& c : cases) EXPECT_EQ(read(c.name), c.value) << "value " << c.name;
}

TEST_F(Registry, TextStoredWithoutTerminatingNulReadsExactly)
{
    // The array holds a NUL after the text; sizeof sz - 1 leaves that byte out of the stored size.
    const char sz[] = "C:\\no nul";
    set_raw("NoNul", REG_SZ, sz, sizeof sz - 1);
    EXPECT_EQ(read("NoNul"), "C:\\no nul");

    // One byte long, then an odd length: no stray byte after the text.
    set_raw("OneByte", REG_SZ, "Q", 1);
    // A single stored byte with no terminator must come back as exactly one character.
    EXPECT_EQ(read("OneByte"), "Q");
    // size() counts bytes, so the stored data is the GBK bytes of the text with nothing after
    // them.
    const Text chinese = "D:\\" + zhi + yun;
    set_raw("ChineseNoNul", REG_SZ, chinese.data(), static_cast<DWORD>(chinese.size()));
    EXPECT_EQ(read("ChineseNoNul"), chinese);

    // Four bytes with no NUL under the expandable type, so the expansion path must also cope with
    // a missing terminator.
    set_raw("ExpandNoNul", REG_EXPAND_SZ, "E:\\x", 4);
    EXPECT_EQ(read("ExpandNoNul"), "E:\\x");
}

TEST_F(Registry, ExpandableTextIsExpanded)
{
    // The expansion reads this process's environment; TearDown clears the variable again.
    ASSERT_TRUE(SetEnvironmentVariableA("TESSOREL_TEST_VAR", ("C:\\" + yun).c_str()));
    // The trailing backslash must survive the expansion unchanged.
    set_text("Expand", REG_EXPAND_SZ, "%TESSOREL_TEST_VAR%\\Cache\\");
    EXPECT_EQ(read("Expand"), "C:\\" + yun + "\\Cache\\");
    // With no % in it, the expanded text equals the stored one.
    set_text("ExpandPlain", REG_EXPAND_SZ, "D:\\nothing to expand");
    EXPECT_EQ(read("ExpandPlain"), "D:\\nothing to expand");
    // The same text stored as REG_SZ is not expanded.
    set_text("NotExpanded", REG_SZ, "%TESSOREL_TEST_VAR%\\Cache");
    EXPECT_EQ(read("NotExpanded"), "%TESSOREL_TEST_VAR%\\Cache");
}

TEST_F(Registry, OtherTypesReadAsEmpty)
{
    const DWORD number = 0x5C3A43;  // the bytes of "C:\" as a DWORD
    // A DWORD whose bytes would read as text if the type were ignored.
    set_raw("Dword", REG_DWORD, &number, sizeof number);
    const char text[] = "C:\\cache";
    set_raw("Binary", REG_BINARY, text, sizeof text);
    // The literal's explicit NULs plus its implicit one make a list that ends in two NULs, and
    // sizeof counts all of them.
    const char multi[] = "C:\\cache\0D:\\x\0";
    set_raw("Multi", REG_MULTI_SZ, multi, sizeof multi);
    set_raw("None", REG_NONE, text, sizeof text);
    // Only REG_SZ and REG_EXPAND_SZ yield text; each of these four types must read as "".
    for (const char* name : {"Dword", "Binary", "Multi", "None"}) EXPECT_EQ(read(name), "") << "value " << name;
}

TEST_F(Registry, MissingKeyOrValueReadsAsEmpty)
{
    set_text("Present", REG_SZ, "C:\\cache");
    EXPECT_EQ(read("Present"), "C:\\cache");
    // A missing value under an existing key.
    EXPECT_EQ(read("Absent"), "");
    // A missing subkey below an existing key.
    EXPECT_EQ(read_registry_text(RegistryRoot::current_user, Text(key_path) + "\\NoSuchKey\\Present"), "");
    // A sibling key whose name merely starts with the test key's name, and which does not exist.
    EXPECT_EQ(read_registry_text(RegistryRoot::current_user, "Software\\TessorelTestNoSuchKey\\Present"), "");
    // With no backslash the text cannot be split into key and value, and the read yields "".
    EXPECT_EQ(read_registry_text(RegistryRoot::current_user, "NoBackslashAtAll"), "");
}

TEST_F(Registry, ValueNameEndingInTrailByte5CIsOneName)
{
    // The path splits at its last real backslash, not at the trail byte of 運.
    set_text("v" + yun, REG_SZ, "C:\\found");
    // Reading must find the value under its whole name; a split at a byte that equals a backslash
    // would look up the wrong key and value.
    EXPECT_EQ(read("v" + yun), "C:\\found");
    // A value name consisting of a single such character, with no ASCII around it.
    set_text(jin, REG_SZ, "C:\\also found");
    EXPECT_EQ(read(jin), "C:\\also found");
}

// ---- temp trees ------------------------------------------------------------

class TempTree : public testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a new folder; an empty text means it could not be made.
        root_ = make_temp_folder("tessorel_files");
        ASSERT_FALSE(root_.empty());
    }
    // Removes the whole tree, including whatever a test leaves behind.
    void TearDown() override { remove_tree(root_); }

    Text root_;
};

// ---- delete_directory ------------------------------------------------------

using DeleteDirectory = TempTree;

TEST_F(DeleteDirectory, RemovesNestedFilesAndFolders)
{
    const Text doomed = root_ + "\\doomed";
    write_file(doomed + "\\a.flv", "a");
    write_file(doomed + "\\sub\\b.swf", "b");
    write_file(doomed + "\\sub\\deeper\\deepest\\c.jpg", "c");
    // Folder and file names in GBK, removed like ASCII ones.
    write_file(doomed + "\\" + yun + "\\" + jin + ".flv", "gbk");
    write_file(doomed + "\\hidden.gif", "h");
    write_file(doomed + "\\system.gif", "s");
    make_folders(doomed + "\\empty");
    make_folders(doomed + "\\sub\\empty too");
    // Hidden and system files must be removed along with the ordinary ones.
    ASSERT_TRUE(SetFileAttributesA((doomed + "\\hidden.gif").c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(SetFileAttributesA((doomed + "\\system.gif").c_str(), FILE_ATTRIBUTE_SYSTEM));
    // Siblings must survive; "doomed2" starts with the same characters as "doomed", so a prefix
    // match would catch it.
    write_file(root_ + "\\neighbour.flv", "stays");
    write_file(root_ + "\\doomed2\\x.flv", "stays too");

    EXPECT_TRUE(delete_directory(doomed));
    EXPECT_FALSE(path_exists(doomed));
    EXPECT_EQ(read_file(root_ + "\\neighbour.flv"), "stays");
    EXPECT_EQ(read_file(root_ + "\\doomed2\\x.flv"), "stays too");
}

TEST_F(DeleteDirectory, FolderNamedWithTrailByte5CIsRemoved)
{
    // The folder name ends in a character whose trail byte equals a backslash; it must still be
    // taken as one name and removed.
    const Text doomed = root_ + "\\FLV" + yun;
    write_file(doomed + "\\a.flv", "a");
    write_file(doomed + "\\" + jin + "\\b.flv", "b");
    EXPECT_TRUE(delete_directory(doomed));
    EXPECT_FALSE(path_exists(doomed));
}

TEST_F(DeleteDirectory, WhatCannotGoIsLeftAndTheFolderStays)
{
    const struct {
        const char* what;
        const char* left_path;     // relative to the folder
        bool read_only;
    } cases[] = {
        {"read-only file", "locked.flv", true},
        {"read-only file in a sub-folder", "sub\\locked.flv", true},
        {"file named with a leading dot", ".keep", false},
        {"folder named with a leading dot", ".svn\\entries", false},
    };
    // Numbers the case folders so that each case starts from its own fresh tree.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Text folder = root_ + "\\case" + to_text(++n);
        write_file(folder + "\\gone.flv", "gone");
        write_file(folder + "\\sub\\gone too.swf", "gone");
        write_file(folder + "\\other\\gone.jpg", "gone");
        const Text left_file = folder + "\\" + c.left_path;
        // The one entry that each case expects delete_directory to leave in place.
        write_file(left_file, "left");
        if (c.read_only) {
            // A read-only file is left in place.
            ASSERT_TRUE(SetFileAttributesA(left_file.c_str(), FILE_ATTRIBUTE_READONLY));
        }

        // false when anything remains, yet everything else is removed, as the checks below show.
        EXPECT_FALSE(delete_directory(folder));
        EXPECT_TRUE(path_exists(folder));
        EXPECT_EQ(read_file(left_file), "left");
        EXPECT_FALSE(path_exists(folder + "\\gone.flv"));
        EXPECT_FALSE(path_exists(folder + "\\sub\\gone too.swf"));
        // "other" became empty and is removed even though its parent stays.
        EXPECT_FALSE(path_exists(folder + "\\other"));
    }
}

// A drive letter with nothing behind it: were a root not refused at once, the
// attempt would touch nothing and still show in the thread's last error.
char unused_drive_letter()
{
    // Bit 0 of the mask stands for A:, so letter - 'A' selects the bit of each drive.
    DWORD drives = GetLogicalDrives();
    for (char letter = 'Q'; letter <= 'Y'; ++letter) {
        char root[] = {letter, ':', '\\', '\0'};
        // Both the mask and GetDriveTypeA must agree that nothing is mounted at the letter.
        if (!(drives & (1u << (letter - 'A'))) && GetDriveTypeA(root) == DRIVE_NO_ROOT_DIR) return letter;
    }
    // Returned when Q: through Y: are all in use; the test then fails its precondition.
    return '\0';
}

TEST_F(DeleteDirectory, EmptyTextsAndDriveRootsAreRefusedBeforeAnythingIsTouched)
{
    const char d = unused_drive_letter();
    ASSERT_NE(d, '\0') << "no unused drive letter between Q: and Y:";
    const Text drive(1, d);
    // The lower-case form of the same drive letter.
    const Text lower(1, static_cast<char>(d - 'A' + 'a'));

    // Were a blank text taken as a path, it would mean the current folder: make that a sandbox.
    char previous[MAX_PATH + 1];
    // Returns the length of the path, or 0 on failure; the path is restored once the loop is done.
    DWORD previous_length = GetCurrentDirectoryA(sizeof previous, previous);
    ASSERT_GT(previous_length, 0u);
    // A blank text resolved as a path would then mean root_, and bystander.flv would show any
    // damage.
    ASSERT_TRUE(SetCurrentDirectoryA(root_.c_str()));
    write_file(root_ + "\\bystander.flv", "still here");

    // Blank texts and drive roots, some with spaces before or after them, and one with a forward
    // slash.
    const Text refused[] = {"", " ", "   ", drive + ":", lower + ":", drive + ":\\", lower + ":\\", "  " + drive + ":\\",
                            " " + drive + ":", drive + ":/"};
    for (const Text& path : refused) {
        // Puts a marker into the thread's last error; a file system call that failed would
        // overwrite it, so the check below sees whether delete_directory reached one.
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(delete_directory(path)) << "path \"" << path << "\"";
        EXPECT_EQ(GetLastError(), 0xdeadbeefu) << "path \"" << path << "\" reached the file system";
    }
    // Restores the caller's current folder before the final check.
    SetCurrentDirectoryA(previous);
    EXPECT_EQ(read_file(root_ + "\\bystander.flv"), "still here");
}

TEST_F(DeleteDirectory, MissingFolderIsFalse)
{
    // A missing folder counts as failure, and the folder around it is untouched.
    EXPECT_FALSE(delete_directory(root_ + "\\never made"));
    EXPECT_TRUE(path_exists(root_));
}

// Attributes as a directory listing reports them (links show REPARSE_POINT there).
std::uint32_t listed_attributes(const Text& path)
{
    WIN32_FIND_DATAA data;
    // FindFirstFileA on the path itself returns the entry from its parent's listing, so a link
    // reports its own attributes, not those of its target.
    HANDLE h = FindFirstFileA(path.c_str(), &data);
    // 0 when nothing is found, which also fails the REPARSE_POINT check.
    if (h == INVALID_HANDLE_VALUE) return 0;
    FindClose(h);
    return data.dwFileAttributes;
}

TEST(DeleteDirectoryLinks, LinkInsideIsNotFollowed)
{
    // make_link_fixtures.sh: deletable\inner\a.flv and deletable\elsewhere -> ..\outside.
    const Text fixtures = fixtures_folder();
    ASSERT_FALSE(fixtures.empty()) << "TESSOREL_FIXTURES is not set";
    const Text folder = fixtures + "\\deletable";
    // These checks confirm the fixtures are as expected before anything is deleted, so a failure
    // here points at the fixtures, not at delete_directory.
    ASSERT_TRUE(path_exists(folder + "\\inner\\a.flv")) << "fixture folder deletable\\inner\\a.flv is missing";
    ASSERT_EQ(read_file(folder + "\\elsewhere\\far.flv"), "outside")
        << "fixture link deletable\\elsewhere does not lead to outside\\far.flv";
    ASSERT_NE(listed_attributes(folder + "\\elsewhere") & FILE_ATTRIBUTE_REPARSE_POINT, 0u)
        << "deletable\\elsewhere is not a link";

    // The result is not checked, since whether the link itself is removed is not part of this
    // test.
    delete_directory(folder);

    // What the link points at is not ours: it is neither emptied nor removed. (Wine cannot
    // remove a link to a folder, so whether the link itself went is not asked here.)
    EXPECT_EQ(read_file(fixtures + "\\outside\\far.flv"), "outside");
    // The ordinary sub-folder is removed along with its file.
    EXPECT_FALSE(path_exists(folder + "\\inner"));
}

// ---- copy_file_new ---------------------------------------------------------

using CopyFileNew = TempTree;

TEST_F(CopyFileNew, CopiesToAFreeName)
{
    // The length is given explicitly (3 + 1 + 1 + 1 + 1 + 5 = 12) so the embedded \x00 does not
    // cut the string short; the 0xff byte also checks that the copy is binary.
    const std::string bytes("FLV\x01\x00\x05\xff tail", 12);
    write_file(root_ + "\\cache\\clip.flv", bytes);
    // The target folder's name ends in a GBK trail byte equal to a backslash.
    make_folders(root_ + "\\FLV" + yun);
    const struct {
        Text source, target;
    } cases[] = {
        {root_ + "\\cache\\clip.flv", root_ + "\\FLV" + yun + "\\clip.flv"},
        {root_ + "\\cache\\clip.flv", root_ + "\\FLV" + yun + "\\clip (2).flv"},
        {root_ + "\\cache\\clip.flv", root_ + "\\FLV" + yun + "\\" + jin + ".flv"},
    };
    for (const auto& c : cases) {
        // Each target is a free name, so each copy must succeed and match the source byte for
        // byte.
        EXPECT_EQ(copy_file_new(c.source, c.target), CopyOutcome::copied) << c.target;
        EXPECT_EQ(read_file(c.target), bytes) << c.target;
    }
    // Copying leaves the source unchanged.
    EXPECT_EQ(read_file(root_ + "\\cache\\clip.flv"), bytes);
}

TEST_F(CopyFileNew, ExistingTargetIsNeverReplaced)
{
    write_file(root_ + "\\cache\\clip.flv", "new bytes");
    write_file(root_ + "\\out\\clip.flv", "old bytes");
    write_file(root_ + "\\out\\Mixed.Flv", "old mixed");
    const struct {
        Text target, kept;
    } cases[] = {
        {root_ + "\\out\\clip.flv", "old bytes"},
        {root_ + "\\out\\CLIP.FLV", "old bytes"},
        {root_ + "\\out\\mixed.flv", "old mixed"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(copy_file_new(root_ + "\\cache\\clip.flv", c.target), CopyOutcome::target_exists) << c.target;
        // The old contents stay after every refused copy.
        EXPECT_EQ(read_file(c.target), c.kept) << c.target;
    }
}

TEST_F(CopyFileNew, MissingSourceOrFolderFails)
{
    write_file(root_ + "\\cache\\clip.flv", "bytes");
    make_folders(root_ + "\\out");
    // A missing source fails without creating the target.
    EXPECT_EQ(copy_file_new(root_ + "\\cache\\gone.flv", root_ + "\\out\\gone.flv"), CopyOutcome::failed);
    EXPECT_FALSE(path_exists(root_ + "\\out\\gone.flv"));
    // The target folder is not created on the way.
    EXPECT_EQ(copy_file_new(root_ + "\\cache\\clip.flv", root_ + "\\no such folder\\clip.flv"), CopyOutcome::failed);
    EXPECT_FALSE(path_exists(root_ + "\\no such folder"));
}

// ---- rename_new ------------------------------------------------------------

using RenameNew = TempTree;

TEST_F(RenameNew, TakesAFreeNameAndNeverReplaces)
{
    write_file(root_ + "\\out\\taken.flv", "old bytes");
    // A folder with the wanted name also counts as an existing target.
    make_folders(root_ + "\\out\\folder.flv");
    const struct {
        const char* to;
        RenameOutcome outcome;
    } cases[] = {
        {"taken.flv", RenameOutcome::target_exists},
        {"TAKEN.FLV", RenameOutcome::target_exists},
        {"folder.flv", RenameOutcome::target_exists},
        {"no such folder\\x.flv", RenameOutcome::failed},
        {"free.flv", RenameOutcome::renamed},
    };
    for (const auto& c : cases) {
        // Recreated on every pass because the "renamed" case uses it up; in the refused cases it
        // is simply overwritten.
        write_file(root_ + "\\out\\~temp.tmp", "new bytes");
        EXPECT_EQ(rename_new(root_ + "\\out\\~temp.tmp", root_ + "\\out\\" + c.to), c.outcome) << c.to;
    }
    // None of the refused renames touched the existing file.
    EXPECT_EQ(read_file(root_ + "\\out\\taken.flv"), "old bytes");
    EXPECT_EQ(read_file(root_ + "\\out\\free.flv"), "new bytes");
    EXPECT_FALSE(path_exists(root_ + "\\out\\~temp.tmp"));
    // The temporary file is gone after the successful rename, so renaming it again fails.
    EXPECT_EQ(rename_new(root_ + "\\out\\~temp.tmp", root_ + "\\out\\again.flv"), RenameOutcome::failed);
}

// ---- fits_path_limit -------------------------------------------------------

TEST(PathLimit, CountsCharactersUpToMaxPathWithTheFinalNul)
{
    // "C:\" is 3 characters, plus 250 gives 253.
    const Text base = "C:\\" + Text(250, 'x');  // 253 characters
    const std::pair<Text, bool> cases[] = {
        {base + "\\abcde", true},                     // 259: the longest that fits
        {base + "\\abcdef", false},                   // 260
        {base + "\\" + yun + yun + yun + "ab", true},   // 259 characters in 262 bytes
        {base + "\\" + yun + yun + yun + "abc", false},
    };
    // The message shows byte counts, which exceed the character counts in the GBK cases.
    for (const auto& [path, fits] : cases) EXPECT_EQ(fits_path_limit(path), fits) << length(path) << " bytes";
}

// ---- RemovalWithin --------------------------------------------------------

using RemovalWithinFolder = TempTree;

TEST_F(RemovalWithinFolder, DeletesOnlyWhatLeadsInside)
{
    write_file(root_ + "\\cache\\a.flv", "a");
    write_file(root_ + "\\cache\\sub\\" + yun + ".gif", "b");
    write_file(root_ + "\\cache\\sub\\c.gif", "c");
    write_file(root_ + "\\cache\\full\\d.gif", "d");
    make_folders(root_ + "\\cache\\empty");
    write_file(root_ + "\\outside\\c.flv", "c");
    make_folders(root_ + "\\outside\\empty");
    // The guard is bound to the cache folder; known is true only when that folder could be opened,
    // as the next test shows.
    RemovalWithin cache(root_ + "\\cache");
    EXPECT_TRUE(cache.identity().known);
    // Files of one folder, then another, then back: each opened relative to its own folder.
    EXPECT_EQ(cache.delete_file(root_ + "\\cache\\a.flv"), DeleteOutcome::deleted);
    EXPECT_EQ(cache.delete_file(root_ + "\\cache\\sub\\" + yun + ".gif"), DeleteOutcome::deleted);
    // A path outside the bound folder is refused as outside, and the file stays, as the checks at
    // the end confirm.
    EXPECT_EQ(cache.delete_file(root_ + "\\outside\\c.flv"), DeleteOutcome::outside) << "a file outside went";
    EXPECT_EQ(cache.delete_file(root_ + "\\cache\\sub\\C.GIF"), DeleteOutcome::deleted) << "names differ in case only";
    // delete_file does not remove folders.
    EXPECT_EQ(cache.delete_file(root_ + "\\cache\\sub"), DeleteOutcome::failed) << "a folder went as a file";
    EXPECT_EQ(cache.delete_file(root_ + "\\cache\\gone.flv"), DeleteOutcome::failed);
    EXPECT_EQ(cache.delete_file(root_ + "\\cache\\no folder\\gone.flv"), DeleteOutcome::failed);
    // remove_folder removes only empty folders, and never files.
    EXPECT_EQ(cache.remove_folder(root_ + "\\cache\\full"), DeleteOutcome::failed) << "a folder with a file went";
    EXPECT_EQ(cache.remove_folder(root_ + "\\cache\\full\\d.gif"), DeleteOutcome::failed) << "a file went as a folder";
    EXPECT_EQ(cache.remove_folder(root_ + "\\outside\\empty"), DeleteOutcome::outside);
    EXPECT_EQ(cache.remove_folder(root_ + "\\cache\\empty"), DeleteOutcome::deleted);
    // Succeeds only because the earlier calls removed every file in sub, so the order of these
    // calls matters.
    EXPECT_EQ(cache.remove_folder(root_ + "\\cache\\sub"), DeleteOutcome::deleted) << "its last file went before";
    EXPECT_FALSE(path_exists(root_ + "\\cache\\a.flv"));
    EXPECT_FALSE(path_exists(root_ + "\\cache\\sub"));
    EXPECT_FALSE(path_exists(root_ + "\\cache\\empty"));
    EXPECT_EQ(read_file(root_ + "\\cache\\full\\d.gif"), "d");
    EXPECT_EQ(read_file(root_ + "\\outside\\c.flv"), "c");
    EXPECT_TRUE(path_exists(root_ + "\\outside\\empty"));
}

TEST_F(RemovalWithinFolder, AFolderThatCannotBeOpenedIsNotKnown)
{
    // The bound folder does not exist, so its identity is unknown.
    RemovalWithin missing(root_ + "\\never made");
    EXPECT_FALSE(missing.identity().known);
}

TEST(RemovalWithinLinks, ALinkToAFileOutsideKeepsThatFile)
{
    // make_fixtures.sh: links-extract\cache\far-link.flv -> ..\outside\far.flv.
    const Text fixtures = fixtures_folder();
    ASSERT_FALSE(fixtures.empty()) << "TESSOREL_FIXTURES is not set";
    const Text root = fixtures + "\\links-extract";
    ASSERT_EQ(read_file(root + "\\cache\\far-link.flv"), "outside clip") << "fixture link far-link.flv is missing";
    RemovalWithin cache(root + "\\cache");
    // Any outcome but deleted passes, whether the link is refused as outside or fails.
    EXPECT_NE(cache.delete_file(root + "\\cache\\far-link.flv"), DeleteOutcome::deleted);
    // The file the link leads to keeps its contents.
    EXPECT_EQ(read_file(root + "\\outside\\far.flv"), "outside clip");
}

}  // namespace
