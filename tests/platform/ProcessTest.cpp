#include "platform/Process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

TEST(Process, StartsOnlyConfiguredProgramsByExplicitPath)
{
    EXPECT_FALSE(platform::StartProgram("system/errorreport.exe")) << "nothing configured";

    platform::SetProgramCommand("gix.exe", "/bin/sh");
    EXPECT_EQ(platform::GetProgramCommand("GIX.EXE"), "/bin/sh");
    std::filesystem::remove("started.flag");
    ASSERT_TRUE(platform::StartProgram("gix.exe", {"-c", "touch started.flag"}));
    for (int i = 0; i < 500 && !std::filesystem::exists("started.flag"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists("started.flag"));

    platform::SetProgramCommand("notepad", "sh");
    EXPECT_FALSE(platform::StartProgram("notepad", {"-c", "true"})) << "no lookup in PATH";
    platform::SetProgramCommand("notepad", "");
    EXPECT_FALSE(platform::StartProgram("notepad"));
    platform::SetProgramCommand("gix.exe", "");
}
