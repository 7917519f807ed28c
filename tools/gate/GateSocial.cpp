// The friends on shore of the test gate (GateSocial.h). At a successful
// begin play a second friend list follows the group service's, with the
// character's shore friends online or not as the sample's people are; the client
// adds it to the first. A friend request for a shore player is accepted at
// once (5012 added, then 5012 online for one who is online) and a deletion
// answered (5012 deleted); requests about anyone else go on to the group
// service. A details query about any person of the world is answered here
// (5016): his motto, icon, level and job, and the player's guild for a
// member of it. A private line (6403) or a private chat (6406) for a person
// of the world who is offline reaches no one: the private line comes back
// as a system line that he is not online, in place of the sender's own
// copy; the chat is refused (5406 with id 0 and his name) with the same
// line beside it.
#include "tools/gate/Gate.h"
#include "net/NetCommands.h"
#include "tools/gate/GatePeople.h"
#include "tools/gate/GateSocial.h"
#include "tools/gate/GateWire.h"
#include "tables/GameRules.h"

#include <string>
#include <vector>

namespace gixgate {
namespace {

constexpr const char* kShoreGroup = "Shore";

const GatePerson* ShoreFriend(const GatePeople& people, uint32_t id)
{
    for (const GatePerson& person : people)
        if (person.shore != GateShoreRole::kNone && person.id == id)
            return &person;
    return nullptr;
}

const GatePerson* ShoreFriend(const GatePeople& people, const std::string& name)
{
    for (const GatePerson& person : people)
        if (person.shore != GateShoreRole::kNone && name == person.name)
            return &person;
    return nullptr;
}

bool IsOfflinePerson(const GatePeople& people, const std::string& name)
{
    const GatePerson& person = GatePersonNamed(people, name);
    return !person.name.empty() && !person.online;
}

GateMessage NotOnlineMessage(const std::string& name) { return SystemLineMessage(name + " is not online"); }

// The first of the names a private chat asks for who is offline; empty
// when all of them may be online.
std::string FirstOfflineName(const GatePeople& people, GatePacket& request)
{
    const uint8_t count = request.Byte();
    for (uint8_t i = 0; i < count; ++i) {
        std::string name = request.String();
        if (IsOfflinePerson(people, name))
            return name;
    }
    return {};
}

} // namespace

struct Gate::SocialService {
    SocialService(const GatePeople& world, const std::string& guild) : people(world), ownGuild(guild) {}

    const GatePeople people;
    // The player's guild, which the details of its members name.
    const std::string ownGuild;

    // The character's friends besides the mate, whom the group service
    // lists: the shore friends and the deckhand once befriended; with the
    // mate, online, behind them.
    GateMessage FriendList(const GatePlayer& self, const GateCharacterState& state, bool withMate = false) const
    {
        const GatePerson& mate = GatePersonWithRole(people, kGateMate);
        std::vector<GateListedFriend> listed;
        for (const GatePerson& person : people)
            if (person.id != mate.id && state.friends.count(person.id))
                listed.push_back({&person, person.online});
        if (withMate)
            listed.push_back({&mate, true});
        return FriendListMessage(PlayerPerson(self), kShoreGroup, listed);
    }
};

void Gate::_InstallSocialHandlers()
{
    m_social = std::make_shared<SocialService>(m_options.people, m_options.guild.own.name);
    const SocialService* social = m_social.get();

    // After the group service's list of the entry.
    Join(CMD_CS_BEGIN_PLAY, GateStep::kShoreFriends, [this, social](GatePacket&, GateTurn& turn) {
        if (turn.entered)
            turn.Add({social->FriendList(Player(), CharacterState())});
    });

    // The shore friends' requests; the group service answers the others.
    Serve(CMD_CP_FRIEND_INVITE, GateStep::kShoreFriends, [this, social](GatePacket& packet, GateTurn& turn) {
        const GatePerson* person = ShoreFriend(social->people, packet.String());
        if (!person)
            return;
        if (!Befriend(person->id))
            return turn.Answer({});
        turn.Answer(FriendAddedMessages(kShoreGroup, *person, person->online));
    });
    Serve(CMD_CP_FRIEND_DELETE, GateStep::kShoreFriends, [this, social](GatePacket& packet, GateTurn& turn) {
        const GatePerson* person = ShoreFriend(social->people, packet.Long());
        if (!person)
            return;
        if (!Unfriend(person->id))
            return turn.Answer({});
        turn.Answer({GateMessage(CMD_PC_FRIEND).Byte(kFriendRemoved).Long(person->id)});
    });
    Serve(CMD_CP_FRIEND_QUERY_INFO, GateStep::kShoreFriends, [social](GatePacket& packet, GateTurn& turn) {
        const GatePerson& person = GatePersonWithId(social->people, packet.Long());
        if (person.id == 0)
            return;
        const bool member = person.guild == GateGuildRole::kMember;
        GateMessage info(CMD_PC_FRIEND_INFO);
        info.Long(person.id).String(person.motto).Short(person.icon).Short(person.level);
        turn.Answer({info.String(GetJobName(person.job)).String(member ? social->ownGuild : std::string())});
    });

    // Lines and chats for people who are offline; the group service
    // carries the others.
    Serve(CMD_CP_PRIVATE_SAY, GateStep::kShoreFriends, [social](GatePacket& packet, GateTurn& turn) {
        const std::string to = packet.String();
        if (IsOfflinePerson(social->people, to))
            turn.Answer({NotOnlineMessage(to)});
    });
    Serve(CMD_CP_CHAT_SESSION_CREATE, GateStep::kShoreFriends, [social](GatePacket& packet, GateTurn& turn) {
        const std::string offline = FirstOfflineName(social->people, packet);
        if (!offline.empty())
            turn.Answer({GateMessage(CMD_PC_CHAT_SESSION_CREATE).Long(0).String(offline), NotOnlineMessage(offline)});
    });
}

} // namespace gixgate

namespace gixgate {

bool Gate::SendFriendList(const std::string& name)
{
    GateCharacterState state;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        state = _StateOf(name);
    }
    const bool mateIsFriend = state.friends.count(GatePersonWithRole(m_options.people, kGateMate).id) != 0;
    return Send(m_social->FriendList({name, m_options.map.playerWorldId}, state, mateIsFriend));
}

} // namespace gixgate
