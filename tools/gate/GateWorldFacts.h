#pragma once
// The world script's second global table, the facts of the world (the
// wares' sections are GateWorldWares.h's):
//   world = {
//     people = { { name = "Bo", id = 7, job = 3, level = 8, motto = "Ahoy", icon = 1,
//                  guild = "member", online = true, shore = "listed", role = "booth keeper",
//                  booth = "Bo's stall", type = 2, hair = 2062,
//                  wears = { { slot = 0, item = 1, endure = 100, forge_level = 2 } } } },
//     shore_friends_of = { "Al" },
//     guild = { id = 1, name = "Crew", leader = "Al", motto = "Aye", password = "pw", crew = "Mates", exp = 0,
//               money = 0, founded_id = 500,
//               others = { { id, name, leader, motto, members, exp } },
//               board = { { guild = "Crew", challenger = "Other", money = 100 } } },
//     team_fight_rivals = { "Al", "Bo" },
//     map = { name = "harbor", start = { x = 100, y = 200 }, sea = { x, y }, shore = { x, y },
//             sight = { { person = "Bo", record = 2, kind = "player", x, y, angle, type, hair,
//                         title = 10, leads_team = true },
//                       { id = 8, name = "Tender", record = 201, kind = "npc", x, y, angle,
//                         type = 201, level = 5, ship = true, event = 4, event_name = "Quay",
//                         captain = "Keeper", role = "tender", drop = { id = 950, item = 1 } } },
//             ground = { { id = 9, item = 10, x, y, after = 0 } } },
//     skills = { points = 3, life_points = 2,
//                known = { { id = 3, level = 1, sp = 30, state = 2 } },
//                shortcuts = { { slot = 0, item = 2 }, { slot = 1, skill = 3 }, { slot = 2, life_skill = 3 } } },
//     keeper = { ... } }   -- GateKeeperFacts.h
// world.lua comments each field.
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
