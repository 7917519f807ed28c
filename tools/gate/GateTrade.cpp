// The test gate's trade partner (GateTrade.h).
#include "tools/gate/Gate.h"
#include "tools/gate/GateBag.h"
#include "net/NetCommands.h"
#include "tools/gate/GateTrade.h"

#include "tools/gate/GateShip.h"
#include "tools/gate/GateWire.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace gixgate {
namespace {

constexpr uint16_t kPlainKind = 1;

// A ship licence as the partner offers it, with its boat, at its price.
GateMessage LicenceItem(uint32_t owner, const GateTradeGood& good, uint8_t tradeCell, uint32_t price)
{
    GateMessage item = TradeMessage(CMD_SC_TRADE_ITEM);
    // The partner's goods have no bag cell of their own here, so the trade cell is written in both
    // places.
    item.Long(owner).Byte(kOperationAdd).Short(static_cast<uint16_t>(good.itemId)).Byte(tradeCell).Byte(tradeCell);
    item.Byte(1).Short(kGateShipLicenceKind).Byte(1);
    PutShipData(item, good.shipName, good.shipLevel, price);
    return item;
}

// The trade opens and the partner fills his side, cell by cell, and locks
// it.
std::vector<GateMessage> Open(uint32_t asker, uint32_t accepter, uint32_t partner, const GateTradeOffer& offer,
                              const GateKeeper& keeper)
{
    // The asker is named first. The player's request passes the player as asker, his acceptance
    // passes the partner; the goods below are the partner's in both cases.
    std::vector<GateMessage> opening{TradeMessage(CMD_SC_TRADE_START).Byte(0).Long(asker).Long(accepter)};
    for (size_t cell = 0; cell < offer.goods.size(); ++cell) {
        const GateTradeGood& good = offer.goods[cell];
        const auto tradeCell = static_cast<uint8_t>(cell);
        // A good's place in the offer is its trade cell: the first goes to cell 0, the second to
        // cell 1. A ship name makes it a licence, which also carries the keeper's price; a plain
        // good is sent without one.
        opening.push_back(good.shipName.empty() ? TradeItemMessage(partner, good.itemId, tradeCell, tradeCell, 1)
                                                : LicenceItem(partner, good, tradeCell, keeper.Price(good.itemId)));
    }
    opening.push_back(TradeMessage(CMD_SC_TRADE_MONEY).Long(partner).Long(offer.money));
    opening.push_back(TradeMessage(CMD_SC_TRADE_VALIDATE).Long(partner));
    return opening;
}

// Reads the leading byte and the id off the packet, so a handler calls it once, before its own
// reads, which go on right behind the id.
bool IsPartner(GatePacket& packet, uint32_t partner)
{
    packet.Byte();
    return packet.Long() == partner;
}

// What the player puts on his side of the open trade: bag cell and count
// by trade cell, and money.
struct TradeOffer {
    std::mutex lock;
    // The key is the trade cell and the pair is bag cell, then count; a second item put on the
    // same trade cell replaces the first.
    std::map<uint8_t, std::pair<int, int>> items;
    uint32_t money = 0;

    // Takes the lock itself, and a std::mutex cannot be locked twice by one thread, so a caller
    // must not hold it.
    void Clear()
    {
        std::lock_guard<std::mutex> hold(lock);
        items.clear();
        money = 0;
    }
};

// The trade ends: the partner's side goes into the player's bag and the
// player's side out of it, as the ledger has them; a bag that lacks what
// the player offered, or the room for what he gets, fails the trade.
std::vector<GateMessage> Conclude(const std::shared_ptr<GateBag>& ledger, TradeOffer& offer,
                                  const GateTradeOffer& partners, uint32_t self, uint32_t partner)
{
    // The offer is copied out under its lock, which is released before Clear locks it again and
    // before the ledger is called.
    std::vector<std::pair<int, int>> given;
    uint32_t money = 0;
    {
        std::lock_guard<std::mutex> hold(offer.lock);
        for (const auto& [tradeCell, cellAndCount] : offer.items)
            given.push_back(cellAndCount);
        money = offer.money;
    }
    // Emptied before the outcome is known, so a failed trade leaves no offer behind either.
    offer.Clear();
    std::vector<GateMessage> replies{TradeMessage(CMD_SC_TRADE_CONFIRM).Long(self),
                                     TradeMessage(CMD_SC_TRADE_CONFIRM).Long(partner)};
    std::vector<GateItem> received;
    for (const GateTradeGood& good : partners.goods)
        received.push_back({good.itemId, 1, !good.shipName.empty()});
    // Both sides go to the ledger in one call, so one result decides the whole trade. Without a
    // ledger there is no result, and the trade fails just as it does when the exchange is refused.
    std::optional<std::vector<GateMessage>> exchanged =
        ledger ? ledger->Exchange(given, money, received, partners.money) : std::nullopt;
    // The result goes out ahead of the bag's changes. A failed trade sends three messages: the two
    // confirms and the result.
    replies.push_back(TradeMessage(CMD_SC_TRADE_RESULT).Byte(exchanged ? kTradeSucceeded : kTradeFailed));
    if (exchanged)
        replies.insert(replies.end(), exchanged->begin(), exchanged->end());
    return replies;
}

} // namespace

// The sub-command is the first value of a trade message; callers append the rest in the order the
// client reads it.
GateMessage TradeMessage(uint16_t sub) { return GateMessage(CMD_SC_TRADE).Short(sub); }

// A plain item: durability, energy, forge level, valid, two parameters and
// the five attribute pairs.
GateMessage TradeItemMessage(uint32_t owner, int16_t itemId, uint8_t bagCell, uint8_t tradeCell, uint8_t count)
{
    GateMessage item = TradeMessage(CMD_SC_TRADE_ITEM);
    item.Long(owner).Byte(kOperationAdd).Short(static_cast<uint16_t>(itemId)).Byte(bagCell).Byte(tradeCell);
    // These values are the same for any item; the owner, id, cells and count are what varies.
    item.Byte(count).Short(kPlainKind).Short(90).Short(100).Short(5).Short(10).Byte(2).Byte(1).Long(7).Long(8);
    item.Byte(1);
    // Attributes 1 to 5 get the values 10, 20, 30, 40 and 50.
    for (uint16_t attr = 1; attr <= 5; ++attr)
        item.Short(attr).Short(static_cast<uint16_t>(attr * 10));
    return item;
}

void Gate::_InstallTradeHandlers()
{
    // One offer shared by the handlers below, which keep it alive through their copies of the
    // pointer. The partner's id is read once here, while the wares and the keeper are held by
    // reference and must outlive the handlers.
    auto offer = std::make_shared<TradeOffer>();
    const uint32_t partner = _TradePartner();
    const GateTradeOffer& partners = Wares().trade;
    const GateKeeper& keeper = Keeper();
    // The character playing, as the trade names it to the client.
    const auto self = [this] { return Player().worldId; };
    Serve(CMD_CS_TRADE_REQUEST, GateStep::kTrade, [self, offer, partner, &partners, &keeper](GatePacket& packet) {
        if (!IsPartner(packet, partner))
            return std::vector<GateMessage>{};
        // Drops what an earlier trade left on the player's side, since the client starts this one
        // with empty cells.
        offer->Clear();
        return Open(self(), partner, partner, partners, keeper);
    });
    Serve(CMD_CS_TRADE_ACCEPT, GateStep::kTrade, [self, offer, partner, &partners, &keeper](GatePacket& packet) {
        if (!IsPartner(packet, partner))
            return std::vector<GateMessage>{};
        offer->Clear();
        // The counterpart of the request handler, for a trade the partner asked for
        // (TradePartnerAsks), so the partner stands as the asker.
        return Open(partner, self(), partner, partners, keeper);
    });
    Serve(CMD_CS_TRADE_CANCEL, GateStep::kTrade, [self, offer, partner](GatePacket& packet) {
        if (!IsPartner(packet, partner))
            return std::vector<GateMessage>{};
        offer->Clear();
        return std::vector<GateMessage>{TradeMessage(CMD_SC_TRADE_CANCEL).Long(self())};
    });
    Serve(CMD_CS_TRADE_ITEM, GateStep::kTrade, [this, self, offer, partner](GatePacket& packet) {
        if (!IsPartner(packet, partner))
            return std::vector<GateMessage>{};
        const uint8_t operation = packet.Byte();
        const uint8_t tradeCell = packet.Byte();
        const uint8_t bagCell = packet.Byte();
        const uint8_t count = packet.Byte();
        std::lock_guard<std::mutex> hold(offer->lock);
        // Removal needs no look into the bag. Erasing a trade cell that holds nothing changes
        // nothing and is answered the same way.
        if (operation == kOperationRemove) {
            offer->items.erase(tradeCell);
            return std::vector<GateMessage>{TradeMessage(CMD_SC_TRADE_ITEM)
                                                .Long(self())
                                                .Byte(kOperationRemove)
                                                .Byte(bagCell)
                                                .Byte(tradeCell)
                                                .Byte(0)};
        }
        const std::shared_ptr<GateBag> ledger = Ledger();
        const GateItem item = ledger ? ledger->Item(self(), bagCell) : GateItem{};
        // The count must lie between 1 and what the bag cell holds: of a stack of 5, a count of 5
        // is taken, while 0 or 6 gets no reply and leaves the offer as it was.
        if (operation != kOperationAdd || item.id == 0 || count < 1 || count > item.num)
            return std::vector<GateMessage>{};
        // The item is only noted here and stays in the bag until Conclude hands the offer to the
        // ledger.
        offer->items[tradeCell] = {bagCell, count};
        return std::vector<GateMessage>{TradeItemMessage(self(), item.id, bagCell, tradeCell, count)};
    });
    Serve(CMD_CS_TRADE_MONEY, GateStep::kTrade, [self, offer, partner](GatePacket& packet) {
        if (!IsPartner(packet, partner))
            return std::vector<GateMessage>{};
        packet.Byte();
        const uint32_t money = packet.Long();
        std::lock_guard<std::mutex> hold(offer->lock);
        // The amount replaces the earlier one: 100 and then 30 leaves 30 on offer. The ledger sees
        // it at the confirm.
        offer->money = money;
        return std::vector<GateMessage>{TradeMessage(CMD_SC_TRADE_MONEY).Long(self()).Long(money)};
    });
    Serve(CMD_CS_TRADE_VALIDATE, GateStep::kTrade, [self, partner](GatePacket& packet) {
        if (!IsPartner(packet, partner))
            return std::vector<GateMessage>{};
        return std::vector<GateMessage>{TradeMessage(CMD_SC_TRADE_VALIDATE).Long(self())};
    });
    Serve(CMD_CS_TRADE_CONFIRM, GateStep::kTrade, [this, self, offer, partner, &partners](GatePacket& packet) {
        // The ledger is fetched at the confirm, not when the handlers are installed.
        return IsPartner(packet, partner) ? Conclude(Ledger(), *offer, partners, self(), partner)
                                          : std::vector<GateMessage>{};
    });
    // The player's own stall runs at once and comes down at once.
    Serve(CMD_CS_BOOTH_SETUP, GateStep::kTrade, [](GatePacket&) {
        return std::vector<GateMessage>{GateMessage(CMD_SC_BOOTH_NOTICE_B).Long(0)};
    });
    Serve(CMD_CS_BOOTH_CLOSE, GateStep::kTrade, [](GatePacket&) {
        return std::vector<GateMessage>{GateMessage(CMD_SC_BOOTH_NOTICE_A).Long(0)};
    });
}

// Sends the question alone; the trade opens when the player's acceptance comes back.
bool Gate::TradePartnerAsks() { return Send(TradeMessage(CMD_SC_TRADE_REQUEST).Byte(0).Long(_TradePartner())); }

// The trade partner is the person with the booth keeper's role, and his id is what IsPartner
// compares with.
uint32_t Gate::_TradePartner() const { return GatePersonWithRole(m_options.people, kGateBoothKeeper).id; }

} // namespace gixgate
