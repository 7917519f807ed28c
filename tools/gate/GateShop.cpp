#include "tools/gate/GateShop.h"

#include "tools/gate/GateNpc.h"

#include <algorithm>

namespace gixgate {

namespace {

constexpr uint16_t kCmdBeginAction = 6;
constexpr uint16_t kCmdNpcRequest = 301;
constexpr uint16_t kCmdNpcItem = 308;
constexpr uint16_t kSubFunction = 303;
constexpr uint8_t kActionBankReq = 26;
constexpr uint8_t kActionBankClose = 27;
constexpr uint8_t kStorageRow = 1;
constexpr uint8_t kPlayerSells = 0;
constexpr uint8_t kPlayerBuys = 1;
constexpr uint8_t kCargoSells = 2;
constexpr uint8_t kCargoBuys = 3;
constexpr uint8_t kPlaceBank = 1;

// The item of the sample shop's list at that index; 0 for none.
int16_t ShopItem(const GateGoodsPages& goods, uint8_t list, uint8_t index)
{
    for (const auto& [page, entries] : goods.pages)
        if (page == list && index < entries.size())
            return static_cast<int16_t>(entries[index].itemId);
    return 0;
}

std::vector<GateMessage> Join(std::vector<GateMessage> first, std::vector<GateMessage> then)
{
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

} // namespace

std::shared_ptr<GateShop> GateShop::Install(Gate& gate, std::shared_ptr<GateBag> bag, uint32_t humanId)
{
    bag->AddBoat(kStoreId, kStoreCells);
    auto shop = std::make_shared<GateShop>(std::move(bag), humanId);
    for (uint16_t cmd : {kCmdBeginAction, kCmdNpcRequest, kCmdNpcItem}) {
        Gate::Handler next = gate.CommandHandler(cmd);
        gate.OnCommand(cmd, [shop, next, cmd](GatePacket& packet) {
            switch (cmd) {
            case kCmdBeginAction: return shop->_OnAction(packet, next);
            case kCmdNpcRequest: return shop->_OnNpcRequest(packet, next);
            default: return shop->_OnNpcItem(packet, next);
            }
        });
    }
    return shop;
}

int GateShop::BankCloses()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_nBankCloses;
}

GateShop::Replies GateShop::_OnAction(GatePacket& packet, const Gate::Handler& next)
{
    GatePacket peek = packet;
    peek.Long();
    peek.Long();
    const uint8_t kind = peek.Byte();
    if (kind == kActionBankClose) {
        std::lock_guard<std::mutex> hold(m_lock);
        ++m_nBankCloses;
        return {};
    }
    if (kind == kActionBankReq)
        return _BankMove(peek);
    return next ? next(packet) : Replies{};
}

GateShop::Replies GateShop::_BankMove(GatePacket& packet)
{
    const uint8_t fromKind = packet.Byte();
    const int from = static_cast<int16_t>(packet.Short());
    const int amount = static_cast<int16_t>(packet.Short());
    const uint8_t toKind = packet.Byte();
    const int to = static_cast<int16_t>(packet.Short());
    if (packet.IsShort())
        return {};
    const uint32_t source = fromKind == kPlaceBank ? kStoreId : m_human;
    const uint32_t target = toKind == kPlaceBank ? kStoreId : m_human;
    const GateItem there = m_bag->Item(source, from);
    const GateItem moved = m_bag->Take(source, from, amount > 0 ? amount : there.num);
    // A cell holding another item refuses it: the goods go back where they
    // were.
    if (moved.id > 0 && !m_bag->Give(target, to, moved))
        m_bag->Give(source, from, moved);
    Replies replies;
    if (std::optional<GateMessage> bag = m_bag->ChangesMessage(m_human))
        replies.push_back(*bag);
    replies.push_back(m_bag->BankMessage(kStoreId));
    return replies;
}

GateShop::Replies GateShop::_Sell(uint32_t owner, int cell, int amount)
{
    const GateItem sold = m_bag->Take(owner, cell, amount);
    Replies replies;
    if (std::optional<GateMessage> bag = m_bag->ChangesMessage(owner))
        replies.push_back(*bag);
    if (sold.id > 0)
        replies.push_back(m_bag->Earn(_PriceOf(owner, sold.id) * static_cast<uint32_t>(sold.num)));
    return replies;
}

uint32_t GateShop::_PriceOf(uint32_t owner, int16_t itemId) const
{
    if (owner != m_human)
        for (const GateGoods& goods : SampleSeaTrade().pages[1].second)
            if (goods.itemId == static_cast<uint16_t>(itemId))
                return goods.price;
    return SamplePrice(itemId) / 2;
}

GateShop::Replies GateShop::_Buy(uint32_t owner, int16_t itemId, uint32_t price, int cell, int amount)
{
    const GateItem there = m_bag->Item(owner, cell);
    if (itemId == 0 || amount < 1 || (there.id != 0 && there.id != itemId))
        return {};
    const std::optional<GateMessage> paid = m_bag->Pay(price * static_cast<uint32_t>(amount));
    if (!paid)
        return {NoMoneyMessage()};
    m_bag->Give(owner, cell, {itemId, static_cast<int16_t>(amount)});
    return {m_bag->BagMessage(owner), *paid};
}

GateShop::Replies GateShop::_OnNpcRequest(GatePacket& packet, const Gate::Handler& next)
{
    GatePacket peek = packet;
    peek.Long();
    if (peek.Short() == kSubFunction) {
        peek.Byte();
        if (peek.Byte() == kStorageRow)
            return {m_bag->BankMessage(kStoreId)};
    }
    return next ? next(packet) : Replies{};
}

GateShop::Replies GateShop::_OnNpcItem(GatePacket& packet, const Gate::Handler& next)
{
    GatePacket peek = packet;
    peek.Long();
    peek.Short();
    Replies replies;
    switch (peek.Byte()) {
    case kPlayerSells: {
        const uint8_t cell = peek.Byte();
        replies = _Sell(m_human, cell, peek.Byte());
        break;
    }
    case kPlayerBuys: {
        const uint8_t list = peek.Byte();
        const uint8_t index = peek.Byte();
        const uint8_t cell = peek.Byte();
        const int16_t id = ShopItem(SampleShop(), list, index);
        replies = _Buy(m_human, id, SamplePrice(id), cell, peek.Byte());
        break;
    }
    case kCargoSells: {
        const uint32_t boat = peek.Long();
        const uint8_t cell = peek.Byte();
        replies = _Sell(boat, cell, peek.Byte());
        break;
    }
    case kCargoBuys: {
        const uint32_t boat = peek.Long();
        peek.Byte();
        const uint8_t index = peek.Byte();
        const uint8_t cell = peek.Byte();
        const GateGoods goods = index < SampleSeaTrade().pages[0].second.size() ? SampleSeaTrade().pages[0].second[index]
                                                                                 : GateGoods{};
        replies = _Buy(boat, static_cast<int16_t>(goods.itemId), goods.price, cell, peek.Byte());
        break;
    }
    default: break;
    }
    return Join(std::move(replies), next ? next(packet) : Replies{});
}

} // namespace gixgate
