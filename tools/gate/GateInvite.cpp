// The gate's invitations: the mate and the deckhand ask the player into a
// team and onto the friend list on chat triggers, accept the player's
// invitations and leave again. The player's team (Gate::Team) stands in the
// client's order, the leader first; the mate's own answers and his
// two-person team come from the group service, which this wraps. As a server does, every change of the
// team also tells each member's character its team's leader (524), 0 once
// it is out of the team; the mate's and the deckhand's world ids are their
// CommIDs, as the player's is.
#include "tools/gate/GateInvite.h"

#include "tools/gate/Gate.h"
#include "net/NetCommands.h"
#include "tools/gate/GateMap.h"
#include "tools/gate/GatePeople.h"
#include "tools/gate/GateWire.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace gixgate {
namespace {

struct InviteWorld {
    explicit InviteWorld(const GatePeople& people)
        : mate(GatePersonWithRole(people, kGateMate)), deckhand(GatePersonWithRole(people, kGateDeckhand))
    {
    }

    const GatePerson mate;
    const GatePerson deckhand;
    std::mutex lock;
    // The team as it stood before the request being answered.
    GateTeam before;
    uint32_t hpDrops = 0;

    uint32_t HP() const
    {
        const uint32_t drop = hpDrops * kInviteHPStep % kInviteMaxHP;
        return kInviteMaxHP - drop;
    }
};

// One request's view of the player's team: the player as the gate knows it
// now, and the team it changes, written back to the gate (Gate::SetTeam).
struct TeamAtRequest {
    TeamAtRequest(Gate& gate, InviteWorld& invites) : world(invites), player(gate.Player()), team(gate.Team()) {}

    InviteWorld& world;
    const GatePlayer player;
    GateTeam team;

    GatePerson Of(uint32_t id) const
    {
        if (id == world.mate.id)
            return world.mate;
        if (id == world.deckhand.id)
            return world.deckhand;
        return PlayerPerson(player);
    }
    std::vector<GatePerson> Members() const
    {
        std::vector<GatePerson> members;
        for (const uint32_t id : team)
            members.push_back(Of(id));
        return members;
    }
    bool InTeam(uint32_t id) const { return std::find(team.begin(), team.end(), id) != team.end(); }
    void Remove(uint32_t id)
    {
        std::erase(team, id);
        if (team.size() < 2)
            team.clear();
    }
};

// The member joins: a new team with the player, or the player's team.
std::vector<GateMessage> Joins(TeamAtRequest& at, const GatePerson& member, bool leads)
{
    if (at.InTeam(member.id))
        return {};
    if (at.team.empty())
        at.team = leads ? GateTeam{member.id, at.player.worldId} : GateTeam{at.player.worldId, member.id};
    else
        at.team.push_back(member.id);
    return {TeamMessage(kTeamJoined, at.Members(), member.id), MemberStateMessage(member, at.world.HP())};
}

// The deckhand always, the mate only into a team the group service does not
// make: one the deckhand is in.
std::optional<GatePerson> JoinerHere(const TeamAtRequest& at, uint32_t id)
{
    if (id == at.world.deckhand.id)
        return at.world.deckhand;
    if (id == at.world.mate.id && !at.team.empty() && !at.InTeam(at.world.mate.id))
        return at.world.mate;
    return std::nullopt;
}

uint32_t IdOfName(const InviteWorld& world, const std::string& name)
{
    return name == world.deckhand.name ? world.deckhand.id : name == world.mate.name ? world.mate.id : 0;
}

// The deckhand joins the friend list of the character playing.
std::vector<GateMessage> DeckhandBefriends(Gate& gate, const InviteWorld& world)
{
    if (!gate.Befriend(world.deckhand.id))
        return {};
    return FriendAddedMessages(kFriendGroup, world.deckhand, true);
}

// The invitations of those not yet the player's friends; with both friends
// already, a line that says so.
std::vector<GateMessage> FriendInvitations(const InviteWorld& world, const std::set<uint32_t>& friends)
{
    std::vector<GateMessage> invitations;
    if (!friends.count(world.mate.id))
        invitations.push_back(InvitationMessage(CMD_PC_FRIEND_INVITE, world.mate));
    if (!friends.count(world.deckhand.id))
        invitations.push_back(InvitationMessage(CMD_PC_FRIEND_INVITE, world.deckhand));
    if (invitations.empty())
        invitations.push_back(GateMessage(CMD_SC_SYSTEM_TEXT)
                                  .String(world.mate.name + " and " + world.deckhand.name + " are already your friends"));
    return invitations;
}

std::vector<GateMessage> SayTrigger(TeamAtRequest& at, const std::string& text, const std::set<uint32_t>& friends)
{
    InviteWorld& world = at.world;
    if (text == kSayTeamUp)
        return {InvitationMessage(CMD_PC_TEAM_INVITE, world.mate)};
    if (text == kSayDeckhandJoins)
        return {InvitationMessage(CMD_PC_TEAM_INVITE, world.deckhand)};
    if (text == kSayBefriend)
        return FriendInvitations(world, friends);
    if (text == kSayTeamHP) {
        ++world.hpDrops;
        std::vector<GateMessage> states;
        for (const GatePerson& member : at.Members())
            if (member.id != at.player.worldId)
                states.push_back(MemberStateMessage(member, world.HP()));
        return states;
    }
    if (text == kSayDeckhandLeaves && at.InTeam(world.deckhand.id)) {
        GateMessage left = TeamMessage(kTeamLeft, at.Members(), world.deckhand.id);
        at.Remove(world.deckhand.id);
        return {left};
    }
    return {};
}

// 524 for each character whose team leader differs between the two teams.
std::vector<GateMessage> TeamIdChanges(const GateTeam& before, const GateTeam& after)
{
    const auto leaderIn = [](const GateTeam& team, uint32_t id) {
        return std::find(team.begin(), team.end(), id) != team.end() ? team.front() : 0;
    };
    std::vector<GateMessage> changes;
    std::vector<uint32_t> seen;
    for (const GateTeam* team : {&after, &before})
        for (const uint32_t id : *team) {
            if (std::find(seen.begin(), seen.end(), id) != seen.end())
                continue;
            seen.push_back(id);
            const uint32_t leader = leaderIn(after, id);
            if (leader != leaderIn(before, id))
                changes.push_back(TeamIdMessage(id, leader));
        }
    return changes;
}

} // namespace

void InstallInviteHandlers(Gate& gate)
{
    auto world = std::make_shared<InviteWorld>(gate.People());

    // A character that enters begins in no team.
    gate.Join(CMD_CS_BEGIN_PLAY, GateStep::kInvite, [&gate](GatePacket&, GateTurn& turn) {
        if (turn.entered)
            gate.SetTeam({});
    });
    gate.Join(CMD_CS_SAY, GateStep::kInvite, [&gate, world](GatePacket& request, GateTurn& turn) {
        const std::set<uint32_t> friends = gate.CharacterState().friends;
        std::lock_guard<std::mutex> hold(world->lock);
        TeamAtRequest at(gate, *world);
        turn.Add(SayTrigger(at, request.String(), friends));
        gate.SetTeam(at.team);
    });

    // A team the group service did not end: the player leaves it.
    gate.Join(CMD_CP_TEAM_LEAVE, GateStep::kInvite, [&gate, world](GatePacket&, GateTurn& turn) {
        std::lock_guard<std::mutex> hold(world->lock);
        const TeamAtRequest at(gate, *world);
        if (!turn.mateTeamEnded && !at.team.empty())
            turn.Add({TeamMessage(kTeamLeft, at.Members(), at.player.worldId)});
        gate.SetTeam({});
    });

    // The deckhand's requests are answered here alone; the rest go on to the
    // group service.
    gate.Serve(CMD_CP_TEAM_INVITE, GateStep::kDeckhand, [&gate, world](GatePacket& request, GateTurn& turn) {
        const uint32_t id = IdOfName(*world, request.String());
        std::lock_guard<std::mutex> hold(world->lock);
        TeamAtRequest at(gate, *world);
        if (const std::optional<GatePerson> joiner = JoinerHere(at, id)) {
            turn.Answer(Joins(at, *joiner, false));
            gate.SetTeam(at.team);
        }
    });
    gate.Serve(CMD_CP_TEAM_ACCEPT, GateStep::kDeckhand, [&gate, world](GatePacket& request, GateTurn& turn) {
        const uint32_t id = request.Long();
        std::lock_guard<std::mutex> hold(world->lock);
        TeamAtRequest at(gate, *world);
        if (const std::optional<GatePerson> joiner = JoinerHere(at, id)) {
            turn.Answer(Joins(at, *joiner, true));
            gate.SetTeam(at.team);
        }
    });
    // The group service's own two-person team is its to end.
    gate.Serve(CMD_CP_TEAM_KICK, GateStep::kDeckhand, [&gate, world](GatePacket& request, GateTurn& turn) {
        const uint32_t member = request.Long();
        std::lock_guard<std::mutex> hold(world->lock);
        TeamAtRequest at(gate, *world);
        if (!at.InTeam(member) || !at.InTeam(world->deckhand.id))
            return;
        GateMessage removed = TeamMessage(kTeamRemoved, at.Members(), member);
        at.Remove(member);
        gate.SetTeam(at.team);
        turn.Answer({removed});
    });
    gate.Serve(CMD_CP_FRIEND_INVITE, GateStep::kDeckhand, [&gate, world](GatePacket& request, GateTurn& turn) {
        if (request.String() == world->deckhand.name)
            turn.Answer(DeckhandBefriends(gate, *world));
    });
    gate.Serve(CMD_CP_FRIEND_ACCEPT, GateStep::kDeckhand, [&gate, world](GatePacket& request, GateTurn& turn) {
        if (request.Long() == world->deckhand.id)
            turn.Answer(DeckhandBefriends(gate, *world));
    });

    // Around every request that may change the team: the team ids it changed.
    for (const uint16_t cmd :
         {CMD_CS_BEGIN_PLAY, CMD_CS_SAY, CMD_CP_TEAM_INVITE, CMD_CP_TEAM_ACCEPT, CMD_CP_TEAM_LEAVE, CMD_CP_TEAM_KICK}) {
        gate.Join(cmd, GateStep::kTeamBefore, [&gate, world](GatePacket&, GateTurn&) {
            const GateTeam team = gate.Team();
            std::lock_guard<std::mutex> hold(world->lock);
            world->before = team;
        });
        gate.Join(cmd, GateStep::kTeamIds, [&gate, world](GatePacket&, GateTurn& turn) {
            const GateTeam team = gate.Team();
            std::lock_guard<std::mutex> hold(world->lock);
            turn.Add(TeamIdChanges(world->before, team));
        });
    }
}

} // namespace gixgate
