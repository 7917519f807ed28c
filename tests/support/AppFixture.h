#pragma once
// A working folder for one test of the application object: the engine's
// tables copied from the sample data, the message table loaded, every
// subsystem hook cleared and the window class registered. The settings,
// the message table, the hooks and the game tables a test changes are put
// back when it ends.
#include "app/CGameApp.h"
#include "base/GameConfig.h"
#include "base/StringSet.h"
#include "scene/CGameScene.h"

#include "support/SavedValue.h"
#include "support/ScopedLogDir.h"
#include "support/ScopedWorkDir.h"
#include "support/Xvfb.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using testsupport::ReadLog;

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The GUI starts only with a font declared, as the font script does.
    static void DeclareFont();
    // The application made the program's one and started headless in a
    // 320 x 240 window; whether it started.
    static bool StartApp(CGameApp& app);
    // The sample harbour as the current world-kind scene, with the
    // capacities of `desc`; null when its map does not load.
    static CGameScene* OpenHarbourScene(SceneDesc desc);

private:
    testsupport::ScopedWorkDir m_workDir;
    testsupport::ScopedLogDir m_logDir;
    testsupport::SavedValue<GameConfig> m_config{g_Config};
    testsupport::SavedValue<StringSet> m_strings{g_StringSet};
};

// A scene that counts its frames and can end the loop after some.
class CountingScene : public CGameScene {
public:
    CountingScene() : CGameScene(SceneDesc{}) {}
    void FrameMove(uint32_t) override;
    void Render() override { ++renders; }

    int frames = 0;
    int renders = 0;
    int quitAfter = 0;
    std::function<void()> onFrame;
};

// Runs the program's entry function as "gix pack <map>"; its exit code.
int RunPackTool(const char* map);

// Removes the shared objects of an instance counter that a test made under
// its own name, once no copy uses it.
void RemoveInstanceCounter(const std::string& name);
