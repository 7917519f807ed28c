#pragma once
// The handlers of the server's updates of a character's attributes, skills
// and team.
#include <cstdint>

// Makes the skill the main character's default attack skill, with a trace on
// the main character's log channel.
void NetDefaultSkill(uint16_t skillId);
