#pragma once
// Gives each table test an empty working folder of its own with its own log
// folder, since the tables are read and written relative to the working
// folder; tables are read in text form, and no game table set outlives the
// test.
#include "support/SavedValue.h"
#include "support/ScopedLogDir.h"
#include "support/ScopedWorkDir.h"

#include "base/GameConfig.h"

#include <gtest/gtest.h>

#include <string>

// The head of a binary table, its record size: a copy with another one ends
// the process, so damaged copies leave it alone.
constexpr size_t kBinaryHeadSize = 4;

using testsupport::ReadFile;
using testsupport::ReadLog;
using testsupport::WriteFile;

class TableTestDir : public ::testing::Test {
protected:
    void TearDown() override;

private:
    testsupport::ScopedWorkDir m_workDir;
    testsupport::ScopedLogDir m_logDir;
    testsupport::SavedValue<bool> m_binaryTables{g_bBinaryTable, false};
};
