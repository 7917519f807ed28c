// The parsers of the shipyard, booth, forge, make-equip and leave-countdown
// messages (548, 549, 833-841, 845, 847, 854-859, 937, 938). Texts are cut
// to their fields; a list longer than its record is read and dropped.
#include "net/NetParsers.h"
#include "net/NetShip.h"
#include "net/NetTextField.h"

#include "gui/controls/CItemCommand.h"
#include "tables/LookRecord.h"
#include "ui/CBoothMgr.h"
#include "ui/CExitCtrl.h"
#include "ui/CForgeMgr.h"
#include "ui/CMakeEquipMgr.h"

#include <algorithm>
#include <iterator>

namespace {

// The item kind that makes a booth entry carry a boat record instead of the plain item fields.
constexpr uint16_t kShipLicence = 43;
// One byte goes to the terminator, so a booth name keeps 32 bytes.
constexpr int kBoothNameSize = 33;
constexpr int kBoatNameSize = 64;
// A booth's boat name keeps 16 bytes.
constexpr int kShipNameSize = 17;

// The window byte of the update message. Values 1 and 3 go to the forge manager, and 2, 4 and 5 to
// the make-equip manager.
enum eForgeWindow : uint8_t { kForgeA = 1, kMakeA = 2, kForgeB = 3, kMakeB = 4, kMakeC = 5 };
enum eForgeResult : uint8_t { kResultClose = 0, kResultSuccess = 1, kResultFailed = 2 };
// Only this value asks the forge question; any other kind, 0 included, asks the make-equip one.
constexpr uint8_t kForgeQuestion = 1;

// One part of the ship: its choice, model word and name.
void ReadPart(RPacket& packet, uint8_t& choice, int32_t* word, char (&name)[64])
{
    // The order on the wire is choice, word, name. A null word means that the packet holds no word
    // for this part, so nothing is read for it and the name follows the choice directly.
    choice = packet.ReadChar();
    if (word)
        *word = static_cast<int32_t>(packet.ReadLong());
    CopyTextField(name, packet.ReadString());
}

// The ship information block; the boat's world id and its name are given
// back for 845.
void ReadBoatInfo(RPacket& packet, stNetBoatInfo& record, uint32_t& boatId, char (&boatName)[kBoatNameSize])
{
    // The reset comes first because a ship without parts leaves several fields unread; they must
    // not keep values of an earlier ship.
    record = {};
    boatId = packet.ReadLong();
    CopyTextField(boatName, packet.ReadString());
    CopyTextField(record.szFirst, packet.ReadString());
    CopyTextField(record.szSecond, packet.ReadString());
    CopyTextField(record.szThird, packet.ReadString());
    record.byHasParts = packet.ReadChar();
    record.sBaseValue = static_cast<int16_t>(packet.ReadShort());
    record.nModel[0] = static_cast<int32_t>(packet.ReadLong());
    CopyTextField(record.szBody, packet.ReadString());
    // With the flag at 0 the packet holds neither head, power nor the further model words, and the
    // sign part follows at once. Reading them anyway would shift every later field.
    if (record.byHasParts) {
        ReadPart(packet, record.byPart[stNetBoatInfo::kHead], &record.nModel[1], record.szHead);
        ReadPart(packet, record.byPart[stNetBoatInfo::kPower], &record.nModel[2], record.szPower);
        // The body, head and power words fill 0 to 2, and the loop goes on at 4. The packet has no
        // word for index 3, which keeps its value from the reset.
        for (int i = 4; i < stNetBoatInfo::kModelWords; ++i)
            record.nModel[i] = static_cast<int32_t>(packet.ReadLong());
    }
    // Sign and canon are sent with or without the parts flag, and have a choice and a name but no
    // model word.
    ReadPart(packet, record.byPart[stNetBoatInfo::kSign], nullptr, record.szSign);
    ReadPart(packet, record.byPart[stNetBoatInfo::kCanon], nullptr, record.szCanon);
    for (int32_t& value : record.nValue)
        value = static_cast<int32_t>(packet.ReadLong());
    record.sCapacity = static_cast<int16_t>(packet.ReadShort());
}

// Reads the whole block before it calls the handler, so the handler can't disturb the reading. The
// record and the name live on this stack frame: a handler that needs them after it returns must
// copy them.
template <typename Handler>
int ReadBoatInfoAnd(RPacket& packet, Handler handler)
{
    stNetBoatInfo record;
    uint32_t boatId = 0;
    char boatName[kBoatNameSize] = {};
    ReadBoatInfo(packet, record, boatId, boatName);
    handler(boatId, boatName, record);
    return 1;
}

void ReadShipData(RPacket& packet, GUI::stItemShipData& ship)
{
    ship = {};
    // The name is cut in a buffer of 17 bytes first and then copied whole, terminator and padding
    // zeros included, so szName must hold at least 17 characters.
    char name[kShipNameSize] = {};
    CopyTextField(name, packet.ReadString());
    std::copy(std::begin(name), std::end(name), ship.szName);
    ship.sShipType = packet.ReadShort();
    ship.sLevel = packet.ReadShort();
    // The order of this list is the order of the words in the packet; moving an entry assigns the
    // values to the wrong fields without any error.
    for (uint32_t* value : {&ship.dwExp, &ship.dwHp, &ship.dwMaxHp, &ship.dwSp, &ship.dwMaxSp, &ship.dwMinAttack,
                            &ship.dwMaxAttack, &ship.dwDefence, &ship.dwSpeed, &ship.dwShootSpeed})
        *value = packet.ReadLong();
    ship.btCargoUsed = packet.ReadChar();
    ship.btCargoCells = packet.ReadChar();
    ship.dwPrice = packet.ReadLong();
}

// Fills an item from its id and count, which the caller has already read, and then from the
// packet. The caller must stand exactly at the first endurance value.
void ReadItemData(RPacket& packet, uint16_t itemId, uint8_t count, stItemInstance& item)
{
    item = {};
    // Reset runs before the reads, so that the values sent by the server are written last.
    item.Reset(static_cast<int16_t>(itemId), count);
    // Both endurance values come before both energy values, each as a signed 16-bit number.
    for (int16_t* value : {&item.sEndure[0], &item.sEndure[1], &item.sEnergy[0], &item.sEnergy[1]})
        *value = static_cast<int16_t>(packet.ReadShort());
    item.chForgeLv = static_cast<int8_t>(packet.ReadChar());
    item.bValid = packet.ReadChar();
    item.SetParam(0, static_cast<int32_t>(packet.ReadLong()));
    item.SetParam(1, static_cast<int32_t>(packet.ReadLong()));
    // The flag tells whether attribute pairs follow. At 0 the packet has none, and the item keeps
    // the attributes it had after Reset.
    if (!packet.ReadChar())
        return;
    for (auto& attr : item.sInstAttr) {
        attr[0] = static_cast<int16_t>(packet.ReadShort());
        attr[1] = static_cast<int16_t>(packet.ReadShort());
    }
}

// One entry of another player's booth; a ship licence without its boat
// adds nothing.
void ReadBoothEntry(RPacket& packet)
{
    // These five fields open both sorts of entry; the kind, read last, decides how the rest is
    // laid out.
    const uint8_t cell = packet.ReadChar();
    const uint16_t itemId = packet.ReadShort();
    const uint8_t count = packet.ReadChar();
    const uint32_t price = packet.ReadLong();
    const uint16_t kind = packet.ReadShort();
    if (kind == kShipLicence) {
        // At 0 no ship record follows, so the entry ends here and the next one can be read from
        // this point.
        if (!packet.ReadChar())
            return;
        GUI::stItemShipData ship;
        ReadShipData(packet, ship);
        g_stBoothMgr.AddBoatItem(cell, itemId, count, price, ship);
        return;
    }
    stItemInstance item;
    ReadItemData(packet, itemId, count, item);
    g_stBoothMgr.AddItem(cell, itemId, count, price, item);
}

// Shared by the four open messages, which differ only in the type they pass. The type is set
// before the window is shown.
int OpenMakeEquip(int type)
{
    g_stMakeEquipMgr.SetType(type);
    g_stMakeEquipMgr.ShowMakeEquip(true);
    return 1;
}

// A close concerns the window alone and needs no character; success and failure are passed on with
// the character's id. Other results are ignored.
void ForgeResult(uint32_t chaId, uint8_t result)
{
    switch (result) {
    case kResultClose: g_stForgeMgr.ForgeClose(); break;
    case kResultSuccess: g_stForgeMgr.ForgeSuccess(chaId); break;
    case kResultFailed: g_stForgeMgr.ForgeFailed(chaId); break;
    default: break;
    }
}

// The make-equip twin of ForgeResult, with the same result codes but its own manager.
void MakeResult(uint32_t chaId, uint8_t result)
{
    switch (result) {
    case kResultClose: g_stMakeEquipMgr.MakeClose(); break;
    case kResultSuccess: g_stMakeEquipMgr.MakeSuccess(chaId); break;
    case kResultFailed: g_stMakeEquipMgr.MakeFailed(chaId); break;
    default: break;
    }
}

} // namespace

// Despite its name this opens a question: the value goes to the forge or the make-equip window,
// which asks the player about it.
int SC_ForgeResult(RPacket& packet)
{
    const uint8_t kind = packet.ReadChar();
    const int32_t value = static_cast<int32_t>(packet.ReadLong());
    if (kind == kForgeQuestion)
        g_stForgeMgr.ShowForgeAsk(value);
    else
        g_stMakeEquipMgr.ShowMakeAsk(value);
    return 1;
}

// Two bytes steer the message: the first picks the manager, the second the outcome. Window 3 with
// result 1, for example, ends in ForgeSuccess, and window 5 with result 2 in MakeFailed. An
// unknown window changes nothing, yet the message still counts as handled.
int SC_ForgeUpdate(RPacket& packet)
{
    const uint32_t chaId = packet.ReadLong();
    const uint8_t window = packet.ReadChar();
    const uint8_t result = packet.ReadChar();
    switch (window) {
    case kForgeA:
    case kForgeB: ForgeResult(chaId, result); break;
    case kMakeA:
    case kMakeB:
    case kMakeC: MakeResult(chaId, result); break;
    default: break;
    }
    return 1;
}

int SC_MakeEquipOpenKind4(RPacket& /*packet*/) { return OpenMakeEquip(4); }
int SC_MakeEquipOpenKind5(RPacket& /*packet*/) { return OpenMakeEquip(5); }
int SC_MakeEquipOpenKind2(RPacket& /*packet*/) { return OpenMakeEquip(2); }
int SC_MakeEquipOpenKind6(RPacket& /*packet*/) { return OpenMakeEquip(6); }

// Forging and milling share one window and differ only in the mode given to ShowForge.
int SC_ForgeOpen(RPacket& /*packet*/)
{
    g_stForgeMgr.ShowForge(true, GUI::CForgeMgr::kForging);
    return 1;
}

int SC_MillingOpen(RPacket& /*packet*/)
{
    g_stForgeMgr.ShowForge(true, GUI::CForgeMgr::kMilling);
    return 1;
}

// Opening and refreshing take the record alone; the boat's id and name are still read, since they
// stand before it in the packet.
int SC_ShipFormOpen(RPacket& packet)
{
    return ReadBoatInfoAnd(packet, [](uint32_t, const char*, const stNetBoatInfo& record) { NetShipFormOpen(record); });
}

int SC_ShipFormRefresh(RPacket& packet)
{
    return ReadBoatInfoAnd(packet,
                           [](uint32_t, const char*, const stNetBoatInfo& record) { NetShipFormRefresh(record); });
}

// The only one of the three that hands on the boat's id and name, so its handler takes all three
// arguments directly.
int SC_ShipFormOpenMode1(RPacket& packet) { return ReadBoatInfoAnd(packet, NetShipFormMode1); }

// Accepts the message without reading it or changing anything.
int SC_ShipUnused(RPacket& /*packet*/) { return 1; }

int SC_NpcShipList(RPacket& packet)
{
    const uint32_t npcId = packet.ReadLong();
    const uint8_t kind = packet.ReadChar();
    const int count = packet.ReadChar();
    // Zeroed, so that rows for which no name was sent hold empty strings.
    char names[kNpcShipNames][kNpcShipNameSize] = {};
    for (int i = 0; i < count; ++i) {
        const char* name = packet.ReadString();
        if (i < kNpcShipNames)
            CopyTextField(names[i], name);
    }
    NetNpcShipList(npcId, kind, count, names);
    return 1;
}

int SC_BoothInfo(RPacket& packet)
{
    const uint32_t ownerId = packet.ReadLong();
    const uint8_t count = packet.ReadChar();
    char name[kBoothNameSize] = {};
    CopyTextField(name, packet.ReadString());
    // The booth is opened before its entries are read, because AddItem and AddBoatItem name no
    // owner: they add to the booth that is open.
    g_stBoothMgr.OpenBooth(ownerId, name);
    // The count is the sender's claim. The loop also stops once a read has run past the packet, so
    // a short packet doesn't yield a row of made-up entries.
    for (int i = 0; i < count && !packet.IsBad(); ++i)
        ReadBoothEntry(packet);
    return 1;
}

// A sale matters only while a booth window is shown; otherwise the fields are read and dropped.
// The owner's id goes along with the cell and the count.
int SC_BoothUpdate(RPacket& packet)
{
    const uint32_t ownerId = packet.ReadLong();
    const uint8_t cell = packet.ReadChar();
    const uint8_t count = packet.ReadChar();
    if (g_stBoothMgr.IsShown())
        g_stBoothMgr.SoldItem(ownerId, cell, count);
    return 1;
}

// The server's word that the player's booth has been taken down; notice B confirms that it has
// been set up.
int SC_BoothNoticeA(RPacket& /*packet*/)
{
    g_stBoothMgr.PullStakesSuccess();
    return 1;
}

int SC_BoothNoticeB(RPacket& /*packet*/)
{
    g_stBoothMgr.SetupSuccess();
    return 1;
}

// Carries a character's world id and the name to show for its stall, apart from the booth window
// itself.
int SC_BoothName(RPacket& packet)
{
    const uint32_t worldId = packet.ReadLong();
    NetStallName(worldId, packet.ReadString());
    return 1;
}

// The number goes to the exit control unchanged, and SC_ExitCancelled stops the countdown it
// starts.
int SC_ExitCountdown(RPacket& packet)
{
    g_stExitCtrl.StartCountdown(packet.ReadLong());
    return 1;
}

int SC_ExitCancelled(RPacket& /*packet*/)
{
    g_stExitCtrl.StopCountdown();
    return 1;
}
