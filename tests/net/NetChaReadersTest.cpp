/*
 * Feeds hand-built packets to the readers that turn a character's blocks into structs, then checks
 * the struct, the channel's trace lines and where the packet stands afterwards. Small builders
 * write valid blocks, ReceivedPacket wraps them for a reader, and Trace reads back what the reader
 * logged. Many tests put a byte 0xEE behind the block, so a reader that takes too little or too
 * much is caught at once. The same builders supply the samples that are cut and flipped, and whose
 * number must match the saved fuzz seeds. Bag blocks that hold a ship licence need an ItemTable
 * alive while they are read.
 */
#include "NetFixture.h"

#include "ChaReadersInput.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "net/CChaLogTable.h"
#include "net/NetChaReaders.h"
#include "support/TableRows.h"
#include "tables/CItemRecordSet.h"

#include "support/DamagedCopies.h"
#include "support/SavedValue.h"
#include "support/ScopedLogDir.h"
#include "support/TextLines.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using gixgate::Bytes;
using gixgate::GateMessage;

namespace {

// The tests call the readers directly instead of dispatching by command, so this number only
// completes the frame.
constexpr uint16_t kAnyCmd = 504;
// Must stay the name, a plus sign and the world id that Appearance() writes ("Mira", 7), because
// the registration test compares the table's entry for id 7 with it.
constexpr const char* kChannel = "Mira+7";

// The lines of the channel (its file name in lower case) without their time
// stamps.
std::vector<std::string> Trace(const std::string& file = "mira+7")
{
    std::vector<std::string> lines;
    for (const std::string& line : testsupport::Lines(testsupport::ReadLog(file))) {
        // Only the text up to the first bracket goes, so brackets in the message itself survive,
        // as in "Pos: [1500, -250]". A line with no bracket is kept whole.
        const size_t end = line.find(']');
        lines.push_back(end == std::string::npos ? line : line.substr(end + 1));
    }
    return lines;
}

// A one-line text without its line end, as Trace gives it.
std::string Line(const char* text)
{
    const std::string line(text);
    // A text without a line end is returned whole, since find then gives npos and substr takes all
    // of it.
    return line.substr(0, line.find('\n'));
}

// The channel's first line (which ends with the tick) begins with `head`; the
// lines after it are `rest`.
void ExpectTrace(const std::string& head, const std::vector<std::string>& rest)
{
    const std::vector<std::string> trace = Trace();
    // The size comes first because the lines below index trace[0] and step past it. A failed
    // ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(trace.size(), rest.size() + 1);
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with
    // head". The tick behind the head changes from run to run and is left unchecked.
    EXPECT_EQ(trace[0].rfind(head, 0), 0u) << trace[0];
    EXPECT_EQ(std::vector<std::string>(trace.begin() + 1, trace.end()), rest);
}

// Drops the frame head and the two command bytes, leaving bare fields that Raw can splice into
// another message or that can be damaged without touching the framing.
Bytes FieldsOf(const GateMessage& message)
{
    const Bytes frame = message.Frame();
    return Bytes(frame.begin() + gixgate::kFrameHead + 2, frame.end());
}

// Appends one complete item as the full look form carries it and returns the same message for
// chaining. Bag items are laid out differently: they have no byte between the valid flag and the
// parameter longs.
GateMessage& ItemInstance(GateMessage& m, uint16_t id)
{
    // count, durability pair, energy pair, forge, valid, params, attributes
    m.Short(id).Short(3).Short(90).Short(100).Short(40).Short(50).Byte(2).Byte(1);
    m.Byte(1).Long(0x01020304).Long(7).Byte(1);
    // Five pairs of attribute and value, from (26, 1) to (30, 5). The tests look at the last one,
    // which comes out right only if all five were read in step.
    for (int i = 0; i < 5; ++i)
        m.Short(static_cast<uint16_t>(26 + i)).Short(static_cast<uint16_t>(i + 1));
    return m;
}

GateMessage BodyLook(uint8_t synType)
{
    GateMessage m(kAnyCmd);
    // The byte after the type id tells a body (0) from a ship (1, see ShipLook). For a body the
    // hair id 2062 follows, then the ten slots.
    m.Byte(synType).Short(2).Byte(0).Short(2062);
    for (int slot = 0; slot < 10; ++slot) {
        // Slots 1, 4 and 7 are empty, and an empty slot is its zero id alone with no fields behind
        // it. Filled slots lie on both sides, so a reader that took more for an empty slot would
        // lose its place.
        if (slot % 3 == 1) {
            m.Short(0);
            continue;
        }
        // The id gives the slot away: slot 0 holds item 100, slot 9 item 109.
        const uint16_t id = static_cast<uint16_t>(100 + slot);
        if (synType == stNetLookInfo::kSynShort)
            m.Short(id).Short(55).Short(66).Byte(1);
        else
            ItemInstance(m, id);
    }
    return m;
}

// After the ship flag come seven shorts, 9 to 15: the pose first, then the six parts in the order
// the trace names them. The rising values let a test check part i as 9 + i.
GateMessage ShipLook() { return GateMessage(kAnyCmd).Byte(0).Short(1201).Byte(1).Short(9).Short(10).Short(11).Short(12).Short(13).Short(14).Short(15); }

// The appearance record of "Mira" (world id 7) as a ship, with overlong
// social and booth names.
GateMessage Appearance()
{
    GateMessage m(kAnyCmd);
    // The 40 letters are longer than the 32 the reader keeps; the 35 letters of the booth name
    // below are cut in the same way.
    m.Long(1).Long(7).Long(99).String(std::string(40, 'c')).Byte(1).Long(0xABCD).Byte(1).String("Mira");
    m.String("motto").Short(3).Long(12).String("guild").String("guild motto").String(std::string(35, 's'));
    // The second coordinate travels as the unsigned form of -250 and must come back negative.
    m.Short(4).Long(1500).Long(static_cast<uint32_t>(-250)).Long(5).Short(90).Long(33);
    // Side id 2, then an entity event for id 7 with an empty name. The nested blocks follow one
    // another without any separator, so their order here must be the order in which the reader
    // takes them.
    m.Byte(2).Long(7).Byte(0).Short(0).String("");
    m.Raw(FieldsOf(ShipLook()));
    // PK byte 1, which sets bInPK, then four appended looks with id 0. A zero id has no valid byte
    // behind it, so four shorts are the whole block.
    m.Byte(1).Short(0).Short(0).Short(0).Short(0);
    return m;
}

constexpr int16_t kLicenceItem = 5;
constexpr int16_t kSwordItem = 6;

// Items 5 (a ship licence) and 6 (a sword), read from a text table in the
// test's folder; the set is the process's item table while it lives.
class ItemTable {
public:
    ItemTable()
    {
        // The two rows differ only in id and in the type column: 43 makes item 5 the licence, 1
        // makes item 6 an ordinary item.
        constexpr int kItemColumns = 94;
        constexpr int kTypeColumn = 10;
        testsupport::WriteFile("items.txt", TableRow(kLicenceItem, "Item", {{kTypeColumn, "43"}}, kItemColumns) +
                                                TableRow(kSwordItem, "Item", {{kTypeColumn, "1"}}, kItemColumns));
        // EXPECT and not ASSERT, because ASSERT returns from its function and cannot stand in a
        // constructor. If the load fails, the test is marked failed but still runs on.
        EXPECT_TRUE(m_items.LoadRawDataInfo("items", false));
    }

private:
    // Declared before the set on purpose: members are built in this order and destroyed in
    // reverse, so the switch to text tables holds during the set's whole life, including the load
    // in the constructor body.
    testsupport::SavedValue<bool> m_textTables{g_bBinaryTable, false};
    CItemRecordSet m_items{0, 100, 128};
};

// Counts of a bag item: count, durability pair, energy pair, forge, valid.
GateMessage& BagCounts(GateMessage& m) { return m.Short(1).Short(2).Short(3).Short(4).Short(5).Byte(1).Byte(1); }

// A licence in cell 0 with three parameter longs, a sword in cell 1 with two
// and its attributes, an empty cell 2.
GateMessage LicenceBag()
{
    GateMessage m(kAnyCmd);
    // Bag type 0 is the one that carries a grid size, here 24. With another type the entries start
    // right after the type byte.
    m.Byte(0).Short(24);
    // An entry is cell, item id, counts, parameter longs and an attribute flag. The licence has
    // the longs 11, 22 and 33, and its flag 0 means that no attribute pairs follow.
    BagCounts(m.Short(0).Short(kLicenceItem)).Long(11).Long(22).Long(33).Byte(0);
    BagCounts(m.Short(1).Short(kSwordItem)).Long(44).Long(55).Byte(1);
    for (int i = 0; i < 5; ++i)
        m.Short(static_cast<uint16_t>(26 + i)).Short(static_cast<uint16_t>(i + 1));
    // Item id 0 ends the entry at once; no counts or parameters follow it.
    m.Short(2).Short(0);
    // 0xFFFF is -1 as a signed short and takes the place of the next cell number, which ends the
    // list.
    return m.Short(0xFFFF);
}

// Default skill 12, bag type 1, then the number of entries. The count is a parameter so that tests
// can claim none, -1 or more than the packet holds.
GateMessage& SkillBagHead(GateMessage& m, uint16_t count) { return m.Short(12).Byte(1).Short(count); }

// Skill 25 without a kind, skill 7 of kind 3 with its three parameters.
GateMessage SkillBag()
{
    GateMessage m(kAnyCmd);
    SkillBagHead(m, 2);
    // Id, state, level, three shorts, a long and the kind. The kind 0 at the end means the next
    // entry starts right away.
    m.Short(25).Byte(1).Byte(3).Short(10).Short(20).Short(30).Long(1500).Short(0);
    m.Short(7).Byte(0).Byte(1).Short(4).Short(5).Short(6).Long(static_cast<uint32_t>(-2)).Short(3);
    // These three shorts belong to skill 7 and are there only because its kind is 3.
    return m.Short(120).Short(0).Short(9);
}

// A count of 2, then two pairs of state id and level. Id 200 lies above 127, so it would turn
// negative if it were read as a signed byte.
GateMessage SkillStates() { return GateMessage(kAnyCmd).Byte(2).Byte(5).Byte(2).Byte(200).Byte(10); }

// Fills every byte with 0x5A, so a field the reader leaves alone still shows 0x5A5A, while one it
// zeroes or sets stands out. Starting from zeroes would hide the difference.
stNetLookInfo Filled()
{
    stNetLookInfo look;
    std::memset(&look, 0x5A, sizeof(look));
    return look;
}

} // namespace

using NetChaReadersTest = NetFixture;

TEST_F(NetChaReadersTest, ABodyLookFillsItsSlotsAndAnEmptySlotZeroesWhatWasThere)
{
    RPacket packet = ReceivedPacket(Net(), BodyLook(stNetLookInfo::kSynFull));
    stNetLookInfo look = Filled();
    ReadChaLookInfo(packet, look, kChannel);
    EXPECT_EQ(look.SLook.sVer, 0x5A5A) << "the version is never written";
    EXPECT_EQ(look.SLook.sTypeID, 2);
    EXPECT_EQ(look.SLook.sHairID, 2062);
    const stItemInstance& first = look.SLook.SLink[0];
    EXPECT_EQ(first.sID, 100);
    EXPECT_EQ(first.sNum, 3);
    EXPECT_EQ(first.sEndure[1], 100);
    EXPECT_EQ(first.sEnergy[0], 40);
    EXPECT_EQ(first.chForgeLv, 2);
    EXPECT_TRUE(first.IsValid());
    EXPECT_EQ(first.GetParam(0), 0x01020304);
    EXPECT_EQ(first.GetParam(1), 7);
    EXPECT_EQ(first.sInstAttr[4][0], 30);
    EXPECT_EQ(first.sInstAttr[4][1], 5);
    // An empty slot must be zero in all its bytes, not just in its id; otherwise the 0x5A pattern,
    // or in use an earlier item's values, would stay behind.
    const stItemInstance zero{};
    EXPECT_EQ(std::memcmp(&look.SLook.SLink[1], &zero, sizeof(zero)), 0);
    EXPECT_EQ(std::memcmp(&look.SLook.SLink[4], &zero, sizeof(zero)), 0);

    const std::vector<std::string> trace = Trace();
    // One head line, the type line, ten slot lines and a closing empty line make 13.
    ASSERT_EQ(trace.size(), 13u);
    EXPECT_EQ(trace[0].rfind("===Recieve(Look)\tTick:[", 0), 0u);
    EXPECT_EQ(trace[1], "TypeID:2, HairID:2062");
    EXPECT_EQ(trace[2], "\tLink: 100");
    EXPECT_EQ(trace[3], "\tLink: 0");
    EXPECT_EQ(trace[12], "");
}

TEST_F(NetChaReadersTest, AShipKeepsItsSevenPartsWhereABodyKeepsItsFirstSlot)
{
    RPacket packet = ReceivedPacket(Net(), ShipLook());
    stNetLookInfo look{};
    ReadChaLookInfo(packet, look, kChannel);
    // The parts lie in the memory of the first slot, which is declared as an item. Copying the
    // bytes out reads them as seven shorts without accessing the item through a pointer of another
    // type.
    int16_t parts[7];
    std::memcpy(parts, &look.SLook.SLink[0], sizeof(parts));
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(parts[i], 9 + i);
    EXPECT_EQ(look.SLook.sHairID, 0);
    const std::vector<std::string> trace = Trace();
    ASSERT_EQ(trace.size(), 4u);
    EXPECT_EQ(trace[1], "TypeID:1201, PoseID:9");
    EXPECT_EQ(trace[2], "\tPart: Boat:10, Header:11, Body:12, Engine:13, Cannon:14, Equipment:15");
}

TEST_F(NetChaReadersTest, TheShortSyncFormRefreshesOnlyDurabilityEnergyAndValidity)
{
    RPacket packet = ReceivedPacket(Net(), BodyLook(stNetLookInfo::kSynShort));
    stNetLookInfo look = Filled();
    ReadChaLookInfo(packet, look, kChannel);
    const stItemInstance& first = look.SLook.SLink[0];
    EXPECT_EQ(first.sID, 100);
    EXPECT_EQ(first.sEndure[0], 55);
    EXPECT_EQ(first.sEnergy[0], 66);
    EXPECT_EQ(first.sNum, 0x5A5A) << "the rest of the slot stays";
    // The message has a single byte behind the two numbers, yet both flags must end as 1,
    // replacing the 0x5A each of them held before.
    EXPECT_EQ(first.bValid, 1);
    EXPECT_EQ(first.bChange, 1);
}

TEST_F(NetChaReadersTest, SmallBlocksAndTheirTraces)
{
    // Four blocks share one packet, so each reader must stop exactly where the next begins: side
    // id 3, then the event, then PK byte 2, then the appended looks. A reader that is off by a
    // byte breaks the checks of those after it.
    RPacket packet = ReceivedPacket(Net(), GateMessage(kAnyCmd)
                                               .Byte(3)
                                               .Long(77)
                                               .Byte(1)
                                               .Short(12)
                                               .String("door")
                                               .Byte(2)
                                               .Short(5)
                                               .Byte(1)
                                               .Short(0)
                                               .Short(8)
                                               .Byte(0)
                                               .Short(9)
                                               .Byte(4));
    stNetChaSideInfo side{};
    stNetEvent event{};
    stNetPKCtrl pk{};
    stNetAppendLook append{};
    ReadChaSideInfo(packet, side, kChannel);
    ReadEntityEvent(packet, event, kChannel);
    ReadChaPKCtrl(packet, pk, kChannel);
    ReadChaAppendLook(packet, append, kChannel);
    EXPECT_EQ(side.chSideID, 3);
    EXPECT_EQ(event.lEntityID, 77u);
    EXPECT_EQ(event.usEventID, 12);
    EXPECT_STREQ(event.cszEventName, "door");
    EXPECT_TRUE(pk.bInGymkhana);
    EXPECT_FALSE(pk.bInPK);
    // The second look has id 0 and so no valid byte. Reading one there would shift the third and
    // fourth looks.
    EXPECT_EQ(append.sLookID[1], 0);
    EXPECT_TRUE(append.bValid[0]);
    EXPECT_FALSE(append.bValid[2]);
    // The valid byte sent was 4: any value but zero counts as true, and the trace prints it as 1.
    EXPECT_TRUE(append.bValid[3]);

    const std::vector<std::string> trace = Trace();
    // Each block writes three lines, so the four lines with values stand at 1, 4, 7 and 10.
    ASSERT_EQ(trace.size(), 12u);
    EXPECT_EQ(trace[1], "\tSideID: 3");
    EXPECT_EQ(trace[4], "\tEntityID: 77, EventID: 12, EventName: door");
    EXPECT_EQ(trace[7], "\tInGymkhana: 1, InPK: 0");
    EXPECT_EQ(trace[10], "\tAppend Look:5(1), 0(0), 8(0), 9(1)");
}

TEST_F(NetChaReadersTest, AnAttributeListBeyondItsRoomIsReadToItsEndAndTheRestDropped)
{
    // The room is 74 pairs, so 76 tests the overflow and 74 the exact fit. The overflowing case
    // must stay last: the log keeps growing through the loop, and a "dropped" line from an earlier
    // case would fail the later ones.
    const struct {
        int pairs;
        int kept;
        bool dropped;
    } kCases[] = {{0, 0, false}, {3, 3, false}, {74, 74, false}, {76, 74, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pairs);
        GateMessage m(kAnyCmd);
        m.Byte(1).Short(static_cast<uint16_t>(c.pairs));
        // Pair i holds attribute i and value -i. With 76 pairs the last one kept is 73 with -73,
        // which shows that the end of the list is cut, not its start.
        for (int i = 0; i < c.pairs; ++i)
            m.Byte(static_cast<uint8_t>(i)).Long(static_cast<uint32_t>(-i));
        m.Byte(0xEE);
        RPacket packet = ReceivedPacket(Net(), m);
        stNetChaAttr attr{};
        ReadChaAttr(packet, attr, kChannel);
        EXPECT_EQ(attr.sNum, c.kept);
        EXPECT_EQ(packet.ReadChar(), 0xEE) << "the packet stands after the block";
        // With no pairs kept, the index below would be -1.
        if (c.kept > 0) {
            EXPECT_EQ(attr.SEff[c.kept - 1].btAttr, c.kept - 1);
            EXPECT_EQ(attr.SEff[c.kept - 1].lValue, 1 - c.kept);
        }
        EXPECT_EQ(testsupport::ReadLog("protocol").find("dropped") != std::string::npos, c.dropped);
    }
    const std::vector<std::string> trace = Trace();
    ASSERT_GE(trace.size(), 3u);
    EXPECT_EQ(trace[0].rfind("Syn Character Attr: Count=0\t, Type:1\tTick:[", 0), 0u);
}

TEST_F(NetChaReadersTest, BagListsEndAtMinusOneOrAtTheirRoom)
{
    stNetKitbag bag{};
    // The block starts with a type byte of its own, 0 here. Setting 1 beforehand shows that the
    // reader uses that byte without storing it in the bag.
    bag.chBagType = 1;
    RPacket empty = ReceivedPacket(Net(), GateMessage(kAnyCmd).Byte(0).Short(24).Short(0xFFFF).Byte(0xEE));
    ReadChaKitbag(empty, bag, kChannel);
    EXPECT_EQ(bag.chBagType, 1) << "the message's flag stays";
    EXPECT_EQ(bag.nKeybagNum, 24);
    EXPECT_EQ(bag.nGridNum, 0);
    EXPECT_EQ(empty.ReadChar(), 0xEE);

    // Type 1 has no grid size, and 50 empty cells are two more than the bag holds. The bag is the
    // one used above, so its grid size of 24 must also go back to 0.
    GateMessage full(kAnyCmd);
    full.Byte(1);
    for (int i = 0; i < 50; ++i)
        full.Short(static_cast<uint16_t>(i)).Short(0);
    full.Short(0xFFFF);
    RPacket packet = ReceivedPacket(Net(), full);
    ReadChaKitbag(packet, bag, kChannel);
    EXPECT_EQ(bag.nKeybagNum, 0) << "only type 0 carries the grid size";
    EXPECT_EQ(bag.nGridNum, stNetKitbag::kMaxEntries);
    EXPECT_EQ(bag.Grid[47].sGridID, 47);
    // The logged numbers are 49, the first entry without room, and 48, the limit.
    EXPECT_NE(testsupport::ReadLog("protocol").find(FormatMessageText(Text(319), 49, 48)), std::string::npos);
}

TEST_F(NetChaReadersTest, ABagItemWithoutAnItemRecordLeavesItsCellEmpty)
{
    GateMessage m(kAnyCmd);
    // No record exists for item 32000, yet its fields must still be read, with two parameter
    // longs. If they were skipped, cell 6 would be looked for in the middle of them.
    m.Byte(2).Short(5).Short(32000);
    m.Short(1).Short(2).Short(3).Short(4).Short(5).Byte(1).Byte(1).Long(8).Long(9).Byte(0);
    m.Short(6).Short(0).Short(0xFFFF);
    RPacket packet = ReceivedPacket(Net(), m);
    stNetKitbag bag{};
    ReadChaKitbag(packet, bag, kChannel);
    ASSERT_EQ(bag.nGridNum, 2);
    EXPECT_EQ(bag.Grid[0].sGridID, 5);
    const stItemInstance zero{};
    EXPECT_EQ(std::memcmp(&bag.Grid[0].SItem, &zero, sizeof(zero)), 0);
    EXPECT_EQ(bag.Grid[1].sGridID, 6);
    EXPECT_NE(testsupport::ReadLog("protocol").find(FormatMessageText(Text(315), 32000)), std::string::npos);
}

TEST_F(NetChaReadersTest, TheAppearanceRecordRegistersItsChannelBeforeItsBlocks)
{
    // The log table is global to the process. The saved copy puts it back for other tests, and
    // clearing it makes sure that the entry for id 7 comes from this read.
    testsupport::SavedValue<CChaLogTable> table{g_ChaLogTable};
    g_ChaLogTable.Clear();
    RPacket packet = ReceivedPacket(Net(), Appearance().Byte(0xEE));
    stNetActorCreate cha;
    ReadChaBaseInfo(packet, cha);
    EXPECT_EQ(packet.ReadChar(), 0xEE);
    EXPECT_EQ(cha.lWorldID, 7u);
    EXPECT_EQ(cha.strCommName, std::string(32, 'c'));
    EXPECT_STREQ(cha.szName, "Mira");
    EXPECT_EQ(cha.strGuildMotto, "guild motto");
    EXPECT_EQ(cha.strStallName, std::string(32, 's'));
    EXPECT_EQ(cha.SPos[1], -250);
    EXPECT_EQ(cha.ulTeamLeaderID, 33u);
    EXPECT_EQ(cha.SSideInfo.chSideID, 2);
    EXPECT_EQ(cha.SLookInfo.SLook.sTypeID, 1201);
    EXPECT_TRUE(cha.SPKCtrl.bInPK);
    EXPECT_STREQ(g_ChaLogTable.Get(7), kChannel);

    const std::vector<std::string> trace = Trace();
    ASSERT_GE(trace.size(), 2u);
    // The side block's head is the channel's first line, so the channel was already registered
    // when the first nested block was read. Registered later, that line would have gone to another
    // log.
    EXPECT_EQ(trace[0].rfind("===Recieve(SideInfo)", 0), 0u);
    EXPECT_EQ(trace[trace.size() - 2], "+++++++++++++Create(State: 4\tPos: [1500, -250]");
    EXPECT_EQ(trace.back(), "CtrlType:1, TeamdID:33");
}

TEST_F(NetChaReadersTest, DamagedBlocksReadWithoutHarm)
{
    const std::vector<Bytes> samples = {FieldsOf(BodyLook(0)), FieldsOf(BodyLook(1)), FieldsOf(ShipLook())};
    for (const Bytes& sample : samples) {
        const std::string_view valid(reinterpret_cast<const char*>(sample.data()), sample.size());
        // One packet goes through five readers in turn, so the later ones start wherever the look
        // reader stopped, often with nothing left. The counts must stay within their arrays
        // whatever the bytes say, and the version stays untouched even then.
        testsupport::ForEachDamagedCopy(valid, [&](std::string_view copy) {
            RPacket packet = ReceivedPacket(Net(), GateMessage(kAnyCmd).Raw(Bytes(copy.begin(), copy.end())));
            stNetLookInfo look = Filled();
            ReadChaLookInfo(packet, look, "");
            stNetShortCut shortcut{};
            ReadChaShortcut(packet, shortcut, "");
            stNetEvent event{};
            ReadEntityEvent(packet, event, "");
            stNetChaAttr attr{};
            ReadChaAttr(packet, attr, "");
            stNetKitbag bag{};
            ReadChaKitbag(packet, bag, "");
            EXPECT_LE(bag.nGridNum, stNetKitbag::kMaxEntries);
            EXPECT_LE(attr.sNum, stNetChaAttr::kMaxAttr);
            EXPECT_EQ(look.SLook.sVer, 0x5A5A);
        });
    }
}

TEST_F(NetChaReadersTest, AShipLicenceTakesThreeParameterLongsAndOtherItemsTwo)
{
    // Must be alive before the read: the reader finds the item's type in the process's table, and
    // without the record it would take two longs for the licence and lose its place at the third.
    const ItemTable items;
    RPacket packet = ReceivedPacket(Net(), LicenceBag().Byte(0xEE));
    stNetKitbag bag{};
    ReadChaKitbag(packet, bag, kChannel);
    EXPECT_EQ(packet.ReadChar(), 0xEE) << "the packet stands after the block";
    // The empty cell 2 counts as an entry too.
    ASSERT_EQ(bag.nGridNum, 3);
    EXPECT_EQ(bag.nKeybagNum, 24);
    const stItemInstance& licence = bag.Grid[0].SItem;
    EXPECT_EQ(licence.sID, kLicenceItem);
    EXPECT_EQ(licence.GetParam(1), 11) << "the licence's first long is its second parameter";
    EXPECT_EQ(licence.GetParam(0), 22);
    EXPECT_FALSE(licence.HasAttr());
    const stItemInstance& sword = bag.Grid[1].SItem;
    EXPECT_EQ(sword.sID, kSwordItem);
    EXPECT_EQ(sword.sEnergy[1], 5);
    EXPECT_TRUE(sword.IsValid());
    EXPECT_EQ(sword.GetParam(0), 44);
    EXPECT_EQ(sword.GetParam(1), 55);
    EXPECT_EQ(sword.sInstAttr[4][0], 30);
    EXPECT_EQ(bag.Grid[2].sGridID, 2);
    EXPECT_EQ(bag.Grid[2].SItem.sID, 0);

    const std::vector<std::string> trace = Trace();
    // One head line, three lines for the licence, three and five attribute lines for the sword,
    // one for the empty cell and one for the total make 14.
    ASSERT_EQ(trace.size(), 14u);
    EXPECT_EQ(trace[0].rfind("===Recieve(Update Kitbag):\tGridNum:24\tType:0\tTick:[", 0), 0u);
    // The message texts end with a line end that Trace has taken off, so it is added back before
    // comparing.
    EXPECT_EQ(trace[1] + "\n", FormatMessageText(Text(313), 0, kLicenceItem));
    EXPECT_EQ(trace[2] + "\n", FormatMessageText(Text(314), 1, 2, 3, 4, 5));
    EXPECT_EQ(trace[3] + "\n", FormatMessageText(Text(316), 22));
    EXPECT_EQ(trace[7] + "\n", FormatMessageText(Text(317), 26, 1));
    EXPECT_EQ(trace[12] + "\n", FormatMessageText(Text(313), 2, 0));
    EXPECT_EQ(trace[13] + "\n", FormatMessageText(Text(320), 3));
}

TEST_F(NetChaReadersTest, ASkillBagAppliesItsDefaultSkillEvenWithoutEntries)
{
    // 0xFFFF is -1 as a signed count. Both values mean no entries, but the default skill in the
    // head still applies.
    for (const uint16_t count : {uint16_t{0}, uint16_t{0xFFFF}}) {
        SCOPED_TRACE(count);
        GateMessage m(kAnyCmd);
        RPacket packet = ReceivedPacket(Net(), SkillBagHead(m, count).Byte(0xEE));
        stNetSkillBag bag;
        // Three old entries are put in first, so the check for an empty bag shows that the reader
        // clears it rather than leaving it as it was.
        bag.SBag.resize(3);
        EXPECT_TRUE(ReadChaSkillBag(packet, bag, kChannel));
        EXPECT_EQ(packet.ReadChar(), 0xEE) << "nothing is read after the count";
        EXPECT_EQ(bag.sDefSkill, 12);
        EXPECT_EQ(bag.chType, 1);
        EXPECT_TRUE(bag.SBag.empty());
    }
    // Without a main character its channel is the not-found one.
    const std::vector<std::string> applied = Trace("nofind(m)");
    // Both rounds of the loop write to the same channel, three lines each.
    ASSERT_EQ(applied.size(), 6u);
    // Compares only the text before the first placeholder, because the tick filled in there
    // differs on each run.
    const std::string tickHead = Line(Text(292)).substr(0, Line(Text(292)).find('%'));
    EXPECT_EQ(applied[0].rfind(tickHead, 0), 0u) << applied[0];
    EXPECT_EQ(applied[1], "Skill ID: 12");
    EXPECT_EQ(applied[2], "");
}

TEST_F(NetChaReadersTest, SkillBagEntriesCarryKindParametersOnlyWithAKind)
{
    RPacket packet = ReceivedPacket(Net(), SkillBag().Byte(0xEE));
    stNetSkillBag bag;
    EXPECT_TRUE(ReadChaSkillBag(packet, bag, kChannel));
    EXPECT_EQ(packet.ReadChar(), 0xEE);
    ASSERT_EQ(bag.SBag.size(), 2u);
    const stNetSkillBag::Entry& plain = bag.SBag[0];
    EXPECT_EQ(plain.sID, 25);
    EXPECT_EQ(plain.chState, 1);
    EXPECT_EQ(plain.chLv, 3);
    EXPECT_EQ(plain.sValue[2], 30);
    EXPECT_EQ(plain.lValue, 1500);
    EXPECT_EQ(plain.sKind, 0);
    const stNetSkillBag::Entry& kinded = bag.SBag[1];
    // Sent as the unsigned form of -2; it has to come back signed in the struct and in the trace.
    EXPECT_EQ(kinded.lValue, -2);
    EXPECT_EQ(kinded.sKind, 3);
    EXPECT_EQ(kinded.sParam[0], 120);
    EXPECT_EQ(kinded.sParam[2], 9);

    ExpectTrace("Syn Skill Bag, Type:1,\tTick:[",
                {Line(Text(310)), "\t  25\t   1\t   3\t    10\t    20\t    30\t              1500\t0",
                 "\t   7\t   0\t   1\t     4\t     5\t     6\t                -2\t3,120,0,9", ""});
}

TEST_F(NetChaReadersTest, ASkillBagCountBeyondThePacketKeepsOnlyWhatItHolds)
{
    GateMessage m(kAnyCmd);
    // Claims 500 entries but writes two. There is no 0xEE marker here, since a reader still
    // expecting entries would take it for the start of a third.
    SkillBagHead(m, 500);
    for (int i = 0; i < 2; ++i)
        m.Short(static_cast<uint16_t>(40 + i)).Byte(1).Byte(1).Short(0).Short(0).Short(0).Long(0).Short(0);
    RPacket packet = ReceivedPacket(Net(), m);
    stNetSkillBag bag;
    ReadChaSkillBag(packet, bag, kChannel);
    ASSERT_EQ(bag.SBag.size(), 2u);
    EXPECT_EQ(bag.SBag[1].sID, 41);
    EXPECT_NE(testsupport::ReadLog("protocol").find("skill bag of 500 entries"), std::string::npos);
}

TEST_F(NetChaReadersTest, SkillStatesAndTheirTrace)
{
    RPacket packet = ReceivedPacket(Net(), SkillStates().Byte(0xEE));
    stNetSkillState state;
    // The message has no field for the type, so the 9 shows that the reader itself sets it to 0.
    state.chType = 9;
    ReadChaSkillState(packet, state, kChannel);
    EXPECT_EQ(packet.ReadChar(), 0xEE);
    EXPECT_EQ(state.chType, 0);
    ASSERT_EQ(state.SState.GetCount(), 2);
    EXPECT_EQ(state.SState.GetData()[1].chStateID, 200);
    EXPECT_EQ(state.SState.GetData()[1].chStateLv, 10);

    ExpectTrace("Syn Skill State: Num[2]\tTick[", {Line(Text(311)), "\t       5\t   2", "\t     200\t  10", ""});
}

namespace {

// The name labels a failure, the block selects the reader, and only the fields of the message are
// used.
struct BlockSample {
    const char* name;
    ChaBlock block;
    GateMessage message;
};

// One valid block for each reader; the fuzz target's saved seeds are these
// samples behind their reader's number.
std::vector<BlockSample> BlockSamples()
{
    // Full, short and ship looks go to the same reader but take different paths through it, hence
    // three samples. A new sample also needs a seed file in the corpus, because the two counts are
    // compared.
    return {
        {"base_info", ChaBlock::kBaseInfo, Appearance()},
        {"look_full", ChaBlock::kLookInfo, BodyLook(stNetLookInfo::kSynFull)},
        {"look_short", ChaBlock::kLookInfo, BodyLook(stNetLookInfo::kSynShort)},
        {"look_ship", ChaBlock::kLookInfo, ShipLook()},
        {"pk_ctrl", ChaBlock::kPKCtrl, GateMessage(kAnyCmd).Byte(3)},
        {"side_info", ChaBlock::kSideInfo, GateMessage(kAnyCmd).Byte(2)},
        {"append_look", ChaBlock::kAppendLook, GateMessage(kAnyCmd).Short(5).Byte(1).Short(0).Short(8).Byte(0).Short(0)},
        {"entity_event", ChaBlock::kEntityEvent, GateMessage(kAnyCmd).Long(77).Byte(1).Short(12).String("door")},
        {"attr", ChaBlock::kAttr, GateMessage(kAnyCmd).Byte(0).Short(2).Byte(1).Long(500).Byte(74).Long(9)},
        {"skill_bag", ChaBlock::kSkillBag, SkillBag()},
        {"skill_state", ChaBlock::kSkillState, SkillStates()},
        {"kitbag", ChaBlock::kKitbag, LicenceBag()},
        {"shortcut", ChaBlock::kShortcut, GateMessage(kAnyCmd).Raw(Bytes(36 * 3, 1))},
        {"equip_energy", ChaBlock::kEquipEnergy, GateMessage(kAnyCmd).Raw(Bytes(20, 2))},
    };
}

// The reader's number and the block, as the fuzz target takes them.
std::string FuzzInput(ChaBlock block, std::string_view fields)
{
    const auto number = static_cast<uint16_t>(block);
    // The number goes in high byte first: a reader numbered 3 gives the bytes 0 and 3. The braces
    // matter, as they list two characters; parentheses would mean a count and a fill character.
    std::string input{static_cast<char>(number >> 8), static_cast<char>(number & 0xFF)};
    return input.append(fields);
}

// Hands back the packet as the reader left it, so a caller can check that nothing remains and that
// no read ran past the end.
RPacket ReadFuzzInput(NetIF& net, const std::string& input)
{
    return ReadChaBlockFuzzInput(net, reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

} // namespace

TEST_F(NetChaReadersTest, EachBlockCutOrFlippedAnywhereReadsWithoutHarm)
{
    // Needed for the bag sample: without the licence's record its third long would not be taken,
    // and the block would not be read to its end.
    const ItemTable items;
    for (const BlockSample& sample : BlockSamples()) {
        SCOPED_TRACE(sample.name);
        const Bytes fields = FieldsOf(sample.message);
        const std::string valid(fields.begin(), fields.end());
        RPacket whole = ReadFuzzInput(Net(), FuzzInput(sample.block, valid));
        EXPECT_EQ(whole.RemainLength(), 0u) << "the sample is one whole block";
        EXPECT_FALSE(whole.IsBad());
        // Each copy is read from a buffer of its own length, so a read past
        // it shows under the address sanitizer.
        testsupport::ForEachDamagedCopy(valid, [&](std::string_view copy) {
            // The result is dropped on purpose. A damaged copy may leave the packet bad or with
            // bytes left over; what counts is that the reader returns.
            ReadFuzzInput(Net(), FuzzInput(sample.block, copy));
        });
    }
}

TEST_F(NetChaReadersTest, EverySavedFuzzSeedIsOneWholeBlock)
{
    const ItemTable items;
    // GIX_SOURCE_DIR has to be defined by the build. If the folder is missing, the iterator throws
    // and the test fails instead of passing with no seeds.
    const std::filesystem::path corpus = std::filesystem::path(GIX_SOURCE_DIR) / "fuzz/corpus/cha_readers";
    int seeds = 0;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(corpus)) {
        SCOPED_TRACE(entry.path().filename().string());
        RPacket packet = ReadFuzzInput(Net(), testsupport::ReadFile(entry.path().string()));
        EXPECT_EQ(packet.RemainLength(), 0u);
        EXPECT_FALSE(packet.IsBad());
        ++seeds;
    }
    // Catches a seed that is missing or left over. Only the number is compared, not the bytes, so
    // a changed sample needs its file saved again by hand.
    EXPECT_EQ(seeds, static_cast<int>(BlockSamples().size()));
}
