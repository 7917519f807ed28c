// The mission log on the sample form: names cut for the tree, the rows'
// markup, groups that come and go, the details requests read back at the
// test gate with their throttle, abandoning a mission and the log's bounds.
#include "NpcWindowsFixture.h"

#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "gui/controls/CColorItem.h"
#include "gui/controls/CMemoEx.h"
#include "gui/controls/CTextButton.h"
#include "gui/controls/CTreeNodeObj.h"
#include "gui/controls/CTreeView.h"
#include "gui/core/CForm.h"
#include "net/NetCommands.h"
#include "platform/Tick.h"
#include "tulua/TuLua.h"
#include "ui/CMisLogForm.h"

#include "support/ScopedLogDir.h"
#include "support/ScopedWorkDir.h"
#include "support/ShownBox.h"

#include <cstring>

using GUI::CMisLogForm;
using GUI::stMisLogList;

namespace {

// Sample missions: 1 and 2 main, 3 side, 4 trade, 5 other; 90 is added by
// the test with a five-byte name.
constexpr uint16_t kCrabs = 90;
// A mission whose name is longer than the log's line.
constexpr uint16_t kVoyage = 91;

// Calls the global log form directly and reads the outcome back from three places: the nodes of
// its tree, the boxes it shows and the requests that reached the test gate.
class MisLogTest : public NpcWindowsFixture {
protected:
    // The base set-up runs first, then the two extra missions are added by script. The log form is
    // a global object, so an empty list is set last to start each test without entries of an
    // earlier one.
    void SetUp() override
    {
        NpcWindowsFixture::SetUp();
        testsupport::WriteFile("extra.lua", "AddMission(90, 2, 'Crabs')\nAddMission(91, 1, 'A Long Voyage to the Far Isles')\n");
        // A fatal failure here keeps the test body from running, so no test works without missions
        // 90 and 91.
        ASSERT_TRUE(TLU_LoadScript("extra.lua"));
        Log().SetMisLogList(stMisLogList{});
    }

    CMisLogForm& Log() { return g_stMisLogForm; }
    // Each pair is mission id, then state, while the row takes the id last. byNum gets the full
    // number of pairs, but rows are filled only up to kMaxMisLog, so a longer list would announce
    // more than it holds.
    static stMisLogList List(std::vector<std::pair<uint16_t, uint8_t>> entries)
    {
        stMisLogList list{};
        list.byNum = static_cast<uint8_t>(entries.size());
        for (size_t i = 0; i < entries.size() && i < GUI::kMaxMisLog; ++i)
            list.MisLog[i] = {0, entries[i].second, entries[i].first};
        return list;
    }
    // The texts of the node's colour runs.
    std::vector<std::string> Runs(uint16_t id)
    {
        std::vector<std::string> runs;
        // A missing node or an item that is no colour item gives an empty vector, so a comparison
        // fails with a readable message instead of following a null pointer.
        GUI::CTreeNode* node = Log().FindMisNode(id);
        if (!node)
            return runs;
        auto* item = dynamic_cast<GUI::CColorItem*>(node->GetItem());
        if (!item)
            return runs;
        for (const auto& part : item->GetParts())
            runs.push_back(part.strText);
        return runs;
    }
    // The mission ids of the details requests that reached the gate.
    std::vector<int> Requests(uint16_t cmd = CMD_CS_MISLOG_INFO)
    {
        std::vector<int> ids;
        // Reading moves on through a packet, so each one is taken as a copy. Only its first Short,
        // the mission id, is read, which fits both the details and the abandon request.
        for (gixgate::GatePacket packet : Sent(cmd))
            ids.push_back(packet.Short());
        return ids;
    }
    // Returns a std::string so that two texts can be joined with +, as the state and its addition
    // are in the row test.
    static std::string Text(int id) { return g_StringSet.GetString(id); }
};

// The limit is 15 bytes, not characters. Fourteen letters and a two-byte character make 16, and
// the cut would fall inside the character, so 14 letters remain; eight two-byte characters come
// down to seven, 14 bytes. Twelve letters, a two-byte character and X are exactly 15 and stay
// whole.
TEST_F(MisLogTest, NamesAreCutTo15BytesWithoutSplittingADoubleByteCharacter)
{
    const std::string db = "\xc4\xe3";
    const struct {
        std::string name;
        std::string cut;
    } kCases[] = {
        {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO"},
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNO"},
        {"ABCDEFGHIJKLM" + db, "ABCDEFGHIJKLM"},
        {"ABCDEFGHIJKLMN" + db, "ABCDEFGHIJKLMN"},
        {"ABCDEFGHIJKL" + db + "X", "ABCDEFGHIJKL" + db + "X"},
        {db + db + db + db + db + db + db + db, db + db + db + db + db + db + db},
        {"", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CMisLogForm::CutName(c.name), c.cut);
    }
}

// A row has three runs: name, dots and state text. Dots fill the name up to 18 bytes: "Crabs" has
// 5 and gets 13, the name cut to 15 gets 3. States 0 and 2 take texts 724 and 726; a state change
// also appends a second text, 737 for state 1.
TEST_F(MisLogTest, ARowIsTheNameDotsToEighteenAndTheStateText)
{
    Log().AddMisLog(kCrabs, 0);
    EXPECT_EQ(Runs(kCrabs), (std::vector<std::string>{"Crabs", std::string(13, '.'), Text(724)}));
    Log().AddMisLog(kVoyage, 2);
    EXPECT_EQ(Runs(kVoyage), (std::vector<std::string>{"A Long Voyage t", "...", Text(726)})) << "cut to 15";

    Log().SetMisLogState(kVoyage, 1);
    EXPECT_EQ(Runs(kVoyage), (std::vector<std::string>{"A Long Voyage to the Far Isles", "", Text(725) + Text(737)}))
        << "a state change writes the whole name, without dots past 18 bytes";
    // With no dots between them, the space after the name has to come from the state text itself.
    // rfind with position 0 matches only at the start of the row.
    std::string row;
    for (const std::string& run : Runs(kVoyage))
        row += run;
    EXPECT_EQ(row.rfind("A Long Voyage to the Far Isles ", 0), 0u) << "a space parts the state from the name: " << row;
    // State 7 lies past the states used above and gets texts 727 and 739. The short name gets its
    // 13 dots again after the rewrite.
    Log().SetMisLogState(kCrabs, 7);
    EXPECT_EQ(Runs(kCrabs), (std::vector<std::string>{"Crabs", std::string(13, '.'), Text(727) + Text(739)}));
}

TEST_F(MisLogTest, TheLastMissionOfAKindTakesItsGroupAwayAndTheNextBringsItBack)
{
    // Missions 1 and 2 share kind 1 although 3 stands between them in the list; 3 is kind 2 and 5
    // is kind 0. Nothing of kind 3 is listed, so the root has three groups and GetGroup(3) is
    // null.
    Log().SetMisLogList(List({{1, 0}, {3, 0}, {2, 0}, {5, 0}}));
    ASSERT_NE(Log().GetGroup(1), nullptr);
    EXPECT_STREQ(Log().GetGroup(1)->GetCaption(), Text(728).c_str());
    EXPECT_EQ(Log().GetGroup(1)->GetChildCount(), 2);
    EXPECT_EQ(Log().GetGroup(1)->GetUserID(), CMisLogForm::kGroupID);
    EXPECT_STREQ(Log().GetGroup(2)->GetCaption(), Text(729).c_str());
    EXPECT_STREQ(Log().GetGroup(0)->GetCaption(), Text(731).c_str()) << "kind 0 is the fourth group";
    EXPECT_EQ(Log().GetGroup(3), nullptr);
    EXPECT_EQ(Log().GetTree()->GetRootNode()->GetChildCount(), 3);

    // Mission 3 was the only one of its kind, so its group goes with it. The entries 1, 3, 2, 5
    // become 1, 2, 5, which puts mission 2 at index 1.
    Log().DelMisLog(3);
    EXPECT_EQ(Log().GetGroup(2), nullptr);
    EXPECT_EQ(Log().GetTree()->GetRootNode()->GetChildCount(), 2);
    EXPECT_EQ(Log().GetCount(), 3);
    EXPECT_EQ(Log().GetEntry(1).wMisID, 2) << "later entries move up";

    Log().AddMisLog(3, 1);
    ASSERT_NE(Log().GetGroup(2), nullptr);
    EXPECT_STREQ(Log().GetGroup(2)->GetCaption(), Text(729).c_str());
    EXPECT_NE(Log().FindMisNode(3), nullptr);
}

// The list itself asks for mission 1 at 50000. The click at 53000 comes 3000 ticks later and asks
// again, the one at 54000 only 1000 later and does not. Mission 3 is not the shown one, so its
// click at 54100 goes out without waiting. Pressing a group asks for nothing.
TEST_F(MisLogTest, ClicksOnTheShownMissionAreThrottledWhileAnotherIsAskedAtOnce)
{
    platform::ScopedManualTick tick(50000);
    Log().SetMisLogList(List({{1, 0}, {3, 0}}));
    Log().SetMisInfo(1, GUI::stNetMisPage{});
    Log().GetForm()->Show();
    EXPECT_EQ(Log().GetShowID(), 1);
    // Showing a mission's page does not select its row; the abandon button is enabled only once
    // the row is pressed.
    EXPECT_FALSE(Log().GetBreakButton()->GetIsEnabled());

    platform::SetManualTick(53000);
    NpcWindowsFixture::PressNode(Log().FindMisNode(1));
    EXPECT_TRUE(Log().GetBreakButton()->GetIsEnabled());
    platform::SetManualTick(54000);
    NpcWindowsFixture::PressNode(Log().FindMisNode(1));
    platform::SetManualTick(54100);
    NpcWindowsFixture::PressNode(Log().FindMisNode(3));
    NpcWindowsFixture::PressNode(Log().GetGroup(1));
    EXPECT_EQ(Requests(), (std::vector<int>{1, 1, 3})) << "the list's first, then one per shown mission";
}

// The list asks at 70000. Opening at 71000 is too early, opening at 72500 is 2500 ticks after that
// request and asks again. It is only 1500 after the first opening, so an opening that sent nothing
// must not restart the wait.
TEST_F(MisLogTest, OpeningTheLogAsksForTheShownMissionAtMostEveryTwoSeconds)
{
    platform::ScopedManualTick tick(70000);
    Log().SetMisLogList(List({{4, 0}}));
    Log().SetMisInfo(4, GUI::stNetMisPage{});
    platform::SetManualTick(71000);
    Log().GetForm()->Show();
    Log().GetForm()->Close();
    platform::SetManualTick(72500);
    Log().GetForm()->Show();
    EXPECT_EQ(Requests(), (std::vector<int>{4, 4}));
}

TEST_F(MisLogTest, RemovingTheShownMissionClearsThePageAndAsksForTheFirstLeft)
{
    Log().SetMisLogList(List({{1, 0}, {3, 0}}));
    GUI::stNetMisPage page{};
    std::strcpy(page.szName, "Harbour Letter");
    Log().SetMisInfo(1, page);
    // Checked before the removal, so that the zero afterwards shows the page was really cleared.
    EXPECT_GT(Log().GetMemo()->GetPieceCount(), 0);
    Log().DelMisLog(1);
    EXPECT_EQ(Log().GetShowID(), CMisLogForm::kNoMission);
    EXPECT_EQ(Log().GetMemo()->GetPieceCount(), 0);
    // Mission 3 is asked for right after 1 was removed, yet the shown id stays kNoMission, since
    // no page for 3 has arrived.
    EXPECT_EQ(Requests(), (std::vector<int>{1, 3}));
}

TEST_F(MisLogTest, AnUnknownMissionKeepsKind0AndTheDefaultName)
{
    Log().AddMisLog(4321, 0);
    EXPECT_EQ(Log().GetEntry(0).byType, 0);
    ASSERT_NE(Log().GetGroup(0), nullptr);
    const std::string name = FormatMessageText(Text(722).c_str(), 4321);
    EXPECT_EQ(Runs(4321).at(0), name);
    // 9 and "kept" are marks: for an unknown id GetMisData leaves both outputs as they were, so a
    // caller has to set its defaults beforehand. The known mission 1 then overwrites both.
    uint8_t kind = 9;
    char buffer[CMisLogForm::kNameSize] = "kept";
    CMisLogForm::GetMisData(4321, kind, buffer, sizeof(buffer));
    EXPECT_EQ(kind, 9);
    EXPECT_STREQ(buffer, "kept");
    CMisLogForm::GetMisData(1, kind, buffer, sizeof(buffer));
    EXPECT_EQ(kind, 1);
    EXPECT_STREQ(buffer, "Harbour Letter");
}

TEST_F(MisLogTest, TheLogHoldsTenMissionsAndDropsMoreWithAProtocolLine)
{
    stMisLogList list = List({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0}});
    // Claims two entries more than the ten rows filled in. The form has to stop at ten whatever
    // the count says, and a later single addition to the full log is refused as well.
    list.byNum = 12;
    Log().SetMisLogList(list);
    EXPECT_EQ(Log().GetCount(), 10);
    Log().AddMisLog(11, 0);
    EXPECT_EQ(Log().GetCount(), 10);
    EXPECT_EQ(Log().FindMisNode(11), nullptr);
    const std::string protocol = testsupport::ReadLog("protocol");
    EXPECT_NE(protocol.find("12 entries"), std::string::npos) << protocol;
    EXPECT_NE(protocol.find("mission 11"), std::string::npos) << protocol;
}

TEST_F(MisLogTest, UnknownIdsInRemovalsAndStateChangesShowTheirMessages)
{
    Log().AddMisLog(1, 0);
    Log().DelMisLog(77);
    EXPECT_EQ(testsupport::ShownMsgBox().text, FormatMessageText(Text(732).c_str(), 77));
    // Closed before the next call, so that the box read afterwards is the one that call raised.
    testsupport::CloseMsgBoxes();
    Log().SetMisLogState(77, 1);
    EXPECT_EQ(testsupport::ShownMsgBox().text, FormatMessageText(Text(735).c_str(), 77));
    testsupport::CloseMsgBoxes();
    Log().SetMisLogState(1, 0);
    EXPECT_EQ(testsupport::ShownMsgBox().form, nullptr) << "the same state changes nothing";
    EXPECT_EQ(Log().GetCount(), 1);
}

TEST_F(MisLogTest, AbandoningAsksFirstAndSendsTheSelectedMission)
{
    Log().GetForm()->Show();
    Log().SetMisLogList(List({{kCrabs, 0}, {3, 0}}));
    Log().SetMisInfo(kCrabs, GUI::stNetMisPage{});
    // Without a selected row the button would be disabled, so it is enabled by hand to reach the
    // handler's own check for a selection.
    Log().GetBreakButton()->SetIsEnabled(true);
    Log().GetBreakButton()->DoClick();
    EXPECT_FALSE(testsupport::ShownSelectBox().modal) << "nothing selected";

    NpcWindowsFixture::PressNode(Log().FindMisNode(kCrabs));
    Log().GetBreakButton()->DoClick();
    const testsupport::ShownBox box = testsupport::ShownSelectBox();
    EXPECT_EQ(box.text, FormatMessageText(Text(723).c_str(), "Crabs"));
    ASSERT_NE(box.evt, nullptr);
    // The answer is given by calling the box's handler with its yes button instead of clicking it.
    // Only then is the abandon request expected at the gate.
    box.evt(dynamic_cast<GUI::CCompent*>(box.form->Find("btnYes")), 2, 0, 0, 0);
    EXPECT_EQ(Requests(CMD_CS_MISLOG_CLEAR), (std::vector<int>{kCrabs}));
}

} // namespace
