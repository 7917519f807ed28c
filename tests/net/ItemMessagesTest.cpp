// The bag, cargo and bank updates, the bag's size, values and lock, and
// the items on the ground, in the dispatcher's world.
#include "DamagedMessages.h"
#include "WorldMessagesFixture.h"

#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CItemCommand.h"
#include "net/ActionRequests.h"
#include "net/GameRequests.h"
#include "net/NetCommands.h"
#include "net/NetIF.h"
#include "tables/CItemRecordSet.h"
#include "net/NetGroundItems.h"
#include "net/NetKitbag.h"
#include "scene/CGameScene.h"
#include "scene/CMapMask.h"
#include "support/ChatLines.h"
#include "support/GateLink.h"
#include "support/ScopedLogDir.h"
#include "support/WaitFor.h"
#include "tools/gate/Gate.h"
#include "tools/gate/GateItems.h"
#include "ui/CBankMgr.h"
#include "ui/CDoublePwdMgr.h"
#include "ui/CEquipMgr.h"
#include "ui/CStartMgr.h"
#include "world/CActor.h"
#include "world/CCharacter.h"
#include "world/CSceneItem.h"

#include <initializer_list>
#include <utility>
#include <vector>

using gixgate::GateMessage;

namespace {

// These ids name records in the item table the tests run against. Some tests spell out the
// matching names, "Short Sword" for 1 and "Apple" for 2, in expected chat and log lines, so an id
// and its name must change together.
constexpr int16_t kSword = 1;
constexpr int16_t kApple = 2;
constexpr int16_t kFang = 3;
constexpr int16_t kSprite = 3200;
// The value of chBagType picks the grid an update fills: 0 the player's bag, 1 the bank.
constexpr uint8_t kBagOwn = 0;
constexpr uint8_t kBagBank = 1;

// One entry of an update: the cell, the item's record id and the count in the cell after the
// update. An id of 0 with a count of 0 empties the cell.
struct Cell {
    int16_t grid;
    int16_t id;
    int16_t num;
};

// Builds the update handed straight to NetUpdateKitbag, without a packet. The type is the kind of
// update (0 whole bag, 5 swap, 3 or 6 a gain). A size left at 0 keeps the grid as it stands, so
// follow-up updates omit it.
stNetKitbag MakeBag(uint8_t type, std::initializer_list<Cell> cells, uint8_t bagType = kBagOwn, int16_t size = 0)
{
    stNetKitbag bag{};
    bag.chBagType = bagType;
    bag.chType = type;
    bag.nKeybagNum = size;
    for (const Cell& cell : cells) {
        // nGridNum serves as both the write index and the final entry count, so the two cannot
        // disagree. The list has to fit into Grid, as its length is not checked here.
        stNetKitbag::Entry& entry = bag.Grid[bag.nGridNum++];
        entry.sGridID = cell.grid;
        entry.SItem.Reset(cell.id, cell.num);
    }
    return bag;
}

class ItemMessagesTest : public WorldMessagesFixture {
protected:
    // The cast gives null for an empty cell and also for a command that is not an item, so a null
    // check covers both.
    GUI::CItemCommand* BagItem(int cell) const { return dynamic_cast<GUI::CItemCommand*>(m_pBag->GetItem(cell)); }
    // An empty cell reads as id 0, which lets a test compare ids without checking for null first.
    int BagId(int cell) const
    {
        GUI::CItemCommand* item = BagItem(cell);
        return item ? item->GetData().sID : 0;
    }
    // Formats the expected chat line from the same text table as the client, so a test depends on
    // the text's number and arguments, not on its wording.
    static std::string Gain(int textId, const char* name, int count)
    {
        return FormatMessageText(Text(textId), name, count);
    }
    // A ground item record of the sample sword.
    static GateMessage ItemCreate(uint32_t worldId, uint8_t createType, uint32_t source, uint16_t eventId = 0)
    {
        // The field order is the wire order. After the two-byte command come the world id at byte
        // 2, the server handle 5 at byte 6 and the record id at byte 10; the damaged-copy rule
        // below reads at these offsets. Position, create type and source follow, and the event's
        // name is filled in only for a nonzero event id.
        return GateMessage(CMD_SC_ITEM_CREATE)
            .Long(worldId).Long(5).Long(kSword).Long(1200).Long(2400).Short(90).Short(0)
            .Byte(createType).Long(source)
            .Long(0).Byte(0).Short(eventId).String(eventId ? "chest" : "");
    }
};

TEST_F(ItemMessagesTest, AWholeBagOf25CellsInSixColumnsHasFiveRowsAndAnnouncesNothing)
{
    // The size is 25, and 25 cells in six columns fill four rows and start a fifth. Cell 24 is the
    // last one the size covers, so an item there shows that the partly used row accepts items.
    NetUpdateKitbag(kHeroID, MakeBag(0, {{0, kApple, 3}, {24, kFang, 1}}, kBagOwn, 25));

    EXPECT_EQ(m_pBag->GetRow(), 5);
    EXPECT_EQ(m_pBag->GetCol(), 6);
    EXPECT_EQ(BagId(0), kApple);
    EXPECT_EQ(BagId(24), kFang);
    EXPECT_TRUE(testsupport::ChatTexts().empty());
    EXPECT_TRUE(LogHas("kitbag", "ID:2, GridID:0, Num:3\n"));
}

TEST_F(ItemMessagesTest, EachGainTypeAnnouncesTheGrownCountOthersStayQuiet)
{
    // A text of 0 marks an update type that must leave the chat empty; the other types name the
    // text they announce with.
    const struct {
        uint8_t type;
        int text;
    } kCases[] = {{3, 283}, {6, 285}, {9, 284}, {10, 286}, {11, 287}, {4, 0}, {13, 0}, {7, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.type);
        ClearChatLines();
        // Sets the count back to 1 in each round. Without it the second round would start from the
        // 4 apples of the first, and nothing would have grown.
        NetUpdateKitbag(kHeroID, MakeBag(0, {{2, kApple, 1}}, kBagOwn, 24));
        // The cell goes from 1 to 4 apples, so the announced count is the growth, 4 - 1 = 3, and
        // not the new total.
        NetUpdateKitbag(kHeroID, MakeBag(c.type, {{2, kApple, 4}}));
        EXPECT_EQ(BagItem(2)->GetTotalNum(), 4);
        const std::vector<std::string> expected =
            c.text ? std::vector<std::string>{Gain(c.text, "Apple", 3)} : std::vector<std::string>{};
        EXPECT_EQ(testsupport::ChatTexts(), expected);
    }
}

TEST_F(ItemMessagesTest, ABankUpdateFillsTheBankAndNeverAnnounces)
{
    NetUpdateKitbag(kHeroID, MakeBag(0, {{1, kSword, 1}}, kBagBank, 30));
    EXPECT_EQ(m_pBank->GetRow(), 5);
    // Type 3 announces a gain in the player's bag (text 283 above), so the silence here comes from
    // the bank as target and not from the type.
    NetUpdateKitbag(kHeroID, MakeBag(3, {{2, kApple, 5}}, kBagBank));

    EXPECT_NE(dynamic_cast<GUI::CItemCommand*>(m_pBank->GetItem(2)), nullptr);
    EXPECT_EQ(BagItem(2), nullptr) << "the bag is not the bank";
    EXPECT_TRUE(testsupport::ChatTexts().empty());
}

TEST_F(ItemMessagesTest, ASwapUpdateSwapsTheTwoBagCellsAndResendsTheFastBar)
{
    NetUpdateKitbag(kHeroID, MakeBag(0, {{0, kApple, 3}, {1, kFang, 1}}, kBagOwn, 24));
    // The pointer is kept to tell a move from a rebuild: after the swap the same object has to sit
    // in cell 1, not a new command with the same id.
    GUI::CItemCommand* apple = BagItem(0);
    // Counts the "Total:" lines in the shortcut log. The number is taken before and after the swap
    // because the update that fills the bag may write such lines as well.
    const auto syncs = [] {
        const std::string log = testsupport::ReadLog("shortcut");
        size_t count = 0;
        for (size_t at = log.find("Total:"); at != std::string::npos; at = log.find("Total:", at + 1))
            ++count;
        return count;
    };
    const size_t before = syncs();

    // A swap update lists both cells as they are afterwards: the fang in cell 0 and the three
    // apples in cell 1.
    NetUpdateKitbag(kHeroID, MakeBag(5, {{0, kFang, 1}, {1, kApple, 3}}));

    EXPECT_EQ(BagItem(1), apple) << "the command moved with its item";
    EXPECT_EQ(BagId(0), kFang);
    EXPECT_EQ(syncs(), before + 1) << "the fast bar's table was compared and resent";
}

TEST_F(ItemMessagesTest, AnEmptiedBagCellLosesItsItemInEveryKindOfUpdate)
{
    // Type 0 replaces the whole bag and type 6 is a gain that can announce, so the emptied cell is
    // tried in both kinds. The braces keep the values uint8_t, as a plain list would deduce int.
    for (uint8_t type : {uint8_t{0}, uint8_t{6}}) {
        SCOPED_TRACE(type);
        NetUpdateKitbag(kHeroID, MakeBag(0, {{4, kApple, 3}}, kBagOwn, 24));
        NetUpdateKitbag(kHeroID, MakeBag(type, {{4, 0, 0}}, kBagOwn, 24));
        EXPECT_EQ(BagItem(4), nullptr);
    }
}

TEST_F(ItemMessagesTest, MoreEntriesThanCellsApplyOnlyTheCellsAndAreLogged)
{
    // Leaves the bag with two cells against three entries. The third entry names cell 1 again, so
    // a fang still lying there proves that the sword was not applied.
    ASSERT_TRUE(m_pBag->SetContent(1, 2));
    NetUpdateKitbag(kHeroID, MakeBag(4, {{0, kApple, 1}, {1, kFang, 1}, {1, kSword, 1}}));

    EXPECT_EQ(BagId(1), kFang);
    EXPECT_TRUE(LogHas("protocol", FormatMessageText(Text(280), 3, 2)));
}

TEST_F(ItemMessagesTest, UnknownItemsAndRefusedCellsAreLoggedAndSkipped)
{
    // Each entry fails in its own way: 4999 has no record, the apple's cell 99 lies outside the
    // grid, and cell 98 is to be emptied but does not exist. The three log texts tell the cases
    // apart.
    NetUpdateKitbag(kHeroID, MakeBag(4, {{0, 4999, 1}, {99, kApple, 1}, {98, 0, 0}}));
    EXPECT_EQ(m_pBag->GetUsedNum(), 0);
    EXPECT_TRUE(LogHas("protocol", FormatMessageText(Text(281), 4999)));
    EXPECT_TRUE(LogHas("protocol", FormatMessageText(Text(282), "Apple", 99)));
    EXPECT_TRUE(LogHas("protocol", FormatMessageText(Text(288), 98)));
}

TEST_F(ItemMessagesTest, CapacityResizesTheBagAndValuesReachOnlyTheCountedTriples)
{
    // Capacity grows to whole rows: 32 cells need six rows of six, so the grid ends with 36 cells,
    // four more than asked for.
    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_KITBAG_CAPACITY).Long(kHeroID).Short(32)), 1);
    EXPECT_EQ(m_pBag->GetRow(), 6);
    EXPECT_EQ(m_pBag->GetMaxNum(), 36);

    NetUpdateKitbag(kHeroID, MakeBag(4, {{0, kSword, 1}, {1, kSword, 1}, {2, kSword, 1}, {3, kSword, 1}}));
    GateMessage values(CMD_SC_ITEM_UPDATE);
    // The count byte says two although four triples of cell, endurance and energy follow. Cell 0
    // gets 100 and 200, cell 1 gets 101 and 201, and cells 2 and 3 must keep their zeros.
    values.Long(kHeroID).Byte(2);
    for (uint16_t cell = 0; cell < 4; ++cell)
        values.Short(cell).Short(static_cast<uint16_t>(100 + cell)).Short(static_cast<uint16_t>(200 + cell));
    ASSERT_EQ(Dispatch(values), 1);

    EXPECT_EQ(BagItem(0)->GetData().sEndure[0], 100);
    EXPECT_EQ(BagItem(1)->GetData().sEnergy[0], 201);
    EXPECT_EQ(BagItem(2)->GetData().sEndure[0], 0);
    EXPECT_EQ(BagItem(3)->GetData().sEnergy[0], 0);
}

TEST_F(ItemMessagesTest, LockingALockedBagTellsThePlayerAndUnlockingClosesThePasswordForms)
{
    // The first lock changes the state silently. The message box belongs to the second one, which
    // finds the bag already locked.
    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_KITBAG_LOCK_STATE).Byte(1)), 1);
    EXPECT_TRUE(g_stEquipMgr.IsLock());
    EXPECT_FALSE(MsgBoxShown(Text(802)));
    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_KITBAG_LOCK_STATE).Byte(1)), 1);
    EXPECT_TRUE(MsgBoxShown(Text(802)));

    // The form is opened first so that the unlock has something to close; otherwise the last
    // expectation would hold without it.
    g_stDoublePwdMgr.ShowInputForm();
    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_KITBAG_LOCK_STATE).Byte(0)), 1);
    EXPECT_FALSE(g_stEquipMgr.IsLock());
    EXPECT_FALSE(g_stDoublePwdMgr.IsPwdFormShown());
}

TEST_F(ItemMessagesTest, AGroundItemWithAnEventShowsNoNameAndNeverFlies)
{
    // Create type 1 with event id 1. The log line expected below spells the source as 77, so it
    // depends on the value of kWolfID.
    ASSERT_EQ(Dispatch(ItemCreate(900, 1, kWolfID, 1)), 1);
    CSceneItem* item = CGameApp::GetCurScene()->SearchItemByID(900);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->IsShowName());
    EXPECT_FALSE(item->IsFlying());
    EXPECT_EQ(item->GetServerHandle(), 5u);
    EXPECT_EQ(item->GetCurX(), 1200);
    EXPECT_TRUE(LogHas("SC_Item", "CreateType = 1, WorldID:900, ItemID = 1, Pos = [1200,2400], SrcID = 77, \n"));
}

TEST_F(ItemMessagesTest, ADeathDropStaysHiddenUntilItsSourceDies)
{
    // Create type 0 with a living source hides the item until that source dies. With event id 0
    // the name is shown, unlike in the test above.
    ASSERT_EQ(Dispatch(ItemCreate(901, 0, kWolfID)), 1);
    CSceneItem* item = CGameApp::GetCurScene()->SearchItemByID(901);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsShowName());
    EXPECT_TRUE(item->IsHide());
    EXPECT_TRUE(LogHas("item", "\tCreateItem, Type:0 - ID:1, Name:Short Sword"));

    // Runs the actions waiting for the wolf's death directly, without killing it through a
    // message. They reveal the item and start its flight.
    m_pWolf->GetActor()->RunDieActions();
    EXPECT_FALSE(item->IsHide());
    EXPECT_TRUE(item->IsFlying());
}

TEST_F(ItemMessagesTest, APlacedItemShowsAtOnceAndASecondOfTheSameIdReplacesIt)
{
    // Create type 2 names the wolf as source too, yet the item neither waits for its death nor
    // flies from it.
    ASSERT_EQ(Dispatch(ItemCreate(902, 2, kWolfID)), 1);
    CSceneItem* first = CGameApp::GetCurScene()->SearchItemByID(902);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->IsHide());
    EXPECT_FALSE(first->IsFlying()) << "a placed item has no source";

    // Sends the same world id again. The scene is searched anew afterwards, since the first
    // pointer may no longer be the item of that id.
    ASSERT_EQ(Dispatch(ItemCreate(902, 2, 0)), 1);
    EXPECT_TRUE(LogHas("NetCreateItem", FormatMessageText(Text(273), 1, "Short Sword")));

    // One destroy has to leave the id without an item, which shows that the second create did not
    // put a duplicate beside the first.
    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_ITEM_DESTROY).Long(902)), 1);
    EXPECT_EQ(CGameApp::GetCurScene()->SearchItemByID(902), nullptr);
    EXPECT_TRUE(LogHas("SC_Item", "Item Destroy[902]\n"));
}

TEST_F(ItemMessagesTest, AnItemWithoutARecordMakesNothingAndLeavesTheOneOfItsWorldId)
{
    // The message ends right after the record id. The dispatcher returns 0 for the refused item,
    // where a handled one gives 1.
    EXPECT_EQ(Dispatch(GateMessage(CMD_SC_ITEM_CREATE).Long(903).Long(0).Long(4999)), 0);
    EXPECT_TRUE(LogHas("protocol", FormatMessageText(Text(274), 4999)));

    ASSERT_EQ(Dispatch(ItemCreate(905, 0, 0)), 1);
    // The refusal has to come before the old item of the same world id is removed, or a bad
    // message could clear a good item from the ground.
    EXPECT_EQ(Dispatch(GateMessage(CMD_SC_ITEM_CREATE).Long(905).Long(0).Long(4999)), 0);
    const CSceneItem* kept = CGameApp::GetCurScene()->SearchItemByID(905);
    ASSERT_NE(kept, nullptr) << "the refused item replaces nothing";
    EXPECT_EQ(kept->GetItemInfo()->lID, kSword);
}

// A damaged item message makes the item of the record it names, at the world
// id it names, or, when it cannot (no such record), makes nothing and says
// so; the item update's values are read from the front, zeros once cut. Each
// item made goes again before the next copy comes.
TEST_F(ItemMessagesTest, ItemMessagesCutOrWithAFlippedBitAreSafe)
{
    // The lambda has to return void, because ASSERT_NE leaves it with a bare return. The updates
    // are handed to the shared rule for values that read as zeros.
    const auto rule = [&](const damaged::Copy& copy) {
        if (copy.id != CMD_SC_ITEM_CREATE)
            return damaged::ReadAsZerosWhenCut(copy);
        // Both ids come from the damaged bytes and not from the message that was built, since a
        // flipped bit can turn them into another world id or another record.
        const uint32_t worldId = damaged::FieldAt(copy.bytes, 2, 4);
        const int32_t record = static_cast<int32_t>(damaged::FieldAt(copy.bytes, 10, 4));
        if (copy.result == 0) {
            EXPECT_NE(copy.said.find(FormatMessageText(Text(274), record)), std::string::npos) << copy.said;
            return;
        }
        EXPECT_NE(GetItemRecordInfo(record), nullptr) << record;
        const CSceneItem* item = CGameApp::GetCurScene()->SearchItemByID(worldId);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetItemInfo()->lID, record);
        EXPECT_EQ(Dispatch(GateMessage(CMD_SC_ITEM_DESTROY).Long(worldId)), 1);
    };
    // The create message carries an event, so its closing string is damaged too. The update
    // announces nine triples and holds none, so its reads run past the end even before it is cut.
    for (const GateMessage& message : {ItemCreate(904, 0, kWolfID, 1), GateMessage(CMD_SC_ITEM_UPDATE).Long(kHeroID).Byte(9)}) {
        damaged::ExpectEveryDamagedCopyHandled(
            Bytes(message), [&](std::string_view copy) { return DispatchBytes(std::string(copy)); }, rule);
    }
}

TEST_F(ItemMessagesTest, TheGatesDeathDropShowsWhenTheMonsterDiesAndItsMaskAnswersTheRequest)
{
    gixgate::Gate gate(testsupport::WithGateAccount());
    ASSERT_TRUE(testsupport::LogInAtGate(gate.Port()));

    ASSERT_TRUE(gixgate::SendDeathDrop(gate, {950, kSword, 1200, 2400, kWolfID}));
    // The drop now arrives over a real link, so the test has to run the packet queue until the
    // item is in the scene before it can look at it.
    ASSERT_TRUE(testsupport::PumpLinkUntil([] { return CGameApp::GetCurScene()->SearchItemByID(950) != nullptr; }));
    CSceneItem* item = CGameApp::GetCurScene()->SearchItemByID(950);
    EXPECT_TRUE(item->IsHide());
    m_pWolf->GetActor()->RunDieActions();
    EXPECT_FALSE(item->IsHide());
    ASSERT_TRUE(gate.Send(gixgate::ItemDestroyMessage(950)));
    ASSERT_TRUE(testsupport::PumpLinkUntil([] { return CGameApp::GetCurScene()->SearchItemByID(950) == nullptr; }));

    // The mask is a global that the answer writes into, so it must exist before the request goes
    // out. The reset at the end keeps it from reaching later tests.
    g_pMapMask = std::make_unique<CMapMask>();
    CS_MapMask("");
    // Waits for the answer by its width of 8; checking cells sooner would read a mask not yet
    // filled.
    ASSERT_TRUE(testsupport::PumpLinkUntil([] { return g_pMapMask->m_nWidth == 8; }));
    // The player enters at (220, 180) m, in cell (2, 2): it and the cells
    // round it, the island's coast, are explored.
    for (const auto& [x, y] : {std::pair{2, 2}, std::pair{1, 1}, std::pair{3, 3}, std::pair{3, 1}})
        EXPECT_TRUE(g_pMapMask->IsExplored(x, y)) << x << "," << y;
    // These cells lie two or more away from (2, 2) in at least one direction, just outside the
    // explored ring.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{4, 2}, std::pair{2, 4}})
        EXPECT_FALSE(g_pMapMask->IsExplored(x, y)) << x << "," << y;
    g_pMapMask.reset();
}

} // namespace
