/*
 * Builds the world in which the tests dispatch messages and takes it down again. SetUp saves the
 * global app and the managers' form, bag and human, puts its own in their place and makes the
 * world last; TearDown puts the saved ones back. A message passes from Dispatch through Bytes,
 * which takes off the frame head, to DispatchBytes and the fixture's NetIF.
 */
#include "WorldMessagesFixture.h"

#include "DispatcherInput.h"

#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CImage.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/core/CGuiData.h"
#include "net/NetIF.h"
#include "ui/CBankMgr.h"
#include "ui/CBoatMgr.h"
#include "ui/CEquipMgr.h"
#include "ui/social/ChatChannels.h"

#include <filesystem>

void WorldMessagesFixture::SetUp()
{
    WorldSampleTest::SetUp();
    m_pSavedApp = g_pGameApp;
    g_pGameApp = &m_App;
    LGInfo logging{};
    logging.bEnableAll = true;
    m_App.Vexlor::VLGameApp::LG_Config(logging);
    m_pNet = std::make_unique<NetIF>();
    const std::string tables = testsupport::SampleTables();
    ASSERT_TRUE(m_World.LoadTables(tables));
    ClearChatLines();
    // Saved before the setters below replace them.
    m_pSavedItemForm = g_stEquipMgr.GetItemForm();
    m_pSavedBag = g_stEquipMgr.GetGoodsGrid();
    m_pSavedHuman = g_stBoatMgr.GetHuman();
    m_pBag = _MakeGrid("frmItem", 4);
    m_pBank = _MakeGrid("frmNPCstorage", 8);
    for (const char* name : {"imgLock", "imgUnLock"}) {
        auto* image = new GUI::CImage(*m_pBag->GetForm());
        image->SetName(name);
        image->AddToForm();
    }
    g_stEquipMgr.SetItemForm(m_pBag->GetForm());
    g_stEquipMgr.SetIsLock(false);
    g_stEquipMgr.SetGoodsGrid(m_pBag);
    g_stBankMgr.SetGoodsGrid(m_pBank);
    // The bag must be registered by now, as the new hero is bound to it.
    MakeWorld();
}

void WorldMessagesFixture::MakeWorld()
{
    ASSERT_TRUE(m_World.Make());
    // Fetched after each Make, since pointers into an earlier world do not belong to the new one.
    m_pHero = m_World.Hero();
    m_pWolf = m_World.Wolf();
}

void WorldMessagesFixture::TearDown()
{
    m_World.Clear();
    g_stBankMgr.SetGoodsGrid(nullptr);
    g_stEquipMgr.SetItemForm(m_pSavedItemForm);
    g_stEquipMgr.SetGoodsGrid(m_pSavedBag);
    g_stBoatMgr.Reset();
    g_stBoatMgr.SetHuman(m_pSavedHuman);
    // The forms are cleared only after the managers have let go of the grids and the form built in
    // SetUp.
    GUI::CFormMgr::I().Clear();
    GUI::CGuiData::ClearAllGui();
    ClearChatLines();
    m_pNet.reset();
    g_pGameApp = m_pSavedApp;
    WorldSampleTest::TearDown();
}

GUI::CGoodsGrid* WorldMessagesFixture::_MakeGrid(const char* formName, int rows)
{
    auto* form = new GUI::CForm(formName);
    form->SetSize(400, 300);
    auto* grid = new GUI::CGoodsGrid(*form);
    grid->SetPos(0, 0);
    grid->SetSize(300, 200);
    grid->AddToForm();
    EXPECT_TRUE(grid->SetContent(rows, kBagColumns));
    return grid;
}

std::string WorldMessagesFixture::Bytes(const gixgate::GateMessage& message)
{
    const gixgate::Bytes frame = message.Frame();
    return std::string(frame.begin() + gixgate::kFrameHead, frame.end());
}

int WorldMessagesFixture::DispatchBytes(const std::string& bytes)
{
    return DispatchFuzzInput(*m_pNet, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

int WorldMessagesFixture::Dispatch(const gixgate::GateMessage& message) { return DispatchBytes(Bytes(message)); }
