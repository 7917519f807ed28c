// The NPC, mission, booth, forge and leave messages as the test gate sends
// them to the sample program: what each reading does at its edges (counts
// over their caps, skipped pages, unknown kinds) and which windows it
// reaches or leaves alone.
#include "NpcWindowsFixture.h"

#include "app/CGameApp.h"
#include "base/GameConfig.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "base/TextHelpers.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CItemCommand.h"
#include "gui/controls/CMemo.h"
#include "gui/controls/CPage.h"
#include "gui/controls/CProgressBar.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "net/NetCommands.h"
#include "net/NetIF.h"
#include "tools/gate/GateNpc.h"
#include "tools/gate/GateShip.h"
#include "ui/CBoatMgr.h"
#include "ui/CBoxMgr.h"
#include "ui/CBoothMgr.h"
#include "ui/CBourseMgr.h"
#include "ui/CExitCtrl.h"
#include "ui/CForgeMgr.h"
#include "ui/CMakeEquipMgr.h"
#include "ui/CMisLogForm.h"
#include "ui/CMissionMgr.h"
#include "ui/CNpcTalkMgr.h"
#include "ui/CNpcTradeMgr.h"
#include "world/CCharacter.h"

#include "support/GridItems.h"
#include "support/ChatLines.h"
#include "support/SavedValue.h"
#include "support/ShownBox.h"
#include "support/ScopedLogDir.h"
#include "support/GateLink.h"
#include "support/SampleGateWorld.h"

#include <string>
#include <vector>

using gixgate::GateGoodsPages;
using gixgate::GateMessage;

namespace {

constexpr uint32_t kNpc = 7;
constexpr uint32_t kBoat = 1002;

// Sends real messages over the gate's link and checks the global windows afterwards. Deliver is
// the step the tests share: it returns once everything sent has been handled, so the checks after
// it need no waiting.
class NpcMessagesTest : public NpcWindowsFixture {
protected:
    // The four windows are global objects, so one left open by an earlier test would make checks
    // such as IsShown start out wrong.
    void SetUp() override
    {
        NpcWindowsFixture::SetUp();
        for (GUI::CUIInterface* windows : std::vector<GUI::CUIInterface*>{
                 &g_stBourseMgr, &g_stBoothMgr, &g_stForgeMgr, &g_stMakeEquipMgr})
            windows->CloseForm();
    }

    // Sends the messages, then a notice that marks their end, and handles
    // what arrives until the marker has shown.
    void Deliver(const std::vector<GateMessage>& messages)
    {
        for (const GateMessage& message : messages)
            ASSERT_TRUE(m_gate->Send(message));
        // Messages are handled in the order sent, so once the marker's text stands in the centre,
        // everything before it is done. The number grows with each call, so the text of an earlier
        // marker can't be taken for this one. The marker also adds a chat line, which tests that
        // count chat lines from the end have to allow for.
        const uint16_t marker = ++m_marker;
        ASSERT_TRUE(m_gate->Send(gixgate::MissionNotice(1, marker, 0, 0)));
        const std::string expected = Progress(marker, 0, 0);
        ASSERT_TRUE(testsupport::PumpLinkUntil([&] {
            return g_pGameApp->GetCenterText() == expected;
        }));
    }
    // Builds the progress text from the same string table entry as the program. The arguments are
    // in the order of the text, which is not that of the notice's values.
    static std::string Progress(int first, int second, int third)
    {
        char text[128];
        std::snprintf(text, sizeof(text), Text(290), first, second, third);
        return text;
    }
    static bool TalkHasRow(const std::string& text)
    {
        const GUI::CMemo* memo = g_stNpcTalkMgr.GetMemo();
        for (int i = 0; i < memo->GetRowCount(); ++i)
            if (memo->GetRow(i).find(text) != std::string::npos)
                return true;
        return false;
    }
    // One page with a single good: item 2, the given amount, price 15. Command 805 opens the trade
    // and 808 refreshes it.
    static GateMessage SeaTrade(uint16_t cmd, uint32_t npcId, uint32_t boatId, uint16_t amount)
    {
        return gixgate::NpcGoods(cmd, npcId, 2, boatId, GateGoodsPages{{{0, {{2, amount, 15, 1}}}}});
    }
    // Writes the fields up to the name; the caller adds objectives, rewards and description. The
    // chained calls work on a temporary, and std::move lets the result take over its contents
    // instead of copying them.
    static GateMessage MisPageHead(uint8_t kind)
    {
        return std::move(GateMessage(827).Byte(kind).Long(kNpc).String("Salt"));
    }

    // The item names come from the text tables.
    testsupport::SavedValue<bool> m_textTables{g_bBinaryTable, false};
    uint16_t m_marker = 1000;
};

// The count says nine but only eight rows follow. The reader stops at eight without skipping a
// ninth, so the next byte, 1, is the number of missions and "Mission A" is read as a mission. A
// reader that took nine strings would lose its place here.
TEST_F(NpcMessagesTest, ATalkPageOfNineFunctionsReadsEightAndTakesTheNextByteAsTheMissionCount)
{
    GateMessage page(802);
    page.Long(kNpc).Byte(3).String("Ahoy").Byte(9);
    for (int i = 0; i < 8; ++i)
        page.String("Row " + std::to_string(i));
    page.Byte(1).String("Mission A").Byte(1);
    Deliver({page});
    EXPECT_EQ(g_stNpcTalkMgr.GetNpcID(), kNpc);
    EXPECT_EQ(g_stNpcTalkMgr.GetPage(), 3);
    EXPECT_TRUE(TalkHasRow("Row 7"));
    EXPECT_TRUE(TalkHasRow("Mission A")) << "the byte after eight rows counts the missions";
}

TEST_F(NpcMessagesTest, HelpNoticesAreQueuedAndOnlyKindsZeroAndOneEverShow)
{
    g_stNpcTalkMgr.GetForm()->Close();
    // Counted from what is already in the queue, so notices left there don't disturb the sum. Of
    // the five sent, kinds 2, 0, 3 and 1 are added, and the first of them keeps its value 77.
    const size_t queued = g_stNpcTalkMgr.GetHelpQueue().size();
    Deliver({gixgate::NpcNotice(2, "", 77), gixgate::NpcNotice(0, "First notice"), GateMessage(804).Byte(9).String("x"),
             gixgate::NpcNotice(3, "Quiet notice"), gixgate::NpcNotice(1, "Second notice")});
    ASSERT_EQ(g_stNpcTalkMgr.GetHelpQueue().size(), queued + 4) << "kind 9 is dropped";
    EXPECT_EQ(g_stNpcTalkMgr.GetHelpQueue()[queued].wData, 77);

    std::vector<std::string> shown;
    // Each frame may take notices off the queue, and those of kinds 2 and 3 leave it without
    // opening the window. The quiet notice is among the texts looked for, so it would be noticed
    // if it showed.
    while (!g_stNpcTalkMgr.GetHelpQueue().empty()) {
        g_stNpcTalkMgr.FrameMove(NextTick());
        if (!g_stNpcTalkMgr.GetForm()->GetIsShow())
            continue;
        for (const char* text : {"First notice", "Second notice", "Quiet notice"})
            if (TalkHasRow(text))
                shown.push_back(text);
        // Closed after each reading, or a later frame that shows nothing new would count the same
        // text twice.
        g_stNpcTalkMgr.GetForm()->Close();
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"First notice", "Second notice"}));
}

TEST_F(NpcMessagesTest, AShopPageSkipsIndexFiveAndUnknownItemsAndSelectsTheFirstPageWithGoods)
{
    GateMessage goods(805);
    goods.Long(kNpc).Byte(1).Long(0).Byte(2);
    // Of page 5 only the index is sent. The reader must go on at once with the next byte as the
    // index of the second page.
    goods.Byte(5);
    // Page 1 holds three items: 1, 999 and 2554. The unknown 999 is logged and left out without
    // ending the page, so 2554 still arrives. Page 0 stays empty, which is why page 1 is selected.
    goods.Byte(1).Byte(3).Short(1).Short(999).Short(2554);
    Deliver({goods});
    EXPECT_EQ(g_stNpcTradeMgr.GetNpcID(), kNpc);
    EXPECT_EQ(g_stNpcTradeMgr.GetPage()->GetIndex(), 1) << "the equipment page";
    EXPECT_EQ(testsupport::GridItemIDs(g_stNpcTradeMgr.GetGrid(1)), (std::vector<int>{1, 2554}));
    EXPECT_TRUE(testsupport::GridItemIDs(g_stNpcTradeMgr.GetGrid(0)).empty());
    EXPECT_NE(testsupport::ReadLog("error").find("item index[999] out of range"), std::string::npos);
}

TEST_F(NpcMessagesTest, SeaTradeUpdatesActOnlyOnTheShownTradeOfThatNpc)
{
    CCharacter boat;
    boat.SetWorldID(kBoat);
    ASSERT_TRUE(g_stBoatMgr.AddBoat(&boat));
    // Looks the entry up anew on each call, so the checks see the list as the latest message left
    // it.
    auto apples = [] { return g_stBourseMgr.GetList(GUI::CBourseMgr::kSaleList).at(0); };
    Deliver({SeaTrade(805, kNpc, kBoat, 20)});
    ASSERT_TRUE(g_stBourseMgr.IsShown());
    EXPECT_EQ(apples().dwPrice, 15u);

    // Three messages that must miss: an update and a refresh for another NPC, and a refresh for
    // the right NPC but of trade kind 1 instead of 2. Had one been applied, the count would no
    // longer be 20.
    Deliver({gixgate::NpcGoodsUpdate(kNpc + 1, 0, 0, {2, 5, 99, 0}), SeaTrade(808, kNpc + 1, kBoat, 6),
             gixgate::NpcGoods(808, kNpc, 1, 0, testsupport::SampleWorldFacts().keeper.shop)});
    EXPECT_EQ(apples().wCount, 20) << "another NPC's updates and a shop refresh change nothing";

    Deliver({gixgate::NpcGoodsUpdate(kNpc, 0, 0, {2, 18, 16, 0})});
    EXPECT_EQ(apples().wCount, 18);
    EXPECT_EQ(apples().dwPrice, 16u);
    // A refresh replaces the goods, 18 becoming 30, while boat id 0 means no new boat.
    Deliver({SeaTrade(808, kNpc, 0, 30)});
    EXPECT_EQ(apples().wCount, 30);
    EXPECT_EQ(g_stBourseMgr.GetBoatID(), kBoat) << "boat 0 keeps the boat shown";

    g_stBourseMgr.CloseForm();
    // Closing the window keeps its list, so the old 30 can still be read and shows that neither
    // message was applied.
    Deliver({gixgate::NpcGoodsUpdate(kNpc, 0, 0, {2, 1, 1, 0}), SeaTrade(808, kNpc, 0, 2)});
    EXPECT_EQ(apples().wCount, 30) << "a hidden trade changes nothing";
    // The boat is local to this test and the manager is global, so it is taken out before the boat
    // ceases to exist.
    g_stBoatMgr.Reset();
}

TEST_F(NpcMessagesTest, MissionNoticesByKind)
{
    Deliver({gixgate::MissionNotice(9, 4, 5, 6), gixgate::MissionNotice(0, 1, 2, 3)});
    const std::vector<std::string> lines = testsupport::ChatTexts();
    ASSERT_GE(lines.size(), 2u);
    // The last line is the marker's, so kind 9's is the second from the end; a line from kind 0
    // would have pushed it further up. The values 4, 5, 6 appear as 4, 6, 5.
    EXPECT_EQ(lines[lines.size() - 2], Progress(4, 6, 5)) << "kind 9 as kind 1 (V1, V3, V2), and kind 0 says nothing";

    Deliver({gixgate::MissionNotice(5, 2, 8, 3), gixgate::MissionNotice(5, 999, 8, 3)});
    const std::vector<std::string> items = testsupport::ChatTexts();
    // Counted from the end again: the marker is last, the unknown item 999 before it and item 2,
    // the apple, third from the end.
    EXPECT_NE(items[items.size() - 3].find("Apple"), std::string::npos);
    EXPECT_NE(items[items.size() - 2].find(Text(2)), std::string::npos) << "an unknown item";
}

TEST_F(NpcMessagesTest, MissionPagesOfOtherKindsOrUnknownObjectivesAreDropped)
{
    // Closed first, so that a hidden window afterwards means both pages were dropped.
    g_stMissionMgr.GetForm()->Close();
    GateMessage wrongKind = MisPageHead(5);
    wrongKind.Byte(0).Byte(1).Byte(0).String("Bring salt");
    // Kind 6 is a valid page, but its one objective is of type 3, which the reader doesn't know.
    // It can't make out the rest, so the whole page goes.
    GateMessage unknownNeed = MisPageHead(6);
    unknownNeed.Byte(1).Byte(3).Short(1).Short(1).Byte(0).Byte(1).Byte(0).String("Bring salt");
    Deliver({wrongKind, unknownNeed});
    EXPECT_FALSE(g_stMissionMgr.GetForm()->GetIsShow());
    EXPECT_NE(testsupport::ReadLog("mission_error").find(Text(304)), std::string::npos);

    // Ten objectives and nine rewards, each over the cap of 8. The surplus has to be read through,
    // or its bytes would be taken for the fields that follow and the description would be lost.
    // The talk page differs: there the surplus is not read at all.
    GateMessage many = MisPageHead(8);
    many.Byte(10);
    for (int i = 0; i < 10; ++i)
        many.Byte(1).Short(103).Short(5).Byte(static_cast<uint8_t>(i));
    many.Byte(0).Byte(9);
    for (int i = 0; i < 9; ++i)
        many.Byte(1).Short(10).Short(0);
    many.String("Drive the wolves off");
    Deliver({many});
    EXPECT_TRUE(g_stMissionMgr.GetForm()->GetIsShow()) << "objectives and rewards past 8 read and dropped";
    EXPECT_EQ(g_stMissionMgr.GetKind(), GUI::CMissionMgr::kNotYet);
}

TEST_F(NpcMessagesTest, TheMissionLogKeepsTenEntriesAndFollowsItsMessages)
{
    std::vector<std::pair<uint16_t, uint8_t>> entries;
    for (uint16_t id = 1; id <= 12; ++id)
        entries.emplace_back(id, 0);
    Deliver({gixgate::MisLogList(entries)});
    ASSERT_EQ(g_stMisLogForm.GetCount(), GUI::kMaxMisLog);
    // Of the ids 1 to 12 the first ten are kept, so the last entry is 10.
    EXPECT_EQ(g_stMisLogForm.GetEntry(9).wMisID, 10);

    // The order matters: the log is full, and only the removal of mission 3 makes room for 20. The
    // count goes from 10 to 9 and back.
    Deliver({gixgate::MisLogClear(3), gixgate::MisLogState(4, 1), gixgate::MisLogAdd(20, 0)});
    EXPECT_EQ(g_stMisLogForm.GetCount(), GUI::kMaxMisLog);
    EXPECT_EQ(g_stMisLogForm.FindMisNode(3), nullptr);
    EXPECT_NE(g_stMisLogForm.FindMisNode(20), nullptr);
}

TEST_F(NpcMessagesTest, BoothForgeMakeEquipAndLeaveMessagesReachTheirWindows)
{
    Deliver({gixgate::BoothSold(2001, 1, 4)});
    EXPECT_FALSE(g_stBoothMgr.IsShown()) << "a sale while no booth is shown changes nothing";

    Deliver({gixgate::BoothInfo(2001, "Marco's Wares", testsupport::SampleWares().booth), gixgate::BoothSold(2001, 1, 4)});
    EXPECT_FALSE(g_stBoothMgr.IsShown()) << "Marco is not in the scene";
    // The entries and the grid are filled even though the window stays hidden, so both can be
    // checked here. The sale of 4 is ignored and entry 1 keeps its 10.
    ASSERT_NE(g_stBoothMgr.GetEntry(1), nullptr);
    EXPECT_EQ(g_stBoothMgr.GetEntry(1)->nCount, 10) << "a sale while the booth is not shown";
    EXPECT_EQ(g_stBoothMgr.GetEntry(3), nullptr) << "a licence without its boat";
    GUI::CGoodsGrid* grid = g_stBoothMgr.GetGoodsGrid();
    auto* sword = dynamic_cast<GUI::CItemCommand*>(grid->GetItem(0));
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->GetData().sEndure[1], 50);
    auto* licence = dynamic_cast<GUI::CItemCommand*>(grid->GetItem(2));
    ASSERT_NE(licence, nullptr);
    ASSERT_NE(licence->GetExtraData(), nullptr);
    EXPECT_EQ(licence->GetExtraData()->sLevel, 3);
    // The booth message with id 0 empties entries and grid alike.
    Deliver({GateMessage(857).Long(0)});
    EXPECT_FALSE(g_stBoothMgr.IsShown());
    EXPECT_EQ(g_stBoothMgr.GetEntry(0), nullptr) << "the stall's entries are gone";
    EXPECT_EQ(grid->GetUsedNum(), 0);

    // The question of kind 1 is the forge's, whose yes starts its bar; any
    // other kind is the making window's, whose yes confirms at once. The
    // gate's own answers to the windows' requests stay out of the way.
    for (uint16_t cmd : {CMD_CS_FORGE_ITEMS, CMD_CS_FORGE_CONFIRM})
        m_gate->OnCommand(cmd, [](gixgate::GatePacket&) { return std::vector<GateMessage>{}; });
    Deliver({gixgate::ForgeQuestion(3, 70)});
    testsupport::ShownBox ask = testsupport::ShownSelectBox();
    EXPECT_EQ(ask.text, FormatMessageText(Text(568), GroupedAmount(70)));
    ASSERT_TRUE(ask.evt);
    ask.evt(nullptr, 2, 0, 0, 0);
    // Calling the handler directly stands in for the click, so the box is dismissed by hand before
    // the next question is read. Both questions use text 568 and differ only in the amount.
    ask.form->Dismiss();
    Deliver({gixgate::ForgeQuestion(1, 80)});
    ask = testsupport::ShownSelectBox();
    EXPECT_EQ(ask.text, FormatMessageText(Text(568), GroupedAmount(80)));
    ASSERT_TRUE(ask.evt);
    ask.evt(nullptr, 2, 0, 0, 0);
    ask.form->Dismiss();
    EXPECT_TRUE(g_stForgeMgr.IsForging());
    g_stForgeMgr.GetProgress()->Start(0);
    std::vector<gixgate::GatePacket> confirms = Sent(CMD_CS_FORGE_CONFIRM);
    ASSERT_EQ(confirms.size(), 1u) << "only the making question's yes was sent";
    EXPECT_EQ(confirms[0].Byte(), 1);

    GUI::CForm* forge = g_stForgeMgr.GetForm();
    Deliver({gixgate::ForgeOpen()});
    ASSERT_TRUE(forge->GetIsShow());
    EXPECT_FALSE(g_stForgeMgr.IsMilling());
    // Characters 55 to 58 are not in the scene. Their outcomes also cover windows 3 and 9 and the
    // result 7, and the forge has to stay open through all four.
    Deliver({gixgate::ForgeOutcome(55, 1, 1), gixgate::ForgeOutcome(56, 3, 2), gixgate::ForgeOutcome(57, 9, 0),
             gixgate::ForgeOutcome(58, 1, 7)});
    EXPECT_TRUE(forge->GetIsShow()) << "results of characters out of sight, other windows and results";
    // Here the id is 0 and the outcome does act on the window: 3 closes the forge opened for
    // forging, and 1 closes it below after milling.
    Deliver({gixgate::ForgeOutcome(0, 3, 0)});
    EXPECT_FALSE(forge->GetIsShow()) << "window 3 is the forge too";
    Deliver({gixgate::MillingOpen()});
    ASSERT_TRUE(forge->GetIsShow());
    EXPECT_TRUE(g_stForgeMgr.IsMilling());
    Deliver({gixgate::ForgeOutcome(0, 1, 0)});
    EXPECT_FALSE(forge->GetIsShow());

    GUI::CForm* make = g_stMakeEquipMgr.GetForm();
    for (const auto& [kind, message] : std::vector<std::pair<int, GateMessage>>{
             {4, gixgate::MakeEquipOpen(4)}, {5, gixgate::MakeEquipOpen(5)}, {6, gixgate::MakeEquipOpen(6)}}) {
        Deliver({message});
        EXPECT_EQ(g_stMakeEquipMgr.GetType(), kind);
        EXPECT_TRUE(make->GetIsShow());
        Deliver({gixgate::ForgeOutcome(60, 2, 1)});
        EXPECT_TRUE(make->GetIsShow()) << "a character out of sight";
        // The kind of making window is not always its number in the outcome: kinds 4 and 5 are
        // closed by 4 and 5, but kind 6 also by 5.
        const uint8_t window = static_cast<uint8_t>(kind == 6 ? 5 : kind);
        Deliver({gixgate::ForgeOutcome(0, window, 0)});
        EXPECT_FALSE(make->GetIsShow()) << "window " << int(window);
    }

    Deliver({gixgate::ExitCountdown(15000)});
    // The end time doubles as the state: it is set while a countdown runs and 0 when there is
    // none.
    EXPECT_NE(g_stExitCtrl.GetCountdownEnd(), 0u);
    Deliver({gixgate::ExitCancelled()});
    EXPECT_EQ(g_stExitCtrl.GetCountdownEnd(), 0u);
}

// A server that sends boxes without end gets as many as a player answers;
// the rest are logged and dropped.
TEST_F(NpcMessagesTest, AFloodOfServerMessageBoxesStopsAtWhatAPlayerAnswers)
{
    std::vector<GateMessage> flood;
    for (int i = 0; i < 300; ++i)
        flood.push_back(std::move(GateMessage(CMD_SC_MESSAGE).String("box " + std::to_string(i))));
    // Deliver's marker comes after the 300 boxes, so its arrival also shows that the flood doesn't
    // hold up later messages.
    Deliver(flood);
    int shown = 0;
    // Counts the open modal forms whose name starts with frmError; the comparison adds 1 or 0.
    // Only the range from 1 to 30 is checked, so the exact limit may change within it.
    for (const GUI::CForm* form : GUI::CFormMgr::I().GetModals())
        shown += form->GetName().rfind("frmError", 0) == 0;
    EXPECT_GT(shown, 0);
    EXPECT_LE(shown, 30);
    EXPECT_NE(testsupport::ReadLog("protocol").find("box 299"), std::string::npos) << "the dropped box is logged";
    // The form manager outlives the test, so the boxes are closed here and don't stay on top of
    // the windows of the next one.
    GUI::CBoxMgr::CloseAllBox();
}

} // namespace
