#pragma once
// The sea at the harbour: the player goes out on his sloop, sails it, comes
// back ashore, and trades cargo with Tern, the other player at sea.
//
// The quay's event rides on the harbour's tender (GateMap.h). When the
// player's character walks within its range, the client's event request
// (6 kind 18 on the tender) puts him to sea: his character hidden (505 with
// the hide flag), his sloop shown on the water out at sea (504 of an own
// character, SeeType 1) and made the main character (508 kind 17). The
// sloop's walks are the fight's (GateFight.h). When the sloop sails within
// the quay's range, the same request brings the player back: the sloop
// hidden, the character shown on the grass near the quay with its guild's
// line (913) and made the main
// character again. Which way goes by who asks, so that a character made the
// main one again by a revival or a new entry boards as before. Other events
// go on to the steps after the sea's in the command table. A begin play
// always starts on foot.
//
// At sea, a ship trade (trade kind 1) asked of Tern opens at once (815 with
// the sloop and Tern); Tern puts the cargo he carries (the map's cargo of
// the ship at sea when the world starts) on his side and locks it. The player offers what the sloop's hold holds (316 -> 814, each hold
// cell once, into a free trade cell) and takes it back (316 -> 814), locks
// (317 -> 816) and confirms (318 -> 817 of both, 818): the goods change
// holds in the gate's ledger, Tern's hold kept here, so nothing is made or
// lost; a hold without the room fails the trade (818 with 0). A cancel
// (315) comes back as 813. A trade of kind 0 asked of Tern at sea is
// refused as his cancel (813 with his id). Other trades of kind 0, and any
// request on foot, go on to the trade partner's steps.
#include "tools/gate/Gate.h"
#include "tools/gate/GateBag.h"
#include "tools/gate/GateMap.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace gixgate {

class GateSea {
public:
    // Installs the handlers in front of the ones there. The sea lives as
    // long as the gate or the caller keeps it.
    static std::shared_ptr<GateSea> Install(Gate& gate, const GateMap& map, std::shared_ptr<GateBag> bag);
    GateSea(Gate& gate, const GateMap& map, std::shared_ptr<GateBag> bag);
    GateSea(const GateSea&) = delete;
    GateSea& operator=(const GateSea&) = delete;

    bool IsAtSea();
    // What Tern's hold holds now.
    std::vector<GateItem> TernHold();

private:
    // The quay's event, asked by the main character: the character goes
    // to sea, the sloop ashore; the two steps run under the lock.
    std::vector<GateMessage> _AtTheQuay(uint32_t requester);
    std::vector<GateMessage> _SetSail(const GateCharacter& playing);
    std::vector<GateMessage> _GoAshore(const GateCharacter& playing);
    std::vector<GateMessage> _OpenTrade();
    std::vector<GateMessage> _Offer(GatePacket& packet);
    std::vector<GateMessage> _Conclude();
    // The free cells of the sloop's hold in the ledger.
    int _FreeHoldCells();
    std::vector<GateMessage> _Cancel();

    Gate& m_gate;
    const GateMap m_map;
    // The world ids of the other player's ship at sea and of the tender at
    // the quay (GateMap.h's roles).
    const uint32_t m_shipAtSea;
    const uint32_t m_tender;
    const std::shared_ptr<GateBag> m_bag;
    std::mutex m_lock;
    bool m_atSea = false;
    uint32_t m_serial = 0;
    std::vector<GateItem> m_ternHold;
    // The player's offer: hold cell and what of it by trade cell.
    std::map<uint8_t, std::pair<uint8_t, GateItem>> m_offer;
    bool m_trading = false;
};

} // namespace gixgate
