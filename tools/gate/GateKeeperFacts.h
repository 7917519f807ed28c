#pragma once
// The world table's keeper section (world.lua comments each field):
//   keeper = {
//     page = { id = 5001, number = 1, greeting = "Ahoy" },
//     functions = { { text = "Open my storage", opens = "storage", says = "Sound hull" } },
//     missions = { { id = 3, role = "hunt", name = "Wolf Hunt", text = "Drive it off",
//                    carries = 4, choose = true,
//                    needs = { { text = "Talk" }, { item = 2, count = 3 }, { monster = "Wolf", count = 1 } },
//                    rewards = { { money = 100 }, { item = 2554, count = 1 }, { fame = 1 },
//                                { trade_points = 20 } } } },
//     shop = { goods = { { page = 0, item = 1 } }, prices = { { item = 1, price = 120 } } },
//     market = { sells = { { item = 2, amount = 20, price = 15, level = 1 } }, buys = { ... } },
//     no_room = { reward = "No room", carried = "No room for it" } }
#include "tools/gate/GateMap.h"
#include "tools/gate/GateNpc.h"

extern "C" {
#include <lua.h>
}

#include <string>

namespace gixgate {

// Reads keeper of the world table on top of the stack when present; a
// hunt's monster is found by its name among those in sight on the map.
// False, with the broken entry named in `error`, when an entry is missing
// or of the wrong kind; the keeper is then unchanged.
bool ReadKeeperFacts(lua_State* L, const GateMap& map, GateKeeper& keeper, std::string& error);

} // namespace gixgate
