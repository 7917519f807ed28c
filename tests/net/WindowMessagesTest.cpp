// The server's messages whose effect shows in the sample UI's windows: the
// team PK challenge (543) on the team PK window, which on the map "garner"
// is taken only while the main character stands in the arena, edges
// included, and on any other map always; a pet in the bag's second cell
// (508 kind 6) on the HUD's pet panel.
#include "DispatcherInput.h"
#include "support/SampleGateWorld.h"
#include "support/GameUIFixture.h"
#include "support/SceneRoad.h"

#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CItemObj.h"
#include "gui/controls/CItemRow.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CList.h"
#include "gui/controls/CListItems.h"
#include "gui/controls/CListView.h"
#include "gui/core/CForm.h"
#include "base/GameConfig.h"
#include "gui/core/CFormMgr.h"
#include "net/NetCommands.h"
#include "net/NetIF.h"
#include "scene/CGameScene.h"
#include "tools/gate/Gate.h"
#include "tools/gate/GateBag.h"
#include "tools/gate/GateMap.h"
#include "tools/gate/GateMapWindows.h"
#include "tools/gate/GateMessage.h"
#include "ui/CBoatMgr.h"
#include "ui/CEquipMgr.h"
#include "ui/CPkDialog.h"
#include "world/CCharacter.h"

#include "support/SavedValue.h"

#include <string>

namespace {

constexpr int kWorldTemplete = 1;
constexpr int kDeckhand = 1;
constexpr uint32_t kHeroID = 7001;
// The sample's pet (item kind 59) and a sword.
constexpr int16_t kPet = 3200;
constexpr int16_t kSword = 1;

class WindowMessagesTest : public GameUIFixture {
protected:
    void SetUp() override
    {
        GameUIFixture::SetUp();
        ASSERT_TRUE(Start());
        GUI::CFormMgr::I().SetEnabled(true);
        ASSERT_NE(g_stPkDialog.GetForm(), nullptr) << "the sample UI's team PK window";
    }
    void TearDown() override
    {
        g_stBoatMgr.Reset();
        GameUIFixture::TearDown();
    }
    // A world scene of the map of the sample table (its terrain need not
    // load) with the main character in it.
    void EnterMap(const char* map)
    {
        SceneDesc desc;
        desc.strName = "arena";
        desc.nType = 1;
        desc.strMapName = map;
        desc.nMaxCha = 4;
        desc.nMaxEff = 4;
        auto scene = std::make_unique<CGameScene>(desc);
        ASSERT_TRUE(scene->_InitScene());
        apptest::EnterScene(std::move(scene));
        ASSERT_TRUE(GUI::CFormMgr::I().SwitchTemplete(kWorldTemplete));
        m_pMain = CGameApp::GetCurScene()->AddCharacter(kDeckhand);
        ASSERT_NE(m_pMain, nullptr);
        CGameApp::GetCurScene()->SetMainCha(m_pMain->GetID());
    }
    static void Dispatch(const gixgate::GateMessage& message)
    {
        const gixgate::Bytes frame = message.Frame();
        EXPECT_EQ(DispatchFuzzInput(*g_pNetIF, frame.data() + gixgate::kFrameHead, frame.size() - gixgate::kFrameHead), 1);
    }
    // A team fight challenge, Marin against the sample's rivals, arrives
    // while the main character stands there (centimetres); true when the
    // window shows it.
    bool ShownAt(int x, int y)
    {
        m_pMain->SetPos(x, y);
        g_stPkDialog.ClearList();
        g_stPkDialog.ShowForm(false);
        const gixgate::GateOptions& world = testsupport::SampleGateWorld();
        Dispatch(gixgate::TeamPkInviteMessage({{"Marin", 10, "Explorer", 1, 0}},
                                               gixgate::TeamPkRivals(world.teamFightRivals, world.accounts, "Marin")));
        return g_stPkDialog.GetForm()->GetIsShow();
    }
    static std::string Cell(int team, int row)
    {
        return g_stPkDialog.GetList(team)->GetList()->GetItems()->GetItem(row)->GetIndex(0)->GetString();
    }

    // The sample's tables are read as text.
    testsupport::SavedValue<bool> m_textTables{g_bBinaryTable, false};
    CCharacter* m_pMain = nullptr;
};

} // namespace

TEST_F(WindowMessagesTest, OnGarnerTheChallengeIsTakenOnlyInsideTheArenaEdgesIncluded)
{
    EnterMap("garner");
    ASSERT_NE(CGameApp::GetCurScene()->GetCurMapInfo(), nullptr);
    const struct {
        int x;
        int y;
        bool shown;
    } kCases[] = {
        {219400, 287200, true},  {223999, 290299, true},  {221500, 288500, true},  {219400, 290200, true},
        {219399, 288500, false}, {224000, 288500, false}, {221500, 287199, false}, {221500, 290300, false},
        {22000, 18000, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        EXPECT_EQ(ShownAt(c.x, c.y), c.shown);
        EXPECT_EQ(Cell(1, 1), c.shown ? "Admiral" : "") << "the lists are filled only when it is taken";
    }
}

TEST_F(WindowMessagesTest, OnAnyOtherMapTheChallengeIsAlwaysTaken)
{
    EnterMap("harbor");
    EXPECT_TRUE(ShownAt(22000, 18000));
    EXPECT_EQ(Cell(0, 0), "Marin");
    EXPECT_TRUE(ShownAt(221500, 288500));
}

// The sample world gives a person one level: the mate in the player's team
// shows it in the gate's team challenge.
TEST_F(WindowMessagesTest, ATeammateHasTheLevelOfTheWorldInTheTeamChallenge)
{
    EnterMap("harbor");
    m_pMain->SetPos(22000, 18000);
    gixgate::Gate gate{testsupport::SampleGateOptions()};
    const gixgate::Bytes invite = gixgate::GateMessage(CMD_CP_TEAM_INVITE).String(testsupport::SampleMate().name).Frame();
    gixgate::GatePacket packet(gixgate::Bytes(invite.begin() + 2, invite.end()));
    ASSERT_FALSE(gate.CommandHandler(packet.Cmd())(packet).empty()) << "the mate joins the player's team";
    Dispatch(gixgate::TeamPkChallenge(gate));
    ASSERT_TRUE(g_stPkDialog.GetForm()->GetIsShow());
    ASSERT_EQ(Cell(0, 0), testsupport::SampleMate().name) << "no character plays: the mate alone stands for the team";
    const int kLevelColumn = 2;
    const std::string level =
        g_stPkDialog.GetList(0)->GetList()->GetItems()->GetItem(0)->GetIndex(kLevelColumn)->GetString();
    EXPECT_EQ(level, std::to_string(testsupport::SampleMate().level));
    EXPECT_EQ(level, "12");
}

TEST_F(WindowMessagesTest, OnlyAPetInTheBagsSecondCellRefreshesThePetPanel)
{
    EnterMap("harbor");
    m_pMain->SetWorldID(kHeroID);
    g_stBoatMgr.SetHuman(m_pMain);
    auto* level = dynamic_cast<GUI::CLabel*>(GUI::CFormMgr::I().Find("frmMainPet")->Find("labPetLv"));
    ASSERT_NE(level, nullptr);
    gixgate::Gate gate{testsupport::SampleGateOptions()};
    const struct {
        int cell;
        int16_t item;
        bool refreshed;
    } kCases[] = {{0, kPet, false}, {1, kSword, false}, {1, kPet, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.cell) + ": " + std::to_string(c.item));
        gixgate::GateBag bag(gate);
        bag.SetHuman(kHeroID, kDeckhand);
        bag.SetItem(kHeroID, c.cell, {c.item, 1});
        level->SetCaption("-");
        Dispatch(bag.BagMessage(kHeroID));
        ASSERT_NE(g_stEquipMgr.GetGoodsGrid()->GetItem(c.cell), nullptr) << "the bag took the item";
        EXPECT_EQ(std::string(level->GetCaption()) != "-", c.refreshed) << level->GetCaption();
    }
}
