#pragma once
// What a character-table record says about how its characters move and
// stand. The table keeps these in columns named after their number:
// - a sea character (sea kind 1) floats at the record's sea height instead of
//   following the ground, and shows no shadow;
// - column 40 set keeps the character's facing (objects, fixed guns);
// - column 41 set lets the character run its own motion: the lifting circle
//   of motion code 11 and the model's rotation animation;
// - the record's height (metres) is where the head marks hang.
#include "tables/CChaRecordSet.h"

inline bool IsFixedHeight(const CChaRecord& record) { return record.chSeaKind == 1; }
// Centimetres above the map's zero.
inline int GetFixedHeight(const CChaRecord& record) { return record.sSeaHeight; }
inline bool IsTurnForbidden(const CChaRecord& record) { return record.bCol40; }
inline bool HasOwnMotion(const CChaRecord& record) { return record.bCol41; }
// A character killed may be thrown back by its killer.
inline bool IsThrowable(const CChaRecord& record) { return record.chCol25 == 1; }
inline float GetHeadHeight(const CChaRecord& record) { return record.fHeight; }
