/*
 * Writes and reads keys in INI files and compares the whole file, or the number read, with what is
 * expected. Writing must change one key in one section and leave the other entries alone; reading
 * must match section and key in any case and fall back to the given default.
 */
#include "platform/PrivateProfile.h"

#include "platform/Path.h"

#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::GetPrivateProfileInt;
using platform::WritePrivateProfileString;

class PrivateProfileTest : public ::testing::Test {
protected:
    testsupport::ScopedWorkDir m_workDir;
};

TEST_F(PrivateProfileTest, AKeyIsReplacedInItsSectionAndEverythingElseStays)
{
    testsupport::WriteFile("system.ini", "[video]\r\ntexture=0\r\nhelpMode=5\r\n\r\n[gameOption]\r\nrunMode=1\r\n"
                                         "HelpMode=0\r\n[audio]\r\nmusicSound=5\r\n");
    // The helpMode under [video] must stay at 5. The existing key is found despite its different
    // case, and its line takes the spelling passed here.
    ASSERT_TRUE(WritePrivateProfileString("gameOption", "helpMode", "1", "system.ini"));
    EXPECT_EQ(testsupport::ReadFile("system.ini"), "[video]\r\ntexture=0\r\nhelpMode=5\r\n\r\n[gameOption]\r\n"
                                                   "runMode=1\r\nhelpMode=1\r\n[audio]\r\nmusicSound=5\r\n");
}

TEST_F(PrivateProfileTest, AMissingKeyEndsItsSectionAndAMissingSectionOrFileIsAdded)
{
    testsupport::WriteFile("a.ini", "[gameOption]\nrunMode=1\n\n[audio]\nmusicSound=5\n");
    // The new key goes before the blank line that closes the section, and the file's bare line
    // feeds are written back as CRLF.
    ASSERT_TRUE(WritePrivateProfileString("gameOption", "helpMode", "1", "a.ini"));
    EXPECT_EQ(testsupport::ReadFile("a.ini"), "[gameOption]\r\nrunMode=1\r\nhelpMode=1\r\n\r\n[audio]\r\nmusicSound=5\r\n");

    ASSERT_TRUE(WritePrivateProfileString("video", "texture", "2", "a.ini"));
    EXPECT_NE(testsupport::ReadFile("a.ini").find("musicSound=5\r\n[video]\r\ntexture=2\r\n"), std::string::npos);

    ASSERT_TRUE(WritePrivateProfileString("gameOption", "helpMode", "0", "new.ini"));
    EXPECT_EQ(testsupport::ReadFile("new.ini"), "[gameOption]\r\nhelpMode=0\r\n");
    // A missing file is created, but a missing folder is not.
    EXPECT_FALSE(WritePrivateProfileString("gameOption", "helpMode", "0", "no/such/folder.ini"));
}

} // namespace

TEST_F(PrivateProfileTest, NumbersAreReadAsWindowsReadsThem)
{
    testsupport::WriteFile("n.ini", "[Video]\r\n texture = 2 \r\nneg=-7\r\nword=abc\r\nlead=12ab\r\nbig=99999999999\r\n"
                                    "empty=\r\nplus=+4\r\ntwice=1\r\ntwice=2\r\n[audio]\nmusicSound=5\n[video]\nlater=9\n"
                                    "[gameOption]\nhelpMode=0");
    // The default of -2 tells a missing or empty value from a real 0, which is what "abc" gives.
    // 99999999999 keeps its low 32 bits: less 23 times 4294967296 it is 1215752191. For a repeated
    // key the first counts, and a second [video] section is not searched, so "later" gives the
    // default.
    const struct {
        const char* section;
        const char* key;
        int expected;
    } kCases[] = {
        {"video", "TEXTURE", 2}, {"video", "neg", -7}, {"video", "word", 0}, {"video", "lead", 12},
        {"video", "big", 1215752191}, {"video", "empty", -2}, {"video", "plus", 4}, {"video", "twice", 1},
        {"audio", "musicSound", 5}, {"video", "later", -2}, {"gameOption", "helpMode", 0}, {"video", "none", -2},
        {"none", "texture", -2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(GetPrivateProfileInt(c.section, c.key, -2, "n.ini"), c.expected);
    }
    EXPECT_EQ(GetPrivateProfileInt("video", "texture", 7, "missing.ini"), 7);
}

TEST_F(PrivateProfileTest, AWindowsPathNamesTheSameFile)
{
    ASSERT_TRUE(platform::MakeDirectory("user"));
    ASSERT_TRUE(WritePrivateProfileString("gameOption", "helpMode", "1", "user\\system.ini"));
    // The other spelling of the path has to lead to the file just written.
    EXPECT_EQ(GetPrivateProfileInt("gameOption", "helpMode", -2, "./user/system.ini"), 1);
}
