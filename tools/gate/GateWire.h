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
inline constexpr uint8_t kAttrGold = 8;
inline constexpr uint8_t kAttrMaxHP = 31;
inline constexpr uint8_t kAttrMaxSP = 32;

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
