/*
 * Checks that a program starts only when a command is configured for its name, matched in any
 * case, and that the command is a path.
 */
#include "platform/Process.h"

#include "support/ScopedWorkDir.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(Process, StartsOnlyConfiguredProgramsByExplicitPath)
{
    EXPECT_FALSE(platform::StartProgram("system/errorreport.exe")) << "nothing configured";

    platform::SetProgramCommand("gix.exe", "/bin/sh");
    EXPECT_EQ(platform::GetProgramCommand("GIX.EXE"), "/bin/sh");
    const testsupport::ScopedWorkDir dir;
    ASSERT_TRUE(platform::StartProgram("gix.exe", {"-c", "touch started.flag"}));
    // The child runs on its own, so its file may appear some time after StartProgram returns.
    EXPECT_TRUE(testsupport::WaitFor([] { return std::filesystem::exists("started.flag"); }));

    platform::SetProgramCommand("notepad", "sh");
    EXPECT_FALSE(platform::StartProgram("notepad", {"-c", "true"})) << "no lookup in PATH";
    platform::SetProgramCommand("notepad", "");
    EXPECT_FALSE(platform::StartProgram("notepad"));
    // An empty command removes the entry, so later tests do not find it.
    platform::SetProgramCommand("gix.exe", "");
}
