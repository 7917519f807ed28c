#pragma once
// The test gate's world: a Lua 5.1 script of ours. It sets a global table
// "gate" whose fields override the gate's settings:
//   gate = { keepalive_ms = 2000, schedule_ms = 5000, challenge = true,
//            accounts = { name = "password",
//                         other = { password = "pw", second_password = "pw2",
//                                   cipher_level = 1, refusal = 0,
//                                   characters = { { name = "Anna", job = "Explorer",
//                                                    level = 9, type = 1, hair = 2000, gm = 0,
//                                                    motto = "Ahoy", icon = 1 } } } },
//            chat_triggers = { said = { { cmd = 501, speaker = "Marco", text = "Ahoy" } } } }
// Fields the script leaves out keep their values. A second global table
// "world" holds the world's facts: its people and its map (GateWorldFacts.h),
// and its wares (GateWorldWares.h).
#include "tools/gate/Gate.h"

#include <string>

namespace gixgate {

// False, with the reason in `error`, when the script cannot be loaded or
// run, a field has the wrong type or is out of its range, a character's job
// is not in the game's job table or a chat trigger's line shows a speaker
// no one in the map is called; the error names the entry and its field
// ("gate.accounts.sailor.characters[2].level must be ..."), and the options
// are then unchanged.
bool LoadGateWorld(const std::string& path, GateOptions& options, std::string& error);
// The same for the world table alone, the gate's settings left as they are.
bool LoadGateWorldFacts(const std::string& path, GateOptions& options, std::string& error);

} // namespace gixgate
