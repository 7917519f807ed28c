#pragma once
// The handlers of the server's action results (508) and of the refusal of
// the player's action (520): they turn the results into action states of
// the characters and into fight results for the replay queue. Every miss
// (no scene, character, state or skill) is logged and the result dropped.
// Main thread.
#include "net/NetActionRecords.h"

#include <cstdint>

// Kind 1: points 1 to n-1 go to the character's state waiting for the
// server's path (a character walked by nobody gets a CWaitMoveState); a
// non-zero end state ends the move at the last point.
void NetActorMove(uint32_t worldId, const stNetMoveResult& move);
// Kind 3: the attack state of the fight plays the skill.
void NetActorSkillRep(uint32_t worldId, const stNetSkillRep& rep);
// Kind 4: the hit becomes a CAttackEffect, held by the attacker's harm
// until the attack's impact when the harm takes it.
void NetActorSkillEff(uint32_t worldId, const stNetSkillEffect& effect);
// Kind 16 (and a character coming into sight seated): with end state 0
// another character takes its seat; else the running state ends.
void NetActorLean(uint32_t worldId, const stNetLeanResult& lean);
// Kind 19 (face) and kind 21 (the skill aiming pose).
void NetSkillFace(uint32_t worldId, const stNetFaceResult& face, int kind);
// Kind 23: the energy of each equipment slot of the player's own window;
// the world id names only the log channel.
void NetEquipEnergy(uint32_t worldId, const int16_t (&energy)[kEnergySlots]);
// Kind 24: the character's model tries on a part.
void NetTempChangeChaPart(uint32_t worldId, int32_t modelId, int32_t partIndex);
// 520: the main character's action was refused.
void NetFailedAction(uint8_t reason);

// The text of an item result code (kind 15), in English whatever the
// client's language.
const char* ItemResultText(int code);
