#include "net/NetChaReaders.h"

#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "platform/Tick.h"

#include <cstring>

namespace {

constexpr int kShipParts = 7;
constexpr int kShortCutText = 321;

int16_t ReadSigned(RPacket& packet) { return static_cast<int16_t>(packet.ReadShort()); }

void ReadShipLook(RPacket& packet, stNetChangeChaPart& look, const char* log)
{
    uint16_t parts[kShipParts];
    for (uint16_t& part : parts)
        part = packet.ReadShort();
    static_assert(sizeof(parts) <= sizeof(stItemInstance));
    std::memcpy(&look.SLink[0], parts, sizeof(parts));
    LG(log, "===Recieve(Look):\tTick:[%u]\n", platform::GetTickCount());
    LG(log, "TypeID:%d, PoseID:%d\n", look.sTypeID, parts[0]);
    LG(log, "\tPart: Boat:%u, Header:%u, Body:%u, Engine:%u, Cannon:%u, Equipment:%u\n", parts[1], parts[2],
       parts[3], parts[4], parts[5], parts[6]);
}

void ReadSlot(RPacket& packet, stItemInstance& item, uint8_t synType)
{
    const int16_t id = ReadSigned(packet);
    if (id == 0) {
        std::memset(static_cast<void*>(&item), 0, sizeof(item));
        return;
    }
    item.sID = id;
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
    for (stItemInstance& item : look.SLink)
        ReadSlot(packet, item, info.chSynType);
    LG(log, "===Recieve(Look)\tTick:[%u]\n", platform::GetTickCount());
    LG(log, "TypeID:%d, HairID:%d\n", look.sTypeID, look.sHairID);
    for (const stItemInstance& item : look.SLink)
        LG(log, "\tLink: %d\n", item.sID);
}

} // namespace

void ReadItemInstance(RPacket& packet, stItemInstance& item)
{
    item.sNum = ReadSigned(packet);
    item.sEndure[0] = ReadSigned(packet);
    item.sEndure[1] = ReadSigned(packet);
    item.sEnergy[0] = ReadSigned(packet);
    item.sEnergy[1] = ReadSigned(packet);
    item.chForgeLv = static_cast<int8_t>(packet.ReadChar());
    item.SetValid(packet.ReadChar() != 0);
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
    event.cszEventName = packet.ReadString();
    if (!log || !*log)
        return;
    LG(log, "===Recieve(Event)\tTick:[%u]\n", platform::GetTickCount());
    LG(log, "\tEntityID: %u, EventID: %u, EventName: %s\n", event.lEntityID, event.usEventID, event.cszEventName);
    LG(log, "\n");
}

void ReadChaPKCtrl(RPacket& packet, stNetPKCtrl& pk, const char* log)
{
    const uint8_t flags = packet.ReadChar();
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
    for (int16_t& value : energy.sEnergy)
        value = ReadSigned(packet);
}
