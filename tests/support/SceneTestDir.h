#pragma once
// A working folder of its own for a scene test, with the log channels in it
// and the handle table started; the table is cleared and the log folder put
// back when the test ends.
#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <string>

class SceneTestDir : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The text of a log channel (ASCII names).
    std::string ReadLog(const char* channel) const;
    // The same without the time stamp that begins each line.
    std::string ReadLogText(const char* channel) const;
    // Whether that text holds the given text.
    bool LogHas(const char* channel, const std::string& text) const;
    // Copies the sample scripts of gamedata/scripts/lua into the folder.
    static void CopySampleScripts();

private:
    testsupport::ScopedWorkDir m_dir;
    std::string m_savedLogDir;
};
