// A team at the test gate's sample world: the gate tells each member's
// character its team's leader as the team forms and breaks, and a
// character coming into sight brings its own; the player's menus follow.
#include "support/SampleGateWorld.h"
#include "LoginSceneFixture.h"

#include "gui/core/CMenu.h"
#include "gui/core/CMenuItem.h"
#include "net/GroupRequests.h"
#include "scene/CGameScene.h"
#include "tools/gate/Gate.h"
#include "tools/gate/GateGroup.h"
#include "tools/gate/GateMap.h"
#include "ui/CStartMgr.h"
#include "world/CCharacter.h"

#include <cstring>

namespace {

// Ids handed to Text(). The menu entries are found by comparing their captions with the string it
// returns, not by position.
constexpr int kTextTeamInvite = 484;
constexpr int kTextTeamFight = 769;

class TeamAtTheGateTest : public GateWorldFixture {
protected:
    // Whether the entry of that text is enabled in the menu the player
    // opens on the character.
    static bool MenuEntryEnabled(CCharacter* cha, int text)
    {
        // Opened anew on each call, before the lookup, so the entry's state reflects the team as
        // it stands now.
        GUI::CStartMgr::PopPlayerMenu(cha);
        GUI::CMenu* menu = GUI::CMenu::FindMenu("mainMouseRight");
        EXPECT_NE(menu, nullptr);
        // With no menu the loop is skipped and the call ends in the failure below. A missing entry
        // therefore fails the test even under EXPECT_FALSE, where the returned false alone would
        // pass.
        for (int i = 0; menu && i < menu->GetItemCount(); ++i)
            if (std::strcmp(menu->GetMenuItem(i)->GetString(), Text(text)) == 0)
                return menu->GetMenuItem(i)->GetIsEnabled();
        ADD_FAILURE() << "no entry " << Text(text);
        return false;
    }
};

} // namespace

// Takes the player through three states: no team, a team she leads, a team led by the mate. The
// menu is opened on the same sailor each time, so the invite entry is enabled, enabled, then
// disabled as her own standing changes.
TEST_F(TeamAtTheGateTest, TheLeaderComesWithEachCharacterAndGoesWhenTheTeamBreaks)
{
    gixgate::Gate gate(SampleWorldWithoutSchedule());
    ASSERT_TRUE(EnterWorld(gate, "captain", "captain", "Anna"));
    CCharacter* anna = CGameScene::GetMainCha();
    const gixgate::GateMap map = testsupport::SampleGateOptions().map;
    const gixgate::GateActor& sailor = map.others.front();
    CCharacter* marco = nullptr;
    // The predicate stores each lookup in marco, so once the wait succeeds the pointer is already
    // set for the checks below.
    ASSERT_TRUE(RunUntil([&] { return (marco = CGameApp::GetCurScene()->SearchByID(sailor.worldId)) != nullptr; }));
    EXPECT_EQ(marco->GetTeamLeaderID(), sailor.worldId) << "the sailor leads a team of his own";
    EXPECT_TRUE(marco->IsTeamLeader());
    EXPECT_EQ(anna->GetTeamLeaderID(), 0u);
    EXPECT_TRUE(MenuEntryEnabled(marco, kTextTeamInvite)) << "out of a team the player may invite anyone";

    CP_TeamInvite(testsupport::SampleMate().name.c_str());
    // The leader id is waited for, not read at once, because it changes only when the gate's
    // answer has been handled.
    ASSERT_TRUE(RunUntil([&] { return anna->GetTeamLeaderID() == gixgate::kGatePlayerWorldId; }))
        << "the player leads the team she made";
    EXPECT_TRUE(anna->IsTeamLeader());
    EXPECT_TRUE(MenuEntryEnabled(marco, kTextTeamInvite)) << "a leader invites a player of another team";
    EXPECT_FALSE(MenuEntryEnabled(marco, kTextTeamFight)) << "not a booth keeper";

    CP_TeamLeave();
    // Leader id 0 means no team. Waiting for it here keeps the next invitation from starting while
    // the old team still stands.
    ASSERT_TRUE(RunUntil([&] { return anna->GetTeamLeaderID() == 0; })) << "out of the team";
    EXPECT_FALSE(anna->IsTeamLeader());

    ASSERT_TRUE(gate.MateInvitesToTeam());
    // Accepting names the inviter by id, whereas the invitation above named the mate by name.
    CP_TeamAccept(testsupport::SampleMate().id);
    ASSERT_TRUE(RunUntil([&] { return anna->GetTeamLeaderID() == testsupport::SampleMate().id; }))
        << "in the mate's team, which he leads";
    EXPECT_FALSE(anna->IsTeamLeader());
    EXPECT_FALSE(MenuEntryEnabled(marco, kTextTeamInvite)) << "only the team's leader invites";
}
