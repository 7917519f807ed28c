#pragma once
// The gate's shipyard, booths, forge, make-equip and leave countdown: the
// messages that open and feed those windows on the client, and the gate's
// answers to the player's requests:
// - a part choice (339) refills the building form (839) with the parts of
//   those choices, which the sample ship part table holds models of; build
//   (338) takes a Caravel licence and the ship's price from the ledger,
//   keeps the new ship there, makes it one of the player's own boats (532)
//   and says so in a system line (517), or says in one why it cannot (a
//   name not of 2 to 16 letters, no licence, two ships built already), or
//   shows the no-money box; a cancel (340) is only recorded; the ship form
//   request (344) lists the player's own boats, his sloop and the ships
//   built (841 kind 0); a pick from that list (341-343, and 308 operation 4
//   of GateShop.h) shows the boat of that row (845);
// - opening the booth of the scripted player Marco (331) lists it (854: an
//   item, a ship licence with its boat and one without); a buy there (332)
//   sells the cell (856);
// - the forge or make-equip choice (25) asks its cost (548: kind 1 for the
//   forge, 3 for make-equip), a cancel closes the window (549 result 0);
//   the answer (26) succeeds on the player (549 result 1) or closes (0).
#include "tools/gate/GateMessage.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gixgate {

class Gate;

// The ship information block of 838, 839 and 845 in wire order.
struct GateBoatInfo {
    uint32_t boatId = 0;
    std::string boatName;
    std::string first;
    std::string second;
    std::string third;
    uint8_t hasParts = 1;
    uint16_t baseValue = 0;
    uint32_t bodyWord = 0;
    std::string body;
    uint8_t headChoice = 0;
    uint32_t headWord = 0;
    std::string head;
    uint8_t powerChoice = 0;
    uint32_t powerWord = 0;
    std::string power;
    std::vector<uint32_t> furtherWords = std::vector<uint32_t>(4, 0);
    uint8_t signChoice = 0;
    std::string sign;
    uint8_t canonChoice = 0;
    std::string canon;
    std::vector<uint32_t> values = std::vector<uint32_t>(12, 0);
    uint16_t capacity = 0;
};

// The booth kind of a ship licence, and the number of attribute pairs an
// item of a booth shows when it has any.
inline constexpr uint16_t kGateShipLicenceKind = 43;
inline constexpr size_t kGateBoothAttrs = 5;

// One cell of a booth: an item with its instance values, or a ship licence
// (kGateShipLicenceKind) with or without its boat.
struct GateBoothEntry {
    uint8_t cell = 0;
    uint16_t itemId = 0;
    uint8_t count = 0;
    uint32_t price = 0;
    uint16_t kind = 0;
    bool hasShip = false;
    std::string shipName;
    uint16_t shipLevel = 0;
    uint16_t endure = 0;
    uint8_t forgeLevel = 0;
    // (attribute id, value) pairs; none or kGateBoothAttrs.
    std::vector<std::pair<uint16_t, uint16_t>> attrs;
};

// The Caravel licence of the sample item table (kind 43), which the
// shipyard takes to build a ship.
constexpr int16_t kGateCaravelLicence = 3100;

// A ship licence's ship data block (854, 814) of a caravel of that name and
// level: its experience, durability, supplies, attack, defence, sailing
// speed and firing rate, its empty hold of 24 cells and its value.
void PutShipData(GateMessage& message, const std::string& name, uint16_t level, uint32_t value);

// The world's sloop (GateWares.h).
struct GateSloop;

// The sloop of the shipyard with the parts of those choices (head, power,
// sign, cannon), the first of each list unless chosen; each choice runs
// round its list of parts.
GateBoatInfo ShipOfParts(const GateSloop& sloop, const std::array<uint8_t, 4>& choices = {});

// The names of the playing character's ships, as the ship list shows them:
// its sloop, then the ships built for it.
std::vector<std::string> OwnShipNames(Gate& gate);
// The window (845) of the ship in that row of the list, as a pick opens it;
// nothing for a row beyond the list.
std::optional<GateMessage> OwnBoatWindow(Gate& gate, uint8_t row);
GateMessage ShipFormOpen(const GateBoatInfo& info);
GateMessage ShipFormRefresh(const GateBoatInfo& info);
GateMessage ShipFormMode1(const GateBoatInfo& info);
GateMessage NpcShipList(uint32_t npcId, uint8_t kind, const std::vector<std::string>& names);
GateMessage BoothInfo(uint32_t ownerId, const std::string& name, const std::vector<GateBoothEntry>& entries);
GateMessage BoothSold(uint32_t ownerId, uint8_t cell, uint8_t count);
GateMessage BoothName(uint32_t worldId, const std::string& name);
GateMessage ForgeOpen();
GateMessage MillingOpen();
// Make-equip of kind 2 (836), 4 (833), 5 (834) or 6 (847).
GateMessage MakeEquipOpen(int kind = 2);
GateMessage ForgeQuestion(uint8_t kind, uint32_t value);
GateMessage ForgeOutcome(uint32_t chaId, uint8_t window, uint8_t result);
GateMessage ExitCountdown(uint32_t ms);
GateMessage ExitCancelled();

void InstallShipHandlers(Gate& gate);

} // namespace gixgate
