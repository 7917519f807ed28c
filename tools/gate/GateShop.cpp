/*
 * Answers the player's dealings with shopkeepers: the bank, the shop's sales and purchases, the
 * cargo market and picks from the ship list. Install adds the bank's store to the ledger as one
 * more boat and hooks three handlers, which read the request and pass it to a step for each kind
 * of deal. Goods and money live in the shared GateBag, while m_lock guards the market's stock and
 * the count of bank closings. Purchases check everything before they take money, so a refusal has
 * nothing to undo.
 */
#include "tools/gate/GateShop.h"

#include "net/NetCommands.h"
#include "tools/gate/GateMap.h"
#include "tools/gate/GateShip.h"
#include "tools/gate/GateWire.h"

#include <algorithm>

namespace gixgate {

namespace {

constexpr uint8_t kSeaMarketKind = 2;
constexpr uint8_t kMarketSells = 0;
constexpr uint8_t kMarketBuys = 1;
constexpr uint8_t kPlayerSells = 0;
constexpr uint8_t kPlayerBuys = 1;
constexpr uint8_t kCargoSells = 2;
constexpr uint8_t kCargoBuys = 3;
constexpr uint8_t kShipListPick = 4;
constexpr uint8_t kPlaceBank = 1;

// The item of the shop's list at that index; 0 for none.
int16_t ShopItem(const GateGoodsPages& goods, uint8_t list, uint8_t index)
{
    // Pages are matched by their number, not by their place in the vector, and an index past a
    // page's end matches nothing.
    for (const auto& [page, entries] : goods.pages)
        if (page == list && index < entries.size())
            return static_cast<int16_t>(entries[index].itemId);
    return 0;
}


} // namespace

std::shared_ptr<GateShop> GateShop::Install(Gate& gate, std::shared_ptr<GateBag> bag, uint32_t humanId)
{
    // The store must exist before a handler can use it, and this has to come before the bag is
    // moved into the shop on the next line.
    bag->AddBoat(kStoreId, kStoreCells);
    auto shop = std::make_shared<GateShop>(gate, std::move(bag), humanId);
    gate.Serve(CMD_CS_BEGIN_ACTION, GateStep::kShop,
               [shop](GatePacket& packet, GateTurn& turn) { shop->_OnAction(packet, turn); });
    gate.Serve(CMD_CS_NPC_REQUEST, GateStep::kShop,
               [shop](GatePacket& packet, GateTurn& turn) { shop->_OnNpcRequest(packet, turn); });
    gate.Serve(CMD_CS_NPC_ITEM, GateStep::kShop,
               [shop](GatePacket& packet, GateTurn& turn) { shop->_OnNpcItem(packet, turn); });
    return shop;
}

GateShop::GateShop(Gate& gate, std::shared_ptr<GateBag> bag, uint32_t humanId)
    : m_gate(gate), m_bag(std::move(bag)), m_human(humanId), m_market(gate.Keeper().market)
{
}

int GateShop::BankCloses()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_nBankCloses;
}

// The two leading fields are skipped, as the kind alone decides. Kinds other than the two bank
// ones get no answer from here.
void GateShop::_OnAction(GatePacket& packet, GateTurn& turn)
{
    packet.Long();
    packet.Long();
    const uint8_t kind = packet.Byte();
    if (kind == kActionBankClose) {
        std::lock_guard<std::mutex> hold(m_lock);
        ++m_nBankCloses;
        turn.Answer({});
    } else if (kind == kActionBank) {
        turn.Answer(_BankMove(packet));
    }
}

// A move takes the goods first and gives them second, so a refused target means putting them back.
// The bank's contents are sent at the end even when nothing moved, which brings the client's grid
// in line with the ledger.
GateShop::Replies GateShop::_BankMove(GatePacket& packet)
{
    const uint8_t fromKind = packet.Byte();
    // Cells and amount are read as signed, so 65535 on the wire arrives as -1.
    const int from = static_cast<int16_t>(packet.Short());
    const int amount = static_cast<int16_t>(packet.Short());
    const uint8_t toKind = packet.Byte();
    const int to = static_cast<int16_t>(packet.Short());
    if (packet.IsShort())
        return {};
    // Any place other than the bank means the player's bag, so bag to bag and bank to bank run
    // through the same steps.
    const uint32_t source = fromKind == kPlaceBank ? kStoreId : m_human;
    const uint32_t target = toKind == kPlaceBank ? kStoreId : m_human;
    const GateItem there = m_bag->Item(source, from);
    // An amount of 0 or less moves the whole stack: with 8 in the cell, 0 takes 8 and 3 takes 3.
    const GateItem moved = m_bag->Take(source, from, amount > 0 ? amount : there.num);
    // A cell holding another item, or one the grid shows beyond the bag's
    // cells, refuses it: the goods go back where they were, and a line says
    // why.
    Replies replies;
    if (moved.id > 0 && !m_bag->Give(target, to, moved)) {
        m_bag->Give(source, from, moved);
        const bool taken = m_bag->Item(target, to).id != 0;
        replies.push_back(SystemLineMessage(taken ? "That cell holds other goods" : "That cell cannot be used"));
    }
    if (std::optional<GateMessage> bag = m_bag->ChangesMessage(m_human))
        replies.push_back(*bag);
    replies.push_back(m_bag->BankMessage(kStoreId));
    return replies;
}

// Pays for what Take returned, not for what was asked. The half price is rounded down before it is
// multiplied: three items priced 15 bring 7 * 3 = 21. When nothing was taken, no money message is
// sent.
GateShop::Replies GateShop::_Sell(uint32_t owner, int cell, int amount)
{
    const GateItem sold = m_bag->Take(owner, cell, amount);
    Replies replies;
    if (std::optional<GateMessage> bag = m_bag->ChangesMessage(owner))
        replies.push_back(*bag);
    // The shop buys at half an item's price, as the bag's hint shows it.
    if (sold.id > 0)
        replies.push_back(m_bag->Earn(m_gate.Keeper().Price(sold.id) / 2 * static_cast<uint32_t>(sold.num)));
    return replies;
}

// Goods on the market's list sell at the listed price, up to the amount still wanted; goods not on
// it sell at the keeper's full price with no such limit.
GateShop::Replies GateShop::_SellCargo(uint32_t npcId, uint32_t boat, int cell, int amount)
{
    const GateItem there = m_bag->Item(boat, cell);
    if (there.id == 0 || amount < 1)
        return {};
    // Held to the end, because entry points into the market's page and its amount is checked here
    // and lowered below.
    std::lock_guard<std::mutex> hold(m_lock);
    std::vector<GateGoods>& wanted = m_market.pages[kMarketBuys].second;
    const auto entry = std::find_if(wanted.begin(), wanted.end(),
                                    [&there](const GateGoods& goods) { return goods.itemId == static_cast<uint16_t>(there.id); });
    const bool listed = entry != wanted.end();
    if (listed && entry->amount == 0)
        return {SystemLineMessage("The market buys no more of these goods")};
    // The smallest of the three wins: asked 10, with 6 in the hold and 4 still wanted, sells 4.
    const int count = std::min<int>({amount, there.num, listed ? entry->amount : there.num});
    const uint32_t price = listed ? entry->price : m_gate.Keeper().Price(there.id);
    const GateItem sold = m_bag->Take(boat, cell, count);
    Replies replies;
    if (std::optional<GateMessage> cargo = m_bag->ChangesMessage(boat))
        replies.push_back(*cargo);
    replies.push_back(m_bag->Earn(price * static_cast<uint32_t>(sold.num)));
    if (listed) {
        // The wanted amount falls by what was sold, and the client gets that one row, named by its
        // place in the page.
        entry->amount = static_cast<uint16_t>(entry->amount - sold.num);
        replies.push_back(NpcGoodsUpdate(npcId, kMarketBuys, static_cast<uint8_t>(entry - wanted.begin()), *entry));
    }
    return replies;
}

// Hold cell, licence level and stock are all checked before Pay, and the stock is lowered after
// the goods are given. The lock spans both, so two buys cannot draw on the same stock.
GateShop::Replies GateShop::_BuyCargo(uint32_t npcId, uint32_t boat, uint8_t index, int cell, int amount)
{
    const int licenceLevel = _LicenceLevel();
    std::lock_guard<std::mutex> hold(m_lock);
    std::vector<GateGoods>& offered = m_market.pages[kMarketSells].second;
    if (index >= offered.size() || amount < 1)
        return {};
    GateGoods& goods = offered[index];
    const auto itemId = static_cast<int16_t>(goods.itemId);
    // Asked before the money is taken, since the result of Give is not looked at further down.
    if (!m_bag->Fits(boat, cell, itemId))
        return {};
    if (goods.level > licenceLevel)
        return {SystemLineMessage("Your trade licence level is too low to buy these goods")};
    if (amount > goods.amount)
        return {SystemLineMessage("The market has not that many of these goods")};
    const std::optional<GateMessage> paid = m_bag->Pay(goods.price * static_cast<uint32_t>(amount));
    if (!paid)
        return {NoMoneyMessage()};
    m_bag->Give(boat, cell, {itemId, static_cast<int16_t>(amount)});
    goods.amount = static_cast<uint16_t>(goods.amount - amount);
    return {m_bag->BagMessage(boat), *paid, NpcGoodsUpdate(npcId, kMarketSells, index, goods)};
}

// The first licence found in the bag counts, and its energy field is the level. Without one the
// level is 0, which still allows goods of level 0.
int GateShop::_LicenceLevel()
{
    for (int cell = 0; cell < GateBag::kDefaultCells; ++cell)
        if (const GateItem item = m_bag->Item(m_human, cell); item.id == kGateTradeLicenceItem)
            return item.energy;
    return 0;
}

// Checks the cell, then takes the money, then gives the goods; a player who cannot pay gets the
// no-money box and keeps his bag as it was.
GateShop::Replies GateShop::_Buy(uint32_t owner, int16_t itemId, uint32_t price, int cell, int amount)
{
    if (amount < 1 || !m_bag->Fits(owner, cell, itemId))
        return {};
    const std::optional<GateMessage> paid = m_bag->Pay(price * static_cast<uint32_t>(amount));
    if (!paid)
        return {NoMoneyMessage()};
    m_bag->Give(owner, cell, {itemId, static_cast<int16_t>(amount)});
    return {m_bag->BagMessage(owner), *paid};
}

void GateShop::_OnNpcRequest(GatePacket& packet, GateTurn& turn)
{
    const uint32_t npcId = packet.Long();
    if (packet.Short() != CMD_CS_NPC_SUB_FUNCTION)
        return;
    packet.Byte();
    // The optional may be empty; it then equals neither value below, and the request gets no
    // answer here.
    const std::optional<GateOpens> opens = m_gate.Keeper().Opens(packet.Byte());
    if (opens == GateOpens::kStorage) {
        turn.Answer({m_bag->BankMessage(kStoreId)});
    } else if (opens == GateOpens::kSeaMarket) {
        // The page is built from the live market, so a sale must not change it meanwhile.
        std::lock_guard<std::mutex> hold(m_lock);
        turn.Answer({NpcGoods(CMD_SC_NPC_TRADE_PAGE, npcId, kSeaMarketKind, GateMap{}.boatWorldId, m_market)});
    }
}

void GateShop::_OnNpcItem(GatePacket& packet, GateTurn& turn)
{
    // A reference to the same packet, not a copy: each read through it moves the packet on.
    GatePacket& peek = packet;
    const uint32_t npcId = peek.Long();
    peek.Short();
    switch (peek.Byte()) {
    case kPlayerSells: {
        // Read on its own line so that the cell surely comes off the packet before the amount.
        const uint8_t cell = peek.Byte();
        return turn.Add(_Sell(m_human, cell, peek.Byte()));
    }
    case kPlayerBuys: {
        const uint8_t list = peek.Byte();
        const uint8_t index = peek.Byte();
        const uint8_t cell = peek.Byte();
        const int16_t id = ShopItem(m_gate.Keeper().shop, list, index);
        return turn.Add(_Buy(m_human, id, m_gate.Keeper().Price(id), cell, peek.Byte()));
    }
    case kCargoSells: {
        const uint32_t boat = peek.Long();
        const uint8_t cell = peek.Byte();
        const uint8_t amount = peek.Byte();
        return turn.Answer(peek.IsShort() ? Replies{} : _SellCargo(npcId, boat, cell, amount));
    }
    case kCargoBuys: {
        const uint32_t boat = peek.Long();
        // One byte between the boat and the index is passed over; a cargo sale has no such byte.
        peek.Byte();
        const uint8_t index = peek.Byte();
        const uint8_t cell = peek.Byte();
        const uint8_t amount = peek.Byte();
        return turn.Answer(peek.IsShort() ? Replies{} : _BuyCargo(npcId, boat, index, cell, amount));
    }
    case kShipListPick: {
        // The boat's window; the client shows its hold in the cargo room.
        const uint8_t row = peek.Byte();
        // A short packet and a row without a ship end alike, in an empty answer.
        const std::optional<GateMessage> window = peek.IsShort() ? std::nullopt : OwnBoatWindow(m_gate, row);
        if (!window)
            return turn.Answer({});
        Replies replies{*window};
        if (std::optional<GateMessage> cargo = m_bag->ChangesMessage(GateMap{}.boatWorldId))
            replies.push_back(*cargo);
        return turn.Answer(replies);
    }
    default: break;
    }
}

} // namespace gixgate
