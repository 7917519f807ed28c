#pragma once
// Gives each table test an empty working folder of its own with its own log
// folder, since the tables are read and written relative to the working
// folder and CTest may run several tests of this binary at once.
#include <gtest/gtest.h>

#include <string>

class TableTestDir : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file below the test folder, creating its folders.
    static void WriteFile(const std::string& path, const std::string& bytes);
    static std::string ReadFile(const std::string& path);
    // The text logged so far on a channel.
    static std::string ReadLog(const std::string& channel);

private:
    std::string m_previousDir;
};
