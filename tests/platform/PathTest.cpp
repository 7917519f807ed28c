/*
 * Checks that paths written the Windows way, with backslashes and any case, reach the right files
 * on a case-sensitive disk. The fixture creates one file in a work directory, and the tests
 * resolve, open, list, create and remove around it.
 */
#include "platform/Path.h"

#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

class PathTest : public ::testing::Test {
protected:
    // m_workDir is already constructed when this body runs, so the relative path is used with the
    // work directory in place.
    PathTest() { testsupport::WriteFile("scripts/table/X.txt", "x"); }

    testsupport::ScopedWorkDir m_workDir;
};

TEST_F(PathTest, FindsExistingNamesWhateverTheirCase)
{
    // Parts that exist take their spelling from the disk. Missing ones keep the written case, and
    // only their separators change. A leading "./" and a trailing slash stay.
    const struct {
        const char* written;
        const char* resolved;
    } kCases[] = {
        {"Scripts\\Table\\X.txt", "scripts/table/X.txt"},
        {"SCRIPTS/TABLE/x.TXT", "scripts/table/X.txt"},
        {"scripts/table/new.txt", "scripts/table/new.txt"},
        {"Missing\\Deeper\\File.txt", "Missing/Deeper/File.txt"},
        {"./Scripts/", "./scripts/"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.written);
        EXPECT_EQ(platform::ResolvePath(c.written), c.resolved);
    }
}

TEST_F(PathTest, OpensAndCreatesThroughWindowsStylePaths)
{
    FILE* f = platform::OpenFile("SCRIPTS\\table\\x.txt", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fgetc(f), 'x');
    std::fclose(f);

    // The file does not exist yet, so only its folder can be matched; it must land in "scripts",
    // not in a new "Scripts".
    FILE* created = platform::OpenFile("Scripts\\made.txt", "w");
    ASSERT_NE(created, nullptr);
    std::fclose(created);
    EXPECT_TRUE(fs::exists("scripts/made.txt"));
}

TEST_F(PathTest, ListsFoldersAndRemovesFiles)
{
    const auto entries = platform::ListDirectory("SCRIPTS");
    // A count of one also shows that "." and ".." are not listed.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "table");
    EXPECT_TRUE(entries[0].isDirectory);
    EXPECT_TRUE(platform::RemoveFile("scripts/table/x.TXT"));
    EXPECT_FALSE(platform::PathExists("scripts/table/X.txt"));
    EXPECT_TRUE(platform::ListDirectory("none").empty());
}

// D5 5C is one GBK character whose second byte is the code of '\'.
TEST_F(PathTest, MakesEachFolderOfAPathAndKeepsTwoByteNamesWhole)
{
    EXPECT_TRUE(platform::MakeDirectories("Scripts\\new/deeper\\"));
    EXPECT_TRUE(fs::is_directory("scripts/new/deeper"));
    EXPECT_TRUE(platform::MakeDirectories("gbk\xD5\x5Cname/sub"));
    EXPECT_TRUE(fs::is_directory("gbk\xD5\x5Cname/sub"));
    EXPECT_FALSE(fs::exists("gbk\xD5")) << "the name was cut at its trail byte";
    testsupport::WriteFile("plain", "a file where a folder belongs");
    // "plain" is a file, so no folder can be made below it.
    EXPECT_FALSE(platform::MakeDirectories("plain/sub"));

    // In "log\xD5\x5C" the last byte is a trail byte, not a separator; a further backslash after
    // it is one.
    const struct {
        const char* path;
        bool ends;
    } kCases[] = {
        {"log/", true}, {"log\\", true}, {"log\xD5\x5C", false}, {"log\xD5\x5C\\", true}, {"log", false}, {"", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(platform::EndsInSeparator(c.path), c.ends);
    }
}
