#include "net/NetCommands.h"
#include "net/NetIF.h"
#include "net/NetParsers.h"

#include <algorithm>
#include <iterator>

namespace {

struct ParserEntry {
    uint16_t cmd;
    int (*parse)(RPacket& packet);
};

// Sorted by id. The keep-alive and ping commands never get here: the
// transport's threads answer them. Sub-command words have no entry, so a
// packet that starts with one is dropped like any unknown id.
constexpr ParserEntry kParsers[] = {
    {CMD_SC_SAY, SC_Say},
    {CMD_SC_ACTOR_CREATE, SC_ActorCreate},
    {CMD_SC_ACTOR_DESTROY, SC_ActorDestroy},
    {CMD_SC_SYN_ATTR, SC_SynAttr},
    {CMD_SC_SYN_SKILLBAG, SC_SynSkillBag},
    {CMD_SC_SYN_SKILLSTATE, SC_SynSkillState},
    {CMD_SC_ENTER_MAP, SC_EnterMap},
    {CMD_SC_SYSTEM_TEXT, SC_SystemText},
    {CMD_SC_TEAM_MEMBER_STATE, SC_TeamMemberState},
    {CMD_SC_CHA_VALUE, SC_ChaValue},
    {CMD_SC_SKILL_NOTICE, SC_SkillNotice},
    {CMD_SC_ACTOR_REFRESH, SC_ActorRefresh},
    {CMD_SC_ACTOR_REMOVE, SC_ActorRemove},
    {CMD_SC_CONFIRM_QUESTION, SC_ConfirmQuestion},
    {CMD_SC_TRADE, SC_Trade},
    {CMD_SC_GUILD_CREATE_FORM, SC_GuildCreateForm},
    {CMD_SC_GUILD_LIST, SC_GuildList},
    {CMD_SC_GUILD_APPLY_ANSWER, SC_GuildApplyAnswer},
    {CMD_SC_GUILD_INFO, SC_GuildInfo},
    {CMD_SC_GUILD_CHALLENGE_LIST, SC_GuildChallengeList},
    {CMD_SC_GUILD_MOTTO, SC_GuildMotto},
    {CMD_SC_GUILD_EMPTY_A, SC_GuildEmpty},
    {CMD_SC_GUILD_EMPTY_B, SC_GuildEmpty},
    {CMD_SC_GUILD_CHA_INFO, SC_GuildChaInfo},
    {CMD_SC_LOGIN, SC_Login},
    {CMD_SC_BEGIN_PLAY, SC_BeginPlay},
    {CMD_SC_END_PLAY, SC_EndPlay},
    {CMD_SC_NEW_CHA, SC_NewCha},
    {CMD_SC_DEL_CHA, SC_DelCha},
    {CMD_SC_CHALLENGE, SC_Challenge},
    {CMD_SC_DOUBLEPWD_CREATE_RESULT, SC_DoublePwdCreate},
    {CMD_SC_DOUBLEPWD_ALTER_RESULT, SC_DoublePwdAlter},
    {CMD_PC_TEAM_INVITE, PC_TeamInvite},
    {CMD_PC_TEAM, PC_Team},
    {CMD_PC_TEAM_CANCEL, PC_TeamCancel},
    {CMD_PC_FRIEND_INVITE, PC_FriendInvite},
    {CMD_PC_FRIEND, PC_Friend},
    {CMD_PC_FRIEND_CANCEL, PC_FriendCancel},
    {CMD_PC_FRIEND_UNUSED, PC_FriendUnused},
    {CMD_PC_FRIEND_INFO, PC_FriendInfo},
    {CMD_PC_PERSONAL_INFO, PC_PersonalInfo},
    {CMD_PC_REFRESH_LISTS, PC_RefreshLists},
    {CMD_PC_GM_SAY, PC_GmSay},
    {CMD_PC_TRADE_SAY, PC_TradeSay},
    {CMD_PC_WORLD_SAY, PC_WorldSay},
    {CMD_PC_PRIVATE_SAY, PC_PrivateSay},
    {CMD_PC_TEAM_SAY, PC_TeamSay},
    {CMD_PC_GUILD_SAY, PC_GuildSay},
    {CMD_PC_CHAT_SESSION_CREATE, PC_ChatSessionCreate},
    {CMD_PC_CHAT_SESSION_SAY, PC_ChatSessionSay},
    {CMD_PC_CHAT_SESSION_INVITE, PC_ChatSessionInvite},
    {CMD_PC_CHAT_SESSION_LEAVE, PC_ChatSessionLeave},
};

static_assert(std::is_sorted(std::begin(kParsers), std::end(kParsers),
                             [](const ParserEntry& a, const ParserEntry& b) { return a.cmd < b.cmd; }));

} // namespace

int NetIF::DispatchPacket(jzr::DataSocket* /*datasock*/, RPacket& packet)
{
    if (!packet.HasBuffer())
        return 0;
    const uint16_t cmd = packet.ReadCmd();
    const auto* entry = std::lower_bound(std::begin(kParsers), std::end(kParsers), cmd,
                                         [](const ParserEntry& e, uint16_t id) { return e.cmd < id; });
    if (entry == std::end(kParsers) || entry->cmd != cmd)
        return 0;
    return entry->parse(packet);
}
