#pragma once
// The handlers of the server's updates of a character's attributes, skills
// and team.
#include "net/FindCharacter.h"
#include "net/NetChaRecords.h"

#include <cstdint>

class CCharacter;

// Makes the skill the main character's default attack skill, with a trace on
// the main character's log channel; an unknown skill keeps the old one.
void NetDefaultSkill(uint16_t skillId);
// The attribute list becomes an update of the character that the synchro
// manager applies in its order; type 0 is applied at once.
void NetChaAttr(uint32_t worldId, const stNetChaAttr& attr);
// The skill states become an update of the character in the same order.
void NetChaSkillState(uint32_t worldId, const stNetSkillState& state);
// The skill bag goes to the equipment manager.
void NetSkillBag(uint32_t worldId, const stNetSkillBag& bag);
void NetChaTeamID(uint32_t worldId, uint32_t teamId);
