// The test gate's trade partner (GateTrade.h).
#include "tools/gate/Gate.h"
#include "tools/gate/GateGroup.h"
#include "tools/gate/GateTrade.h"

#include <vector>

namespace gixgate {
namespace {

constexpr uint16_t kTradeRequest = 312;
constexpr uint16_t kTradeAccept = 313;
constexpr uint16_t kTradeCancel = 315;
constexpr uint16_t kTradeItem = 316;
constexpr uint16_t kTradeValidate = 317;
constexpr uint16_t kTradeConfirm = 318;
constexpr uint16_t kTradeMoney = 319;
constexpr uint16_t kBoothSetup = 330;
constexpr uint16_t kBoothClose = 333;
constexpr uint16_t kBoothClosed = 857;
constexpr uint16_t kBoothRunning = 858;

constexpr uint16_t kTrade = 811;
constexpr uint16_t kSubRequest = 812;
constexpr uint16_t kSubCancel = 813;
constexpr uint16_t kSubItem = 814;
constexpr uint16_t kSubStart = 815;
constexpr uint16_t kSubValidate = 816;
constexpr uint16_t kSubConfirm = 817;
constexpr uint16_t kSubResult = 818;
constexpr uint16_t kSubMoney = 819;

constexpr uint8_t kOperationRemove = 3;
constexpr uint8_t kOperationAdd = 4;
constexpr uint8_t kTradeSucceeded = 7;
constexpr uint16_t kLicenceKind = 43;
constexpr uint16_t kPlainKind = 1;
// The sample bag of the player: a sword in cell 0, apples in cell 1.
constexpr int16_t kSampleBag[] = {1, 2};

GateMessage Sub(uint16_t sub) { return GateMessage(kTrade).Short(sub); }

// A plain item: durability, energy, forge level, valid, two parameters and
// the five attribute pairs.
GateMessage PlainItem(uint32_t owner, int16_t itemId, uint8_t bagCell, uint8_t tradeCell, uint8_t count)
{
    GateMessage item = Sub(kSubItem);
    item.Long(owner).Byte(kOperationAdd).Short(static_cast<uint16_t>(itemId)).Byte(bagCell).Byte(tradeCell);
    item.Byte(count).Short(kPlainKind).Short(90).Short(100).Short(5).Short(10).Byte(2).Byte(1).Long(7).Long(8);
    item.Byte(1);
    for (uint16_t attr = 1; attr <= 5; ++attr)
        item.Short(attr).Short(static_cast<uint16_t>(attr * 10));
    return item;
}

GateMessage LicenceItem(uint32_t owner, uint8_t tradeCell)
{
    GateMessage item = Sub(kSubItem);
    item.Long(owner).Byte(kOperationAdd).Short(static_cast<uint16_t>(kGateTradeLicence)).Byte(5).Byte(tradeCell);
    item.Byte(1).Short(kLicenceKind).Byte(1).String(kGateTradeBoatName).Short(1).Short(2);
    for (uint32_t i = 0; i < 10; ++i)
        item.Long(100 + i);
    return item.Byte(3).Byte(4).Long(99);
}

// The trade opens and the partner fills and locks his side.
std::vector<GateMessage> Open(uint32_t asker, uint32_t accepter)
{
    return {Sub(kSubStart).Byte(0).Long(asker).Long(accepter),
            PlainItem(kGateTradePartnerID, kGateTradeSword, 0, 0, 1),
            LicenceItem(kGateTradePartnerID, 1),
            Sub(kSubMoney).Long(kGateTradePartnerID).Long(kGateTradeMoney),
            Sub(kSubValidate).Long(kGateTradePartnerID)};
}

bool IsPartner(GatePacket& packet)
{
    packet.Byte();
    return packet.Long() == kGateTradePartnerID;
}

} // namespace

void Gate::_InstallTradeHandlers()
{
    m_handlers[kTradeRequest] = [](GatePacket& packet) {
        return IsPartner(packet) ? Open(kGroupSelfID, kGateTradePartnerID) : std::vector<GateMessage>{};
    };
    m_handlers[kTradeAccept] = [](GatePacket& packet) {
        return IsPartner(packet) ? Open(kGateTradePartnerID, kGroupSelfID) : std::vector<GateMessage>{};
    };
    m_handlers[kTradeCancel] = [](GatePacket& packet) {
        if (!IsPartner(packet))
            return std::vector<GateMessage>{};
        return std::vector<GateMessage>{Sub(kSubCancel).Long(kGroupSelfID)};
    };
    m_handlers[kTradeItem] = [](GatePacket& packet) {
        if (!IsPartner(packet))
            return std::vector<GateMessage>{};
        const uint8_t operation = packet.Byte();
        const uint8_t tradeCell = packet.Byte();
        const uint8_t bagCell = packet.Byte();
        const uint8_t count = packet.Byte();
        if (operation == kOperationRemove)
            return std::vector<GateMessage>{
                Sub(kSubItem).Long(kGroupSelfID).Byte(kOperationRemove).Byte(bagCell).Byte(tradeCell).Byte(0)};
        if (operation != kOperationAdd || bagCell >= std::size(kSampleBag))
            return std::vector<GateMessage>{};
        return std::vector<GateMessage>{PlainItem(kGroupSelfID, kSampleBag[bagCell], bagCell, tradeCell, count)};
    };
    m_handlers[kTradeMoney] = [](GatePacket& packet) {
        if (!IsPartner(packet))
            return std::vector<GateMessage>{};
        packet.Byte();
        return std::vector<GateMessage>{Sub(kSubMoney).Long(kGroupSelfID).Long(packet.Long())};
    };
    m_handlers[kTradeValidate] = [](GatePacket& packet) {
        if (!IsPartner(packet))
            return std::vector<GateMessage>{};
        return std::vector<GateMessage>{Sub(kSubValidate).Long(kGroupSelfID)};
    };
    m_handlers[kTradeConfirm] = [](GatePacket& packet) {
        if (!IsPartner(packet))
            return std::vector<GateMessage>{};
        return std::vector<GateMessage>{Sub(kSubConfirm).Long(kGroupSelfID), Sub(kSubConfirm).Long(kGateTradePartnerID),
                                        Sub(kSubResult).Byte(kTradeSucceeded)};
    };
    // The player's own stall runs at once and comes down at once.
    m_handlers[kBoothSetup] = [](GatePacket&) {
        return std::vector<GateMessage>{GateMessage(kBoothRunning).Long(0)};
    };
    m_handlers[kBoothClose] = [](GatePacket&) {
        return std::vector<GateMessage>{GateMessage(kBoothClosed).Long(0)};
    };
}

bool Gate::TradePartnerAsks() { return Send(Sub(kSubRequest).Byte(0).Long(kGateTradePartnerID)); }

} // namespace gixgate
