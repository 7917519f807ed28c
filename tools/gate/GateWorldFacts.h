#pragma once
// The world script's second global table, the facts of the world:
//   world = {
//     people = { { name = "Marco", id = 2001, job = 3, level = 8, motto = "Old salt", icon = 1,
//                  guild = "member", online = true, shore = "listed", role = "booth keeper",
//                  booth = "Marco's Wares" } },
//     map = { name = "harbor", start = { x = 22000, y = 18000 }, sea = { x, y }, shore = { x, y },
//             sight = { { person = "Marco", record = 2, kind = "player", x, y, angle, type, hair,
//                         guild = true, title = 3936, leads_team = true },
//                       { id = 2002, name = "Harbour Keeper", record = 201, kind = "npc", x, y,
//                         angle, type = 201, level = 5, ship = true, event = 4,
//                         event_name = "Quay", captain = "Harbour Keeper", role = "tender" } },
//             ground = { { id = 951, item = 3603, x, y } } } }
#include "tools/gate/Gate.h"

extern "C" {
#include <lua.h>
}

#include <string>

namespace gixgate {

// Reads the global table world when present into the options; false, with
// the entry named in `error`, when an entry is missing or of the wrong kind.
bool ReadWorldFacts(lua_State* L, GateOptions& options, std::string& error);

} // namespace gixgate
