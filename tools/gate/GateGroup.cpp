// The group service of the test gate. Lines on the world, trade, team,
// guild and GM channels come back to the sender; a private line comes back
// as the sender's own copy, and the mate answers one addressed to him (or
// refuses it with "{x}*"). Private chat sessions with the mate, the
// deckhand or both are made, said in (each partner answers every line),
// joined and left. The mate joins a team the player invites him to
// and invites the player himself on a test's word; the booth keeper, the
// trade partner in sight, declines team and friend invitations; leaving or removing him
// ends the two-person team. The friend list (with the mate) follows a
// successful begin play; friend requests, deletions and the own profile
// are answered, a friend's details by the friends on shore (GateSocial.h).
#include "tools/gate/Gate.h"
#include "net/NetCommands.h"
#include "tools/gate/GateGroup.h"
#include "tools/gate/GateGuild.h"
#include "tools/gate/GateInvite.h"
#include "tools/gate/GatePeople.h"
#include "tools/gate/GateTrade.h"
#include "tools/gate/GateWire.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace gixgate {
namespace {

// Answers: the request's id minus 1000.
constexpr uint16_t kAnswerOffset = 1000;

// The booth keeper, in sight, declines; anyone the gate does not know is offline.
constexpr uint8_t kResultDeclined = 1;
constexpr uint8_t kResultOffline = 2;

constexpr const char* kRefusal = "{x}*";

bool TeamHas(const GateTeam& team, uint32_t id) { return std::find(team.begin(), team.end(), id) != team.end(); }

} // namespace

struct Gate::GroupService {
    explicit GroupService(const GatePeople& people)
        : mate(GatePersonWithRole(people, kGateMate)),
          deckhand(GatePersonWithRole(people, kGateDeckhand)),
          trader(GatePersonWithRole(people, kGateBoothKeeper))
    {
    }

    // The mate; the deckhand, the mate's partner in chat sessions; the
    // booth keeper in sight, who declines team and friend invitations.
    const GatePerson mate;
    const GatePerson deckhand;
    const GatePerson trader;
    std::mutex lock;
    bool mateRefusesPrivate = false;
    uint32_t nextSession = 1;
    // Each session's partners, the player left out.
    std::map<uint32_t, std::vector<GatePerson>> sessions;

    // The players online who may be asked into a private chat session.
    std::optional<GatePerson> ChatPartner(const std::string& name) const
    {
        for (const GatePerson* person : {&mate, &deckhand})
            if (person->name == name)
                return *person;
        return std::nullopt;
    }

    GateMessage FriendList(const GatePlayer& player, bool mateIsFriend) const
    {
        std::vector<GateListedFriend> friends;
        if (mateIsFriend)
            friends.push_back({&mate, true});
        return FriendListMessage(PlayerPerson(player), kFriendGroup, friends);
    }
    // The team of the player and the mate alone.
    static GateMessage Team(uint8_t kind, const GatePerson& leader, const GatePerson& concerned)
    {
        return TeamMessage(kind, {leader, concerned}, concerned.id);
    }
    // The mate joins with all his HP, which each "hp" said lowers from
    // there (GateInvite.h).
    GateMessage MateState() const { return MemberStateMessage(mate, kInviteMaxHP); }
};

void Gate::_InstallGroupHandlers()
{
    m_group = std::make_shared<GroupService>(m_options.people);
    GroupService* group = m_group.get();

    // A character that enters begins in no chat session.
    Join(CMD_CS_BEGIN_PLAY, GateStep::kGroup, [this, group](GatePacket&, GateTurn& turn) {
        if (!turn.entered)
            return;
        const GatePlayer player = Player();
        const bool mateIsFriend = MateIsFriend();
        std::lock_guard<std::mutex> hold(group->lock);
        group->sessions.clear();
        turn.Add({group->FriendList(player, mateIsFriend)});
    });

    // The channels: back to the sender under his name; the guild's only
    // to a character in a guild.
    for (uint16_t cmd : {CMD_CP_GM_SAY, CMD_CP_TRADE_SAY, CMD_CP_WORLD_SAY, CMD_CP_GUILD_SAY}) {
        Serve(cmd, GateStep::kGroup, [this, cmd](GatePacket& packet) {
            if (cmd == CMD_CP_GUILD_SAY && CharacterState().guildId == 0)
                return std::vector<GateMessage>{};
            return std::vector<GateMessage>{
                GateMessage(static_cast<uint16_t>(cmd - kAnswerOffset)).String(Player().name).String(packet.String())};
        });
    }
    Serve(CMD_CP_TEAM_SAY, GateStep::kGroup, [this](GatePacket& packet) {
        return std::vector<GateMessage>{GateMessage(CMD_PC_TEAM_SAY).Long(Player().worldId).String(packet.String())};
    });
    Serve(CMD_CP_PRIVATE_SAY, GateStep::kGroup, [this, group](GatePacket& packet) {
        const std::string to = packet.String();
        const std::string text = packet.String();
        const std::string self = Player().name;
        std::lock_guard<std::mutex> hold(group->lock);
        std::vector<GateMessage> replies{GateMessage(CMD_PC_PRIVATE_SAY).String(self).String(to).String(text)};
        if (to == group->mate.name && text != kRefusal) {
            const std::string answer = group->mateRefusesPrivate ? kRefusal : kGroupMateReply + text;
            replies.push_back(GateMessage(CMD_PC_PRIVATE_SAY).String(group->mate.name).String(self).String(answer));
        }
        return replies;
    });

    // Private chat sessions with the mate and the deckhand; a name of
    // anyone else is refused.
    Serve(CMD_CP_CHAT_SESSION_CREATE, GateStep::kGroup, [this, group](GatePacket& packet, GateTurn& turn) {
        const uint8_t count = packet.Byte();
        std::vector<GatePerson> partners;
        for (uint8_t i = 0; i < count; ++i) {
            const std::string name = packet.String();
            const std::optional<GatePerson> partner = group->ChatPartner(name);
            if (!partner)
                return turn.Answer({GateMessage(CMD_PC_CHAT_SESSION_CREATE).Long(0).String(name)});
            partners.push_back(*partner);
        }
        if (partners.empty())
            return turn.Answer({});
        const GatePlayer player = Player();
        std::lock_guard<std::mutex> hold(group->lock);
        const uint32_t id = group->nextSession++;
        group->sessions[id] = partners;
        GateMessage made(CMD_PC_CHAT_SESSION_CREATE);
        made.Long(id);
        PutPerson(made, PlayerPerson(player));
        for (const GatePerson& partner : partners)
            PutPerson(made, partner);
        turn.sessionMade = id;
        turn.Answer({made.Short(static_cast<uint16_t>(partners.size() + 1))});
    });
    Serve(CMD_CP_CHAT_SESSION_SAY, GateStep::kGroup, [this, group](GatePacket& packet) {
        const uint32_t id = packet.Long();
        const std::string text = packet.String();
        const uint32_t self = Player().worldId;
        std::lock_guard<std::mutex> hold(group->lock);
        const auto session = group->sessions.find(id);
        if (session == group->sessions.end())
            return std::vector<GateMessage>{};
        // The player's line comes back, and each partner answers it.
        std::vector<GateMessage> replies{GateMessage(CMD_PC_CHAT_SESSION_SAY).Long(id).Long(self).String(text)};
        for (const GatePerson& partner : session->second)
            replies.push_back(
                GateMessage(CMD_PC_CHAT_SESSION_SAY).Long(id).Long(partner.id).String(kGroupMateReply + text));
        return replies;
    });
    Serve(CMD_CP_CHAT_SESSION_INVITE, GateStep::kGroup, [group](GatePacket& packet) {
        const uint32_t id = packet.Long();
        const std::optional<GatePerson> invited = group->ChatPartner(packet.String());
        std::lock_guard<std::mutex> hold(group->lock);
        const auto session = group->sessions.find(id);
        if (session == group->sessions.end() || !invited)
            return std::vector<GateMessage>{};
        const auto in = [&](const GatePerson& partner) { return partner.id == invited->id; };
        if (std::any_of(session->second.begin(), session->second.end(), in))
            return std::vector<GateMessage>{};
        session->second.push_back(*invited);
        GateMessage joined(CMD_PC_CHAT_SESSION_INVITE);
        joined.Long(id);
        PutPerson(joined, *invited);
        return std::vector<GateMessage>{joined};
    });
    Serve(CMD_CP_CHAT_SESSION_LEAVE, GateStep::kGroup, [group](GatePacket& packet) {
        const uint32_t id = packet.Long();
        std::lock_guard<std::mutex> hold(group->lock);
        group->sessions.erase(id);
        return std::vector<GateMessage>{};
    });

    // Teams: the player and the mate. A team the mate is already in
    // (GateInvite.h makes the larger ones) is not made again.
    Serve(CMD_CP_TEAM_INVITE, GateStep::kGroup, [this, group](GatePacket& packet, GateTurn& turn) {
        const std::string name = packet.String();
        if (name == group->trader.name)
            return turn.Answer({GateMessage(CMD_PC_TEAM_CANCEL).Byte(kResultDeclined).Long(group->trader.id)});
        if (name != group->mate.name)
            return turn.Answer({GateMessage(CMD_PC_TEAM_CANCEL).Byte(kResultOffline).Long(0)});
        if (TeamHas(Team(), group->mate.id))
            return turn.Answer({});
        const GatePerson self = PlayerPerson(Player());
        SetTeam({self.id, group->mate.id});
        turn.Answer({GroupService::Team(kTeamJoined, self, group->mate), group->MateState()});
    });
    Serve(CMD_CP_TEAM_ACCEPT, GateStep::kGroup, [this, group](GatePacket& packet, GateTurn& turn) {
        const uint32_t inviter = packet.Long();
        if (inviter != group->mate.id || TeamHas(Team(), group->mate.id))
            return turn.Answer({});
        const GatePerson self = PlayerPerson(Player());
        SetTeam({group->mate.id, self.id});
        turn.Answer({GroupService::Team(kTeamJoined, group->mate, self), group->MateState()});
    });
    Serve(CMD_CP_TEAM_REFUSE, GateStep::kGroup, [](GatePacket&) { return std::vector<GateMessage>{}; });
    // The group service ends the team of the player and the mate alone; a
    // larger one the invitations end.
    Serve(CMD_CP_TEAM_LEAVE, GateStep::kGroup, [this, group](GatePacket&, GateTurn& turn) {
        const GateTeam team = Team();
        if (team.size() != 2 || !TeamHas(team, group->mate.id))
            return turn.Answer({});
        SetTeam({});
        turn.mateTeamEnded = true;
        turn.Answer({GroupService::Team(kTeamLeft, group->mate, PlayerPerson(Player()))});
    });
    Serve(CMD_CP_TEAM_KICK, GateStep::kGroup, [this, group](GatePacket& packet) {
        const uint32_t member = packet.Long();
        const GateTeam team = Team();
        if (member != group->mate.id || team.size() != 2 || !TeamHas(team, member))
            return std::vector<GateMessage>{};
        SetTeam({});
        return std::vector<GateMessage>{GroupService::Team(kTeamRemoved, PlayerPerson(Player()), group->mate)};
    });

    // Friends: the mate, kept on the playing character's own list, and the
    // player's own profile.
    const auto mateBefriends = [this, group] {
        if (!Befriend(group->mate.id))
            return std::vector<GateMessage>{};
        return FriendAddedMessages(kFriendGroup, group->mate, true);
    };
    Serve(CMD_CP_FRIEND_INVITE, GateStep::kGroup, [group, mateBefriends](GatePacket& packet) {
        const std::string name = packet.String();
        if (name == group->trader.name)
            return std::vector<GateMessage>{
                GateMessage(CMD_PC_FRIEND_CANCEL).Byte(kResultDeclined).Long(group->trader.id)};
        if (name != group->mate.name)
            return std::vector<GateMessage>{GateMessage(CMD_PC_FRIEND_CANCEL).Byte(kResultOffline).Long(0)};
        return mateBefriends();
    });
    Serve(CMD_CP_FRIEND_ACCEPT, GateStep::kGroup, [group, mateBefriends](GatePacket& packet) {
        if (packet.Long() != group->mate.id)
            return std::vector<GateMessage>{};
        return mateBefriends();
    });
    Serve(CMD_CP_FRIEND_REFUSE, GateStep::kGroup, [](GatePacket&) { return std::vector<GateMessage>{}; });
    Serve(CMD_CP_FRIEND_DELETE, GateStep::kGroup, [this, group](GatePacket& packet) {
        const uint32_t id = packet.Long();
        if (id != group->mate.id || !Unfriend(id))
            return std::vector<GateMessage>{};
        return std::vector<GateMessage>{GateMessage(CMD_PC_FRIEND).Byte(kFriendRemoved).Long(group->mate.id)};
    });
    Serve(CMD_CP_CHANGE_PERSONAL_INFO, GateStep::kGroup, [this](GatePacket& packet) {
        const std::string motto = packet.String();
        const uint16_t icon = packet.Short();
        const uint8_t chat = packet.Byte();
        ChangeCharacterState([&](GateCharacterState& state) {
            state.motto = motto;
            state.icon = icon;
        });
        return std::vector<GateMessage>{GateMessage(CMD_PC_PERSONAL_INFO).String(motto).Short(icon).Byte(chat)};
    });
}

bool Gate::MateInvitesToTeam()
{
    return Send(InvitationMessage(CMD_PC_TEAM_INVITE, m_group->mate));
}

bool Gate::MateIsFriend()
{
    return CharacterState().friends.count(m_group->mate.id) != 0;
}

bool Gate::Befriend(uint32_t id)
{
    bool added = false;
    ChangeCharacterState([&](GateCharacterState& state) { added = state.friends.insert(id).second; });
    return added;
}

bool Gate::Unfriend(uint32_t id)
{
    bool removed = false;
    ChangeCharacterState([&](GateCharacterState& state) { removed = state.friends.erase(id) != 0; });
    return removed;
}

bool Gate::MateInvitesToFriends()
{
    if (MateIsFriend())
        return false;
    return Send(InvitationMessage(CMD_PC_FRIEND_INVITE, m_group->mate));
}

void Gate::SetMateRefusesPrivate(bool refuses)
{
    std::lock_guard<std::mutex> hold(m_group->lock);
    m_group->mateRefusesPrivate = refuses;
}

bool Gate::MateSays(uint16_t channel, const std::string& text)
{
    return Send(_MateLine(channel, text));
}

GateMessage Gate::_MateLine(uint16_t channel, const std::string& text)
{
    if (channel == CMD_PC_TEAM_SAY)
        return GateMessage(channel).Long(m_group->mate.id).String(text);
    if (channel == CMD_PC_PRIVATE_SAY)
        return GateMessage(channel).String(m_group->mate.name).String(Player().name).String(text);
    return GateMessage(channel).String(m_group->mate.name).String(text);
}

} // namespace gixgate
