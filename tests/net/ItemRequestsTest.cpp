// Item commands against the test gate: a double click on a bag item sends
// its use once a second, and a repair click sends the repair request.
#include "NetFixture.h"

#include "support/SampleGateWorld.h"
#include "support/CommandSamples.h"
#include "support/SceneRoad.h"

#include "base/GameConfig.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CItemCommand.h"
#include "gui/core/CForm.h"
#include "gui/core/CGuiData.h"
#include "net/ActionParams.h"
#include "net/ActionRequests.h"
#include "net/Connection.h"
#include "net/NetCommands.h"
#include "scene/CGameScene.h"
#include "support/SavedValue.h"
#include "tables/CItemRecordSet.h"
#include "tools/gate/GateRequests.h"
#include "ui/CBoatMgr.h"
#include "ui/CEquipMgr.h"
#include "world/CCharacter.h"
#include "world/OtherStates.h"

#include <memory>

using gixgate::Gate;
using gixgate::GatePacket;

namespace {

// The flags of the plain click in the repair test, 0x01 and 0x08, with 0x100 added for the double
// click.
constexpr uint32_t kDoubleClick = 0x100 | 0x01 | 0x08;
constexpr int kCell = 3;

// Gives each test a form with a bag of two rows and four columns, registered with the equipment
// manager, and a main character in a scene. Tests click the grid directly through MouseRun and
// read at the gate what the click sent.
class ItemRequestsTest : public NetFixture {
protected:
    void SetUp() override
    {
        NetFixture::SetUp();
        // m_binary has already turned g_bBinaryTable off, since members are built before SetUp
        // runs, so the table is loaded in its raw form.
        ASSERT_TRUE(m_items.LoadRawDataInfo((testsupport::SampleTables() + "iteminfo").c_str(), false));
        m_form = new GUI::CForm("frmItem");
        m_form->SetSize(400, 300);
        m_bag = new GUI::CGoodsGrid(*m_form);
        m_bag->SetPos(0, 0);
        m_bag->SetSize(300, 100);
        m_bag->AddToForm();
        ASSERT_TRUE(m_bag->SetContent(2, 4));
        m_form->Show();
        m_form->Refresh();
        g_stEquipMgr.SetGoodsGrid(m_bag);
        g_stBoatMgr.SetHuman(CGameScene::GetMainCha());
        // Fixes the clock, so the one-second limit is measured from a tick the test knows and not
        // from real time.
        CGameApp::SetCurTick(m_start);
    }
    void TearDown() override
    {
        // The scene with the main character goes with the test, as the
        // application's end lets it go.
        apptest::LeaveScene();
        GUI::CGuiData::ClearAllGui();
        CGameApp::SetCurTick(m_savedTick);
        NetFixture::TearDown();
    }

    bool Connect(const Gate& gate)
    {
        // A successful CS_Connect is not enough: the link must also reach the connected state
        // before a test sends its request.
        return CS_Connect("127.0.0.1", gate.Port(), 5000) && WaitForState(Connection::kConnected);
    }
    // The centre of a cell of the bag's first row.
    static int CellX(int cell) { return cell * 34 + 16; }

    testsupport::SavedValue<bool> m_binary{g_bBinaryTable, false};
    CItemRecordSet m_items{0, 6000, 128};
    cmdtest::SavedItemManagers m_managers;
    cmdtest::MainChaScene m_scene;
    // Read while the fixture is built, before SetUp moves the clock, so TearDown can put the old
    // tick back.
    uint32_t m_savedTick = CGameApp::GetCurTick();
    uint32_t m_start = cmdtest::LaterItemTick();
    GUI::CForm* m_form = nullptr;
    GUI::CGoodsGrid* m_bag = nullptr;
};

} // namespace

TEST_F(ItemRequestsTest, DoubleClickOnABagPotionSendsItsUseOnceASecond)
{
    gixgate::Gate gate{testsupport::SampleGateOptions()};
    ASSERT_TRUE(Connect(gate));
    ASSERT_TRUE(m_bag->SetItem(kCell, new GUI::CItemCommand(GetItemRecordInfo(2))));
    CCharacter* main = CGameScene::GetMainCha();
    // The id 77 marks requests made for this character. The closing request below passes no
    // character and carries 0, which tells the two apart at the gate.
    main->SetWorldID(77);

    // CellX(3) is 3 * 34 + 16 = 118, inside the fourth cell of the first row.
    ASSERT_TRUE(m_bag->MouseRun(CellX(kCell), 16, kDoubleClick));
    // One millisecond short of a full second after the first use, the latest moment at which the
    // click must still be refused.
    CGameApp::SetCurTick(m_start + 999);
    ASSERT_TRUE(m_bag->MouseRun(CellX(kCell), 16, kDoubleClick));
    // A later request shows that nothing went out between them.
    CS_BeginAction(nullptr, kActionBankClose, nullptr, nullptr);
    // The packets are taken in the order they were sent. Had the second click gone out, next would
    // hold its 77 and not the 0 of the closing request.
    std::optional<GatePacket> use = gate.WaitForCommand(CMD_CS_BEGIN_ACTION);
    std::optional<GatePacket> next = gate.WaitForCommand(CMD_CS_BEGIN_ACTION);
    ASSERT_TRUE(use && next);
    EXPECT_EQ(use->Long(), 77u);
    // Reads past the second number to reach the action byte; its value is not checked.
    use->Long();
    EXPECT_EQ(use->Byte(), kActionUseItem);
    EXPECT_EQ(use->Short(), kCell);
    EXPECT_EQ(use->Short(), 0xFFFF);
    EXPECT_EQ(next->Long(), 0u) << "the second click sent nothing";
}

TEST_F(ItemRequestsTest, RepairClickOnABagWeaponSendsTheRepairRequest)
{
    gixgate::Gate gate{testsupport::SampleGateOptions()};
    ASSERT_TRUE(Connect(gate));
    ASSERT_TRUE(m_bag->SetItem(kCell, new GUI::CItemCommand(GetItemRecordInfo(1))));
    CCharacter* main = CGameScene::GetMainCha();
    main->SetWorldID(77);
    main->SetServerHandle(5);
    // The repair state turns the click into a repair request. The click itself is a plain one,
    // without the 0x100 of a double click.
    ASSERT_TRUE(main->GetActor()->SwitchState(std::make_unique<CRepairState>(main->GetActor())));

    ASSERT_TRUE(m_bag->MouseRun(CellX(kCell), 16, 0x01 | 0x08));
    std::optional<GatePacket> repair = gate.WaitForCommand(CMD_CS_ITEM_REPAIR);
    ASSERT_TRUE(repair);
    // The request carries the character's world id and server handle, then the kind of grid and
    // the cell, each cell index in one byte.
    EXPECT_EQ(repair->Long(), 77u);
    EXPECT_EQ(repair->Long(), 5u);
    EXPECT_EQ(repair->Byte(), GUI::CItemCommand::kRepairBag);
    EXPECT_EQ(repair->Byte(), kCell);
}
