#pragma once
// The server's broadcasts of one visible state: the skill-state effects of a
// map cell, a character's expression, its hair result, an event's name, a
// side, the team PK invitation, the player's repair mode and an item effect
// played on a character. A character out of sight is logged and the
// message dropped. Main thread.
#include <cstdint>
#include <vector>

namespace GUI {
struct stTeamPKInfo;
}

// One skill state of a map cell.
struct stNetAreaState {
    uint8_t chStateID;
    uint8_t chStateLv;
};

// Without states the cell's effects end; else each state with an area
// effect loops on the cell. Returns the number of effects started.
int NetAreaState(int cellX, int cellY, const std::vector<stNetAreaState>& states);
void NetChaEmotion(uint32_t worldId, int expression);
// "ok" and "fail" (in any letter case) play the barber's effect and pose
// on the character; any other text is shown in a message box.
void NetHairResult(uint32_t worldId, const char* result);
void NetEventName(uint32_t entityId, const char* name);
void NetChaSideInfo(uint32_t worldId, int side);
// On the map "garner" the invitation is taken only inside the arena; the
// team PK window shows it.
void NetTeamPKInvite(const GUI::stTeamPKInfo& info);
void NetBeginRepair();
void NetItemEffect(uint32_t worldId, int itemId);
