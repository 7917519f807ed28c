#pragma once
// Rules that the client shares with the game server: the items a new
// character may wear, a distance test, the names of area attributes and
// jobs, the combination code of two items, whether the equipment allows a
// skill, a use check that answers with a numbered reason, and the item ID
// validity test. They are pure functions of their arguments and of the item
// and skill tables and keep no state. The client itself uses the creation
// ranges, the area attribute names and the job names; the other rules are
// kept so that both sides build the same module.
#include "tables/LookRecord.h"

#include <cstdint>

// The slots of a character look: ten equipment slots, then the hair.
constexpr int kLookEquipSlots = 10;
constexpr int kLookHairSlot = 10;

// Item IDs of 0 or below are empty slots; these two are marker values that
// are never looked up in the item table.
constexpr int kItemMarker9999 = 9999;
constexpr int kItemMarker9998 = 9998;

// Whether a new character of a type (1 to 4) may wear the item (or hair) ID in
// a look slot (0 to 10); 0 is the empty slot.
bool IsCreateItemAllowed(int nChaType, int nSlot, int nValue);

// Whether two positions in centimetres lie closer than a radius in metres.
// The arithmetic wraps at 32 bits and compares unsigned, as the server's does.
bool IsInDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t nRadius);

// Control types 5 to 9 and 17 are monsters.
bool IsMonsterCtrlType(int nCtrlType);

// Whether a character may stand on a tile with this attribute word, by its
// control type and its record's sea kind (0 land, 1 sea, 2 both): land
// characters need bit 0x1 (land) or 0x8, sea characters a tile without 0x1;
// bit 0x2 keeps monsters out. Any other sea kind stands nowhere.
bool IsAreaPassable(int nCtrlType, int nSeaKind, uint16_t wAttr);

// The English name of an area attribute number; "Unknown" for any other.
const char* GetAreaAttrName(int nAttr);

// The English name of a job (0 to 18); any other number gives "Newbie".
const char* GetJobName(int nJob);

bool IsValidItemID(int nItemID);

// The item's type, or the ID itself when it is no valid item ID (an empty
// slot or a marker); -1 when the item table has no such item.
int GetItemTypeOrMarker(int nItemID);

// The combination code of two items or markers; -1 when no rule matches.
int GetItemPairCode(int nFirstID, int nSecondID);

// Whether the equipment of a character look allows a skill: 1 when it does,
// 0 when it does not, -1 when the skill table has no such skill. The items
// in the hands (slots 6 and 9) and in slot 2 must each match the skill's
// list for that slot, and then one of the skill's need-equip entries must
// match. A slot whose item instance is not valid holds no item.
int CheckSkillEquip(const stNetChangeChaPart& look, int nSkillID);

bool IsKind1Or10(int nKind);
bool IsKind2Or3(int nKind);

// Bits of the flag word of GetUseCheckCode.
constexpr int kUseBit1 = 0x01;
constexpr int kUseBit2 = 0x02;
constexpr int kUseBit8 = 0x08;

// The use check: 0 allows the use, 1 to 13 name the first rule that refuses
// it (10 and 11 never occur). The fifth argument takes no part.
int GetUseCheckCode(int nKindA, bool bFlagB, bool bFlagR, int nBits, int nUnused, int nKindK, int nKindT,
                    int nValueD, bool bFlagE, bool bFlagF, bool bFlagG);
