#pragma once
// The application started in a copy of the sample working folder, headless,
// with the sample UI scripts (optionally damaged first by the test), and
// the game UI's start that comes with it.
#include "app/CGameApp.h"

#include "support/ScopedLogDir.h"
#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <cstddef>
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

    // Captures the screen into the file; in the run for the real window
    // (the variable set) copies it where the variable says.
    static void CaptureScreen(const char* file, const char* variable);
    // Runs the named test of this binary again in a real window, with
    // message boxes that never wait, and counts the colours of every step-th
    // pixel of the rectangle of its screenshot; 0 when that run was skipped
    // or failed.
    static size_t ColoursInRealWindow(const char* filter, const char* variable, int left, int top, int right,
                                      int bottom, int step);

    testsupport::ScopedWorkDir m_dir;
    testsupport::ScopedLogDir m_logDir;
    std::unique_ptr<CGameApp> m_app;
};
