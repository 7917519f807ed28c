#pragma once
// The application started in a copy of the sample working folder, headless,
// with the sample UI scripts (optionally damaged first by the test), and
// the game UI's start that comes with it.
#include "app/CGameApp.h"

#include "support/ScopedLogDir.h"
#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class GameUIFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override { Stop(); }

    bool Start();
    void Stop();
    // Replaces the first `from` in the sample file by `to`.
    static void EditSample(const char* file, const std::string& from, const std::string& to);

    testsupport::ScopedWorkDir m_dir;
    testsupport::ScopedLogDir m_logDir;
    std::unique_ptr<CGameApp> m_app;
};
