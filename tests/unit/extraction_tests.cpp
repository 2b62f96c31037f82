// The window-free core of extraction and clearing on real temp folders, with a
// report that records what it is told instead of any window.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "extract/clearing.h"
#include "extract/extraction.h"
#include "extract/search.h"
#include "host/named_lock.h"
#include "support/temp_tree.h"

namespace {

class RecordingReport : public Report {
public:
    void type_found(const Text& extension, std::int32_t count) override { rows.emplace_back(extension, count); }
    void copy_failed(const Text& path) override { failures.push_back(path); }
    void progress(std::int32_t done, std::int32_t count) override { steps.emplace_back(done, count); }

    std::vector<std::pair<Text, std::int32_t>> rows;
    std::vector<Text> failures;
    std::vector<std::pair<std::int32_t, std::int32_t>> steps;
};

class Core : public testing::Test {
protected:
    void SetUp() override
    {
        root_ = make_temp_folder("tessorel_core");
        ASSERT_FALSE(root_.empty());
        cache_ = root_ + "\\cache\\";
        program_ = root_ + "\\program";
        make_folders(program_);
    }
    void TearDown() override { remove_tree(root_); }

    Text root_, cache_, program_;
};

TEST_F(Core, ExtractsTypesReportsRowsFailuresAndProgress)
{
    write_file(cache_ + "a.flv", "a");
    write_file(cache_ + "sub\\a.flv", "sub a");
    write_file(cache_ + "busy.flv", "busy");
    write_file(cache_ + "p.gif", "p");
    write_file(program_ + "\\FLV文件\\old.flv", "old");
    // Held open without sharing, as a program using it would: it cannot be copied.
    HANDLE busy = CreateFileA((cache_ + "busy.flv").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(busy, INVALID_HANDLE_VALUE);

    RecordingReport report;
    {
        // One extraction at a time into a folder, however it is spelt: a
        // thread of another run cannot take it.
        NamedLock lock;
        ASSERT_TRUE(take_extraction_lock(lock, program_));
        bool other_took = true;
        std::thread([&] {
            NamedLock other;
            other_took = take_extraction_lock(other, program_ + "\\.");
        }).join();
        EXPECT_FALSE(other_took);

        const ExtractionResult result = extract_types({{"FLV", "GIF"}, cache_, program_}, report);
        EXPECT_EQ(result.total_found, 4);
        EXPECT_EQ(result.failed_copies, 1);
        EXPECT_FALSE(result.stopped);
        // The old FLV文件 was set aside whole, and goes once asked.
        ASSERT_EQ(result.set_aside.size(), 1u);
        EXPECT_EQ(read_file(result.set_aside[0] + "\\old.flv"), "old");
        EXPECT_TRUE(remove_set_aside(result.set_aside, report).empty());
        EXPECT_FALSE(path_exists(result.set_aside[0]));
    }
    CloseHandle(busy);

    EXPECT_EQ(report.rows, (std::vector<std::pair<Text, std::int32_t>>{{"FLV", 3}, {"GIF", 1}}));
    EXPECT_EQ(report.failures, std::vector<Text>{cache_ + "busy.flv"});
    EXPECT_EQ(report.steps, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 3}, {2, 3}, {3, 3}, {1, 1}}));
    EXPECT_EQ(read_file(program_ + "\\FLV文件\\a.flv"), "a");
    EXPECT_EQ(read_file(program_ + "\\FLV文件\\a (2).flv"), "sub a");
    EXPECT_FALSE(path_exists(program_ + "\\FLV文件\\busy.flv"));
    EXPECT_FALSE(path_exists(program_ + "\\FLV文件\\old.flv")) << "the type folder is made anew";
    EXPECT_EQ(read_file(program_ + "\\GIF文件\\p.gif"), "p");
}

TEST_F(Core, CustomExtensionsAreCheckedBeforeAnyRun)
{
    const std::pair<const char*, CustomRefusal> cases[] = {
        {"mp4", CustomRefusal::none},          {"", CustomRefusal::none},
        {"a*b", CustomRefusal::forbidden_character}, {"..\\x", CustomRefusal::forbidden_character},
        {"..", CustomRefusal::only_dots_and_spaces}, {". .", CustomRefusal::only_dots_and_spaces},
    };
    for (const auto& [text, refusal] : cases) EXPECT_EQ(check_custom_extension(text), refusal) << text;
}

TEST_F(Core, ClearingDeletesTheListedFilesAndCountsWhatIsLeft)
{
    write_file(cache_ + "a.jpg", "a");
    write_file(cache_ + "sub\\r.gif", "r");
    ASSERT_TRUE(SetFileAttributesA((cache_ + "sub\\r.gif").c_str(), FILE_ATTRIBUTE_READONLY));
    TextList files;
    Text folder = cache_;
    const FolderIdentity listed = folder_identity(cache_);
    search_files(files, folder, true);
    write_file(cache_ + "late.jpg", "late");

    RecordingReport report;
    EXPECT_EQ(delete_cache_files(files, cache_, listed, report), 1);
    EXPECT_EQ(report.steps, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 2}, {2, 2}}));
    EXPECT_FALSE(path_exists(cache_ + "a.jpg"));
    EXPECT_TRUE(path_exists(cache_ + "sub\\r.gif"));
    EXPECT_TRUE(path_exists(cache_ + "late.jpg")) << "only the listed files go";
    SetFileAttributesA((cache_ + "sub\\r.gif").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Asked to stop, a run ends at the next file boundary and leaves nothing of
// the type under way.
TEST_F(Core, StopsBetweenTwoFilesAndCleansUp)
{
    for (int i = 0; i < 5; ++i) write_file(cache_ + "f" + std::to_string(i) + ".flv", "clip " + std::to_string(i));
    write_file(cache_ + "p.gif", "p");
    class StopAfter : public RecordingReport {
    public:
        void progress(std::int32_t done, std::int32_t count) override
        {
            RecordingReport::progress(done, count);
            stop = done >= 2;
        }
        bool stop_requested() const override { return stop; }
        bool stop = false;
    } report;
    const ExtractionResult result = extract_types({{"FLV", "GIF"}, cache_, program_}, report);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(report.rows, (std::vector<std::pair<Text, std::int32_t>>{{"FLV", 5}}));
    // The type stopped halfway is not put in place, and its own folder goes
    // with the copies it held; no later type is touched.
    EXPECT_EQ(snapshot_tree(program_), TreeSnapshot{});
}

// A cache folder that is another folder now than when it was listed (moved
// away, and a new one of that name made) deletes nothing, and every listed
// file counts as not deleted.
TEST_F(Core, ClearingDeletesNothingOnceTheCacheIsAnotherFolder)
{
    write_file(cache_ + "a.jpg", "a");
    write_file(cache_ + "sub\\b.gif", "b");
    TextList files;
    Text folder = cache_;
    const FolderIdentity listed = folder_identity(cache_);
    ASSERT_TRUE(listed.known);
    search_files(files, folder, true, mask_files);
    ASSERT_EQ(size(files), 2);

    const Text moved = left(cache_, length(cache_) - 1) + ".moved";
    ASSERT_TRUE(MoveFileA(left(cache_, length(cache_) - 1).c_str(), moved.c_str()));
    write_file(cache_ + "a.jpg", "new a");
    write_file(cache_ + "sub\\b.gif", "new b");
    RecordingReport report;
    EXPECT_EQ(delete_cache_files(files, cache_, listed, report), 2);
    EXPECT_EQ(read_file(cache_ + "a.jpg"), "new a");
    EXPECT_EQ(read_file(cache_ + "sub\\b.gif"), "new b");
    EXPECT_EQ(read_file(moved + "\\a.jpg"), "a");
    remove_tree(moved);
}

}  // namespace

// A type's copies are made under their names in a folder of the run's own
// beside the program; the type folder shows none of them until the type is
// done, then holds exactly them, the old folder set aside whole. A name in the
// way of the run's own folders (left by a program that was stopped, and not
// removable) is stepped over and left alone.
TEST_F(Core, CopiesAreStagedAndTheTypeFolderIsReplacedWhole)
{
    write_file(cache_ + "a.flv", std::string(200000, 'a'));
    write_file(cache_ + "sub\\a.flv", "sub a");
    write_file(program_ + "\\FLV文件\\a.flv", "old a");
    const Text own = "~Tessorel-" + std::to_string(GetCurrentProcessId()) + "-1";
    write_file(program_ + "\\" + own, "in the way");
    SetFileAttributesA((program_ + "\\" + own).c_str(), FILE_ATTRIBUTE_READONLY);

    // Looks at the program folder after each copy.
    class Watching : public RecordingReport {
    public:
        explicit Watching(const Text& folder) : folder_(folder) {}
        void progress(std::int32_t, std::int32_t) override { seen.push_back(snapshot_tree(folder_)); }
        std::vector<TreeSnapshot> seen;

    private:
        Text folder_;
    } report(program_);
    const ExtractionResult result = extract_types({{"FLV"}, cache_, program_}, report);
    EXPECT_EQ(result.total_found, 2);
    EXPECT_EQ(result.failed_copies, 0);
    const Text staging = "~Tessorel-" + std::to_string(GetCurrentProcessId()) + "-2";
    const Text aside = "~Tessorel-" + std::to_string(GetCurrentProcessId()) + "-3";
    ASSERT_EQ(report.seen.size(), 2u);
    EXPECT_EQ(report.seen[1], (TreeSnapshot{{own, "in the way"},
                                            {"FLV文件", "<dir>"},
                                            {"FLV文件\\a.flv", "old a"},
                                            {staging, "<dir>"},
                                            {staging + "\\a.flv", std::string(200000, 'a')},
                                            {staging + "\\a (2).flv", "sub a"}}));
    EXPECT_EQ(snapshot_tree(program_), (TreeSnapshot{{own, "in the way"},
                                                     {"FLV文件", "<dir>"},
                                                     {"FLV文件\\a.flv", std::string(200000, 'a')},
                                                     {"FLV文件\\a (2).flv", "sub a"},
                                                     {aside, "<dir>"},
                                                     {aside + "\\a.flv", "old a"}}));
    EXPECT_EQ(result.set_aside, std::vector<Text>{program_ + "\\" + aside});
    EXPECT_TRUE(remove_set_aside(result.set_aside, report).empty());
    EXPECT_FALSE(path_exists(program_ + "\\" + aside));
    SetFileAttributesA((program_ + "\\" + own).c_str(), FILE_ATTRIBUTE_NORMAL);
}
