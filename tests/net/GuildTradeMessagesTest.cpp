/*
 * Checks how the client handles guild and trade messages, both built by hand and exchanged with a
 * test gate. The hand-built cases put bytes into a GateMessage, pass it to Dispatch and then read
 * the global guild data, the windows, the chat lines or the logs. The gate cases connect over a
 * link, send CS_ requests and pump the link until the reply has changed that same state. Because
 * guild data and the two transfer flags are global, the main fixture clears them before and after
 * its tests. Inside a test the order matters, since later steps often build on what earlier
 * messages left behind.
 */
#include "DamagedMessages.h"
#include "DispatcherInput.h"
#include "GateChatFixture.h"
#include "GateSession.h"

#include "base/GameConfig.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "gui/controls/CCheckBox.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CGraphItems.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CItemCommand.h"
#include "gui/controls/CItemRow.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CList.h"
#include "gui/controls/CListItems.h"
#include "gui/controls/CListView.h"
#include "gui/controls/CTextButton.h"
#include "gui/controls/CTreeGridNode.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "net/ActionRequests.h"
#include "net/GameRequests.h"
#include "net/GuildRequests.h"
#include "net/GuildTransfer.h"
#include "net/LoginRequests.h"
#include "net/NetCommands.h"
#include "net/NetIF.h"
#include "scene/CGameScene.h"
#include "tables/CChatIconSet.h"
#include "tools/gate/Gate.h"
#include "tools/gate/GateBag.h"
#include "tools/gate/GateFight.h"
#include "tools/gate/GateGroup.h"
#include "tools/gate/GateGuild.h"
#include "tools/gate/GateMessage.h"
#include "tools/gate/GatePeople.h"
#include "tools/gate/GateRequests.h"
#include "tools/gate/GateTrade.h"
#include "ui/CBoatMgr.h"
#include "ui/CBoxMgr.h"
#include "ui/CTradeMgr.h"
#include "ui/social/CGuildChallengeMgr.h"
#include "ui/social/CUIGuildApply.h"
#include "ui/social/CUIGuildList.h"
#include "ui/social/CUIGuildMgr.h"
#include "ui/social/GuildData.h"
#include "ui/social/UIChat.h"
#include "world/CCharacter.h"

#include "support/ChatLines.h"
#include "support/SavedValue.h"
#include "support/ShownBox.h"
#include "support/SourceTree.h"
#include "support/TextLines.h"
#include "support/GateLink.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using gatesession::Connect;
using gatesession::Dispatch;
using gatesession::kBob;
using gatesession::kMe;
using testsupport::PumpLinkUntil;
using gixgate::GateMessage;
using testsupport::ChatTexts;
using testsupport::ReadLog;

namespace {

// The two colours tell online from offline members in the guild tree. A member without an icon
// record has neither of them.
constexpr uint32_t kOnlineColor = 0xFFFC2F20;
constexpr uint32_t kOfflineColor = 0xFF000000;
// Holds the parts of a roster entry that the tests vary. The icon defaults to 1; an entry can name
// an id that the icon table lacks, such as 999, to reach the path without a picture.
struct RosterEntry {
    uint32_t id;
    std::string name;
    std::string motto;
    bool online;
    uint16_t icon = 1;
};

// Appends one entry in the order the client reads it: online byte, id, name, motto, a fixed text,
// a fixed number, icon and leader flag. Only the entry with id kMe gets leader flag 1. It writes
// into the message it was given and returns that same message, so it serves both whole rosters and
// the single-member message of kind 2.
GateMessage& PutEntry(GateMessage& message, const RosterEntry& entry)
{
    return message.Byte(entry.online ? 1 : 0)
        .Long(entry.id)
        .String(entry.name)
        .String(entry.motto)
        .String("Sailor")
        .Short(12)
        .Short(entry.icon)
        .Short(entry.id == kMe ? 1 : 0);
}

// One roster chunk; the header only for the first of a transfer.
GateMessage Roster(const std::vector<RosterEntry>& entries, bool header = true)
{
    // The first byte is the kind of roster message. Kind 1 is a roster chunk; the tests below use
    // 2 for a joining member, 3 for a leaving one, 4 and 5 for going online and offline, and 6 for
    // losing the guild.
    GateMessage roster(CMD_PC_REFRESH_LISTS);
    roster.Byte(1);
    if (header)
        roster.Long(77).String("Gulls").Long(0);
    // Entries follow each other without a count in front of them.
    for (const RosterEntry& entry : entries)
        PutEntry(roster, entry);
    // The count comes after the entries, as the last byte, so a reader has to look at the end
    // before it can walk the entries. One byte limits a chunk to 255 entries.
    return roster.Byte(static_cast<uint8_t>(entries.size()));
}

// Builds a list chunk with consecutive ids whose names count down: id 1 is "Guild 999" and id 2 is
// "Guild 998". Sorting by id and sorting by name therefore give opposite orders, and a test can
// tell which one was used. Ids have to stay at or below 1000, because the subtraction is unsigned.
GateMessage GuildChunk(uint8_t mode, uint32_t firstId, int count)
{
    GateMessage chunk(CMD_SC_GUILD_LIST);
    chunk.Byte(mode);
    for (int i = 0; i < count; ++i) {
        const uint32_t id = firstId + static_cast<uint32_t>(i);
        chunk.Long(id).String("Guild " + std::to_string(1000 - id)).String("second").String("third").Short(7);
        // A 64-bit number sent as two halves, low half first: 0x89ABCDEF and then 1 make
        // 0x189ABCDEF.
        chunk.Long(0x89ABCDEF).Long(1);
    }
    // With a count of 0 the chunk holds just the mode and this byte, which is how a transfer ends
    // after a chunk that was exactly full.
    return chunk.Byte(static_cast<uint8_t>(count));
}

// Starts a trade message with its sub-kind, the first field after the command. It returns the
// message by value, so callers can go on appending fields to their own copy.
GateMessage Trade(uint16_t sub) { return GateMessage(CMD_SC_TRADE).Short(sub); }

// Looks expected texts up by id in the program's own text table, so the tests do not depend on the
// wording.
std::string Sys(int id) { return Text(id); }

// Adds guild clean-up and lookup helpers to the chat fixture. The lookups read the same globals
// the message handlers write, so they show the state at the moment of the call.
class GuildTradeMessagesTest : public GateChatFixture {
protected:
    // The program reads the sample tables in their text form: the copied
    // game folder holds no binary images.
    testsupport::SavedValue<bool> m_textTables{g_bBinaryTable, false};

    // The base set-up has to come first, because the lines after it use the characters that the
    // base fixture provides. The guild data is cleared last, so a test starts empty whatever ran
    // before it.
    void SetUp() override
    {
        GateChatFixture::SetUp();
        m_pMe->SetMainType(1);
        // The trade window looks its two characters up among the valid ones.
        m_pBob->SetValid(true);
        ForgetGuild();
    }
    // Runs in the reverse order of SetUp: guild data and open boxes go while the base fixture's
    // program is still there.
    void TearDown() override
    {
        ForgetGuild();
        GUI::CBoxMgr::CloseAllBox();
        GateChatFixture::TearDown();
    }
    // Empties the tree before the member list, because tree items carry a pointer to their member.
    // The transfer flags are reset too: with a flag left set, the next first chunk would be taken
    // as a continuation and added to the old list instead of replacing it.
    static void ForgetGuild()
    {
        ClearGuildNode();
        ClearGuildMembers();
        ClearGuildApplicants();
        ClearGuildList();
        ClearGuildInfo();
        g_bGuildListTransfer = false;
        g_bGuildRosterTransfer = false;
    }
    // Returns the names in the list's current order, so comparing the result with a literal checks
    // content and sorting at once.
    static std::vector<std::string> GuildNames()
    {
        std::vector<std::string> names;
        for (int i = 0; i < GetGuildEntryCount(); ++i)
            names.push_back(GetGuildEntry(i)->GetName());
        return names;
    }
    // Gives null in two cases: the id is unknown, or the member is known but has no tree item, as
    // with the player's own entry. A test that must tell them apart also asks FindGuildMember.
    static GUI::CTextGraph* ItemOf(uint32_t id)
    {
        const stGuildMember* member = FindGuildMember(id);
        return member ? member->GetTextGraph() : nullptr;
    }
    // The cast yields null if the cell's item is not a CItemCommand, so callers assert on the
    // result before they read its data.
    static GUI::CItemCommand* TradeItem(GUI::CGoodsGrid* grid, int cell)
    {
        return dynamic_cast<GUI::CItemCommand*>(grid->GetItem(cell));
    }
    // Finds a control of the trade window by name and gives null if it is missing or of another
    // type. Caption and the direct uses below do not test for null, so the name and the type have
    // to match the form.
    template <class T>
    static T* Control(const char* name)
    {
        return dynamic_cast<T*>(g_stTradeMgr.GetForm()->Find(name));
    }
    static std::string Caption(const char* label) { return Control<GUI::CLabel>(label)->GetCaption(); }
    // Returns the gate's received requests as text, in order of arrival, keeping those whose
    // command lies between from and to, both included. Passing the same command twice selects just
    // that one.
    static std::vector<std::string> Decoded(gixgate::Gate& gate, uint16_t from, uint16_t to)
    {
        std::vector<std::string> sent;
        for (const gixgate::GatePacket& packet : gate.Received())
            if (packet.Cmd() >= from && packet.Cmd() <= to)
                sent.push_back(gixgate::DecodeRequest(packet));
        return sent;
    }
};

} // namespace

// Follows one transfer through its whole life: a full chunk opens it, a second full chunk extends
// it, and an empty chunk closes it, which sorts the list and shows the window. A second transfer
// then has to replace the first.
TEST_F(GuildTradeMessagesTest, FortyGuildsArriveAsTwoFullChunksAndAnEmptyOne)
{
    // A leftover entry is planted on purpose. If the first chunk only appended, the count below
    // would be 21 instead of 20.
    AddGuildEntry(std::make_unique<stGuildEntry>());
    GUI::CForm* window = g_stUIGuildList.GetForm();
    ASSERT_NE(window, nullptr);
    // Counts the rows the window shows, as opposed to the entries in the data. The two differ
    // while a transfer is open: 40 entries, 0 rows.
    const auto rows = [] { return g_stUIGuildList.GetListView()->GetList()->GetItems()->GetCount(); };
    // Twenty entries are a full chunk, so the client expects more and leaves the transfer flag
    // set.
    Dispatch(GuildChunk(0, 1, 20));
    EXPECT_TRUE(g_bGuildListTransfer);
    EXPECT_EQ(GetGuildEntryCount(), 20) << "the first chunk empties the list";
    EXPECT_EQ(GetGuildListMode(), 0u);
    Dispatch(GuildChunk(1, 21, 20));
    EXPECT_EQ(GetGuildEntryCount(), 40);
    EXPECT_EQ(GetGuildListMode(), 0u) << "a later chunk's mode is read and ignored";
    EXPECT_FALSE(window->GetIsShow()) << "nothing is shown while the transfer is open";
    EXPECT_EQ(rows(), 0);
    // The closing chunk says mode 1, yet the list is sorted by id below, because the mode of the
    // first chunk holds for the whole transfer.
    Dispatch(GuildChunk(1, 0, 0));
    EXPECT_FALSE(g_bGuildListTransfer);
    EXPECT_TRUE(window->GetIsShow());
    EXPECT_EQ(rows(), 40);
    EXPECT_FALSE(g_stUIGuildList.GetApplyButton()->GetIsEnabled());
    ASSERT_EQ(GetGuildEntryCount(), 40);
    EXPECT_EQ(GetGuildEntry(0)->GetID(), 1u) << "mode 0 sorts by guild id";
    EXPECT_EQ(GetGuildEntry(0)->GetExp(), 0x189ABCDEFll) << "64-bit numbers travel low long first";
    EXPECT_EQ(GetGuildEntry(0)->GetNum(), 7u);
    // After the transfer the direction flags of all three sortable columns are set.
    EXPECT_TRUE(GetGuildListSort(0) && GetGuildListSort(1) && GetGuildListSort(2));

    // Three entries are fewer than a full chunk, so this one message both opens and closes a
    // transfer. Ids 500, 501 and 502 carry the names 500, 499 and 498, and sorting by name turns
    // them round.
    Dispatch(GuildChunk(1, 500, 3));
    EXPECT_EQ(GuildNames(), (std::vector<std::string>{"Guild 498", "Guild 499", "Guild 500"}))
        << "a new transfer starts afresh and mode 1 sorts by name";
}

// Sorts one small list through the header buttons and checks which headers each mode shows. The
// button handlers are called directly, so no mouse input is needed.
TEST_F(GuildTradeMessagesTest, TheGuildListSortsByItsColumnsAndShowsTheHeadersOfItsMode)
{
    GateMessage chunk(CMD_SC_GUILD_LIST);
    chunk.Byte(0);
    // The values are chosen so that the descending orders differ: by number 9, 6, 4 gives Cod,
    // Asp, Bass, and by exp 7, 5, 1 gives Bass, Cod, Asp.
    const struct {
        uint32_t id;
        const char* name;
        uint16_t num;
        uint32_t exp;
    } kGuilds[] = {{3, "Cod", 9, 5}, {1, "Bass", 4, 7}, {2, "Asp", 6, 1}};
    // The last two longs are the low and high halves of the exp, so the high half is 0 here.
    for (const auto& g : kGuilds)
        chunk.Long(g.id).String(g.name).String("leader").String("motto").Short(g.num).Long(g.exp).Long(0);
    Dispatch(chunk.Byte(3));
    EXPECT_EQ(GuildNames(), (std::vector<std::string>{"Bass", "Asp", "Cod"})) << "mode 0 sorts by id";
    GUI::CForm* window = g_stUIGuildList.GetForm();
    EXPECT_TRUE(window->Find("imgName1")->GetIsShow());
    EXPECT_FALSE(window->Find("imgName2")->GetIsShow());
    EXPECT_FALSE(window->Find("labTitleD")->GetIsShow());
    // The first row is Bass, the guild with id 1. Its cells show that column 2 holds the number
    // and column 4 the motto.
    GUI::CItemRow* first = g_stUIGuildList.GetListView()->GetList()->GetItems()->GetItem(0);
    EXPECT_STREQ(first->GetIndex(2)->GetString(), "4");
    EXPECT_STREQ(first->GetIndex(4)->GetString(), "motto");

    auto* byNum = dynamic_cast<GUI::CTextButton*>(window->Find("btnNum"));
    byNum->evtMouseClick(byNum, 0, 0, 0);
    EXPECT_EQ(GuildNames(), (std::vector<std::string>{"Cod", "Asp", "Bass"})) << "the first click sorts descending";
    // A second click on the same column turns the direction round, to 4, 6, 9.
    byNum->evtMouseClick(byNum, 0, 0, 0);
    EXPECT_EQ(GuildNames(), (std::vector<std::string>{"Bass", "Asp", "Cod"}));
    auto* byExp = dynamic_cast<GUI::CTextButton*>(window->Find("btnExp"));
    byExp->evtMouseClick(byExp, 0, 0, 0);
    EXPECT_EQ(GuildNames(), (std::vector<std::string>{"Bass", "Cod", "Asp"}));

    // The mode is changed without a new list, so the order left by the exp sort is still in place.
    // A click must leave it alone and just switch the headers.
    SetGuildListMode(1);
    byNum->evtMouseClick(byNum, 0, 0, 0);
    EXPECT_EQ(GuildNames(), (std::vector<std::string>{"Bass", "Cod", "Asp"})) << "mode 1 only refreshes";
    EXPECT_TRUE(window->Find("imgName2")->GetIsShow());
    EXPECT_TRUE(window->Find("labTitleD")->GetIsShow());

    GUI::CTextButton* apply = g_stUIGuildList.GetApplyButton();
    EXPECT_FALSE(apply->GetIsEnabled());
    // A selected row is what enables the apply button. The test calls the list's select handler
    // itself after choosing the row.
    g_stUIGuildList.GetListView()->GetList()->GetItems()->Select(1);
    g_stUIGuildList.GetListView()->GetList()->evtSelectChange(g_stUIGuildList.GetListView()->GetList());
    EXPECT_TRUE(apply->GetIsEnabled());
}

// Covers how a roster becomes tree items: text, hint, colour, icon and the pointer back to the
// member. It then changes single members and sends a second roster.
TEST_F(GuildTradeMessagesTest, ARosterOfSevenIsOneChunkAndTheNextStartsAfresh)
{
    ASSERT_NE(g_pGuildNode, nullptr);
    // The sample program here reads binary tables, which the sample folder
    // does not hold: the icons come from a copy of the text table.
    std::filesystem::copy_file(GIX_SOURCE_DIR + "/gamedata/scripts/table/chaticons.txt", "chaticons.txt",
                               std::filesystem::copy_options::overwrite_existing);
    // Keeps the flag's value so that it is restored when the test ends. The flag has to be false
    // before the load below, which reads the text table.
    testsupport::SavedValue<bool> binary(g_bBinaryTable);
    g_bBinaryTable = false;
    // The icon table is loaded before the roster is dispatched, because the members' pictures come
    // from it.
    CChatIconSet icons(0, 100);
    ASSERT_TRUE(icons.LoadRawDataInfo("chaticons", false));
    // Each entry stands for a case: the player himself, a member with an empty motto, a name and
    // motto too long for the tree, online and offline members, and one whose icon 999 has no
    // record.
    const std::vector<RosterEntry> seven = {
        {kMe, "Me", "own", true},          {10, "Ann", "", true},         {11, "Bartholomew", "sails at dawn", false},
        {12, "Cid", "x", true},            {13, "Dee", "", false},        {14, "Eve", "", true},
        {15, "Fay", "", false, 999}};
    Dispatch(Roster(seven));
    EXPECT_FALSE(g_bGuildRosterTransfer);
    EXPECT_EQ(GetGuildID(), 77u);
    EXPECT_EQ(GetGuildName(), "Gulls");
    ASSERT_EQ(GetGuildMemberCount(), 7);
    EXPECT_EQ(ItemOf(kMe), nullptr) << "the own entry is kept without a tree item";
    EXPECT_TRUE(FindGuildMember(kMe)->IsLeader());
    // Seven members but six tree items, because the player's own entry is left out of the tree.
    EXPECT_EQ(g_pGuildNode->GetItemCount(), 6);

    GUI::CTextGraph* ann = ItemOf(10);
    ASSERT_NE(ann, nullptr);
    EXPECT_STREQ(ann->GetString(), "Ann") << "an empty motto shows the name alone";
    GUI::CTextGraph* bart = ItemOf(11);
    ASSERT_NE(bart, nullptr);
    // The full text is "Bartholomew(sails at dawn)". Its first 12 characters, up to and including
    // the bracket, are kept and two dots are added, which makes 14. The hint keeps the uncut text.
    EXPECT_STREQ(bart->GetString(), "Bartholomew(..");
    EXPECT_EQ(std::string(bart->GetString()).size(), 14u);
    EXPECT_EQ(bart->GetHint(), "Bartholomew(sails at dawn)");
    EXPECT_EQ(ann->GetColor(), kOnlineColor);
    EXPECT_EQ(bart->GetColor(), kOfflineColor);
    // The tree item holds a plain pointer to the member, so the item must not outlive it.
    EXPECT_EQ(static_cast<stGuildMember*>(bart->GetPointer()), FindGuildMember(11));

    // Kinds 4 and 5 carry only the member's id. They change the existing member and its tree item
    // in place, which is why the pointers fetched above are still used afterwards.
    Dispatch(GateMessage(CMD_PC_REFRESH_LISTS).Byte(4).Long(11));
    EXPECT_TRUE(FindGuildMember(11)->IsOnline());
    EXPECT_EQ(bart->GetColor(), kOnlineColor);
    EXPECT_EQ(bart->GetImage()->GetFrame(), 0);
    Dispatch(GateMessage(CMD_PC_REFRESH_LISTS).Byte(5).Long(10));
    EXPECT_EQ(ann->GetColor(), kOfflineColor);
    Dispatch(GateMessage(CMD_PC_REFRESH_LISTS).Byte(4).Long(15));
    EXPECT_TRUE(FindGuildMember(15)->IsOnline()) << "without an icon record only the flag changes";
    // The item keeps a colour that is neither the online nor the offline one, since the colour is
    // set together with the icon.
    EXPECT_EQ(ItemOf(15)->GetColor(), 0xFFFFFFFFu);

    Dispatch(Roster({{kMe, "Me", "", true}, {20, "Gus", "", true}}));
    EXPECT_EQ(GetGuildMemberCount(), 2) << "the flag was cleared, so the second roster starts afresh";
    EXPECT_EQ(g_pGuildNode->GetItemCount(), 1);
}

// Two numbers describe the guild's size: the length of the member list and the member number in
// the guild information. Joining and leaving must change both, along with the tree and the
// management window's list.
TEST_F(GuildTradeMessagesTest, RosterChangesKeepCountAndTreeInStep)
{
    Dispatch(Roster({{kMe, "Me", "", true}, {10, "Ann", "", true}}));
    // The roster does not bring the guild information, so it is set by hand. Its member number
    // starts at 2 to match the two entries just sent.
    stGuildInfo info;
    info.nID = 77;
    info.sMemberNum = 2;
    SetGuildInfo(info);
    auto memberRows = [] { return g_stUIGuildMgr.GetMemberList()->GetList()->GetItems()->GetCount(); };

    GateMessage add(CMD_PC_REFRESH_LISTS);
    add.Byte(2);
    // PutEntry fills add itself, so the second dispatch of add below repeats the same bytes and
    // tests a duplicate join.
    Dispatch(PutEntry(add, {30, "Joe", "hi", false}));
    EXPECT_EQ(GetGuildMemberCount(), 3);
    EXPECT_EQ(GetGuildMemberNum(), 3u);
    EXPECT_EQ(memberRows(), 3) << "the management window's list follows";
    Dispatch(add);
    EXPECT_EQ(GetGuildMemberCount(), 3) << "a known member joins only once";
    EXPECT_EQ(GetGuildMemberNum(), 3u);

    Dispatch(GateMessage(CMD_PC_REFRESH_LISTS).Byte(3).Long(30));
    EXPECT_EQ(FindGuildMember(30), nullptr);
    EXPECT_EQ(g_pGuildNode->GetItemCount(), 1);
    EXPECT_EQ(GetGuildMemberNum(), 2u);
    // Id 99 was never in the roster. The member number must not drop for it, or it would drift
    // away from the list.
    Dispatch(GateMessage(CMD_PC_REFRESH_LISTS).Byte(3).Long(99));
    EXPECT_EQ(GetGuildMemberNum(), 2u) << "an unknown member changes nothing";

    // The window is opened first, so that the check below can see the loss of the guild close it.
    g_stUIGuildMgr.ShowInfo();
    Dispatch(GateMessage(CMD_PC_REFRESH_LISTS).Byte(6));
    EXPECT_EQ(GetGuildMemberCount(), 0);
    EXPECT_EQ(g_pGuildNode->GetItemCount(), 0);
    EXPECT_FALSE(IsGuildInfoValid());
    EXPECT_EQ(GetGuildKind(), 1u);
    EXPECT_FALSE(g_stUIGuildMgr.GetForm()->GetIsShow());
    // An unknown kind leaves a line in the protocol log and is otherwise dropped.
    Dispatch(GateMessage(CMD_PC_REFRESH_LISTS).Byte(9));
    EXPECT_NE(ReadLog("protocol").find("guild roster message of kind 9 dropped"), std::string::npos);
}

// Covers the name, motto and colour a character gets from its guild. It also shows that a message
// about the player reaches the characters in his ship rooms.
TEST_F(GuildTradeMessagesTest, TheGuildOfACharacterSetsItsLabelsAndColour)
{
    m_pBob->SetValid(true);
    Dispatch(GateMessage(CMD_SC_GUILD_CHA_INFO).Long(kBob).Long(99).String("Low").String("m"));
    EXPECT_EQ(m_pBob->GetGuildID(), 99);
    EXPECT_EQ(m_pBob->GetGuildColor(), 0xFFEDFCCAu);
    EXPECT_STREQ(m_pBob->GetGuildName(), "Low");
    // The colour depends on the guild id, and it changes between 99 and 100. The two ids test both
    // sides of that border.
    Dispatch(GateMessage(CMD_SC_GUILD_CHA_INFO).Long(kBob).Long(100).String("High").String("m"));
    EXPECT_EQ(m_pBob->GetGuildColor(), 0xFFFED8EFu);

    CCharacter* boat = CGameApp::GetCurScene()->GetCha(2);
    ASSERT_NE(boat, nullptr);
    // The rooms are filled before the message comes. The message names only kMe, but the
    // characters set in rooms 1 and 2 have to take the same guild, name and motto. Bob serves as
    // the second boat and loses the guild "High" he was given above.
    g_stBoatMgr.GetShipRoom(1)->SetBoat(boat);
    g_stBoatMgr.GetShipRoom(2)->SetBoat(m_pBob);
    Dispatch(GateMessage(CMD_SC_GUILD_CHA_INFO).Long(kMe).Long(5).String("Gulls").String("together"));
    for (CCharacter* cha : {m_pMe, boat, m_pBob}) {
        EXPECT_EQ(cha->GetGuildID(), 5);
        EXPECT_STREQ(cha->GetGuildName(), "Gulls");
        EXPECT_STREQ(cha->GetGuildMotto(), "together");
    }
    // For the player himself the motto also goes into the global guild data, not just onto the
    // character.
    EXPECT_EQ(GetGuildMotto(), "together");

    // No character has the id 4242, so the message ends as an error line that names the id.
    Dispatch(GateMessage(CMD_SC_GUILD_CHA_INFO).Long(4242).Long(1).String("n").String("m"));
    EXPECT_NE(ReadLog("error").find("4242"), std::string::npos);
}

// A program started without a first scene: a character's guild has no
// scene to be looked up in.
class GuildBeforeAnySceneTest : public GameUIFixture {};

// With no current scene the handler must stop before it looks for the character, and write text
// 244 to the error log.
TEST_F(GuildBeforeAnySceneTest, TheGuildOfACharacterIsAnErrorLine)
{
    // Has to be set before Start, which reads it. With -1 no first scene is made, and the
    // assertion below confirms that.
    g_Config.m_nCreateScene = -1;
    ASSERT_TRUE(Start());
    ASSERT_EQ(CGameApp::GetCurScene(), nullptr);
    Dispatch(GateMessage(CMD_SC_GUILD_CHA_INFO).Long(kBob).Long(1).String("n").String("m"));
    EXPECT_NE(ReadLog("error").find(Sys(244)), std::string::npos);
}

// The applicants have their count behind them, as the last long of the message. The test checks an
// honest count and one far too large.
TEST_F(GuildTradeMessagesTest, TheGuildInformationCountsItsApplicantsFromTheEnd)
{
    // A leftover applicant shows whether the list is emptied first: without that the count would
    // be 3.
    AddGuildApplicant(std::make_unique<stGuildApplicant>());
    GateMessage info(CMD_SC_GUILD_INFO);
    info.Long(77).String("Gulls").String("together").Byte(5).Byte(7).String("crew").Short(3).Short(40);
    // Men are 1 and 2, low half first, which gives 0x200000001. Exp is 3 and 0, which gives 3, and
    // 61 is what remains.
    info.Long(1).Long(2).Long(3).Long(0).Long(61);
    info.Long(31).String("Puffin").String("Newbie").Short(11);
    info.Long(32).String("Auk").String("Fisher").Short(14);
    Dispatch(info.Long(2));
    EXPECT_TRUE(IsGuildInfoValid());
    EXPECT_EQ(GetGuildName(), "Gulls");
    EXPECT_EQ(GetGuildKind(), 1u);
    EXPECT_EQ(GetGuildState(), 7u);
    EXPECT_EQ(GetGuildMemberMax(), 40u);
    EXPECT_EQ(GetGuildMen(), 0x200000001ll);
    EXPECT_EQ(GetGuildExp(), 3);
    EXPECT_EQ(GetGuildRemain(), 61u);
    ASSERT_EQ(GetGuildApplicantCount(), 2) << "the list was emptied first";
    EXPECT_EQ(GetGuildApplicant(1)->GetName(), "Auk");
    EXPECT_EQ(GetGuildApplicant(1)->GetLevel(), 14);
    EXPECT_TRUE(g_stUIGuildMgr.GetForm()->GetIsShow());

    GateMessage bogus(CMD_SC_GUILD_INFO);
    bogus.Long(77).String("Gulls").String("").Byte(0).Byte(0).String("").Short(0).Short(0);
    // The message claims 1,000,000 applicants but holds one. Reading has to be bounded by the
    // bytes present and not by the count, so a single applicant is the result.
    Dispatch(bogus.Long(0).Long(0).Long(0).Long(0).Long(0).Long(31).String("Puffin").String("").Short(1).Long(1000000));
    EXPECT_EQ(GetGuildApplicantCount(), 1) << "a count beyond the message stops where the bytes do";

    Dispatch(GateMessage(CMD_SC_GUILD_MOTTO).String("new winds"));
    EXPECT_EQ(GetGuildMotto(), "new winds");
}

// Checks the board of three slots, then the question about an application, the founding form and
// two messages without content.
TEST_F(GuildTradeMessagesTest, TheBoardFormTheQuestionAndTheFoundForm)
{
    GateMessage board(CMD_SC_GUILD_CHALLENGE_LIST);
    // The first byte says whether bidding is open. Each slot then starts with a used byte; a used
    // slot goes on with a closed byte, the guild, the challenger and the money, while an unused
    // one is that single 0. Here slots 0 and 2 are used and slot 1 is not.
    board.Byte(0).Byte(1).Byte(1).String(std::string(80, 'G')).String("Crew C").Long(5000000).Byte(0).Byte(1);
    Dispatch(board.Byte(0).String("Crew D").String("Crew E").Long(3000000));
    EXPECT_TRUE(g_stGuildChallengeMgr.IsShown());
    const stGuildChallengeBoard& kept = g_stGuildChallengeMgr.GetBoard();
    // Of the 80 letters sent 63 are kept, so a long name is cut and still ends properly.
    EXPECT_EQ(std::string(kept.slots[0].szGuild), std::string(63, 'G'));
    EXPECT_EQ(kept.slots[0].chClosed, 1);
    EXPECT_EQ(kept.slots[1].chUsed, 0);
    EXPECT_STREQ(kept.slots[2].szChallenger, "Crew E");
    EXPECT_EQ(kept.slots[2].nMoney, 3000000u);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_FALSE(g_stGuildChallengeMgr.IsChargeEnabled(slot)) << "bidding closed disables every bid button";
    // Four bytes are a whole board: bidding open and three unused slots. It replaces the earlier
    // board.
    Dispatch(GateMessage(CMD_SC_GUILD_CHALLENGE_LIST).Byte(1).Byte(0).Byte(0).Byte(0));
    EXPECT_TRUE(g_stGuildChallengeMgr.IsChargeEnabled(1));
    EXPECT_TRUE(g_stGuildChallengeMgr.IsShown());

    // Boxes left from before are closed, so the question found below must come from this message.
    GUI::CBoxMgr::CloseAllBox();
    Dispatch(GateMessage(CMD_SC_GUILD_APPLY_ANSWER).String("Crew B"));
    GUI::CForm* select = GUI::CFormMgr::I().FindInTemplete("frmSelect", 4);
    ASSERT_NE(select, nullptr);
    EXPECT_TRUE(select->GetIsShow());
    auto* label = dynamic_cast<GUI::CLabelEx*>(select->Find("labInfo"));
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->GetCaption(), "Does it have inhere guild\napplication:\n    Crew B");

    Dispatch(GateMessage(CMD_SC_GUILD_CREATE_FORM).Byte(0));
    EXPECT_TRUE(g_stUIGuildApply.GetForm()->GetIsShow());
    g_stUIGuildApply.GetForm()->Dismiss();
    EXPECT_EQ(g_stUIGuildApply.GetNameMode(), 0u);
    // These two messages carry nothing and have no visible effect. The result 1 shows that they
    // count as handled.
    EXPECT_EQ(Dispatch(GateMessage(CMD_SC_GUILD_EMPTY_A)), 1);
    EXPECT_EQ(Dispatch(GateMessage(CMD_SC_GUILD_EMPTY_B)), 1);
}

// Charge checks whether the player's guild may bid on a slot and then opens a number box with the
// lowest bid. CheckBid judges an amount for the slot charged last. The rules are driven by the
// guild name on the player's character, which the test changes from case to case.
TEST_F(GuildTradeMessagesTest, TheChallengeBoardChecksEveryBidBeforeItsBox)
{
    GateMessage board(CMD_SC_GUILD_CHALLENGE_LIST);
    // Slot 0 is unused, slot 1 holds Crew B challenged by Crew C for 3,000,000, and slot 2 holds
    // Crew D challenged by Crew E for 12,345,678.
    board.Byte(1).Byte(0).Byte(1).Byte(0).String("Crew B").String("Crew C").Long(3000000);
    Dispatch(board.Byte(1).Byte(0).String("Crew D").String("Crew E").Long(12345678));
    GUI::CForm* form = GUI::CFormMgr::I().FindInTemplete("frmGuildPK", 1);
    ASSERT_NE(form, nullptr);
    EXPECT_STREQ(dynamic_cast<GUI::CLabel*>(form->Find("labMoney2"))->GetCaption(), "12,345,678");
    EXPECT_STREQ(dynamic_cast<GUI::CLabel*>(form->Find("labGuildName0"))->GetCaption(), "");
    // An unused slot reports -1, which keeps it apart from a slot with a real amount.
    EXPECT_EQ(g_stGuildChallengeMgr.GetSlotMoney(0), -1);

    GUI::CForm* number = GUI::CFormMgr::I().FindInTemplete("frmNumber", 4);
    GUI::CForm* message = GUI::CFormMgr::I().FindInTemplete("frmError", 4);
    ASSERT_TRUE(number && message);
    // Reads the error box and then closes every box, so that a text seen in the next case cannot
    // be left over from this one. A box that is not shown gives an empty string.
    const auto shownText = [&] {
        const std::string text = message->GetIsShow()
                                     ? dynamic_cast<GUI::CLabelEx*>(message->Find("labError"))->GetCaption()
                                     : std::string();
        GUI::CBoxMgr::CloseAllBox();
        return text;
    };
    // Does the same for the number box: the suggested amount, or an empty string when Charge
    // refused and opened no box.
    const auto suggestion = [&] {
        const std::string text =
            number->GetIsShow() ? dynamic_cast<GUI::CEdit*>(number->Find("edtNumber"))->GetCaption() : std::string();
        GUI::CBoxMgr::CloseAllBox();
        return text;
    };
    GUI::CBoxMgr::CloseAllBox();
    m_pMe->SetGuildName("Crew X");
    // Crew X is not on the board, so no rule about its own place applies. An unused slot starts at
    // 5,000,000 for slot 0; one less is refused and exactly that amount passes.
    g_stGuildChallengeMgr.Charge(0);
    EXPECT_EQ(suggestion(), "5000000");
    EXPECT_FALSE(g_stGuildChallengeMgr.CheckBid(4999999));
    EXPECT_EQ(shownText(), Sys(590));
    EXPECT_TRUE(g_stGuildChallengeMgr.CheckBid(5000000));
    // On a slot with a bid the next one has to be at least 50,000 higher: 3,000,000 becomes
    // 3,050,000. The limit is tested one below it, and 2,000,000,000 shows that there is an upper
    // limit as well.
    g_stGuildChallengeMgr.Charge(1);
    EXPECT_EQ(suggestion(), "3050000");
    EXPECT_FALSE(g_stGuildChallengeMgr.CheckBid(3049999));
    EXPECT_EQ(shownText(), Sys(591));
    EXPECT_FALSE(g_stGuildChallengeMgr.CheckBid(2000000000));
    EXPECT_EQ(shownText(), Sys(592));

    // In order: a guild bids on the slot it holds, a guild on the board bids on the unused slot 0,
    // the holder of slot 1 bids on the lower slot 2, and a challenger bids again where it already
    // challenges.
    const struct {
        const char* guild;
        int slot;
        int text;
    } kRefusals[] = {{"Crew D", 2, 586}, {"Crew D", 0, 585}, {"Crew B", 2, 587}, {"Crew E", 2, 588}};
    for (const auto& c : kRefusals) {
        SCOPED_TRACE(std::string(c.guild) + " on slot " + std::to_string(c.slot));
        m_pMe->SetGuildName(c.guild);
        g_stGuildChallengeMgr.Charge(c.slot);
        EXPECT_EQ(shownText(), Sys(c.text));
    }
    m_pMe->SetGuildName("Crew D");
    g_stGuildChallengeMgr.Charge(1);
    EXPECT_EQ(suggestion(), "3050000") << "a guild lower on the board may bid on a better slot";

    GateMessage closed(CMD_SC_GUILD_CHALLENGE_LIST);
    // Bidding is open as a whole, but slot 0 is marked closed, and that alone is enough to refuse
    // the bid.
    Dispatch(closed.Byte(1).Byte(1).Byte(1).String("Crew B").String("Crew C").Long(5000000).Byte(0).Byte(0));
    g_stGuildChallengeMgr.Charge(0);
    EXPECT_EQ(shownText(), Sys(584));
}

// Takes one trade window through items, money, confirmation and each way of ending, and then a
// request from the other side. Bob's items land in the buy grid and the player's own in the sale
// grid.
TEST_F(GuildTradeMessagesTest, TradeItemsMoneyOutcomesAndCancels)
{
    // The trade window shows only while the form manager runs.
    GUI::CFormMgr::I().SetEnabled(true);
    Dispatch(Trade(CMD_SC_TRADE_START).Byte(0).Long(kBob).Long(kMe));
    ASSERT_TRUE(g_stTradeMgr.IsTradeShow());
    EXPECT_EQ(g_stTradeMgr.GetOwnID(), kMe);

    GateMessage licence = Trade(CMD_SC_TRADE_ITEM);
    // After the trader's id come the operation, where 4 adds, the item id, its bag cell, the trade
    // cell and the count. The type 43 is followed by a byte that says whether a boat's data comes
    // next; it is 0 here.
    Dispatch(licence.Long(kBob).Byte(4).Short(3).Byte(5).Byte(0).Byte(1).Short(43).Byte(0).Short(4).Byte(7));
    EXPECT_EQ(g_stTradeMgr.GetBuyGrid()->GetUsedNum(), 0) << "a licence without a boat adds nothing";

    GateMessage bare = Trade(CMD_SC_TRADE_ITEM);
    // Puts five of item 2 into trade cell 2. The next line gives the two endure and two energy
    // values, forge level 3, the valid byte, two parameters and a final 0 for no attributes.
    bare.Long(kBob).Byte(4).Short(2).Byte(1).Byte(2).Byte(5).Short(1);
    Dispatch(bare.Short(90).Short(100).Short(5).Short(10).Byte(3).Byte(1).Long(7).Long(0xFFFFFFFF).Byte(0));
    ASSERT_NE(TradeItem(g_stTradeMgr.GetBuyGrid(), 2), nullptr);
    const stItemInstance& item = TradeItem(g_stTradeMgr.GetBuyGrid(), 2)->GetData();
    EXPECT_EQ(item.sID, 2);
    EXPECT_EQ(item.sNum, 5);
    EXPECT_EQ(item.sEndure[1], 100);
    EXPECT_EQ(item.sEnergy[0], 5);
    EXPECT_EQ(item.chForgeLv, 3);
    EXPECT_EQ(item.GetParam(0), 7);
    // Parameters are signed, so 0xFFFFFFFF on the wire is read as -1.
    EXPECT_EQ(item.GetParam(1), -1);
    EXPECT_TRUE(item.IsValid());
    for (const auto& attr : item.sInstAttr)
        EXPECT_TRUE(attr[0] == 0 && attr[1] == 0) << "no attributes sent, all pairs zero";

    GateMessage boat = Trade(CMD_SC_TRADE_ITEM);
    // The byte after 43 is 1 this time, so the name, two shorts, ten longs, two bytes and a price
    // follow. The longs count up from 0, so a field's value tells which position it was read from:
    // dwShootSpeed is 9, the last of them.
    boat.Long(kMe).Byte(4).Short(3).Byte(6).Byte(0).Byte(1).Short(43).Byte(1).String("A Very Long Boat Name");
    boat.Short(1).Short(2);
    for (uint32_t i = 0; i < 10; ++i)
        boat.Long(i);
    Dispatch(boat.Byte(8).Byte(9).Long(10));
    ASSERT_NE(TradeItem(g_stTradeMgr.GetSaleGrid(), 0), nullptr);
    const GUI::stItemShipData* kept = TradeItem(g_stTradeMgr.GetSaleGrid(), 0)->GetExtraData();
    ASSERT_NE(kept, nullptr);
    // A boat's name is cut to 15 characters.
    EXPECT_EQ(kept->GetName(), "A Very Long Boa");
    EXPECT_EQ(kept->sLevel, 2);
    EXPECT_EQ(kept->dwShootSpeed, 9u);
    EXPECT_EQ(kept->btCargoCells, 9);
    EXPECT_EQ(kept->dwPrice, 10u);
    EXPECT_NE(ReadLog("trade").find("DragItemToTrade( CharID:1, ItemID:3, Index:0, Count:1, ItemIndex:6 ) - MainID:1"),
              std::string::npos);
    // Operation 3 takes an item out. It carries no item id, only the bag cell, the trade cell and
    // the count, and these have to match the add above.
    Dispatch(Trade(CMD_SC_TRADE_ITEM).Long(kMe).Byte(3).Byte(6).Byte(0).Byte(1));
    EXPECT_EQ(g_stTradeMgr.GetSaleGrid()->GetUsedNum(), 0);

    // An unknown operation must not touch the grids. It is logged and the player sees an error
    // box.
    Dispatch(Trade(CMD_SC_TRADE_ITEM).Long(kMe).Byte(9).Byte(6));
    EXPECT_NE(ReadLog("protocol").find("trade item message with operation 9 dropped"), std::string::npos);
    GUI::CForm* box = GUI::CFormMgr::I().FindInTemplete("frmError", 4);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->GetIsShow()) << "the game's own box, which never blocks";

    Dispatch(Trade(CMD_SC_TRADE_MONEY).Long(kBob).Long(1234567));
    EXPECT_EQ(Caption("labOtherGold"), "1,234,567");
    Dispatch(Trade(CMD_SC_TRADE_VALIDATE).Long(kBob));
    Dispatch(Trade(CMD_SC_TRADE_CONFIRM).Long(kMe));
    EXPECT_TRUE(Control<GUI::CCheckBox>("chkYes")->GetIsChecked());
    EXPECT_FALSE(Control<GUI::CTextButton>("btnYes")->GetIsEnabled()) << "the own confirmation locks the offer";

    // Result 7 has a text of its own, while 0 and 8 share another. A result closes the window, so
    // the loop has to start a new trade for each case.
    const struct {
        uint8_t result;
        int text;
    } kResults[] = {{0, 785}, {8, 785}, {7, 784}};
    for (const auto& c : kResults) {
        SCOPED_TRACE(c.result);
        Dispatch(Trade(CMD_SC_TRADE_START).Byte(0).Long(kBob).Long(kMe));
        Dispatch(Trade(CMD_SC_TRADE_RESULT).Byte(c.result));
        EXPECT_FALSE(g_stTradeMgr.IsTradeShow());
        EXPECT_EQ(ChatTexts().back(), Sys(c.text));
    }
    // The cancel message names who cancelled, and the chat line differs for the player himself and
    // his partner.
    for (const auto& [who, text] : {std::pair{kMe, 786}, std::pair{kBob, 787}}) {
        Dispatch(Trade(CMD_SC_TRADE_START).Byte(0).Long(kBob).Long(kMe));
        Dispatch(Trade(CMD_SC_TRADE_CANCEL).Long(who));
        EXPECT_EQ(ChatTexts().back(), Sys(text));
    }

    // The request names the asker by world id, and the question shows "Bob", so Bob's character
    // needs that id before the message comes.
    m_pBob->SetWorldID(kBob);
    Dispatch(Trade(CMD_SC_TRADE_REQUEST).Byte(1).Long(kBob));
    const testsupport::ShownBox asked = testsupport::ShownSelectBox();
    ASSERT_NE(asked.form, nullptr);
    EXPECT_EQ(asked.text, FormatMessageText(Text(780), "Bob"));
    // The box keeps the asker's id, so that the answer can be sent to the right character.
    EXPECT_EQ(static_cast<GUI::stSelectBox*>(asked.form->GetPointer())->dwParam, kBob);
    for (uint16_t sub : {uint16_t{811}, uint16_t{820}}) {
        Dispatch(Trade(sub).Byte(0).Long(kBob));
        EXPECT_NE(ReadLog("protocol").find("trade message of sub-kind " + std::to_string(sub) + " dropped"),
                  std::string::npos);
    }
}

// Takes one well-formed message of several kinds and feeds damaged copies of each to the
// dispatcher. The samples fill their optional parts, attributes and boat data included, so that
// damage can strike those as well.
TEST_F(GuildTradeMessagesTest, GuildAndTradeMessagesCutOrDamagedAreSafe)
{
    GateMessage info(CMD_SC_GUILD_INFO);
    info.Long(77).String("G").String("m").Byte(1).Byte(3).String("p").Short(3).Short(40);
    info.Long(1).Long(2).Long(3).Long(4).Long(5).Long(31).String("Puffin").String("N").Short(11).Long(1);
    GateMessage board(CMD_SC_GUILD_CHALLENGE_LIST);
    board.Byte(1).Byte(1).Byte(0).String("A").String("B").Long(9).Byte(0).Byte(1).Byte(1).String("C").String("D").Long(1);
    GateMessage item = Trade(CMD_SC_TRADE_ITEM);
    item.Long(kBob).Byte(4).Short(2).Byte(1).Byte(2).Byte(5).Short(1).Short(9).Short(9).Short(9).Short(9).Byte(1);
    item.Byte(1).Long(1).Long(2).Byte(1).Short(1).Short(2).Short(3).Short(4).Short(5).Short(6).Short(7).Short(8);
    item.Short(9).Short(10);
    GateMessage boat = Trade(CMD_SC_TRADE_ITEM);
    boat.Long(kBob).Byte(4).Short(3).Byte(6).Byte(0).Byte(1).Short(43).Byte(1).String("Boat").Short(1).Short(2);
    for (uint32_t i = 0; i < 10; ++i)
        boat.Long(i);
    boat.Byte(1).Byte(2).Long(3);
    const GateMessage samples[] = {
        GuildChunk(1, 1, 3),
        Roster({{kMe, "Me", "", true}, {10, "Ann", "hi", true}}),
        info,
        board,
        GateMessage(CMD_SC_GUILD_CHA_INFO).Long(kBob).Long(9).String("n").String("m"),
        item,
        boat,
    };
    // A trade is open before the loop, so the item samples meet a live trade window.
    Dispatch(Trade(CMD_SC_TRADE_START).Byte(0).Long(kBob).Long(kMe));
    for (const GateMessage& sample : samples) {
        const gixgate::Bytes frame = sample.Frame();
        // The frame head is left off, because the damaged copies are made from the body alone.
        const std::string body(frame.begin() + gixgate::kFrameHead, frame.end());
        damaged::ExpectEveryDamagedCopyHandled(body, [&](std::string_view copy) {
            const int result =
                DispatchFuzzInput(*g_pNetIF, reinterpret_cast<const uint8_t*>(copy.data()), copy.size());
            // A damaged chunk can leave a transfer open or a box on the screen. Both are reset
            // after each copy, so that every copy meets the same starting state.
            g_bGuildListTransfer = false;
            g_bGuildRosterTransfer = false;
            GUI::CBoxMgr::CloseAllBox();
            return result;
        }, [](const damaged::Copy& copy) {
            // The guild list's, the guild's and the roster's counts are their
            // last bytes.
            const bool countAtTheEnd =
                copy.id == CMD_SC_GUILD_LIST || copy.id == CMD_SC_GUILD_INFO || copy.id == CMD_PC_REFRESH_LISTS;
            // With the count at the end, a cut message has other bytes in the count's place, so
            // its fields cannot be expected to read as zeros. For the other kinds the fields that
            // were cut away do read as zeros.
            countAtTheEnd ? damaged::Taken(copy) : damaged::ReadAsZerosWhenCut(copy);
        });
    }
}

// Sends the guild requests once over a real link and compares what the gate decoded with the
// expected text, command number first.
TEST_F(GuildTradeMessagesTest, GuildRequestsCarryTheirFieldsAndThePasswordIsWiped)
{
    gixgate::Gate gate(testsupport::WithGateAccount());
    ASSERT_TRUE(Connect(gate));
    // The request functions take the password by reference and empty it, so each call needs a
    // string variable of its own.
    std::string password = "anchor";
    CS_GuildCreate(1, "Kraken", password);
    EXPECT_TRUE(password.empty()) << "the caller's copy is wiped";
    std::string ignored = "unused";
    // With 0 as the first argument the request goes out with empty name and password, as "401 0"
    // and two empty strings show.
    CS_GuildCreate(0, "Kraken", ignored);
    CS_GuildApply(101);
    CS_GuildApplyReplace(1);
    CS_GuildApprove(9);
    CS_GuildReject(8);
    CS_GuildKick(7);
    CS_GuildLeave();
    std::string typed = "secret";
    CS_GuildDisband(typed);
    EXPECT_TRUE(typed.empty());
    CS_GuildMotto("steady");
    CS_GuildChallengeRaise(2, 3050000);
    CS_GuildChallenge(3, 1000000);
    CS_GuildInfo();
    // Requests arrive in the order they were sent. Once the last one is in, the earlier ones are
    // too, so the list can be compared without further waiting.
    ASSERT_TRUE(gate.WaitForCommand(CMD_CS_GUILD_INFO));
    // The order is that of sending and not of the numbers, which is why 404 stands last.
    const std::vector<std::string> expected = {
        "401 1 \"Kraken\" \"anchor\"", "401 0 \"\" \"\"", "402 101", "403 1", "405 9", "406 8", "407 7", "408",
        "409 \"secret\"", "410 \"steady\"", "411 2 3050000", "412 3 1000000", "404"};
    EXPECT_EQ(Decoded(gate, CMD_CS_GUILD_CREATE, CMD_CS_GUILD_CHALLENGE), expected);
    // The password must not turn up in a log either. Looking for "anchor" in three channels covers
    // that.
    for (const char* channel : {"protocol", "error", "net_error"})
        EXPECT_EQ(ReadLog(channel).find("anchor"), std::string::npos) << channel;
}

// One guild's life at the gate: founded, listed, given a motto, entered in the challenge and
// disbanded. Each step waits for the gate's answer, because the next one depends on the state it
// brings.
TEST_F(GuildTradeMessagesTest, AGuildFoundedAtTheGateAppearsInTheListAndIsManaged)
{
    using namespace gixgate;
    Gate gate(testsupport::WithGateAccount());
    // The ledger that pays the guild's bid.
    const std::shared_ptr<GateBag> ledger = GateBag::Install(gate);
    ledger->Earn(3000000);
    ASSERT_TRUE(Connect(gate));
    // The player needs the id under which the gate knows him. Without it the roster's own entry
    // would not be recognised as his.
    m_pMe->SetCommID(kGatePlayerWorldId);

    ASSERT_TRUE(gate.GuildOffersFounding(true));
    ASSERT_TRUE(PumpLinkUntil([] { return g_stUIGuildApply.GetNameMode() == 1; }));
    std::string password = "reef";
    CS_GuildCreate(1, "Kraken", password);
    ASSERT_TRUE(PumpLinkUntil([] { return GetGuildName() == "Kraken"; }));
    // The guild's name and the character's label are waited for separately, as they reach the
    // client in different messages.
    ASSERT_TRUE(PumpLinkUntil([] { return std::string(CGameScene::GetMainCha()->GetGuildName()) == "Kraken"; }));
    EXPECT_EQ(CGameScene::GetMainCha()->GetGuildID(), static_cast<int>(testsupport::SampleGuilds().foundedId));
    EXPECT_EQ(GetGuildMemberCount(), 1);
    EXPECT_TRUE(GetMyGuildMember() && GetMyGuildMember()->IsLeader());

    ASSERT_TRUE(gate.SendGuildList());
    ASSERT_TRUE(PumpLinkUntil([] {
        // The two extra guilds are the one just founded and the gate's own sample guild. After the
        // disbanding further down only one extra is left.
        return !g_bGuildListTransfer &&
               GetGuildEntryCount() == static_cast<int>(testsupport::SampleGuilds().others.size()) + 2;
    }));
    const std::vector<std::string> names = GuildNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "Kraken"), names.end());
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));

    CS_GuildMotto("we rise");
    ASSERT_TRUE(PumpLinkUntil([] { return GetGuildMotto() == "we rise"; }));
    CS_GuildInfo();
    ASSERT_TRUE(PumpLinkUntil([] { return g_stUIGuildMgr.GetForm()->GetIsShow() && IsGuildInfoValid(); }));
    EXPECT_EQ(GetGuildApplicantCount(), 0);

    ASSERT_TRUE(gate.SendGuildChallengeBoard());
    ASSERT_TRUE(PumpLinkUntil([] { return g_stGuildChallengeMgr.GetBoard().slots[0].chUsed == 1; }));
    CGameScene::GetMainCha()->SetGuildName("Kraken");
    GUI::CBoxMgr::CloseAllBox();
    // Slot index 1 is the second slot and travels as 2, as the decoded request "412 2 3000000"
    // shows.
    g_stGuildChallengeMgr.Charge(1);
    GUI::CForm* select = GUI::CFormMgr::I().FindInTemplete("frmSelect", 4);
    GUI::CForm* number = GUI::CFormMgr::I().FindInTemplete("frmNumber", 4);
    ASSERT_TRUE(number && number->GetIsShow());
    // Confirms the number box by calling its handler with the value that means yes. The amount is
    // then held as a waiting bid until the question in the second box is confirmed too.
    number->evtEntrustMouseEvent(dynamic_cast<GUI::CCompent*>(number->Find("edtNumber")), 2, 0, 0, 0);
    ASSERT_EQ(g_stGuildChallengeMgr.GetWaitingBid(), 3000000) << "the suggested first bid of the second slot";
    select->evtEntrustMouseEvent(nullptr, 2, 0, 0, 0);
    ASSERT_TRUE(PumpLinkUntil([] { return g_stGuildChallengeMgr.GetBoard().slots[1].chUsed == 1; }));
    EXPECT_EQ(Decoded(gate, CMD_CS_GUILD_CHALLENGE, CMD_CS_GUILD_CHALLENGE), std::vector<std::string>{"412 2 3000000"});
    EXPECT_STREQ(g_stGuildChallengeMgr.GetBoard().slots[1].szGuild, "Kraken");
    // The ledger was given exactly 3,000,000, so a balance of 0 means the bid was paid once and in
    // full.
    EXPECT_EQ(ledger->Money(), 0u) << "the bid paid";

    // The wrong password is tried first: had it disbanded the guild, no refusal would appear in
    // the chat.
    std::string wrong = "rock";
    CS_GuildDisband(wrong);
    ASSERT_TRUE(PumpLinkUntil([] { return !ChatTexts().empty() && ChatTexts().back() == "Wrong guild password"; }));
    std::string right = "reef";
    CS_GuildDisband(right);
    ASSERT_TRUE(PumpLinkUntil([] { return CGameScene::GetMainCha()->GetGuildID() == 0; }));
    EXPECT_EQ(GetGuildMemberCount(), 0);
    EXPECT_EQ(GetGuildID(), 0u);

    // Out of every guild, the player applies to one and then to another.
    ASSERT_TRUE(gate.SendGuildList());
    ASSERT_TRUE(PumpLinkUntil([] {
        return !g_bGuildListTransfer &&
               GetGuildEntryCount() == static_cast<int>(testsupport::SampleGuilds().others.size()) + 1;
    }));
    const std::vector<std::string> left = GuildNames();
    GUI::CList* rowsOfList = g_stUIGuildList.GetListView()->GetList();
    // The rows follow the order of the entries, so the position of the name is also the row to
    // select.
    const int crewA = static_cast<int>(std::find(left.begin(), left.end(), "Crew A") - left.begin());
    rowsOfList->GetItems()->Select(crewA);
    rowsOfList->evtSelectChange(rowsOfList);
    GUI::CTextButton* apply = g_stUIGuildList.GetApplyButton();
    apply->evtMouseClick(apply, 0, 0, 0);
    ASSERT_TRUE(PumpLinkUntil([] { return !ChatTexts().empty() && ChatTexts().back() == "Applied to Crew A"; }));
    GUI::CBoxMgr::CloseAllBox();
    // He already has an application at Crew A, so this one does not go straight through. The
    // client first asks, and confirming sends the application that replaces the old one.
    CS_GuildApply(102);
    ASSERT_TRUE(PumpLinkUntil([&] { return select->GetIsShow(); }));
    ASSERT_NE(select->evtEntrustMouseEvent, nullptr);
    select->evtEntrustMouseEvent(nullptr, 2, 0, 0, 0);
    ASSERT_TRUE(PumpLinkUntil([] { return !ChatTexts().empty() && ChatTexts().back() == "Applied to Crew B"; }));
}

// Here the roster is not asked for: the gate sends it once the login has led into play. The player
// leads this guild, so the test goes on to approve, kick and leave.
TEST_F(GuildTradeMessagesTest, TheGuildRosterArrivesWhenPlayBeginsAndFollowsTheLeader)
{
    using namespace gixgate;
    Gate gate(gatesession::CookWorld(10));
    ASSERT_TRUE(gatesession::LogInAndBeginPlay(gate, "cook", "pot", "Anna"));
    // The count alone is not enough. The transfer flag must be clear as well, or the checks could
    // run on a roster that is still arriving.
    ASSERT_TRUE(PumpLinkUntil([] { return GetGuildMemberCount() == 8 && !g_bGuildRosterTransfer; }));
    EXPECT_EQ(GetGuildID(), testsupport::SampleGuilds().own.id);
    EXPECT_EQ(GetGuildName(), testsupport::SampleGuilds().own.name);
    ASSERT_NE(FindGuildMember(testsupport::SampleMate().id), nullptr);
    EXPECT_TRUE(FindGuildMember(testsupport::SampleMate().id)->IsOnline());
    EXPECT_TRUE(FindGuildMember(kGatePlayerWorldId)->IsLeader());
    // Each shows the job the sample world gives him; the player the job its
    // account names.
    for (int i = 0; i < GetGuildMemberCount(); ++i) {
        const stGuildMember* member = GetGuildMember(i);
        if (member->GetCommID() != kGatePlayerWorldId) {
            EXPECT_EQ(member->GetJob(), testsupport::SampleJobNameOf(member->GetName())) << member->GetName();
        }
    }
    EXPECT_EQ(FindGuildMember(testsupport::SampleMate().id)->GetJob(), "Sailor");
    EXPECT_EQ(FindGuildMember(kGatePlayerWorldId)->GetJob(), "Newbie");

    ASSERT_TRUE(gate.GuildMemberGoesOnline(9011, true));
    ASSERT_TRUE(PumpLinkUntil([] { return FindGuildMember(9011)->IsOnline(); }));

    CS_GuildInfo();
    ASSERT_TRUE(PumpLinkUntil([] { return GetGuildApplicantCount() == 2; }));
    EXPECT_EQ(GetGuildApplicant(0)->GetJob(), "Swordsman");
    EXPECT_EQ(GetGuildApplicant(1)->GetJob(), "Artisan");
    CS_GuildApprove(testsupport::SamplePersonNamed("Puffin").id);
    ASSERT_TRUE(PumpLinkUntil([] { return FindGuildMember(testsupport::SamplePersonNamed("Puffin").id) != nullptr; }));
    CS_GuildKick(9022);
    ASSERT_TRUE(PumpLinkUntil([] { return FindGuildMember(9022) == nullptr; }));
    // Eight members, plus Puffin who was approved, less the one who was kicked, are eight again.
    EXPECT_EQ(GetGuildMemberCount(), 8);
    CS_GuildLeave();
    ASSERT_TRUE(PumpLinkUntil([] { return GetGuildMemberCount() == 0; }));
}

// The player leading the gate's guild: the roster shows him at his
// character's own level; an application elsewhere is refused while he is in
// the guild; the guild's password disbands it, a wrong one is answered, and
// then he may apply.
TEST_F(GuildTradeMessagesTest, TheGuildLeaderIsListedAtHisLevelAndAppliesOnlyOnceOutOfTheGuild)
{
    using namespace gixgate;
    // Chosen by the test and given to the gate's world, so the level in the roster can be compared
    // with a known number.
    constexpr uint16_t kLevel = 12;
    constexpr uint32_t kCrewA = 101;
    Gate gate(gatesession::CookWorld(kLevel));
    ASSERT_TRUE(gatesession::LogInAndBeginPlay(gate, "cook", "pot", "Anna"));
    ASSERT_TRUE(PumpLinkUntil([] { return GetGuildMemberCount() == 8 && !g_bGuildRosterTransfer; }));
    ASSERT_NE(FindGuildMember(kGatePlayerWorldId), nullptr);
    EXPECT_EQ(FindGuildMember(kGatePlayerWorldId)->GetLevel(), kLevel);

    CS_GuildApply(kCrewA);
    // The refusal names the guild he is in, so the expected line is put together from the sample
    // data.
    const std::string refused = std::string("You are already in the guild ") + testsupport::SampleGuilds().own.name;
    ASSERT_TRUE(PumpLinkUntil([&] { return !ChatTexts().empty() && ChatTexts().back() == refused; }));

    std::string wrong = "rock";
    CS_GuildDisband(wrong);
    ASSERT_TRUE(PumpLinkUntil([] { return !ChatTexts().empty() && ChatTexts().back() == "Wrong guild password"; }));
    // A refused password must leave the guild as it was.
    EXPECT_EQ(GetGuildID(), testsupport::SampleGuilds().own.id);
    // A copy is passed, because the call empties the string it is given and the sample's own
    // password has to stay.
    std::string right = testsupport::SampleGuilds().password;
    CS_GuildDisband(right);
    // Waits for the guild id and the member list together, so that the application below is sent
    // only after the client is fully out of the guild.
    ASSERT_TRUE(PumpLinkUntil([] { return GetGuildID() == 0 && GetGuildMemberCount() == 0; }));

    CS_GuildApply(kCrewA);
    ASSERT_TRUE(PumpLinkUntil([] { return !ChatTexts().empty() && ChatTexts().back() == "Applied to Crew A"; }));
}

// Plays a complete trade against the gate and checks both ends: what the window shows and what the
// gate's bag and ledger hold afterwards. A second trade is then begun by the partner and cancelled
// by the player.
TEST_F(GuildTradeMessagesTest, AWholeTradeWithTheGatesPartner)
{
    using namespace gixgate;
    Gate gate(testsupport::WithGateAccount());
    // The gate's ledger holds what the player offers: the sample kit's
    // apples and money of his own.
    const GateMap map = testsupport::SampleGateOptions().map;
    const GatePlay play = InstallPlay(gate, map);
    play.bag->Enter("Anna", map.boatWorldId);
    // Exactly the amount offered below, so the whole of it leaves the ledger in the trade.
    play.bag->Earn(2500);
    ASSERT_TRUE(Connect(gate));
    GUI::CFormMgr::I().SetEnabled(true);
    m_pMe->SetCommID(kGatePlayerWorldId);
    // Bob stands in for the gate's partner.
    m_pBob->SetCommID(testsupport::SampleBoothKeeper().id);
    m_pBob->SetWorldID(testsupport::SampleBoothKeeper().id);

    CS_TradeRequest(0, testsupport::SampleBoothKeeper().id);
    ASSERT_TRUE(PumpLinkUntil([] { return g_stTradeMgr.IsTradeShow() && g_stTradeMgr.GetBuyGrid()->GetIsShow(); }));
    EXPECT_EQ(g_stTradeMgr.GetOwnID(), kGatePlayerWorldId);
    GUI::CGoodsGrid* partner = g_stTradeMgr.GetBuyGrid();
    ASSERT_EQ(partner->GetUsedNum(), 2);
    ASSERT_NE(TradeItem(partner, 0), nullptr);
    EXPECT_EQ(TradeItem(partner, 0)->GetData().sID, testsupport::SampleTrade().goods.at(0).itemId);
    EXPECT_EQ(TradeItem(partner, 0)->GetData().sInstAttr[4][1], 50);
    ASSERT_NE(TradeItem(partner, 1), nullptr);
    EXPECT_EQ(TradeItem(partner, 1)->GetExtraData()->GetName(), testsupport::SampleTrade().goods.at(1).shipName);
    EXPECT_EQ(Caption("labOtherGold"), "1,234,567");

    // Operation 4 puts three pieces from bag cell 1, the second one, into trade cell 0.
    CS_TradeItem(0, testsupport::SampleBoothKeeper().id, 4, 0, 1, 3);
    CS_TradeMoney(0, testsupport::SampleBoothKeeper().id, 2500);
    CS_TradeValidate(0, testsupport::SampleBoothKeeper().id);
    // The locked button shows that the validation has come back. Item and money were sent before
    // it, so they can be checked without another wait.
    ASSERT_TRUE(PumpLinkUntil([] { return !Control<GUI::CTextButton>("btnYes")->GetIsEnabled(); }));
    ASSERT_NE(TradeItem(g_stTradeMgr.GetSaleGrid(), 0), nullptr);
    EXPECT_EQ(TradeItem(g_stTradeMgr.GetSaleGrid(), 0)->GetData().sID, 2) << "the apples of the bag's second cell";
    EXPECT_EQ(TradeItem(g_stTradeMgr.GetSaleGrid(), 0)->GetData().sNum, 3);
    EXPECT_EQ(Caption("labSelfGold"), "2,500");
    CS_TradeConfirm(0, testsupport::SampleBoothKeeper().id);
    ASSERT_TRUE(PumpLinkUntil([] { return !g_stTradeMgr.IsTradeShow(); }));
    EXPECT_EQ(ChatTexts().back(), Sys(784));
    EXPECT_EQ(play.bag->Count(map.playerWorldId, 2), 2) << "three of the five apples went to the partner";
    // The ledger goes from 2,500 to 0 and then up by the partner's 1,234,567, so what is left
    // equals his money.
    EXPECT_EQ(play.bag->Money(), testsupport::SampleTrade().money) << "2,500 given, 1,234,567 received";

    // Now the partner begins. The question has to be on the screen before the player accepts, and
    // the partner's id then stands first in the trade.
    ASSERT_TRUE(gate.TradePartnerAsks());
    ASSERT_TRUE(PumpLinkUntil([] { return testsupport::ShownSelectBox().form != nullptr; }));
    CS_TradeAccept(0, testsupport::SampleBoothKeeper().id);
    ASSERT_TRUE(PumpLinkUntil([] { return g_stTradeMgr.IsTradeShow(); }));
    EXPECT_EQ(g_stTradeMgr.GetFirstID(), testsupport::SampleBoothKeeper().id);
    CS_TradeCancel(0, testsupport::SampleBoothKeeper().id);
    ASSERT_TRUE(PumpLinkUntil([] { return !g_stTradeMgr.IsTradeShow(); }));
    EXPECT_EQ(ChatTexts().back(), Sys(786));
}
