// The parser of the server's trade message (811): a short sub-kind, then
// the fields of that sub-kind. Sub-kinds outside 812-819 are dropped.
#include "net/NetCommands.h"
#include "net/NetParsers.h"
#include "net/NetTrade.h"

#include "base/LG.h"
#include "tables/LookRecord.h"

#include <algorithm>
#include <cstring>

namespace {

// Operation bytes as they arrive in an item change; other values go to NetTradeBadOperation.
enum TradeItemOperation : uint8_t { kRemoveItem = 3, kAddItem = 4 };

// An item of this kind is followed by a boat's fields instead of an item instance.
constexpr int16_t kBoatLicenceKind = 43;
// The one result byte that means success; SC_Trade takes any other value as a failure.
constexpr uint8_t kTradeSuccess = 7;

void ReadBoat(RPacket& packet, stNetTradeBoat& boat)
{
    const char* name = packet.ReadString();
    // A longer name is cut to kNameBytes. The terminator comes on top of that, so szName must have
    // room for kNameBytes + 1 bytes.
    const size_t kept = std::min(std::strlen(name), stNetTradeBoat::kNameBytes);
    std::memcpy(boat.szName, name, kept);
    boat.szName[kept] = '\0';
    // The three loops take their counts from the arrays, so the array sizes are part of the wire
    // layout: resizing one shifts every field read after it.
    for (uint16_t& value : boat.sValue)
        value = packet.ReadShort();
    for (uint32_t& value : boat.lValue)
        value = packet.ReadLong();
    for (uint8_t& value : boat.chValue)
        value = packet.ReadChar();
    boat.lLast = packet.ReadLong();
}

// Reads the fields strictly in wire order into an item the caller has already prepared with its id
// and count.
void ReadItemInstance(RPacket& packet, stItemInstance& item)
{
    item.sEndure[0] = static_cast<int16_t>(packet.ReadShort());
    item.sEndure[1] = static_cast<int16_t>(packet.ReadShort());
    item.sEnergy[0] = static_cast<int16_t>(packet.ReadShort());
    item.sEnergy[1] = static_cast<int16_t>(packet.ReadShort());
    item.chForgeLv = static_cast<int8_t>(packet.ReadChar());
    // Kept aside until the end; any nonzero byte is stored as 1.
    const bool valid = packet.ReadChar() != 0;
    const int32_t param0 = static_cast<int32_t>(packet.ReadLong());
    const int32_t param1 = static_cast<int32_t>(packet.ReadLong());
    item.SetParam(0, param0);
    item.SetParam(1, param1);
    // The attribute pairs are on the wire only when this flag is nonzero. Without them sInstAttr
    // keeps what the caller put there.
    if (packet.ReadChar() != 0)
        for (auto& attr : item.sInstAttr) {
            attr[0] = static_cast<int16_t>(packet.ReadShort());
            attr[1] = static_cast<int16_t>(packet.ReadShort());
        }
    item.bValid = valid ? 1 : 0;
    item.bChange = 0;
}

// Reads an item laid into the trade. The item kind decides which layout follows, so it has to be
// read before anything else can be.
void ReadAddedItem(RPacket& packet, uint32_t chaId)
{
    const int16_t itemId = static_cast<int16_t>(packet.ReadShort());
    // The bag cell comes first on the wire, while the NetTrade calls take the trade cell first;
    // swapping the two reads would exchange the cells.
    const uint8_t bagCell = packet.ReadChar();
    const uint8_t tradeCell = packet.ReadChar();
    const uint8_t count = packet.ReadChar();
    const int16_t itemKind = static_cast<int16_t>(packet.ReadShort());
    if (itemKind == kBoatLicenceKind) {
        // A zero flag means no boat data follows, and the item is then not reported at all.
        if (packet.ReadChar() == 0)
            return;
        stNetTradeBoat boat{};
        ReadBoat(packet, boat);
        NetTradeBoatItem(chaId, itemId, tradeCell, count, bagCell, boat);
        return;
    }
    stItemInstance item{};
    item.sID = itemId;
    item.sNum = count;
    ReadItemInstance(packet, item);
    NetTradeItem(chaId, itemId, tradeCell, count, bagCell, item);
}

void ReadItemChange(RPacket& packet)
{
    const uint32_t chaId = packet.ReadLong();
    const uint8_t operation = packet.ReadChar();
    switch (operation) {
    case kRemoveItem: {
        const uint8_t bagCell = packet.ReadChar();
        const uint8_t tradeCell = packet.ReadChar();
        // One more byte of this operation, read and not used.
        packet.ReadChar();
        NetTradeRemoveItem(chaId, tradeCell, bagCell);
        break;
    }
    case kAddItem:
        ReadAddedItem(packet, chaId);
        break;
    default:
        // The layout of an unknown operation is not known, so its remaining bytes stay unread.
        NetTradeBadOperation(operation);
        break;
    }
}

} // namespace

int SC_Trade(RPacket& packet)
{
    const uint16_t sub = packet.ReadShort();
    switch (sub) {
    case CMD_SC_TRADE_REQUEST: {
        // Kept in a variable because C++ does not fix the order in which arguments are evaluated;
        // two reads inside one call could swap the fields. The start and money cases do the same.
        const uint8_t kind = packet.ReadChar();
        NetTradeRequest(kind, packet.ReadLong());
        break;
    }
    case CMD_SC_TRADE_CANCEL:
        NetTradeCancel(packet.ReadLong());
        break;
    case CMD_SC_TRADE_ITEM:
        ReadItemChange(packet);
        break;
    case CMD_SC_TRADE_START: {
        const uint8_t kind = packet.ReadChar();
        const uint32_t asker = packet.ReadLong();
        NetTradeStart(kind, asker, packet.ReadLong());
        break;
    }
    case CMD_SC_TRADE_VALIDATE:
        NetTradeValidate(packet.ReadLong());
        break;
    case CMD_SC_TRADE_CONFIRM:
        NetTradeConfirm(packet.ReadLong());
        break;
    case CMD_SC_TRADE_RESULT:
        if (packet.ReadChar() == kTradeSuccess)
            NetTradeSuccess();
        else
            NetTradeFailed();
        break;
    case CMD_SC_TRADE_MONEY: {
        const uint32_t chaId = packet.ReadLong();
        NetTradeMoney(chaId, packet.ReadLong());
        break;
    }
    default:
        LG("protocol", "trade message of sub-kind %u dropped\n", sub);
        break;
    }
    // A dropped sub-kind also returns 1, the same as a handled one.
    return 1;
}
