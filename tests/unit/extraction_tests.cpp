// The window-free core of extraction and clearing on real temp folders, with a
// report that records what it is told instead of any window.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "extract/clearing.h"
#include "extract/extraction.h"
#include "extract/run_guard.h"
#include "extract/search.h"
#include "support/temp_tree.h"

namespace {

class RecordingReport : public Report {
public:
    void answer_messages() override { ++answers; }
    bool answer_messages_within() override { return true; }
    void type_found(const Text& extension, std::int32_t count) override { rows.emplace_back(extension, count); }
    void copy_failed(const Text& path) override { failures.push_back(path); }
    void progress(std::int32_t done, std::int32_t count) override { steps.emplace_back(done, count); }

    int answers = 0;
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
        Extraction run(cache_, program_, report);
        ASSERT_TRUE(run.started());
        EXPECT_TRUE(run_in_progress());
        EXPECT_FALSE(run_allows_close());
        // One run at a time in a program.
        RecordingReport other;
        EXPECT_FALSE(Extraction(cache_, program_, other).started());

        TextList found;
        Text current;
        EXPECT_EQ(run.extract_type("FLV", found, current), 3);
        EXPECT_EQ(found.size(), 3);
        found.clear();
        EXPECT_EQ(run.extract_type("GIF", found, current), 1);
        EXPECT_EQ(current, "p.gif");
        EXPECT_EQ(run.failed_copies(), 1);
    }
    CloseHandle(busy);
    EXPECT_FALSE(run_in_progress());
    EXPECT_TRUE(run_allows_close());

    EXPECT_EQ(report.rows, (std::vector<std::pair<Text, std::int32_t>>{{"FLV", 3}, {"GIF", 1}}));
    EXPECT_EQ(report.failures, std::vector<Text>{cache_ + "busy.flv"});
    EXPECT_EQ(report.steps, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 3}, {2, 3}, {3, 3}, {1, 1}}));
    EXPECT_GT(report.answers, 0);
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
    search_files(files, folder, "*.*", true);
    write_file(cache_ + "late.jpg", "late");

    RecordingReport report;
    EXPECT_EQ(delete_cache_files(files, cache_, report), 1);
    EXPECT_EQ(report.steps, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 2}, {2, 2}}));
    EXPECT_EQ(report.answers, 4) << "after each deletion and each look at what is left";
    EXPECT_FALSE(path_exists(cache_ + "a.jpg"));
    EXPECT_TRUE(path_exists(cache_ + "sub\\r.gif"));
    EXPECT_TRUE(path_exists(cache_ + "late.jpg")) << "only the listed files go";
    SetFileAttributesA((cache_ + "sub\\r.gif").c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
