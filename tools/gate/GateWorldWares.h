#pragma once
// The wares of the world script's world table (GateWares.h):
//   world = {
//     ships = { sloop = { name = "Sloop", kind = "A boat", crew = "14/20", record = 301,
//                         parts = { 301, 1, 2, 0, 3, 0, 0 }, price = 2000, attack_from = 30,
//                         attack_to = 40, hull = 500, hull_most = 600, speed = 600, defence = 8,
//                         supply = 9, supply_most = 10, range = 11, firing_rate = 400,
//                         capacity = 24, body = { model = 1001, name = "Oak hull" },
//                         heads = { { model, name } }, powers = { { model, name } },
//                         rig = { 4001, 5001, 0, 0 }, signs = { "Flag" }, cannons = { "Guns" } } },
//     kit = { money = 0, bag_cells = 24, bag = { { cell = 0, item = 1, count = 1, energy = 0 } },
//             hold = { { cell = 0, item = 3501, count = 10 } } },
//     booth = { { cell = 0, item = 1, count = 1, price = 120, kind = 1, endure = 50,
//                 forge_level = 2, attrs = { { id = 1, value = 5 } } },
//               { cell = 2, item = 3100, count = 1, price = 9000, kind = 43,
//                 ship = "Swift Gull", ship_level = 3 } },
//     trade = { money = 1234567, goods = { { item = 1 },
//                                          { item = 3100, ship = "Sea Swallow", ship_level = 2 } } },
//     forge = { cost = 500 } }
// and a ship's cargo in the map, { { item = 3, count = 5 } }. world.lua
// comments each field; a section left out is none.
#include "tools/gate/GateLua.h"
#include "tools/gate/GateWares.h"

#include <string>
#include <vector>

namespace gixgate {

// Reads the sections of the world table on top of the stack into the
// wares; false, with the broken entry named in `error`.
bool ReadWares(lua_State* L, GateWares& wares, std::string& error);
// The list `cargo` of the entry's table, a ship's hold filled from its first
// cell.
bool ReadCargo(GateEntry& entry, lua_State* L, std::vector<GateItem>& cargo, std::string& error);

} // namespace gixgate
