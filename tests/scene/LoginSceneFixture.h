#pragma once
// The program started, headless, in a copy of the sample game folder: its
// start-up builds the forms of the sample GUI scripts and enters the login
// scene, as a player's run does. The message boxes are read back from the
// box manager.
#include "app/CGameApp.h"
#include "base/GameConfig.h"
#include "base/StringSet.h"
#include "net/NetChaList.h"
#include "scene/CLoginScene.h"
#include "tools/gate/Gate.h"

#include "support/SavedValue.h"
#include "support/ScopedLogDir.h"
#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

class LoginSceneFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // (Re)starts the program; false when its start-up failed.
    bool StartProgram();
    void StopProgram();

    CLoginScene* Scene() const;
    // The last message box's text, then forgets it.
    static std::string TakeMsgBox();
    static const char* Text(int id);
    std::string ReadLog(const char* channel) const;
    // A left click on a control of a form, as the form hands it on.
    static void ClickFormButton(GUI::CForm* form, const char* control);
    // A key as the keyboard gives it (a name of Vexlor::InjectKey): fed to
    // the window, taken by a frame of the program and its window messages.
    static void PressKey(const char* name);
    // The received packets handled and the current scene's frame run until
    // the condition holds, within a minute.
    static bool RunUntil(const std::function<bool()>& condition);
    // The loading screen of a scene switch counted down frame by frame, as
    // the main loop counts it, until the player's input is taken again.
    static void EndLoadingScreen();
    // Starts the program and logs the account in at the gate of that port;
    // true once the selection scene is the current scene.
    bool SelectAtGate(uint16_t gatePort, const char* account, const char* password);
    // Then begins play with the character; true once it stands in the world.
    bool EnterWorldAtGate(uint16_t gatePort, const char* account, const char* password, const char* character);

private:
    testsupport::ScopedWorkDir m_workDir;
    testsupport::ScopedLogDir m_logDir;
    testsupport::SavedValue<GameConfig> m_config{g_Config};
    testsupport::SavedValue<StringSet> m_strings{g_StringSet};
    testsupport::SavedValue<bool> m_binaryTables{g_bBinaryTable, false};
    std::unique_ptr<CGameApp> m_app;
};

// The account scenes after a login: the second password's windows are put
// back to none shown around each test.
class AccountSceneFixture : public LoginSceneFixture {
protected:
    void SetUp() override;
    void TearDown() override;
};

// The program logged in at a test gate of the sample world and playing one
// of its characters.
class GateWorldFixture : public LoginSceneFixture {
protected:
    void TearDown() override;

    // The gate's sample world, without the schedule's pings.
    static gixgate::GateOptions SampleWorldWithoutSchedule();
    // Logs the account in and begins play with the character.
    bool EnterWorld(const gixgate::Gate& gate, const char* account, const char* password, const char* character);
};

// A character of a login reply's list.
NetChaListEntry ListEntry(const char* name, int type, uint16_t level = 7, const char* job = "Sailor");
