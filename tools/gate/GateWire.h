#pragma once
// The values inside the gate's messages that several of its services write:
// a character's attribute ids, the kinds of an attribute update, the layout
// of a character's look, the trade's operations and results, the friend
// list's changes.
#include <cstddef>
#include <cstdint>

namespace gixgate {

// Attribute ids of a character.
inline constexpr uint8_t kAttrLevel = 0;
inline constexpr uint8_t kAttrHP = 1;
inline constexpr uint8_t kAttrSP = 2;
inline constexpr uint8_t kAttrJob = 4;
inline constexpr uint8_t kAttrFreePoints = 6;
inline constexpr uint8_t kAttrSkillPoint = 7;
inline constexpr uint8_t kAttrGold = 8;
inline constexpr uint8_t kAttrLifeSkillPoint = 13;
inline constexpr uint8_t kAttrExp = 15;
// The first of the five base attributes (25 to 29) that free points raise.
inline constexpr uint8_t kAttrFirstBase = 25;
inline constexpr uint8_t kAttrMaxHP = 31;
inline constexpr uint8_t kAttrMaxSP = 32;
inline constexpr uint8_t kAttrMinAttack = 33;
inline constexpr uint8_t kAttrMaxAttack = 34;
inline constexpr uint8_t kAttrDefence = 35;
inline constexpr uint8_t kAttrRange = 41;
inline constexpr uint8_t kAttrAttackInterval = 42;
inline constexpr uint8_t kAttrMoveSpeed = 44;

// Kinds of a character action (6) and of its results (508) that several
// services of the action's row take apart or write.
inline constexpr uint8_t kActionLook = 5;
inline constexpr uint8_t kActionShortcut = 25;
inline constexpr uint8_t kActionBank = 26;
inline constexpr uint8_t kActionBankClose = 27;

// An attribute update carries either the whole list or a change.
inline constexpr uint8_t kSynFull = 0;
inline constexpr uint8_t kKindChange = 1;

// A character's look: its bytes, where its body type and its hair stand.
inline constexpr size_t kLookBytes = 1626;
inline constexpr size_t kLookTypeAt = 2;
inline constexpr size_t kLookHairAt = 1624;

// A trade's cell operations and its end.
inline constexpr uint8_t kOperationRemove = 3;
inline constexpr uint8_t kOperationAdd = 4;
inline constexpr uint8_t kTradeFailed = 0;
inline constexpr uint8_t kTradeSucceeded = 7;

// Changes of the friend list.
inline constexpr uint8_t kFriendAdded = 2;
inline constexpr uint8_t kFriendOnline = 4;

} // namespace gixgate
