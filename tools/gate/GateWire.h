#pragma once
// The values inside the gate's messages that several of its services write:
// a character's attribute ids, the kinds of an attribute update, the layout
// of a character's look, the trade's operations and results, the changes of
// a team and of the friend list; and the parts of messages they write alike:
// a look, a person, a team, a member's state, a friend list and its entries.
#include "tools/gate/GateMessage.h"
#include "tools/gate/GatePeople.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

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

// The HP and SP the player's character enters with, and the HP of every
// other character as it comes into sight; the fight starts from them.
inline constexpr int32_t kPlayerEntryHP = 200;
inline constexpr int32_t kPlayerEntrySP = 80;
inline constexpr int32_t kOthersEntryHP = 120;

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
// The equipment slots of a look, and the one that holds a title.
inline constexpr int kLookSlots = 10;
inline constexpr uint8_t kTitleSlot = 5;

// A trade's cell operations and its end.
inline constexpr uint8_t kOperationRemove = 3;
inline constexpr uint8_t kOperationAdd = 4;
inline constexpr uint8_t kTradeFailed = 0;
inline constexpr uint8_t kTradeSucceeded = 7;

// Changes of a team (5002).
inline constexpr uint8_t kTeamJoined = 1;
inline constexpr uint8_t kTeamLeft = 2;
inline constexpr uint8_t kTeamRemoved = 6;

// Changes of the friend list (5012), and whether a listed friend shows
// online.
inline constexpr uint8_t kFriendWholeList = 1;
inline constexpr uint8_t kFriendAdded = 2;
inline constexpr uint8_t kFriendRemoved = 3;
inline constexpr uint8_t kFriendOnline = 4;
inline constexpr uint8_t kListedOffline = 0;
inline constexpr uint8_t kListedOnline = 1;
// The friend list's group of the mate and the deckhand.
inline constexpr const char* kFriendGroup = "Friends";

struct GatePlayer;

// A look slot holding one item: its id, a count of 1, its durability and
// energy pairs, its forge level, valid, and no parameters.
void PutLookItem(GateMessage& message, int16_t item, int16_t endure = 0, uint8_t forgeLevel = 0);
// A full look (sync kind 0) of a body of that type and hair wearing those
// items, each in its slot; the other slots empty.
void PutBodyLook(GateMessage& message, int16_t type, int16_t hair, std::span<const GateWornItem> wears);

// A person as the team, friend list and chat session messages carry him:
// CommID, name, motto and icon.
GateMessage& PutPerson(GateMessage& message, const GatePerson& person);
// The character playing as such a person.
GatePerson PlayerPerson(const GatePlayer& player);

// The person invites the player into a team (5001) or onto the friend list
// (5011).
GateMessage InvitationMessage(uint16_t cmd, const GatePerson& inviter);
// The team (5002) after a change of that kind, the leader first and the
// member it concerns last; a joiner who leads a new team stays first.
GateMessage TeamMessage(uint8_t kind, const std::vector<GatePerson>& members, uint32_t concerned);
// A teammate's state (519): his HP out of kInviteMaxHP (GateInvite.h), his
// SP, his level and his look.
GateMessage MemberStateMessage(const GatePerson& member, uint32_t hp);

// A friend on a friend list, and whether he shows online.
struct GateListedFriend {
    const GatePerson* person;
    bool online;
};
// The whole friend list (5012) of the character playing: one group of
// those friends.
GateMessage FriendListMessage(const GatePerson& self, const char* group, const std::vector<GateListedFriend>& friends);
// The person joins that group of the friend list (5012); one who is online
// says so next, as the client adds a friend offline.
std::vector<GateMessage> FriendAddedMessages(const char* group, const GatePerson& person, bool online);

} // namespace gixgate
