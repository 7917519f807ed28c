// The gate's invitations: the mate and the deckhand ask the player into a
// team and onto the friend list on chat triggers, accept the player's
// invitations and leave again. The team as the gate sees it is kept here in
// the client's order, the leader first; the mate's own answers come from the
// group service, which this wraps. As a server does, every change of the
// team also tells each member's character its team's leader (524), 0 once
// it is out of the team; the mate's and the deckhand's world ids are their
// CommIDs, as the player's is.
#include "tools/gate/GateInvite.h"

#include "tools/gate/Gate.h"
#include "net/NetCommands.h"
#include "tools/gate/GateGroup.h"
#include "tools/gate/GateMap.h"
#include "tools/gate/GatePeople.h"
#include "tools/gate/GateWire.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gixgate {
namespace {

constexpr uint8_t kMemberJoined = 1;
constexpr uint8_t kMemberLeft = 2;
constexpr uint8_t kMemberRemoved = 6;
constexpr const char* kFriendGroup = "Friends";

struct Member {
    uint32_t id;
    std::string name;
    std::string motto;
    uint16_t icon;
    int16_t type;
    int16_t hair;
    uint32_t level;
};

// The person of that role as a team member of that look.
Member MemberWithRole(const GatePeople& people, std::string_view role, int16_t type, int16_t hair)
{
    const GatePerson& person = GatePersonWithRole(people, role);
    return {person.id, person.name, person.motto, person.icon, type, hair, person.level};
}

struct InviteWorld {
    explicit InviteWorld(const GatePeople& people)
        : mate(MemberWithRole(people, kGateMate, 2, 2062)), deckhand(MemberWithRole(people, kGateDeckhand, 1, 2000))
    {
    }

    const Member mate;
    const Member deckhand;
    std::mutex lock;
    std::string selfName = "Anna";
    std::vector<Member> team;
    // The team as it stood before the request being answered.
    std::vector<Member> before;
    bool deckhandIsFriend = false;
    uint32_t hpDrops = 0;

    Member Self() const { return {kGroupSelfID, selfName, kGroupSelfMotto, kGroupSelfIcon, 0, 0, 0}; }
    std::vector<Member> Team()
    {
        std::lock_guard<std::mutex> hold(lock);
        return team;
    }
    bool InTeam(uint32_t id) const
    {
        return std::any_of(team.begin(), team.end(), [id](const Member& m) { return m.id == id; });
    }
    void Remove(uint32_t id)
    {
        std::erase_if(team, [id](const Member& m) { return m.id == id; });
        if (team.size() < 2)
            team.clear();
    }
    uint32_t HP() const
    {
        const uint32_t drop = hpDrops * kInviteHPStep % kInviteMaxHP;
        return kInviteMaxHP - drop;
    }
};

// The team, leader first, with the concerned member last; a joiner who
// leads a new team stays first.
GateMessage TeamMessage(uint8_t kind, const std::vector<Member>& members, uint32_t concerned)
{
    std::vector<Member> ordered;
    for (const Member& m : members)
        if (m.id != concerned)
            ordered.push_back(m);
    const auto it = std::find_if(members.begin(), members.end(), [concerned](const Member& m) { return m.id == concerned; });
    if (it != members.end()) {
        const bool leadsNewTeam = kind == kMemberJoined && it == members.begin();
        ordered.insert(leadsNewTeam ? ordered.begin() : ordered.end(), *it);
    }
    GateMessage message(CMD_PC_TEAM);
    message.Byte(kind).Byte(static_cast<uint8_t>(ordered.size()));
    for (const Member& m : ordered)
        message.Long(m.id).String(m.name).String(m.motto).Short(m.icon);
    return message;
}

// HP, max HP, SP, max SP, level, then a look of type and hair without items.
GateMessage StateMessage(const Member& member, uint32_t hp)
{
    GateMessage message(CMD_SC_TEAM_MEMBER_STATE);
    message.Long(member.id).Long(hp).Long(kInviteMaxHP).Long(30).Long(50).Long(member.level);
    message.Byte(0).Short(static_cast<uint16_t>(member.type)).Byte(0).Short(static_cast<uint16_t>(member.hair));
    for (int slot = 0; slot < 10; ++slot)
        message.Short(0);
    return message;
}

GateMessage Invitation(uint16_t cmd, const Member& inviter)
{
    return GateMessage(cmd).String(inviter.name).Long(inviter.id).Short(0);
}

// The member joins: a new team with the player, or the player's team.
std::vector<GateMessage> Joins(InviteWorld& world, const Member& member, bool leads)
{
    if (world.InTeam(member.id))
        return {};
    if (world.team.empty())
        world.team = leads ? std::vector<Member>{member, world.Self()} : std::vector<Member>{world.Self(), member};
    else
        world.team.push_back(member);
    return {TeamMessage(kMemberJoined, world.team, member.id), StateMessage(member, world.HP())};
}

// The deckhand always, the mate only into a team the group service does not
// know: one the deckhand is in.
std::optional<Member> JoinerHere(const InviteWorld& world, uint32_t id)
{
    if (id == world.deckhand.id)
        return world.deckhand;
    if (id == world.mate.id && !world.team.empty() && !world.InTeam(world.mate.id))
        return world.mate;
    return std::nullopt;
}

uint32_t IdOfName(const InviteWorld& world, const std::string& name)
{
    return name == world.deckhand.name ? world.deckhand.id : name == world.mate.name ? world.mate.id : 0;
}

std::vector<GateMessage> DeckhandBefriends(InviteWorld& world)
{
    if (world.deckhandIsFriend)
        return {};
    world.deckhandIsFriend = true;
    const Member& d = world.deckhand;
    GateMessage added(CMD_PC_FRIEND);
    added.Byte(kFriendAdded).String(kFriendGroup).Long(d.id).String(d.name).String(d.motto).Short(d.icon);
    return {added, GateMessage(CMD_PC_FRIEND).Byte(kFriendOnline).Long(d.id)};
}

std::vector<GateMessage> SayTrigger(InviteWorld& world, const std::string& text)
{
    if (text == kSayTeamUp)
        return {Invitation(CMD_PC_TEAM_INVITE, world.mate)};
    if (text == kSayDeckhandJoins)
        return {Invitation(CMD_PC_TEAM_INVITE, world.deckhand)};
    if (text == kSayBefriend) {
        // A friend already does not ask again.
        if (world.deckhandIsFriend)
            return {Invitation(CMD_PC_FRIEND_INVITE, world.mate)};
        return {Invitation(CMD_PC_FRIEND_INVITE, world.mate), Invitation(CMD_PC_FRIEND_INVITE, world.deckhand)};
    }
    if (text == kSayTeamHP) {
        ++world.hpDrops;
        std::vector<GateMessage> states;
        for (const Member& m : world.team)
            if (m.id != kGroupSelfID)
                states.push_back(StateMessage(m, world.HP()));
        return states;
    }
    if (text == kSayDeckhandLeaves && world.InTeam(world.deckhand.id)) {
        GateMessage left = TeamMessage(kMemberLeft, world.team, world.deckhand.id);
        world.Remove(world.deckhand.id);
        return {left};
    }
    return {};
}

uint32_t LeaderIn(const std::vector<Member>& team, uint32_t id)
{
    const bool in = std::any_of(team.begin(), team.end(), [id](const Member& m) { return m.id == id; });
    return in ? team.front().id : 0;
}

// 524 for each character whose team leader differs between the two teams.
std::vector<GateMessage> TeamIdChanges(const std::vector<Member>& before, const std::vector<Member>& after)
{
    std::vector<GateMessage> changes;
    std::vector<uint32_t> seen;
    for (const std::vector<Member>* team : {&after, &before})
        for (const Member& m : *team) {
            if (std::find(seen.begin(), seen.end(), m.id) != seen.end())
                continue;
            seen.push_back(m.id);
            const uint32_t leader = LeaderIn(after, m.id);
            if (leader != LeaderIn(before, m.id))
                changes.push_back(TeamIdMessage(m.id, leader));
        }
    return changes;
}

} // namespace

void InstallInviteHandlers(Gate& gate)
{
    auto world = std::make_shared<InviteWorld>(gate.People());

    gate.Join(CMD_CS_BEGIN_PLAY, GateStep::kInvite, [world](GatePacket& request, GateTurn& turn) {
        if (!turn.entered)
            return;
        std::lock_guard<std::mutex> hold(world->lock);
        world->selfName = request.String();
        world->team.clear();
    });
    gate.Join(CMD_CS_SAY, GateStep::kInvite, [world](GatePacket& request, GateTurn& turn) {
        std::lock_guard<std::mutex> hold(world->lock);
        turn.Add(SayTrigger(*world, request.String()));
    });

    // The mate's team as the group service makes and ends it.
    for (const uint16_t cmd : {CMD_CP_TEAM_INVITE, CMD_CP_TEAM_ACCEPT})
        gate.Join(cmd, GateStep::kInvite, [world, cmd](GatePacket&, GateTurn& turn) {
            std::lock_guard<std::mutex> hold(world->lock);
            if (turn.mateTeamMade && world->team.empty())
                world->team = cmd == CMD_CP_TEAM_INVITE ? std::vector<Member>{world->Self(), world->mate}
                                                        : std::vector<Member>{world->mate, world->Self()};
        });
    gate.Join(CMD_CP_TEAM_LEAVE, GateStep::kInvite, [world](GatePacket&, GateTurn& turn) {
        std::lock_guard<std::mutex> hold(world->lock);
        if (!turn.mateTeamEnded && !world->team.empty())
            turn.Add({TeamMessage(kMemberLeft, world->team, kGroupSelfID)});
        world->team.clear();
    });

    // The deckhand's requests are answered here alone; the rest go on to the
    // group service.
    gate.Serve(CMD_CP_TEAM_INVITE, GateStep::kDeckhand, [world](GatePacket& request, GateTurn& turn) {
        const uint32_t id = IdOfName(*world, request.String());
        std::lock_guard<std::mutex> hold(world->lock);
        if (const std::optional<Member> joiner = JoinerHere(*world, id))
            turn.Answer(Joins(*world, *joiner, false));
    });
    gate.Serve(CMD_CP_TEAM_ACCEPT, GateStep::kDeckhand, [world](GatePacket& request, GateTurn& turn) {
        const uint32_t id = request.Long();
        std::lock_guard<std::mutex> hold(world->lock);
        if (const std::optional<Member> joiner = JoinerHere(*world, id))
            turn.Answer(Joins(*world, *joiner, true));
    });
    // The group service's own two-person team is its to end.
    gate.Serve(CMD_CP_TEAM_KICK, GateStep::kDeckhand, [world](GatePacket& request, GateTurn& turn) {
        const uint32_t member = request.Long();
        std::lock_guard<std::mutex> hold(world->lock);
        if (!world->InTeam(member))
            return;
        if (!world->InTeam(world->deckhand.id)) {
            world->team.clear();
            return;
        }
        GateMessage removed = TeamMessage(kMemberRemoved, world->team, member);
        world->Remove(member);
        turn.Answer({removed});
    });
    gate.Serve(CMD_CP_FRIEND_INVITE, GateStep::kDeckhand, [world](GatePacket& request, GateTurn& turn) {
        if (request.String() != world->deckhand.name)
            return;
        std::lock_guard<std::mutex> hold(world->lock);
        turn.Answer(DeckhandBefriends(*world));
    });
    gate.Serve(CMD_CP_FRIEND_ACCEPT, GateStep::kDeckhand, [world](GatePacket& request, GateTurn& turn) {
        if (request.Long() != world->deckhand.id)
            return;
        std::lock_guard<std::mutex> hold(world->lock);
        turn.Answer(DeckhandBefriends(*world));
    });

    // Around every request that may change the team: the team ids it changed.
    for (const uint16_t cmd :
         {CMD_CS_BEGIN_PLAY, CMD_CS_SAY, CMD_CP_TEAM_INVITE, CMD_CP_TEAM_ACCEPT, CMD_CP_TEAM_LEAVE, CMD_CP_TEAM_KICK}) {
        gate.Join(cmd, GateStep::kTeamBefore, [world](GatePacket&, GateTurn&) {
            const std::vector<Member> team = world->Team();
            std::lock_guard<std::mutex> hold(world->lock);
            world->before = team;
        });
        gate.Join(cmd, GateStep::kTeamIds, [world](GatePacket&, GateTurn& turn) {
            std::lock_guard<std::mutex> hold(world->lock);
            turn.Add(TeamIdChanges(world->before, world->team));
        });
    }
}

} // namespace gixgate
