#pragma once
// The character a server message names by world id.
#include <cstdint>

class CCharacter;

// The character with the world id: the main character when its id matches,
// else the current scene's; null without a scene. When none is found and a
// label is given, the miss is written to "protocol" with the label.
CCharacter* FindCharacter(uint32_t worldId, const char* label);
