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
    const GateItem moved = _Take(source, from, amount > 0 ? amount : m_bag->Item(source, from).num);
    if (moved.id > 0)
        _Give(target, to, moved);
    return {m_bag->BagMessage(m_human), m_bag->BankMessage(kStoreId)};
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
        _Take(m_human, cell, peek.Byte());
        replies.push_back(m_bag->BagMessage(m_human));
        break;
    }
    case kPlayerBuys: {
        const uint8_t list = peek.Byte();
        const uint8_t index = peek.Byte();
        const uint8_t cell = peek.Byte();
        const uint8_t amount = peek.Byte();
        if (const int16_t id = ShopItem(SampleShop(), list, index))
            _Give(m_human, cell, {id, static_cast<int16_t>(amount)});
        replies.push_back(m_bag->BagMessage(m_human));
        break;
    }
    case kCargoSells: {
        const uint32_t boat = peek.Long();
        const uint8_t cell = peek.Byte();
        _Take(boat, cell, peek.Byte());
        replies.push_back(m_bag->BagMessage(boat));
        break;
    }
    case kCargoBuys: {
        const uint32_t boat = peek.Long();
        peek.Byte();
        const uint8_t index = peek.Byte();
        const uint8_t cell = peek.Byte();
        const uint8_t amount = peek.Byte();
        if (const int16_t id = ShopItem(SampleSeaTrade(), 0, index))
            _Give(boat, cell, {id, static_cast<int16_t>(amount)});
        replies.push_back(m_bag->BagMessage(boat));
        break;
    }
    default: break;
    }
    return Join(std::move(replies), next ? next(packet) : Replies{});
}

GateItem GateShop::_Take(uint32_t owner, int cell, int amount)
{
    GateItem item = m_bag->Item(owner, cell);
    const int taken = std::clamp(amount, 0, static_cast<int>(item.num));
    GateItem rest = item;
    rest.num = static_cast<int16_t>(item.num - taken);
    m_bag->SetItem(owner, cell, rest.num > 0 ? rest : GateItem{});
    item.num = static_cast<int16_t>(taken);
    return item;
}

void GateShop::_Give(uint32_t owner, int cell, GateItem item)
{
    const GateItem there = m_bag->Item(owner, cell);
    if (there.id == item.id)
        item.num = static_cast<int16_t>(item.num + there.num);
    else if (there.id > 0)
        return;
    m_bag->SetItem(owner, cell, item);
}

} // namespace gixgate
