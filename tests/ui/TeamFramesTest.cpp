// The HUD's team frames on the sample forms in a world scene: the team list
// of the social model fills frames 1 to 4, a member's state redraws its own
// frame, the leader marks follow the leader id, and the frames' clicks act
// on, follow or open the team menu on the teammate.
#include "NpcWindowsFixture.h"
#include "support/PlaceCharacter.h"
#include "support/SceneRoad.h"
#include "support/SceneSamples.h"

#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "engine/VLInput.h"
#include "engine/VLKeys.h"
#include "gui/controls/C3DCompent.h"
#include "gui/controls/CImage.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CProgressBar.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/core/CMenu.h"
#include "net/GameRequests.h"
#include "net/NetCommands.h"
#include "net/stCompactLook.h"
#include "scene/CChaModelView.h"
#include "scene/CWorldScene.h"
#include "ui/CStartMgr.h"
#include "ui/social/UIChat.h"
#include "world/CCharacter.h"

#include "support/ChatLines.h"

#include <cstring>
#include <string>
#include <vector>

using GUI::CChat;
using GUI::CMember;
using GUI::CStartMgr;
using GUI::CTeamMgr;

namespace {

constexpr int kWorldTemplete = 1;
constexpr uint32_t kSelfID = 7001;
constexpr uint32_t kMateID = 7002;
// A member of the team without a character in the scene: SetUp places only the player and the
// mate.
constexpr uint32_t kFarID = 7003;
constexpr uint32_t kChatIcon = 1;

// The team list and the leader id are global and outlive a scene, so TearDown resets both. The
// tests change the team through the social model and then read the controls of the frames.
class TeamFramesTest : public NpcWindowsFixture {
protected:
    void SetUp() override
    {
        NpcWindowsFixture::SetUp();
        // A fatal failure in the base's SetUp returns only from there; without this check the
        // scene would be built on a half-started program.
        if (HasFatalFailure())
            return;
        scenetest::WriteTestMap("team");
        auto scene = std::make_unique<CWorldScene>(scenetest::MakeDesc("team", 8, 4, 0, 4));
        ASSERT_TRUE(scene->_InitScene());
        apptest::EnterScene(std::move(scene));
        // Place puts characters into the current scene, so it has to come after EnterScene. The
        // player takes index 0, which SetMainCha names below.
        Place(0, kSelfID, "Anna", 400);
        m_pMate = Place(1, kMateID, "Bo", 600);
        CGameApp::GetCurScene()->SetMainCha(0);
        ASSERT_TRUE(GUI::CFormMgr::I().SwitchTemplete(kWorldTemplete));
        ClearChatLines();
    }
    void TearDown() override
    {
        // The manager can be null when SetUp stopped early.
        if (CTeamMgr* teams = CChat::GetTeamMgr())
            teams->ClearTeam(CTeamMgr::kTeam);
        SetTeamLeaderID(0);
        NpcWindowsFixture::TearDown();
    }

    // World id and communication id get the same number, so a team member added under that id can
    // be matched with the character in the scene.
    static CCharacter* Place(int pool, uint32_t id, const char* name, int x)
    {
        CCharacter* cha = scenetest::PlaceCharacter(*CGameApp::GetCurScene(), pool, x, 400, CCharacter::kCtrlPlayer);
        cha->SetWorldID(id);
        cha->SetName(name);
        cha->SetCommName(name);
        cha->SetCommID(id);
        return cha;
    }
    static GUI::CTeam& Team() { return *CChat::GetTeamMgr()->GetTeam(CTeamMgr::kTeam); }
    // The tests count frames from 1, as the names of the controls do, while GetTeamFrame counts
    // from 0.
    static GUI::CForm* Frame(int n) { return CChat::GetTeamFrame(n - 1); }
    template <typename Control>
    static Control* In(int n, const std::string& name)
    {
        // The cast yields null when the control has another type than the one asked for.
        return dynamic_cast<Control*>(Frame(n)->Find(name.c_str()));
    }
    static std::string NameOn(int n)
    {
        // The spelling "Menber" belongs to the form's control names and must stay, or the control
        // is not found.
        return In<GUI::CLabelEx>(n, "labMenber" + std::to_string(n) + "Name")->GetCaption();
    }
    static GUI::CProgressBar* HP(int n) { return In<GUI::CProgressBar>(n, "proTeamMenber" + std::to_string(n) + "HP"); }
    // The numbers written across the HP bar.
    static std::string HPNumbers(int n)
    {
        return In<GUI::CLabelEx>(n, "labMenber" + std::to_string(n) + "HP")->GetCaption();
    }
    static std::vector<bool> Shown()
    {
        std::vector<bool> shown;
        for (int n = 1; n <= 4; ++n)
            shown.push_back(Frame(n)->GetIsShow());
        return shown;
    }
    static void SetState(CMember* member, int hp, int maxHp, int level, int16_t type)
    {
        GUI::stTeamState* state = member->GetState();
        state->nHP = hp;
        state->nMaxHP = maxHp;
        state->nLevel = level;
        stCompactLook look{};
        look.sTypeID = type;
        state->SetLook(&look);
        // The notification comes last because it is what makes the frame draw; sent earlier, it
        // would show the old values.
        member->NotifyState();
    }
    // The player presses a mouse button over the frame's click area.
    static void Press(int n, uint32_t key)
    {
        auto* down = In<GUI::C3DCompent>(n, "d3dDown");
        // Calls the control's handler directly, two pixels inside its corner, so neither the mouse
        // position nor another window on top plays a part.
        down->evtMouseDown(down, down->GetX() + 2, down->GetY() + 2, key);
    }
    // Every request that reached the gate, the login and the closing one
    // left out.
    std::vector<uint16_t> Requests()
    {
        // Sent last, so that waiting for it ensures the earlier requests have arrived. The list
        // covers the whole test up to here, not just the time since the last call.
        CS_CancelExit();
        EXPECT_TRUE(m_gate->WaitForCommand(CMD_CS_CANCEL_EXIT));
        std::vector<uint16_t> cmds;
        for (const gixgate::GatePacket& packet : m_gate->Received())
            if (packet.Cmd() != CMD_CS_CANCEL_EXIT && packet.Cmd() != CMD_CS_LOGIN)
                cmds.push_back(packet.Cmd());
        return cmds;
    }

    // Bo's character, which lives in the world scene of SetUp; tests that enter another scene do
    // not use it afterwards.
    CCharacter* m_pMate = nullptr;
};

TEST_F(TeamFramesTest, AThreePersonTeamFillsTheFirstTwoFramesInListOrder)
{
    ASSERT_NE(Frame(4), nullptr) << "the sample HUD has four team frames";
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false})) << "hidden from the start";
    // The player is not in the list, so a team of three has two entries and fills two frames.
    Team().Add(kMateID, "Bo", "", kChatIcon);
    Team().Add(kFarID, "Cy", "", kChatIcon);

    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(NameOn(1), "Bo");
    EXPECT_EQ(NameOn(2), "Cy");
    // The tag carries the member's id, and a click uses it to find the member again.
    EXPECT_EQ(Frame(1)->nTag, static_cast<int>(kMateID));
    EXPECT_EQ(Frame(2)->nTag, static_cast<int>(kFarID));
    // The slot counts from 0, so the second frame is slot 1.
    EXPECT_EQ(Team().Find(kFarID)->GetState()->GetFrameSlot(), 1);

    // Cy moves from frame 2 to frame 1, and the frame left over is hidden.
    Team().Del(kMateID);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(NameOn(1), "Cy") << "the list moves up";
}

TEST_F(TeamFramesTest, AMembersStateRedrawsOnlyItsOwnFrame)
{
    CMember* bo = Team().Add(kMateID, "Bo", "", kChatIcon);
    CMember* cy = Team().Add(kFarID, "Cy", "", kChatIcon);
    // The two states differ in each value, so a number drawn into the wrong frame would show.
    SetState(bo, 40, 80, 12, 1);
    SetState(cy, 90, 100, 7, 2);

    // The bar works with the plain HP values: position 40 in a range up to 80, not a share of 100.
    EXPECT_FLOAT_EQ(HP(1)->GetPosition(), 40.0f);
    EXPECT_FLOAT_EQ(HP(1)->GetRange().GetMax(), 80.0f);
    EXPECT_EQ(HPNumbers(1), "40/80");
    EXPECT_STREQ(In<GUI::CLabelEx>(1, "labFLv")->GetCaption(), "12");
    EXPECT_EQ(CChat::GetTeamFrameView(0)->GetLook().sTypeID, 1);
    EXPECT_FLOAT_EQ(HP(2)->GetPosition(), 90.0f);
    EXPECT_STREQ(In<GUI::CLabelEx>(2, "labFLv")->GetCaption(), "7");
    EXPECT_EQ(CChat::GetTeamFrameView(1)->GetLook().sTypeID, 2);

    // Only Cy's state is sent again; Bo's controls are read afterwards to see that they were left
    // alone.
    SetState(cy, 10, 100, 8, 2);
    EXPECT_FLOAT_EQ(HP(2)->GetPosition(), 10.0f);
    EXPECT_EQ(HPNumbers(2), "10/100");
    EXPECT_FLOAT_EQ(HP(1)->GetPosition(), 40.0f) << "the other frame keeps its values";
    EXPECT_EQ(HPNumbers(1), "40/80");
    EXPECT_STREQ(In<GUI::CLabelEx>(1, "labFLv")->GetCaption(), "12");
}

TEST_F(TeamFramesTest, AMemberThatNeverGotASlotDrawsIntoTheFirstFrame)
{
    // Entered before the member is added, so the member never gets a frame slot.
    apptest::EnterScene(std::make_unique<CGameScene>(SceneDesc{}));
    CMember* bo = Team().Add(kMateID, "Bo", "", kChatIcon);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false})) << "outside the world";
    SetState(bo, 33, 50, 4, 1);
    // Slot 0 stands until another is assigned, so the values land in the first frame although it
    // is hidden.
    EXPECT_FLOAT_EQ(HP(1)->GetPosition(), 33.0f);
    EXPECT_STREQ(In<GUI::CLabelEx>(1, "labFLv")->GetCaption(), "4");
}

TEST_F(TeamFramesTest, TheLeaderMarksFollowTheLeaderId)
{
    SetTeamLeaderID(kSelfID);
    Team().Add(kMateID, "Bo", "", kChatIcon);
    Team().Add(kFarID, "Cy", "", kChatIcon);
    // The player's own mark belongs to CStartMgr; the team frames carry marks for the teammates
    // only.
    EXPECT_TRUE(CStartMgr::IsLeaderMarkShown()) << "the player leads";
    EXPECT_FALSE(In<GUI::CImage>(1, "imgLeader")->GetIsShow());
    EXPECT_FALSE(In<GUI::CImage>(2, "imgLeader")->GetIsShow());

    SetTeamLeaderID(kFarID);
    // The id changes while the frames are already filled, so a refresh has to bring the marks in
    // line with it.
    CChat::RefreshTeamFrames();
    EXPECT_FALSE(CStartMgr::IsLeaderMarkShown());
    EXPECT_FALSE(In<GUI::CImage>(1, "imgLeader")->GetIsShow());
    EXPECT_TRUE(In<GUI::CImage>(2, "imgLeader")->GetIsShow()) << "only on the leader's frame";

    SetTeamLeaderID(kSelfID);
    CChat::RefreshTeamFrames();
    ASSERT_TRUE(CStartMgr::IsLeaderMarkShown());
    // No refresh follows here: ClearTeam itself has to take away the player's mark and hide the
    // frames.
    CChat::GetTeamMgr()->ClearTeam(CTeamMgr::kTeam);
    EXPECT_FALSE(CStartMgr::IsLeaderMarkShown()) << "the leader id goes to 0 before the members";
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(TeamFramesTest, LeavingTheWorldHidesEveryFrame)
{
    Team().Add(kMateID, "Bo", "", kChatIcon);
    Team().Add(kFarID, "Cy", "", kChatIcon);
    // Leaving the world affects only what is shown. The frames go at the refresh, while the team
    // list is independent of the scene.
    apptest::EnterScene(std::make_unique<CGameScene>(SceneDesc{}));
    CChat::RefreshTeamFrames();
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(Team().GetCount(), 2) << "the list keeps its members";
}

TEST_F(TeamFramesTest, ALeftClickActsOnOrFollowsATeammateInView)
{
    Team().Add(kMateID, "Bo", "", kChatIcon);
    Team().Add(kFarID, "Cy", "", kChatIcon);
    CFollowCtrl& follow = *dynamic_cast<CWorldScene*>(CGameApp::GetCurScene())->GetMouseDownCtrl().GetFollowCtrl();

    // Frame 2 belongs to Cy, whose id matches no character in the scene, so the click ends in a
    // chat line.
    Press(2, Vexlor::VL_MOUSE_LDOWN);
    EXPECT_EQ(testsupport::ChatTexts().back(), FormatMessageText(Text(474), "Cy")) << "Cy is not in view";
    EXPECT_EQ(Requests(), std::vector<uint16_t>{}) << "and nothing is sent";

    Press(1, Vexlor::VL_MOUSE_LDOWN);
    // The follow target is what tells the two clicks apart: a plain one must not set it, and the
    // one with Alt below must.
    EXPECT_NE(follow.GetTarget(), m_pMate) << "a plain click acts on the mate";

    g_pGameApp->GetInput().SetActive(true);
    // The handler reads Alt from the input object, so the key is held during the press and
    // released afterwards, or later clicks would count as Alt clicks too.
    g_pGameApp->GetInput().OnKey(Vexlor::DIK_LMENU, true);
    Press(1, Vexlor::VL_MOUSE_LDOWN);
    g_pGameApp->GetInput().OnKey(Vexlor::DIK_LMENU, false);
    EXPECT_EQ(follow.GetMode(), CFollowCtrl::kModeFollow) << "Alt follows";
    EXPECT_EQ(follow.GetTarget(), m_pMate);
}

TEST_F(TeamFramesTest, ARightClickOpensTheTeamMenuWithKickOnlyForTheLeader)
{
    CMember* bo = Team().Add(kMateID, "Bo", "", kChatIcon);
    GUI::CMenu* menu = GUI::CMenu::FindMenu("groupMouseRight");
    ASSERT_NE(menu, nullptr);
    GUI::CMenuItem* kick = nullptr;
    // The kick entry is found by its caption, so the test does not depend on its place in the
    // menu.
    for (int i = 0; i < menu->GetItemCount(); ++i)
        if (std::string(menu->GetMenuItem(i)->GetString()) == Text(475))
            kick = menu->GetMenuItem(i);
    ASSERT_NE(kick, nullptr) << "the sample team menu has the kick entry";

    Press(1, Vexlor::VL_MOUSE_RDOWN);
    // The menu's commands act on this member, so the press has to set it.
    EXPECT_EQ(g_pMenuMember, bo);
    EXPECT_EQ(Frame(1)->GetPopMenu(), menu);
    EXPECT_FALSE(kick->GetIsEnabled()) << "not the leader";

    SetTeamLeaderID(kSelfID);
    CChat::RefreshTeamFrames();
    // The entry is checked after a new press, since opening the menu decides whether it is
    // enabled.
    Press(1, Vexlor::VL_MOUSE_RDOWN);
    EXPECT_TRUE(kick->GetIsEnabled());

    // The tag now names Cy, who was never added to this team. The menu's member is cleared first,
    // so a value set by the earlier press cannot be mistaken for a new one. The message still
    // names Bo, so the name does not come from the tag.
    Frame(1)->nTag = static_cast<int>(kFarID);
    g_pMenuMember = nullptr;
    Press(1, Vexlor::VL_MOUSE_RDOWN);
    EXPECT_EQ(g_pMenuMember, nullptr);
    EXPECT_EQ(testsupport::ChatTexts().back(), FormatMessageText(Text(476), "Bo")) << "no member with the tag";
}

} // namespace
