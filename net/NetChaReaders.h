#pragma once
// Readers of the character blocks of server messages. Each reads its block
// field by field and leaves the packet after it; a short packet reads as
// zeros and empty texts. Each writes a trace of what it read to the
// character's log channel (the event reader writes none without one).
#include "jzr/Packet.h"
#include "net/NetChaRecords.h"

// Clears the record, reads it and registers the character's log channel
// ("<name>+<world id>") before its five blocks, which log there.
void ReadChaBaseInfo(RPacket& packet, stNetActorCreate& cha);
void ReadChaSideInfo(RPacket& packet, stNetChaSideInfo& side, const char* log);
void ReadEntityEvent(RPacket& packet, stNetEvent& event, const char* log);
void ReadChaPKCtrl(RPacket& packet, stNetPKCtrl& pk, const char* log);
void ReadChaAppendLook(RPacket& packet, stNetAppendLook& look, const char* log);
// The offset 0 of the look (its version) is never written.
void ReadChaLookInfo(RPacket& packet, stNetLookInfo& look, const char* log);
void ReadChaShortcut(RPacket& packet, stNetShortCut& shortcut, const char* log);
// A list longer than the record's room is read to its end; the pairs beyond
// the room are dropped with a line on "protocol".
void ReadChaAttr(RPacket& packet, stNetChaAttr& attr, const char* log);
// The default skill is applied (NetDefaultSkill) as soon as it is read. A
// count larger than the rest of the packet can hold is cut to what it can,
// with a line on "protocol". Returns true.
bool ReadChaSkillBag(RPacket& packet, stNetSkillBag& bag, const char* log);
void ReadChaSkillState(RPacket& packet, stNetSkillState& state, const char* log);
// Entries until a negative grid id, at most the record's 48; a further one
// is logged and ends the list. An item without an item record leaves its
// cell empty with a line on "protocol".
void ReadChaKitbag(RPacket& packet, stNetKitbag& bag, const char* log);
void ReadChaEquipEnergy(RPacket& packet, stNetEquipEnergy& energy, const char* log);

// The item instance's wire form after its id: counts, durability, energy,
// forge level, valid flag, then the optional parameters and attributes.
void ReadItemInstance(RPacket& packet, stItemInstance& item);
