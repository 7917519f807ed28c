/*
 * Builds the parts of server messages that several of the gate's services share: looks, persons,
 * teams, invitations and friend lists. The Put functions append fields to a message the caller has
 * begun, while the others return finished messages built on them. Fields go out in the order of
 * the calls, so that order is the wire layout and must match what the client reads.
 */
#include "tools/gate/GateWire.h"

#include "net/NetCommands.h"
#include "tools/gate/Gate.h"
#include "tools/gate/GateInvite.h"

#include <algorithm>

namespace gixgate {
namespace {

// A teammate's SP as his state gives it.
constexpr uint32_t kMemberSP = 30;
constexpr uint32_t kMemberMaxSP = 50;

} // namespace

// Writes the durability twice, as the current value and its most, so an item always shows
// undamaged; the energy pair is zero.
void PutLookItem(GateMessage& message, int16_t item, int16_t endure, uint8_t forgeLevel)
{
    const auto durability = static_cast<uint16_t>(endure);
    message.Short(static_cast<uint16_t>(item)).Short(1).Short(durability).Short(durability).Short(0).Short(0);
    message.Byte(forgeLevel).Byte(1).Byte(0);
}

void PutBodyLook(GateMessage& message, int16_t type, int16_t hair, std::span<const GateWornItem> wears)
{
    message.Byte(kSynFull).Short(static_cast<uint16_t>(type)).Byte(0).Short(static_cast<uint16_t>(hair));
    for (int slot = 0; slot < kLookSlots; ++slot) {
        // The first item worn in a slot wins, and items with a slot outside 0 to 9 are not
        // written. An empty slot is a lone zero id without the other item fields, so the look's
        // length varies.
        const auto worn = std::find_if(wears.begin(), wears.end(), [slot](const GateWornItem& each) { return each.slot == slot; });
        if (worn == wears.end())
            message.Short(0);
        else
            PutLookItem(message, worn->item, worn->endure, worn->forgeLevel);
    }
}

GateMessage& PutPerson(GateMessage& message, const GatePerson& person)
{
    return message.Long(person.id).String(person.name).String(person.motto).Short(person.icon);
}

// Sets just the four fields that PutPerson writes; level, body and worn items keep their defaults.
GatePerson PlayerPerson(const GatePlayer& player)
{
    GatePerson person;
    person.name = player.name;
    person.id = player.worldId;
    person.motto = player.motto;
    person.icon = player.icon;
    return person;
}

GateMessage InvitationMessage(uint16_t cmd, const GatePerson& inviter)
{
    return GateMessage(cmd).String(inviter.name).Long(inviter.id).Short(0);
}

GateMessage TeamMessage(uint8_t kind, const std::vector<GatePerson>& members, uint32_t concerned)
{
    std::vector<const GatePerson*> ordered;
    for (const GatePerson& member : members)
        if (member.id != concerned)
            ordered.push_back(&member);
    // With members 1, 2, 3 and member 2 concerned, the order becomes 1, 3, 2. Only a joiner who is
    // already first in members stays in front; a leader who leaves goes last. An id that is not
    // among the members leaves their order as it is.
    const auto it = std::find_if(members.begin(), members.end(), [concerned](const GatePerson& m) { return m.id == concerned; });
    if (it != members.end()) {
        const bool leadsNewTeam = kind == kTeamJoined && it == members.begin();
        ordered.insert(leadsNewTeam ? ordered.begin() : ordered.end(), &*it);
    }
    GateMessage message(CMD_PC_TEAM);
    message.Byte(kind).Byte(static_cast<uint8_t>(ordered.size()));
    for (const GatePerson* member : ordered)
        PutPerson(message, *member);
    return message;
}

GateMessage MemberStateMessage(const GatePerson& member, uint32_t hp)
{
    GateMessage message(CMD_SC_TEAM_MEMBER_STATE);
    message.Long(member.id).Long(hp).Long(kInviteMaxHP).Long(kMemberSP).Long(kMemberMaxSP).Long(member.level);
    PutBodyLook(message, member.type, member.hair, member.wears);
    return message;
}

GateMessage FriendListMessage(const GatePerson& self, const char* group, const std::vector<GateListedFriend>& friends)
{
    GateMessage list(CMD_PC_FRIEND);
    // PutPerson returns the message it was given, so the calls here and in the loop keep appending
    // to list.
    PutPerson(list.Byte(kFriendWholeList), self);
    list.Short(1).String(group).Short(static_cast<uint16_t>(friends.size()));
    for (const GateListedFriend& listed : friends)
        PutPerson(list, *listed.person).Byte(listed.online ? kListedOnline : kListedOffline);
    return list;
}

std::vector<GateMessage> FriendAddedMessages(const char* group, const GatePerson& person, bool online)
{
    GateMessage added(CMD_PC_FRIEND);
    PutPerson(added.Byte(kFriendAdded).String(group), person);
    // Someone offline needs no second message, since the client lists a new friend as offline.
    if (!online)
        return {added};
    return {added, GateMessage(CMD_PC_FRIEND).Byte(kFriendOnline).Long(person.id)};
}

} // namespace gixgate
