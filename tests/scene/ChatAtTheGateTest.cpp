// Chat in the world against the test gate's sample world: a local say comes
// back over the player's head, the world's chat trigger brings a line of
// every channel into the chat box, an expression over a character in sight
// and a notice; only a GM character's GM line comes back.
#include "LoginSceneFixture.h"

#include "gui/controls/CEdit.h"
#include "net/ActionRequests.h"
#include "net/ChatRequests.h"
#include "net/GroupRequests.h"
#include "net/LoginRequests.h"
#include "net/NetIF.h"
#include "platform/Tick.h"
#include "scene/CSelectChaScene.h"
#include "scene/CWorldScene.h"
#include "support/SampleGateWorld.h"
#include "support/ChatLines.h"
#include "support/WaitFor.h"
#include "tools/gate/Gate.h"
#include "tools/gate/GateGroup.h"
#include "tools/gate/GateWorld.h"
#include "ui/CBoatMgr.h"
#include "ui/CHeadSay.h"
#include "ui/social/ChatChannels.h"
#include "world/CCharacter.h"
#include "world/SChaAttr.h"

#include <functional>

namespace {

using testsupport::ChatTexts;

// Adds readers for the broadcast notice box, where GM lines show up apart from the chat channels.
class ChatAtTheGateTest : public GateWorldFixture {
protected:
    // The broadcast notice box's last line; empty without one.
    static std::string LastBroadcast()
    {
        // An empty box is answered first, since the index of the last line would otherwise be -1.
        const GUI::CHintBox& box = g_pGameApp->GetNoticeBox();
        return box.GetLineCount() == 0 ? std::string() : box.GetLine(box.GetLineCount() - 1).text;
    }
    // A GM line is shown with string 507 in front, so expected texts are built with the same
    // prefix.
    static std::string GmLine(const char* text) { return std::string(Text(507)) + text; }
};

} // namespace

TEST_F(ChatAtTheGateTest, TheTriggerBringsALineOfEveryChannelIntoTheChatBox)
{
    gixgate::Gate gate(SampleWorldWithoutSchedule());
    ASSERT_TRUE(EnterWorld(gate, "sailor", "sailor", "Marin"));
    CCharacter* player = CGameScene::GetMainCha();
    EXPECT_GE(player->GetChaAttr().Get(SChaAttr::kLevel), 10) << "the sample characters may speak on the world channel";
    EXPECT_EQ(player->GetGMLevel(), 0);
    const gixgate::GateMap map = testsupport::SampleGateOptions().map;
    const uint32_t marco = map.others.front().worldId;
    // Marco must be in the scene before the trigger is spoken, because the expression is later
    // looked for over his head.
    ASSERT_TRUE(RunUntil([&] { return CGameApp::GetCurScene()->SearchByID(marco) != nullptr; }));

    CS_Say("ahoy");
    ASSERT_TRUE(RunUntil([] { return ChatTexts(kChannelLocal) == std::vector<std::string>{"ahoy"}; }));
    EXPECT_NE(player->GetHeadSay()->GetItem(), nullptr) << "the local say is a bubble over the player";

    CP_TeamInvite(testsupport::SampleMate().name.c_str());
    // The invitation has to reach the gate before "lines" is said, as the team line is expected
    // only with the mate in the team.
    ASSERT_TRUE(gate.WaitForCommand(6001));
    CS_Say("lines");
    // This text is the last to arrive, so once it ends the box the other lines can be checked
    // without waiting. The empty check comes first because back() needs an element.
    ASSERT_TRUE(RunUntil([] { return !ChatTexts().empty() && ChatTexts().back() == "The tide is turning"; }));
    EXPECT_EQ(ChatTexts(kChannelLocal), (std::vector<std::string>{"ahoy", "lines", "Fair weather today"}));
    EXPECT_EQ(ChatTexts(kChannelWorld), std::vector<std::string>{"Hello, world"});
    EXPECT_EQ(ChatTexts(kChannelTrade), std::vector<std::string>{"Selling apples"});
    EXPECT_EQ(ChatTexts(kChannelPrivate), std::vector<std::string>{"A word in private"});
    EXPECT_EQ(ChatTexts(kChannelTeam), std::vector<std::string>{"Hold the line"}) << "the mate is in the team";
    EXPECT_EQ(ChatTexts(kChannelGuild), std::vector<std::string>{"Gulls, gather"});
    EXPECT_EQ(LastBroadcast(), GmLine("The harbour closes at dusk")) << "the GM line";
    CCharacter* speaker = CGameApp::GetCurScene()->SearchByID(marco);
    EXPECT_EQ(speaker->GetHeadSay()->GetFacePic(), GUI::CHeadSay::GetFaceImage(3)) << "\"***3\" is an expression";

    CP_GmSay("everyone listen");
    ASSERT_TRUE(gate.WaitForCommand(6400));
    // An absent line cannot be waited for. The gate has already received the GM request, so a
    // later say that comes back marks the point by which an answer would have shown; the notice
    // box must still end with the old line.
    CS_Say("ahoy again");
    ASSERT_TRUE(RunUntil([] { return ChatTexts(kChannelLocal).back() == "ahoy again"; }));
    EXPECT_EQ(LastBroadcast(), GmLine("The harbour closes at dusk")) << "no GM line from a player who is not a GM";
}

TEST_F(ChatAtTheGateTest, AGmCharactersLineComesBackToEveryone)
{
    gixgate::Gate gate(SampleWorldWithoutSchedule());
    ASSERT_TRUE(EnterWorld(gate, "admiral", "admiral", "Admiral"));
    EXPECT_NE(CGameScene::GetMainCha()->GetGMLevel(), 0);
    CP_GmSay("all hands");
    // The same request as in the test above, but from a character with a nonzero GM level, so here
    // the line itself can be waited for.
    EXPECT_TRUE(RunUntil([] { return LastBroadcast() == GmLine("all hands"); }));
}
