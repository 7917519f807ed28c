// The friends on shore of the test gate (GateSocial.h). At a successful
// begin play a second friend list follows the group service's, with the
// listed shore friends offline; the client adds it to the first. A friend
// request for a shore player is accepted at once (5012 added), a deletion
// answered (5012 deleted) and a details query answered (5016); requests
// about anyone else go on to the group service.
#include "tools/gate/Gate.h"
#include "net/NetCommands.h"
#include "tools/gate/GateGroup.h"
#include "tools/gate/GatePeople.h"
#include "tools/gate/GateSocial.h"

#include <algorithm>
#include <mutex>
#include <set>

namespace gixgate {
namespace {

constexpr uint8_t kWholeList = 1;
constexpr uint8_t kAdded = 2;
constexpr uint8_t kRemoved = 3;
constexpr uint8_t kOffline = 0;
constexpr uint8_t kOnline = 1;
constexpr const char* kShoreGroup = "Shore";
constexpr const char* kShoreGuild = "";

const GatePerson* ShoreFriend(uint32_t id)
{
    for (const GatePerson& person : kGatePeople)
        if (person.shore != GateShoreRole::kNone && person.id == id)
            return &person;
    return nullptr;
}

const GatePerson* ShoreFriend(const std::string& name)
{
    for (const GatePerson& person : kGatePeople)
        if (person.shore != GateShoreRole::kNone && name == person.name)
            return &person;
    return nullptr;
}

GateMessage& PutShoreFriend(GateMessage& message, const GatePerson& person)
{
    return message.Long(person.id).String(person.name).String(person.motto).Short(person.icon);
}

} // namespace

struct Gate::SocialService {
    std::mutex lock;
    std::set<uint32_t> friends;

    void Reset()
    {
        friends.clear();
        for (const GatePerson& person : kGatePeople)
            if (person.shore == GateShoreRole::kListed)
                friends.insert(person.id);
    }
    // With the mate, the group service's online friend, behind them.
    GateMessage FriendList(const std::string& selfName, bool withMate = false)
    {
        GateMessage list(CMD_PC_FRIEND);
        list.Byte(kWholeList).Long(kGroupSelfID).String(selfName).String(kGroupSelfMotto).Short(kGroupSelfIcon);
        list.Short(1).String(kShoreGroup).Short(static_cast<uint16_t>(friends.size() + (withMate ? 1 : 0)));
        for (const GatePerson& person : kGatePeople)
            if (friends.count(person.id))
                PutShoreFriend(list, person).Byte(kOffline);
        if (withMate)
            list.Long(kGroupMateID).String(kGroupMateName).String(kGroupMateMotto).Short(kGroupMateIcon).Byte(kOnline);
        return list;
    }
};

void Gate::_InstallSocialHandlers()
{
    m_social = std::make_shared<SocialService>();
    SocialService* social = m_social.get();
    social->Reset();

    Handler play = m_handlers[CMD_CS_BEGIN_PLAY];
    m_handlers[CMD_CS_BEGIN_PLAY] = [social, play](GatePacket& packet) {
        GatePacket request = packet;
        std::vector<GateMessage> replies = play ? play(packet) : std::vector<GateMessage>{};
        // Other services may answer the entry after the friend list.
        const bool listed = std::any_of(replies.begin(), replies.end(),
                                        [](const GateMessage& reply) { return reply.Cmd() == CMD_PC_FRIEND; });
        if (listed) {
            std::lock_guard<std::mutex> hold(social->lock);
            social->Reset();
            replies.push_back(social->FriendList(request.String()));
        }
        return replies;
    };

    Handler invite = m_handlers[CMD_CP_FRIEND_INVITE];
    m_handlers[CMD_CP_FRIEND_INVITE] = [social, invite](GatePacket& packet) {
        GatePacket request = packet;
        const GatePerson* person = ShoreFriend(request.String());
        if (!person)
            return invite ? invite(packet) : std::vector<GateMessage>{};
        std::lock_guard<std::mutex> hold(social->lock);
        if (!social->friends.insert(person->id).second)
            return std::vector<GateMessage>{};
        GateMessage added(CMD_PC_FRIEND);
        added.Byte(kAdded).String(kShoreGroup);
        return std::vector<GateMessage>{PutShoreFriend(added, *person)};
    };

    Handler remove = m_handlers[CMD_CP_FRIEND_DELETE];
    m_handlers[CMD_CP_FRIEND_DELETE] = [social, remove](GatePacket& packet) {
        GatePacket request = packet;
        const GatePerson* person = ShoreFriend(request.Long());
        if (!person)
            return remove ? remove(packet) : std::vector<GateMessage>{};
        std::lock_guard<std::mutex> hold(social->lock);
        if (social->friends.erase(person->id) == 0)
            return std::vector<GateMessage>{};
        return std::vector<GateMessage>{GateMessage(CMD_PC_FRIEND).Byte(kRemoved).Long(person->id)};
    };

    Handler query = m_handlers[CMD_CP_FRIEND_QUERY_INFO];
    m_handlers[CMD_CP_FRIEND_QUERY_INFO] = [query](GatePacket& packet) {
        GatePacket request = packet;
        const GatePerson* person = ShoreFriend(request.Long());
        if (!person)
            return query ? query(packet) : std::vector<GateMessage>{};
        GateMessage info(CMD_PC_FRIEND_INFO);
        info.Long(person->id).String(person->motto).Short(person->icon).Short(GateLevelOf(person->name));
        return std::vector<GateMessage>{info.String(GateJobNameOf(person->name)).String(kShoreGuild)};
    };
}

} // namespace gixgate

namespace gixgate {

bool Gate::SendFriendList(const std::string& selfName)
{
    GateMessage list(CMD_PC_FRIEND);
    {
        std::lock_guard<std::mutex> hold(m_social->lock);
        list = m_social->FriendList(selfName, true);
    }
    return Send(list);
}

} // namespace gixgate
