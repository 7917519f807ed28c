#pragma once
// The wares of the test gate's world: the sloop the player owns and the
// shipyard builds, what a new character carries, the booth keeper's goods
// and trade and what the forge asks. world.lua's sections ships, kit,
// booth, trade and forge give them (GateWorldWares.h); a gate without a world script has none.
#include "tools/gate/GateMap.h"
#include "tools/gate/GateShip.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gixgate {

// A part the shipyard fits: its model number and name in the sample ship
// part table (scripts/table/shipiteminfo), which the client's preview loads
// the models by.
struct GateYardPart {
    uint32_t model = 0;
    std::string name;
};

// The sloop: the ship every character owns, and the ship the shipyard
// builds of the parts chosen.
struct GateSloop {
    // The boat's name and the ship form's three texts: its type, what it
    // is, its crew.
    std::string name;
    std::string kind;
    std::string crew;
    // Its record in the character table and its seven part ids: pose, boat,
    // header, body, engine, cannon, equipment.
    int32_t record = 0;
    std::vector<int16_t> parts;
    // What the building takes, and the values the ship form and the
    // sloop's attributes show: attack from and to, hull and its most,
    // sailing speed, defence, supply and its most, range and firing rate.
    uint32_t price = 0;
    uint32_t attackFrom = 0;
    uint32_t attackTo = 0;
    uint32_t hull = 0;
    uint32_t hullMost = 0;
    uint32_t speed = 0;
    uint32_t defence = 0;
    uint32_t supply = 0;
    uint32_t supplyMost = 0;
    uint32_t range = 0;
    uint32_t firingRate = 0;
    // The cells of its hold.
    uint16_t capacity = 0;
    // The parts the shipyard offers: one hull, heads and powers to choose
    // from, the rig's sub-part models, and the flags and guns, which change
    // only the names.
    GateYardPart hullPart;
    std::vector<GateYardPart> heads;
    std::vector<GateYardPart> powers;
    std::vector<uint32_t> rig;
    std::vector<std::string> signs;
    std::vector<std::string> cannons;
};

// What the booth keeper puts on his side of a trade with the player: an
// item, or a ship licence with the boat it names.
struct GateTradeGood {
    int16_t itemId = 0;
    std::string shipName;
    uint16_t shipLevel = 0;
};
// The trade cells of one side, numbered by a byte.
constexpr size_t kGateTradeCells = 256;
struct GateTradeOffer {
    std::vector<GateTradeGood> goods;
    uint32_t money = 0;
};

// What the forge and the make-equip windows ask for their work.
struct GateForgeOffer {
    uint32_t cost = 0;
};

struct GateWares {
    GateSloop sloop;
    GateKit kit;
    std::vector<GateBoothEntry> booth;
    GateTradeOffer trade;
    GateForgeOffer forge;
};

} // namespace gixgate
