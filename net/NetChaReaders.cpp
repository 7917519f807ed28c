/*
 * Decodes the pieces of a character's record from a packet into plain structures and logs them on
 * the character's channel. The fields carry no lengths or tags, so each reader must take exactly
 * the bytes its form has, even for values it drops; one read too many or too few would shift
 * everything after it. ReadChaBaseInfo reads the leading fields, gets the log channel from the
 * world id and name, and then runs the piece readers in the order of the packet. Items come in
 * three forms: short and full for looks, and a separate one for the bag.
 */
#include "net/NetChaReaders.h"

#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "net/CChaLogTable.h"
#include "net/NetChaSync.h"
#include "platform/Tick.h"
#include "tables/CItemRecordSet.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The pose id followed by six ship parts.
constexpr int kShipParts = 7;
constexpr int kSkillBagHeaderText = 310;
constexpr int kSkillStateHeaderText = 311;
constexpr int kAttrHeaderText = 312;
constexpr int kBagCellText = 313;
constexpr int kBagItemText = 314;
constexpr int kNoItemRecordText = 315;
constexpr int kBagParamText = 316;
constexpr int kBagAttrText = 317;
constexpr int kBagFullChannelText = 318;
constexpr int kBagFullText = 319;
constexpr int kBagCountText = 320;
constexpr int kShortCutText = 321;
constexpr int16_t kShipLicenceType = 43;

// Gives back the sign that ReadShort drops: 0xFFFF becomes -1, a value that ends the list in
// ReadChaKitbag.
int16_t ReadSigned(RPacket& packet) { return static_cast<int16_t>(packet.ReadShort()); }

void ReadShipLook(RPacket& packet, stNetChangeChaPart& look, const char* log)
{
    uint16_t parts[kShipParts];
    for (uint16_t& part : parts)
        part = packet.ReadShort();
    static_assert(sizeof(parts) <= sizeof(stItemInstance));
    // A ship has no worn items, so its seven shorts (14 bytes) are laid over the start of the
    // first item slot. That slot must not be read as an item for a ship, and the assert above
    // keeps the copy inside it.
    std::memcpy(&look.SLink[0], parts, sizeof(parts));
    LG(log, "===Recieve(Look):\tTick:[%u]\n", platform::GetTickCount());
    LG(log, "TypeID:%d, PoseID:%d\n", look.sTypeID, parts[0]);
    LG(log, "\tPart: Boat:%u, Header:%u, Body:%u, Engine:%u, Cannon:%u, Equipment:%u\n", parts[1], parts[2],
       parts[3], parts[4], parts[5], parts[6]);
}

// Count, durability and energy pairs, forge level and the valid flag.
void ReadItemCounts(RPacket& packet, stItemInstance& item)
{
    item.sNum = ReadSigned(packet);
    item.sEndure[0] = ReadSigned(packet);
    item.sEndure[1] = ReadSigned(packet);
    item.sEnergy[0] = ReadSigned(packet);
    item.sEnergy[1] = ReadSigned(packet);
    item.chForgeLv = static_cast<int8_t>(packet.ReadChar());
    item.SetValid(packet.ReadChar() != 0);
}

// An item id of 0 is the whole entry: no more bytes follow, and the slot is cleared so that no
// earlier item shows through.
void ReadSlot(RPacket& packet, stItemInstance& item, uint8_t synType)
{
    const int16_t id = ReadSigned(packet);
    if (id == 0) {
        std::memset(static_cast<void*>(&item), 0, sizeof(item));
        return;
    }
    item.sID = id;
    // The short form has one durability, one energy and the valid flag. The count, the second
    // values, the forge level and the attributes are not sent, and the slot keeps what it held.
    if (synType == stNetLookInfo::kSynShort) {
        item.sEndure[0] = ReadSigned(packet);
        item.sEnergy[0] = ReadSigned(packet);
        item.SetValid(packet.ReadChar() != 0);
        return;
    }
    ReadItemInstance(packet, item);
}

void ReadBodyLook(RPacket& packet, stNetLookInfo& info, const char* log)
{
    stNetChangeChaPart& look = info.SLook;
    look.sHairID = ReadSigned(packet);
    // The slot form depends on chSynType, which ReadChaLookInfo has to read before it calls this.
    for (stItemInstance& item : look.SLink)
        ReadSlot(packet, item, info.chSynType);
    LG(log, "===Recieve(Look)\tTick:[%u]\n", platform::GetTickCount());
    LG(log, "TypeID:%d, HairID:%d\n", look.sTypeID, look.sHairID);
    for (const stItemInstance& item : look.SLink)
        LG(log, "\tLink: %d\n", item.sID);
}

} // namespace

// Reads what follows the item id; the caller reads and stores the id itself. Two flags open
// optional tails: first the two parameters, then the attributes. A zero in the first flag ends the
// item there, so the second flag is not in the packet either, and parts not sent keep their old
// values in the item.
void ReadItemInstance(RPacket& packet, stItemInstance& item)
{
    ReadItemCounts(packet, item);
    if (packet.ReadChar() == 0)
        return;
    item.SetParam(0, static_cast<int32_t>(packet.ReadLong()));
    item.SetParam(1, static_cast<int32_t>(packet.ReadLong()));
    if (packet.ReadChar() == 0)
        return;
    for (auto& attr : item.sInstAttr) {
        attr[0] = ReadSigned(packet);
        attr[1] = ReadSigned(packet);
    }
}

void ReadChaSideInfo(RPacket& packet, stNetChaSideInfo& side, const char* log)
{
    side.chSideID = packet.ReadChar();
    LG(log, "===Recieve(SideInfo)\tTick:[%u]\n", platform::GetTickCount());
    LG(log, "\tSideID: %d\n", side.chSideID);
    LG(log, "\n");
}

void ReadEntityEvent(RPacket& packet, stNetEvent& event, const char* log)
{
    event.lEntityID = packet.ReadLong();
    event.chEventType = packet.ReadChar();
    event.usEventID = packet.ReadShort();
    // The pointer from ReadString is kept, not a copy of the text, so the name is usable just as
    // long as the memory behind it. BindTo hands it on to the event entity.
    event.cszEventName = packet.ReadString();
    // The fields are read before this test, so a caller without a log channel still leaves the
    // packet at the right place.
    if (!log || !*log)
        return;
    LG(log, "===Recieve(Event)\tTick:[%u]\n", platform::GetTickCount());
    LG(log, "\tEntityID: %u, EventID: %u, EventName: %s\n", event.lEntityID, event.usEventID, event.cszEventName);
    LG(log, "\n");
}

void ReadChaPKCtrl(RPacket& packet, stNetPKCtrl& pk, const char* log)
{
    const uint8_t flags = packet.ReadChar();
    // Bit 1 is PK and bit 2 the gymkhana: a byte of 3 sets both, 2 the gymkhana alone.
    pk.bInGymkhana = (flags & 2) != 0;
    pk.bInPK = (flags & 1) != 0;
    LG(log, "===Recieve(PKCtrl)\tTick:[%u]\n", platform::GetTickCount());
    LG(log, "\tInGymkhana: %d, InPK: %d\n", pk.bInGymkhana, pk.bInPK);
    LG(log, "\n");
}

void ReadChaAppendLook(RPacket& packet, stNetAppendLook& look, const char* log)
{
    for (int i = 0; i < stNetAppendLook::kParts; ++i) {
        look.sLookID[i] = packet.ReadShort();
        // The flag byte follows a non-zero id only, and the short-circuit keeps it from being read
        // after a 0. Ids 5, 0, 0, 0 take 2+1+2+2+2 = 9 bytes; reading the flag each time would eat
        // into the next piece.
        look.bValid[i] = look.sLookID[i] != 0 && packet.ReadChar() != 0;
    }
    LG(log, "===Recieve(Append Look)\tTick:[%u]\n", platform::GetTickCount());
    LG(log, "\tAppend Look:%d(%d), %d(%d), %d(%d), %d(%d)\n", look.sLookID[0], look.bValid[0], look.sLookID[1],
       look.bValid[1], look.sLookID[2], look.bValid[2], look.sLookID[3], look.bValid[3]);
    LG(log, "\n");
}

void ReadChaLookInfo(RPacket& packet, stNetLookInfo& look, const char* log)
{
    look.chSynType = packet.ReadChar();
    look.SLook.sTypeID = ReadSigned(packet);
    // 1 marks a ship look; any other value is read as a body with hair and items.
    if (packet.ReadChar() == 1)
        ReadShipLook(packet, look.SLook, log);
    else
        ReadBodyLook(packet, look, log);
    LG(log, "\n");
}

void ReadChaShortcut(RPacket& packet, stNetShortCut& shortcut, const char* log)
{
    LG(log, "===Recieve(Update Shortcut):\tTick:[%u]\n", platform::GetTickCount());
    for (int i = 0; i < stNetShortCut::kShortCutNum; ++i) {
        shortcut.chType[i] = static_cast<int8_t>(packet.ReadChar());
        shortcut.byGridID[i] = ReadSigned(packet);
        LG(log, "%s", FormatMessageText(Text(kShortCutText), shortcut.chType[i], shortcut.byGridID[i]).c_str());
    }
}

void ReadChaEquipEnergy(RPacket& packet, stNetEquipEnergy& energy, const char* /*log*/)
{
    // The packet has no count: one short is read for each slot of the array, so its size must
    // match what the server sends.
    for (int16_t& value : energy.sEnergy)
        value = ReadSigned(packet);
}

namespace {

void LogChaAttr(const char* log, const stNetChaAttr& attr)
{
    LG(log, "Syn Character Attr: Count=%d\t, Type:%d\tTick:[%u]\n", attr.sNum, attr.chType, platform::GetTickCount());
    LG(log, "%s", Text(kAttrHeaderText));
    for (int i = 0; i < attr.sNum; ++i)
        LG(log, "\t%d\t%d\n", attr.SEff[i].btAttr, attr.SEff[i].lValue);
    LG(log, "\n");
}

} // namespace

void ReadChaAttr(RPacket& packet, stNetChaAttr& attr, const char* log)
{
    attr.chType = packet.ReadChar();
    const int16_t count = ReadSigned(packet);
    attr.sNum = 0;
    // The loop runs to the sent count and not to the room in the array, so surplus pairs are read
    // and dropped and the packet stays in step. A negative count reads nothing.
    for (int i = 0; i < count; ++i) {
        const uint8_t id = packet.ReadChar();
        const int32_t value = static_cast<int32_t>(packet.ReadLong());
        if (attr.sNum < stNetChaAttr::kMaxAttr)
            attr.SEff[attr.sNum++] = {id, value};
    }
    if (count > stNetChaAttr::kMaxAttr)
        LG("protocol", "attribute list of %d pairs: the %d beyond %d are dropped\n", count,
           count - stNetChaAttr::kMaxAttr, stNetChaAttr::kMaxAttr);
    // Skips the formatting of the whole list when logging is off.
    if (LG_IsOn())
        LogChaAttr(log, attr);
}

namespace {

// Skill ID, state, level, three shorts, a long and the kind.
constexpr uint32_t kSkillEntryMinBytes = 16;

void ReadSkillBagEntry(RPacket& packet, stNetSkillBag::Entry& entry)
{
    // Clears the entry first, so one of kind 0, which has no parameters in the packet, is left
    // with zeros and not old values.
    entry = {};
    entry.sID = ReadSigned(packet);
    entry.chState = packet.ReadChar();
    entry.chLv = packet.ReadChar();
    for (int16_t& value : entry.sValue)
        value = ReadSigned(packet);
    entry.lValue = static_cast<int32_t>(packet.ReadLong());
    entry.sKind = ReadSigned(packet);
    if (entry.sKind == 0)
        return;
    for (int16_t& param : entry.sParam)
        param = ReadSigned(packet);
}

// The kind, then its parameters when it has any: "3,120,0,0".
std::string KindText(const stNetSkillBag::Entry& entry)
{
    std::string text = std::to_string(entry.sKind);
    if (entry.sKind == 0)
        return text;
    for (int16_t param : entry.sParam)
        text += "," + std::to_string(param);
    return text;
}

} // namespace

bool ReadChaSkillBag(RPacket& packet, stNetSkillBag& bag, const char* log)
{
    bag.sDefSkill = packet.ReadShort();
    // The default skill is passed on at once, before the entries of the bag are read.
    NetDefaultSkill(bag.sDefSkill);
    bag.chType = packet.ReadChar();
    const int16_t count = ReadSigned(packet);
    // An upper limit on the entries, taken from the bytes left: 100 bytes give 100 / 16 = 6.
    // Entries with parameters are longer, so fewer may really fit.
    const int room = static_cast<int>(packet.RemainLength() / kSkillEntryMinBytes);
    if (count > room)
        LG("protocol", "skill bag of %d entries: the packet holds at most %d, the rest are dropped\n", count, room);
    // The clamp keeps a wrong count from sizing the vector: with room for 6, a count of 10 gives 6
    // entries and a count of -1 gives none.
    bag.SBag.resize(static_cast<size_t>(std::clamp<int>(count, 0, room)));
    for (stNetSkillBag::Entry& entry : bag.SBag)
        ReadSkillBagEntry(packet, entry);

    LG(log, "Syn Skill Bag, Type:%d,\tTick:[%u]\n", bag.chType, platform::GetTickCount());
    LG(log, "%s", Text(kSkillBagHeaderText));
    for (const stNetSkillBag::Entry& e : bag.SBag)
        LG(log, "\t%4d\t%4d\t%4d\t%6d\t%6d\t%6d\t%18d\t%s\n", e.sID, e.chState, e.chLv, e.sValue[0], e.sValue[1],
           e.sValue[2], e.lValue, KindText(e).c_str());
    LG(log, "\n");
    return true;
}

void ReadChaSkillState(RPacket& packet, stNetSkillState& state, const char* log)
{
    state.chType = 0;
    const uint8_t count = packet.ReadChar();
    // Sized for 255, the largest count one byte can hold, so the loop below needs no bounds test.
    stNetSkillStateList::Entry entries[UINT8_MAX];
    for (int i = 0; i < count; ++i) {
        entries[i].chStateID = packet.ReadChar();
        entries[i].chStateLv = packet.ReadChar();
    }
    state.SState.Assign(entries, count);
    LG(log, "Syn Skill State: Num[%d]\tTick[%u]\n", count, platform::GetTickCount());
    LG(log, "%s", Text(kSkillStateHeaderText));
    for (int i = 0; i < count; ++i)
        LG(log, "\t%8d\t%4d\n", entries[i].chStateID, entries[i].chStateLv);
    LG(log, "\n");
}

namespace {

// The bag's form of an item after its id; a ship licence carries three
// parameter longs (the second first), any other item two.
void ReadBagItem(RPacket& packet, stItemInstance& item, bool shipLicence, const char* log)
{
    ReadItemCounts(packet, item);
    // The bag form sends the parameters without a flag before them, unlike ReadItemInstance. A
    // licence's third long is read and dropped to keep the packet in step.
    if (shipLicence) {
        item.SetParam(1, static_cast<int32_t>(packet.ReadLong()));
        item.SetParam(0, static_cast<int32_t>(packet.ReadLong()));
        packet.ReadLong();
    } else {
        item.SetParam(0, static_cast<int32_t>(packet.ReadLong()));
        item.SetParam(1, static_cast<int32_t>(packet.ReadLong()));
    }
    const bool hasAttr = packet.ReadChar() != 0;
    LG(log, "%s", FormatMessageText(Text(kBagItemText), item.sNum, item.sEndure[0], item.sEndure[1], item.sEnergy[0],
                                    item.sEnergy[1]).c_str());
    LG(log, "%s", FormatMessageText(Text(kBagParamText), item.GetParam(0)).c_str());
    if (!hasAttr)
        return;
    for (auto& attr : item.sInstAttr) {
        attr[0] = ReadSigned(packet);
        attr[1] = ReadSigned(packet);
        LG(log, "%s", FormatMessageText(Text(kBagAttrText), attr[0], attr[1]).c_str());
    }
}

} // namespace

void ReadChaKitbag(RPacket& packet, stNetKitbag& bag, const char* log)
{
    // The bag type is the caller's and not in the packet, so it is saved across the clearing of
    // the structure.
    const uint8_t bagType = bag.chBagType;
    std::memset(static_cast<void*>(&bag), 0, sizeof(bag));
    bag.chBagType = bagType;
    bag.chType = packet.ReadChar();
    // The cell count is sent with type 0 alone; for other types it stays 0 from the clearing
    // above.
    if (bag.chType == 0)
        bag.nKeybagNum = ReadSigned(packet);
    LG(log, "===Recieve(Update Kitbag):\tGridNum:%d\tType:%d\tTick:[%u]\n", bag.nKeybagNum, bag.chType,
       platform::GetTickCount());
    for (;;) {
        const int16_t gridId = ReadSigned(packet);
        // A negative cell id ends the list; there is no count in front of it.
        if (gridId < 0)
            break;
        // Tested after the end mark, so a bag of exactly kMaxEntries cells ends normally. With one
        // cell more, reading stops and the rest of the list stays unread in the packet.
        if (bag.nGridNum == stNetKitbag::kMaxEntries) {
            LG(Text(kBagFullChannelText), "%s",
               FormatMessageText(Text(kBagFullText), stNetKitbag::kMaxEntries + 1, stNetKitbag::kMaxEntries).c_str());
            break;
        }
        stNetKitbag::Entry& entry = bag.Grid[bag.nGridNum++];
        entry.sGridID = gridId;
        const int16_t itemId = ReadSigned(packet);
        LG(log, "%s", FormatMessageText(Text(kBagCellText), gridId, itemId).c_str());
        // An id below 1 means an emptied cell: nothing more is sent for it, but the entry stays in
        // the list with a zeroed item, so the change is still reported.
        if (itemId < 1)
            continue;
        const CItemRecord* record = GetItemRecordInfo(itemId);
        // The item's record decides which form is read. An id without a record is read in the
        // ordinary form and cleared afterwards, because its bytes have to be taken before the next
        // cell can be read.
        ReadBagItem(packet, entry.SItem, record && record->sType == kShipLicenceType, log);
        if (record) {
            entry.SItem.sID = itemId;
            continue;
        }
        LG("protocol", "bag cell %d: %s; the cell stays empty\n", gridId,
           FormatMessageText(Text(kNoItemRecordText), itemId).c_str());
        std::memset(static_cast<void*>(&entry.SItem), 0, sizeof(entry.SItem));
    }
    LG(log, "%s", FormatMessageText(Text(kBagCountText), bag.nGridNum).c_str());
}

namespace {

// Cuts by bytes, not by letters; a shorter text is kept whole.
std::string ShortName(const char* text) { return std::string(text).substr(0, stNetActorCreate::kShortNameChars); }

} // namespace

void ReadChaBaseInfo(RPacket& packet, stNetActorCreate& cha)
{
    // Starts from defaults, so nothing of an earlier record survives in a reused structure.
    cha = stNetActorCreate{};
    cha.lChaID = packet.ReadLong();
    cha.lWorldID = packet.ReadLong();
    cha.lCommID = packet.ReadLong();
    cha.strCommName = ShortName(packet.ReadString());
    cha.chGMLv = packet.ReadChar();
    cha.lHandle = packet.ReadLong();
    cha.chCtrlType = packet.ReadChar();
    // This name is kept as a pointer into ReadString's memory, while the texts around it are
    // copied into strings; the record's name must be used while that memory lasts.
    cha.szName = packet.ReadString();
    cha.strMottoName = packet.ReadString();
    cha.sIcon = ReadSigned(packet);
    cha.lGuildID = packet.ReadLong();
    cha.strGuildName = packet.ReadString();
    cha.strGuildMotto = packet.ReadString();
    cha.strStallName = ShortName(packet.ReadString());
    cha.sState = packet.ReadShort();
    cha.SPos[0] = static_cast<int32_t>(packet.ReadLong());
    cha.SPos[1] = static_cast<int32_t>(packet.ReadLong());
    cha.lUnnamed = static_cast<int32_t>(packet.ReadLong());
    cha.sAngle = ReadSigned(packet);
    cha.ulTeamLeaderID = packet.ReadLong();

    // The channel needs the world id and the name, so it is made here, once both are read and
    // before the piece readers that log to it.
    const char* log = g_ChaLogTable.Add(cha.lWorldID, cha.szName);
    ReadChaSideInfo(packet, cha.SSideInfo, log);
    ReadEntityEvent(packet, cha.SEvent, log);
    // The look has no fixed size: its form and the item ids inside it decide how many bytes it
    // takes, so the pieces after it can be found only by reading it in full.
    ReadChaLookInfo(packet, cha.SLookInfo, log);
    ReadChaPKCtrl(packet, cha.SPKCtrl, log);
    ReadChaAppendLook(packet, cha.SAppendLook, log);
    LG(log, "+++++++++++++Create(State: %u\tPos: [%d, %d]\n", cha.sState, cha.SPos[0], cha.SPos[1]);
    LG(log, "CtrlType:%d, TeamdID:%u\n", cha.chCtrlType, cha.ulTeamLeaderID);
}
