#pragma once
// The test gate's NPC shop, storage and sea market answers, over the bag's
// cells: the harbour NPC's function row 1 opens the player's storage (the
// whole storage as a bag message of kind 26). The storage's moves (action
// 26) move the cells between the bag and the storage and send back the
// bag's changed cells, when there are any, and the whole storage; a move
// the target cell refuses changes nothing and says why in a line (517);
// its close (action 27) is counted. The shop's buy and sell (308
// operations 1 and 0) change the bag and the money at the items' prices
// and send them back before the answer the NPC gave before; a buy the
// money does not cover is refused with a message box and changes nothing.
// A pick from the player's ship list (308 operation 4) opens his boat's
// window (GateShip.h) and tells the hold's changes.
//
// The sea market (function row 4 opens it, 805 kind 2) keeps its stock for
// as long as the gate runs: what it sells (list 0) and how much it still
// buys (list 1). A sale of cargo (operation 2) takes the goods from the
// boat's hold and pays the buy list's price, or the item's own price for
// goods the list does not name, and lowers what the market still buys; a
// purchase (operation 3) pays for the goods, puts them into the hold and
// lowers the stock. Each answers the hold's changed cells, the money and
// the changed entry (807). A sale the market no longer takes, a purchase
// beyond its stock or above the bag's trade licence level, or one the
// money does not cover, is refused with a line or message box and changes
// nothing.
#include "tools/gate/GateBag.h"
#include "tools/gate/GateNpc.h"

#include <cstdint>
#include <memory>
#include <mutex>

namespace gixgate {

class GateShop {
public:
    // The storage's cells are kept in the bag under this id.
    static constexpr uint32_t kStoreId = 0xFFFF0001;
    // Every cell its window shows: four rows of seven.
    static constexpr int kStoreCells = 28;

    // Wraps the gate's 6, 301 and 308 handlers; installed after the bag.
    static std::shared_ptr<GateShop> Install(Gate& gate, std::shared_ptr<GateBag> bag, uint32_t humanId);
    GateShop(Gate& gate, std::shared_ptr<GateBag> bag, uint32_t humanId);

    int BankCloses();

private:
    using Replies = std::vector<GateMessage>;

    // The shop's cases of the commands answer them; a sale or purchase is
    // answered by the NPC's page after the shop's own replies.
    void _OnAction(GatePacket& packet, GateTurn& turn);
    void _OnNpcRequest(GatePacket& packet, GateTurn& turn);
    void _OnNpcItem(GatePacket& packet, GateTurn& turn);
    Replies _BankMove(GatePacket& packet);
    // The owner sells from the cell, or buys into it at that price each.
    Replies _Sell(uint32_t owner, int cell, int amount);
    Replies _Buy(uint32_t owner, int16_t itemId, uint32_t price, int cell, int amount);
    // The sea market's answers to a sale and a purchase of the boat's cargo.
    Replies _SellCargo(uint32_t npcId, uint32_t boat, int cell, int amount);
    Replies _BuyCargo(uint32_t npcId, uint32_t boat, uint8_t index, int cell, int amount);
    // The level of the first trade licence in the human's bag; 0 without one.
    int _LicenceLevel();

    Gate& m_gate;
    std::shared_ptr<GateBag> m_bag;
    uint32_t m_human = 0;
    std::mutex m_lock;
    int m_nBankCloses = 0;
    // The sea market's stock: page 0 what it sells, page 1 what it buys.
    GateGoodsPages m_market;
};

} // namespace gixgate
