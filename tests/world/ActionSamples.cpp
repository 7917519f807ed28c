/*
 * Sets up and takes down the harbour scene that the action tests share. SetUp swaps in the
 * fixture's own application, loads the tables, enters the scene and adds three characters;
 * TearDown undoes this in roughly the reverse order. Frames advances the tick and the scene
 * together.
 */
#include "ActionSamples.h"
#include "support/SceneRoad.h"

#include "scene/CWorldScene.h"
#include "support/ChatLines.h"
#include "world/CCharacter.h"
#include "world/CSynchroManage.h"

#include <gtest/gtest.h>

void ActionSampleTest::SetUp()
{
    WorldSampleTest::SetUp();
    LoadSampleEffects();
    m_pSavedApp = g_pGameApp;
    g_pGameApp = &m_App;
    ClearChatLines();
    GetSynchroManage().Clear();
    m_pEvents = std::make_unique<CEventRecordSet>(0, 10, 128);
    ASSERT_TRUE(m_pEvents->LoadRawDataInfo("scripts/table/objevent", false));
    auto scene = std::make_unique<CWorldScene>(scenetest::MakeDesc("harbor", 8, 0, 8, 16));
    ASSERT_TRUE(scene->_InitScene());
    // Taken before the move, since EnterScene gets the unique_ptr and the local one is empty
    // afterwards.
    m_pScene = scene.get();
    apptest::EnterScene(std::move(scene));
    m_pHero = AddCha(kDeckhand, 1000, 1000, 11);
    m_pWolf = AddCha(kWolf, 1600, 1000, 77);
    m_pKeeper = AddCha(kKeeper, 1300, 1000, 90);
    ASSERT_TRUE(m_pHero && m_pWolf && m_pKeeper);
    m_pScene->SetMainCha(m_pHero->GetID());
    g_stBoatMgr.SetHuman(m_pHero);
    m_pWolf->SetCtrlType(CCharacter::kCtrlMonster);
    m_pKeeper->SetCtrlType(CCharacter::kCtrlNPC);
}

void ActionSampleTest::TearDown()
{
    GetSynchroManage().Clear();
    // The scene is left while g_pGameApp still points at m_App; the saved application comes back
    // afterwards.
    apptest::LeaveScene();
    m_pEvents.reset();
    g_pGameApp = m_pSavedApp;
    WorldSampleTest::TearDown();
}

void ActionSampleTest::Frames(int count)
{
    for (int i = 0; i < count; ++i) {
        Tick(33);
        m_pScene->FrameMove(CGameApp::GetCurTick());
    }
}

CCharacter* ActionSampleTest::AddCha(int type, int x, int y, uint32_t worldId)
{
    CCharacter* cha = m_pScene->AddCharacter(type);
    if (!cha)
        return nullptr;
    cha->SetWorldID(worldId);
    // World id 77 gets handle 1077, so a mix-up of the two ids shows.
    cha->SetServerHandle(worldId + 1000);
    cha->SetPos(x, y);
    cha->SetServerPos(x, y);
    return cha;
}

std::vector<std::string> ActionSampleTest::SysInfo() { return testsupport::ChatTexts(); }
