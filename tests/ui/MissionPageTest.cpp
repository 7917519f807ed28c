// The NPC mission page on the sample form: which buttons each page kind
// shows, and the answer with its reward read back at the test gate.
#include "NpcWindowsFixture.h"

#include "base/StringSet.h"
#include "engine/VLRender.h"
#include "gui/controls/CMemoEx.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CForm.h"
#include "net/NetCommands.h"
#include "ui/CMissionMgr.h"
#include "ui/CNpcTalkMgr.h"

#include "support/ShownBox.h"

#include <cstring>

using GUI::CMissionMgr;
using GUI::stNetMisPage;
using Vexlor::VLDrawCall;
using Vexlor::VLDrawKind;

namespace {

// Handed to each page shown here and expected back as the first field of the answer.
constexpr uint32_t kNpc = 5001;

// With prizeSelect 0 the player has to choose a reward, with 1 there is no choice. The rewards are
// 100 money, 200 fame and 300 trade points in that order; no more than three are filled in,
// whatever number is passed.
stNetMisPage Page(uint8_t prizeSelect, int prizes)
{
    stNetMisPage page{};
    std::strcpy(page.szName, "The Lighthouse");
    std::strcpy(page.szDesp, "The keeper needs <yoil> for the lamp.");
    page.byPrizeSelType = prizeSelect;
    page.byPrizeNum = static_cast<uint8_t>(prizes);
    const uint8_t kinds[] = {GUI::stNetMisPrize::kMoney, GUI::stNetMisPrize::kFame, GUI::stNetMisPrize::kTradePoint};
    for (int i = 0; i < prizes && i < 3; ++i)
        page.MisPrize[i] = {kinds[i], static_cast<uint16_t>(100 * (i + 1)), 0};
    return page;
}

class MissionPageTest : public NpcWindowsFixture {
protected:
    CMissionMgr& Mission() { return g_stMissionMgr; }
    bool Shown() { return Mission().GetForm()->GetIsShow(); }
    // (NPC id, sub-command, kind, reward, last byte) of each answer.
    std::vector<std::vector<uint32_t>> Answers()
    {
        std::vector<std::vector<uint32_t>> answers;
        // The braces evaluate the reads from left to right, which is the order of the fields in
        // the packet; as arguments of an ordinary call their order would not be fixed.
        for (gixgate::GatePacket packet : Sent(CMD_CS_NPC_REQUEST))
            answers.push_back({packet.Long(), packet.Short(), packet.Byte(), packet.Byte(), packet.Byte()});
        return answers;
    }
    // Where the page draws the frame of each reward.
    std::vector<VLDrawCall> RewardFrames()
    {
        // The recorder is emptied first and only the memo is rendered, so calls drawn earlier or
        // by other controls don't count. Frames come back in drawing order, so index 2 is the
        // third reward.
        Vexlor::g_Render.GetRecorder().Enable(true);
        Vexlor::g_Render.GetRecorder().Clear();
        Mission().GetMemo()->Render();
        std::vector<VLDrawCall> frames;
        for (const VLDrawCall& call : Vexlor::g_Render.GetRecorder().GetCalls())
            if (call.kind == VLDrawKind::Sprite && call.text.find("QQ2.tga") != std::string::npos)
                frames.push_back(call);
        Vexlor::g_Render.GetRecorder().Enable(false);
        return frames;
    }
};

TEST_F(MissionPageTest, EachPageKindShowsItsButtons)
{
    const struct {
        uint8_t kind;
        bool yes;
        bool complete;
        bool enabled;
    } kCases[] = {{6, true, false, true}, {7, false, true, true}, {8, false, true, false}};
    // The page is not closed between the kinds, so each ShowMissionPage has to undo the buttons of
    // the one before: 6 shows yes, 7 and 8 show complete, which 8 leaves disabled.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.kind);
        Mission().ShowMissionPage(kNpc, c.kind, Page(1, 1));
        EXPECT_TRUE(Shown());
        EXPECT_EQ(Mission().GetYesButton()->GetIsShow(), c.yes);
        EXPECT_EQ(Mission().GetCompleteButton()->GetIsShow(), c.complete);
        if (c.complete) {
            EXPECT_EQ(Mission().GetCompleteButton()->GetIsEnabled(), c.enabled);
        }
        EXPECT_STREQ(Mission().GetMemo()->GetMisPage().szName, "The Lighthouse");
        EXPECT_EQ(Mission().GetKind(), c.kind);
    }
    Mission().CloseForm();
    EXPECT_FALSE(Shown());
    // Showing three pages and closing the last sends no answer to the NPC.
    EXPECT_TRUE(Answers().empty());
}

TEST_F(MissionPageTest, AnOfferWithoutAChoiceIsAcceptedWithReward0)
{
    // Two rewards but nothing to choose, so the click answers at once: kind 6, reward 0.
    Mission().ShowMissionPage(kNpc, CMissionMgr::kOffer, Page(1, 2));
    Mission().GetYesButton()->DoClick();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Answers(), (std::vector<std::vector<uint32_t>>{{kNpc, CMD_CS_NPC_SUB_MISSION, 6, 0, 0}}));
}

TEST_F(MissionPageTest, AHandInWithRewardsToChooseWaitsForTheChoiceAndSendsIt)
{
    Mission().ShowMissionPage(kNpc, CMissionMgr::kHandIn, Page(0, 3));
    // The first click only raises the message. That it sent nothing is seen at the end, where
    // exactly one answer is expected.
    Mission().GetCompleteButton()->DoClick();
    EXPECT_EQ(testsupport::ShownMsgBox().text, g_StringSet.GetString(741));
    EXPECT_TRUE(Shown()) << "the page stays until a reward is chosen";
    testsupport::CloseMsgBoxes();

    const std::vector<VLDrawCall> frames = RewardFrames();
    ASSERT_EQ(frames.size(), 3u);
    // Points 10 pixels inside the third frame. The selected reward counts from 0, so the memo
    // reports 2, and the same 2 goes out as the fourth field of the answer.
    Mission().GetMemo()->MouseRun(frames[2].x1 + 10, frames[2].y1 + 10, 0x01 | 0x08);
    ASSERT_EQ(Mission().GetMemo()->GetSelectReward(), 2);
    Mission().GetCompleteButton()->DoClick();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Answers(), (std::vector<std::vector<uint32_t>>{{kNpc, CMD_CS_NPC_SUB_MISSION, 7, 2, 0}}));
}

TEST_F(MissionPageTest, TheButtonHandlerIgnoresOtherFormsAndCloseSendsNothing)
{
    Mission().ShowMissionPage(kNpc, CMissionMgr::kOffer, Page(1, 0));
    GUI::CForm* other = g_stNpcTalkMgr.GetForm();
    ASSERT_NE(other, nullptr);
    auto* foreign = dynamic_cast<GUI::CCompent*>(other->Find("btnNo"));
    ASSERT_NE(foreign, nullptr);
    // The handler is called directly, because a real click on the talk window's button would go to
    // that window's own handler. A button that belongs to another form must leave the page open.
    Mission().GetForm()->evtEntrustMouseEvent(foreign, 0, 0, 0, 0);
    EXPECT_TRUE(Shown());
    auto* close = dynamic_cast<GUI::CCompent*>(Mission().GetForm()->Find("btnClose"));
    ASSERT_NE(close, nullptr);
    // The page's own close button takes the page away without an answer, unlike the yes button,
    // which accepts the offer.
    Mission().GetForm()->evtEntrustMouseEvent(close, 0, 0, 0, 0);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(Answers().empty());
}

} // namespace
