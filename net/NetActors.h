#pragma once
// Characters coming into and leaving the player's sight, and the pieces of a
// character's record that other messages apply again (look, PK flags,
// event, appended look).
#include "net/NetChaRecords.h"

#include <cstdint>

class CCharacter;

// Makes the record's character in the current scene, or refreshes the
// player's own character or boat in place (SeeType 1). A character that
// already has the world id goes out of use first. The player's own human
// and boats are hidden until NetChangeMainCha shows the main one. Null
// without a scene, a character record or a free node.
CCharacter* NetActorCreate(const stNetActorCreate& record);

// The character leaves sight: with hide flag 1 the player's own character
// or boat of that id is only hidden; otherwise the scene's character of
// that id is reset and taken out of use, a player leaves the nearby list
// and a boat of the player's leaves its cargo room.
void NetActorDestroy(uint32_t worldId, uint8_t hideFlag);

// The base fields of the record (ids, name, position, yaw, control type,
// team, social and guild texts, side) go onto the character, whose log
// channel becomes "<name>+<world id>".
void ApplyChaBaseInfo(const stNetActorCreate& record, CCharacter* cha);
// A ship loads its parts; a full look (sync kind 0) reloads the model when
// the type changes and dresses it; the player's own human also hands the
// look to the HUD and the equipment window.
void ApplyChaLook(CCharacter* cha, const stNetLookInfo& look);
// ApplyChaLook on the scene's character of that id; nothing when absent.
void NetChangeChaLook(uint32_t worldId, const stNetLookInfo& look);
void NetChaPKCtrl(uint32_t worldId, const stNetPKCtrl& pk);

// The NPC's mission mark over its head and its kind for the minimap.
void ApplyNpcMark(CCharacter* cha, uint8_t npcType, uint8_t npcState);

// The player's own character or boat newWorldId becomes the main one.
void NetChangeMainCha(uint32_t oldWorldId, uint32_t newWorldId);
