#include "platform/PrivateProfile.h"

#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::WritePrivateProfileString;

class PrivateProfileTest : public ::testing::Test {
protected:
    testsupport::ScopedWorkDir m_workDir;
};

TEST_F(PrivateProfileTest, AKeyIsReplacedInItsSectionAndEverythingElseStays)
{
    testsupport::WriteFile("system.ini", "[video]\r\ntexture=0\r\nhelpMode=5\r\n\r\n[gameOption]\r\nrunMode=1\r\n"
                                         "HelpMode=0\r\n[audio]\r\nmusicSound=5\r\n");
    ASSERT_TRUE(WritePrivateProfileString("gameOption", "helpMode", "1", "system.ini"));
    EXPECT_EQ(testsupport::ReadFile("system.ini"), "[video]\r\ntexture=0\r\nhelpMode=5\r\n\r\n[gameOption]\r\n"
                                                   "runMode=1\r\nhelpMode=1\r\n[audio]\r\nmusicSound=5\r\n");
}

TEST_F(PrivateProfileTest, AMissingKeyEndsItsSectionAndAMissingSectionOrFileIsAdded)
{
    testsupport::WriteFile("a.ini", "[gameOption]\nrunMode=1\n\n[audio]\nmusicSound=5\n");
    ASSERT_TRUE(WritePrivateProfileString("gameOption", "helpMode", "1", "a.ini"));
    EXPECT_EQ(testsupport::ReadFile("a.ini"), "[gameOption]\r\nrunMode=1\r\nhelpMode=1\r\n\r\n[audio]\r\nmusicSound=5\r\n");

    ASSERT_TRUE(WritePrivateProfileString("video", "texture", "2", "a.ini"));
    EXPECT_NE(testsupport::ReadFile("a.ini").find("musicSound=5\r\n[video]\r\ntexture=2\r\n"), std::string::npos);

    ASSERT_TRUE(WritePrivateProfileString("gameOption", "helpMode", "0", "new.ini"));
    EXPECT_EQ(testsupport::ReadFile("new.ini"), "[gameOption]\r\nhelpMode=0\r\n");
    EXPECT_FALSE(WritePrivateProfileString("gameOption", "helpMode", "0", "no/such/folder.ini"));
}

} // namespace
