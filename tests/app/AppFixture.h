#pragma once
// A working folder for one test of the application object: the engine's
// tables copied from the sample data, the message table loaded, every
// subsystem hook cleared and the window class registered.
#include "app/CGameApp.h"
#include "app/GameModules.h"

#include <gtest/gtest.h>

#include <string>

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The GUI starts only with a font declared, as the font script does.
    static void DeclareFont();
    // The text of a log channel in the current log folder.
    std::string ReadLog(const char* channel) const;

    std::string m_dir;
};

// A scene that counts its frames and can end the loop after some.
class CountingScene : public CAppScene {
public:
    void FrameMove(uint32_t) override;
    void Render() override { ++renders; }

    int frames = 0;
    int renders = 0;
    int quitAfter = 0;
    std::function<void()> onFrame;
};
