#pragma once
// The handlers of the server's updates of a character's attributes, skills
// and team.
#include "net/NetChaRecords.h"

#include <cstdint>

class CCharacter;

// The character with the world id: the main character when its id matches,
// else the current scene's; null without a scene. When none is found and a
// label is given, the miss is written to "protocol" with the label.
CCharacter* FindCharacter(uint32_t worldId, const char* label);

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
