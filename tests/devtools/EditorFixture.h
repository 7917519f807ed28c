#pragma once
// The terrain editor on a scene of its own: a 16 x 16 map of land tiles at
// height 0 (terrain kind 1, island 1) whose tiles 12..14 x 12..14 are default
// tiles, an application object without a window whose input the test feeds,
// and editor mode on. The editor is a fresh one per test; the global one is
// left alone.
#include "app/CGameApp.h"
#include "base/GameConfig.h"
#include "base/StringSet.h"
#include "devtools/CTerrainEditor.h"
#include "scene/CGameScene.h"
#include "support/SavedValue.h"
#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

class EditorApp : public CGameApp {
public:
    using CGameApp::HandleKeyDown;
};

class EditorTest : public ::testing::Test {
public:
    static constexpr int kSide = 16;

protected:
    void SetUp() override;
    void TearDown() override;

    CGameScene& Scene() { return *CGameApp::GetCurScene(); }
    Vexlor::VLMap& Map() { return *Scene().GetTerrain(); }
    void Enable();
    // The scene's picked point, and the editor's cursor worked out from it.
    void PickAt(float x, float y);
    // These keys held from now on, and no others.
    void HoldKeys(std::initializer_list<uint8_t> keys);
    void HoldLeftButton();
    // A key going down in this frame, handed to the editor.
    void PressKey(uint8_t key);

    testsupport::ScopedWorkDir m_dir;
    testsupport::SavedValue<GameConfig> m_config{g_Config};
    testsupport::SavedValue<StringSet> m_strings{g_StringSet};
    EditorApp m_app;
    testsupport::SavedValue<CGameApp*> m_savedApp{g_pGameApp, &m_app};
    std::unique_ptr<CTerrainEditor> m_pEditor;
    CTerrainEditor& m_editor = *(m_pEditor = std::make_unique<CTerrainEditor>());
};
