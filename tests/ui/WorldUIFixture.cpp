/*
 * Brings a headless client to the state world form tests need: a map on disk, a running program,
 * an entered scene, one controlled character and a laid out bag. StartWorld does this in a fixed
 * order, TearDown undoes the links, and ConnectGate and Put add what single tests ask for.
 */
#include "WorldUIFixture.h"

#include "support/PlaceCharacter.h"
#include "support/SceneRoad.h"
#include "support/SceneSamples.h"

#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CItemCommand.h"
#include "gui/core/CFormMgr.h"
#include "net/ActionRequests.h"
#include "net/NetIF.h"
#include "scene/CGameScene.h"
#include "tables/CItemRecordSet.h"
#include "ui/CBoatMgr.h"
#include "ui/CEquipMgr.h"
#include "world/CCharacter.h"

#include "support/GateLink.h"
#include "support/ScopedLogDir.h"
#include "support/WaitFor.h"

void WorldUIFixture::StartWorld(const char* map)
{
    scenetest::WriteTestMap(map);
    ASSERT_TRUE(Start()) << testsupport::ReadLog("gui");
    GUI::CFormMgr::I().SetEnabled(true);
    apptest::EnterScene(scenetest::MakeScene(scenetest::MakeDesc(map, 8, 4, 0, 4)));
    ASSERT_TRUE(GUI::CFormMgr::I().SwitchTemplete(kWorldTemplete));
    // An ASSERT that fails above leaves only this function, so m_hero is still null when the test
    // body goes on.
    m_hero = scenetest::PlaceCharacter(*CGameApp::GetCurScene(), 0, 125, 240, CCharacter::kCtrlPlayer);
    m_hero->SetWorldID(kHeroID);
    CGameApp::GetCurScene()->SetMainCha(0);
    g_stBoatMgr.SetHuman(m_hero);
    GUI::CGoodsGrid* bag = g_stEquipMgr.GetGoodsGrid();
    ASSERT_TRUE(bag->SetContent(6, 7));
    bag->Init();
    bag->Refresh();
}

void WorldUIFixture::TearDown()
{
    if (g_pNetIF)
        CS_Disconnect(0);
    // The boat manager was given m_hero, so it is reset before the base fixture tears down.
    g_stBoatMgr.Reset();
    GameUIFixture::TearDown();
}

void WorldUIFixture::ConnectGate()
{
    ASSERT_TRUE(testsupport::LogInAtGate(m_gate.Port()));
}

GUI::CItemCommand* WorldUIFixture::Put(GUI::CGoodsGrid* grid, int cell, int id, int count)
{
    auto* item = new GUI::CItemCommand(GetItemRecordInfo(id));
    item->GetData().sNum = static_cast<int16_t>(count);
    // A refused cell fails the test but still returns the item.
    EXPECT_TRUE(grid->SetItem(cell, item));
    return item;
}
