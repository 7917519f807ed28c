#include "NetFixture.h"

#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "net/CChaLogTable.h"
#include "net/NetChaReaders.h"

#include "support/DamagedCopies.h"
#include "support/SavedValue.h"
#include "support/ScopedLogDir.h"
#include "support/TextLines.h"

#include <cstring>
#include <string>
#include <vector>

using gixgate::Bytes;
using gixgate::GateMessage;

namespace {

constexpr uint16_t kAnyCmd = 504;
constexpr const char* kChannel = "Mira+7";

// The lines of the channel (its file name in lower case) without their time
// stamps.
std::vector<std::string> Trace()
{
    std::vector<std::string> lines;
    for (const std::string& line : testsupport::Lines(testsupport::ReadLog("mira+7"))) {
        const size_t end = line.find(']');
        lines.push_back(end == std::string::npos ? line : line.substr(end + 1));
    }
    return lines;
}

Bytes FieldsOf(const GateMessage& message)
{
    const Bytes frame = message.Frame();
    return Bytes(frame.begin() + gixgate::kFrameHead + 2, frame.end());
}

GateMessage& ItemInstance(GateMessage& m, uint16_t id)
{
    // count, durability pair, energy pair, forge, valid, params, attributes
    m.Short(id).Short(3).Short(90).Short(100).Short(40).Short(50).Byte(2).Byte(1);
    m.Byte(1).Long(0x01020304).Long(7).Byte(1);
    for (int i = 0; i < 5; ++i)
        m.Short(static_cast<uint16_t>(26 + i)).Short(static_cast<uint16_t>(i + 1));
    return m;
}

GateMessage BodyLook(uint8_t synType)
{
    GateMessage m(kAnyCmd);
    m.Byte(synType).Short(2).Byte(0).Short(2062);
    for (int slot = 0; slot < 10; ++slot) {
        if (slot % 3 == 1) {
            m.Short(0);
            continue;
        }
        const uint16_t id = static_cast<uint16_t>(100 + slot);
        if (synType == stNetLookInfo::kSynShort)
            m.Short(id).Short(55).Short(66).Byte(1);
        else
            ItemInstance(m, id);
    }
    return m;
}

GateMessage ShipLook() { return GateMessage(kAnyCmd).Byte(0).Short(1201).Byte(1).Short(9).Short(10).Short(11).Short(12).Short(13).Short(14).Short(15); }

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
    const stItemInstance zero{};
    EXPECT_EQ(std::memcmp(&look.SLook.SLink[1], &zero, sizeof(zero)), 0);
    EXPECT_EQ(std::memcmp(&look.SLook.SLink[4], &zero, sizeof(zero)), 0);

    const std::vector<std::string> trace = Trace();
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
    EXPECT_EQ(first.bValid, 1);
    EXPECT_EQ(first.bChange, 1);
}

TEST_F(NetChaReadersTest, SmallBlocksAndTheirTraces)
{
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
    EXPECT_EQ(append.sLookID[1], 0);
    EXPECT_TRUE(append.bValid[0]);
    EXPECT_FALSE(append.bValid[2]);
    EXPECT_TRUE(append.bValid[3]);

    const std::vector<std::string> trace = Trace();
    ASSERT_EQ(trace.size(), 12u);
    EXPECT_EQ(trace[1], "\tSideID: 3");
    EXPECT_EQ(trace[4], "\tEntityID: 77, EventID: 12, EventName: door");
    EXPECT_EQ(trace[7], "\tInGymkhana: 1, InPK: 0");
    EXPECT_EQ(trace[10], "\tAppend Look:5(1), 0(0), 8(0), 9(1)");
}

TEST_F(NetChaReadersTest, AnAttributeListBeyondItsRoomIsReadToItsEndAndTheRestDropped)
{
    const struct {
        int pairs;
        int kept;
        bool dropped;
    } kCases[] = {{0, 0, false}, {3, 3, false}, {74, 74, false}, {76, 74, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pairs);
        GateMessage m(kAnyCmd);
        m.Byte(1).Short(static_cast<uint16_t>(c.pairs));
        for (int i = 0; i < c.pairs; ++i)
            m.Byte(static_cast<uint8_t>(i)).Long(static_cast<uint32_t>(-i));
        m.Byte(0xEE);
        RPacket packet = ReceivedPacket(Net(), m);
        stNetChaAttr attr{};
        ReadChaAttr(packet, attr, kChannel);
        EXPECT_EQ(attr.sNum, c.kept);
        EXPECT_EQ(packet.ReadChar(), 0xEE) << "the packet stands after the block";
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
    bag.chBagType = 1;
    RPacket empty = ReceivedPacket(Net(), GateMessage(kAnyCmd).Byte(0).Short(24).Short(0xFFFF).Byte(0xEE));
    ReadChaKitbag(empty, bag, kChannel);
    EXPECT_EQ(bag.chBagType, 1) << "the message's flag stays";
    EXPECT_EQ(bag.nKeybagNum, 24);
    EXPECT_EQ(bag.nGridNum, 0);
    EXPECT_EQ(empty.ReadChar(), 0xEE);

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
    EXPECT_NE(testsupport::ReadLog("protocol").find(FormatMessageText(Text(319), 49, 48)), std::string::npos);
}

TEST_F(NetChaReadersTest, ABagItemWithoutAnItemRecordLeavesItsCellEmpty)
{
    GateMessage m(kAnyCmd);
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
    testsupport::SavedValue<CChaLogTable> table{g_ChaLogTable};
    g_ChaLogTable.Clear();
    GateMessage m(kAnyCmd);
    m.Long(1).Long(7).Long(99).String(std::string(40, 'c')).Byte(1).Long(0xABCD).Byte(1).String("Mira");
    m.String("motto").Short(3).Long(12).String("guild").String("guild motto").String(std::string(35, 's'));
    m.Short(4).Long(1500).Long(static_cast<uint32_t>(-250)).Long(5).Short(90).Long(33);
    m.Byte(2).Long(7).Byte(0).Short(0).String("");
    for (uint8_t byte : FieldsOf(ShipLook()))
        m.Byte(byte);
    m.Byte(1).Short(0).Short(0).Short(0).Short(0).Byte(0xEE);
    RPacket packet = ReceivedPacket(Net(), m);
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
    EXPECT_EQ(trace[0].rfind("===Recieve(SideInfo)", 0), 0u);
    EXPECT_EQ(trace[trace.size() - 2], "+++++++++++++Create(State: 4\tPos: [1500, -250]");
    EXPECT_EQ(trace.back(), "CtrlType:1, TeamdID:33");
}

TEST_F(NetChaReadersTest, DamagedBlocksReadWithoutHarm)
{
    const std::vector<Bytes> samples = {FieldsOf(BodyLook(0)), FieldsOf(BodyLook(1)), FieldsOf(ShipLook())};
    for (const Bytes& sample : samples) {
        const std::string_view valid(reinterpret_cast<const char*>(sample.data()), sample.size());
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
