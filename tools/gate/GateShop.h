#pragma once
// The test gate's NPC shop, storage and sea trade answers, over the bag's
// cells: the harbour NPC's function row 1 opens the player's storage (the
// whole storage as a bag message of kind 26). The storage's moves (action
// 26) move the cells between the bag and the storage and send back the
// bag's changed cells, when there are any, and the whole storage;
// its close (action 27) is counted. The shop's buy and sell (308
// operations 1 and 0) and the sea trade's (3 and 2) change the bag or the
// boat's cargo and the money at the items' prices and send them back
// before the answer the NPC gave before; a buy the money does not cover
// is refused with a message box and changes nothing.
#include "tools/gate/GateBag.h"

#include <cstdint>
#include <memory>
#include <mutex>

namespace gixgate {

class GateShop {
public:
    // The storage's cells are kept in the bag under this id.
    static constexpr uint32_t kStoreId = 0xFFFF0001;
    static constexpr int kStoreCells = 24;

    // Wraps the gate's 6, 301 and 308 handlers; installed after the bag.
    static std::shared_ptr<GateShop> Install(Gate& gate, std::shared_ptr<GateBag> bag, uint32_t humanId);
    GateShop(std::shared_ptr<GateBag> bag, uint32_t humanId) : m_bag(std::move(bag)), m_human(humanId) {}

    int BankCloses();

private:
    using Replies = std::vector<GateMessage>;

    Replies _OnAction(GatePacket& packet, const Gate::Handler& next);
    Replies _OnNpcRequest(GatePacket& packet, const Gate::Handler& next);
    Replies _OnNpcItem(GatePacket& packet, const Gate::Handler& next);
    Replies _BankMove(GatePacket& packet);
    // The owner sells from the cell, or buys into it at that price each.
    Replies _Sell(uint32_t owner, int cell, int amount);
    Replies _Buy(uint32_t owner, int16_t itemId, uint32_t price, int cell, int amount);
    // A boat's cargo sells at the sea trade's buying prices, everything else
    // at half the item's own, as the bag's hint shows it to the player.
    uint32_t _PriceOf(uint32_t owner, int16_t itemId) const;

    std::shared_ptr<GateBag> m_bag;
    uint32_t m_human = 0;
    std::mutex m_lock;
    int m_nBankCloses = 0;
};

} // namespace gixgate
