/*
 * Sends the team and friend requests, each as one NetRequest chain that names the command, appends
 * its fields in message order and ends in Send. Four team requests pass the map check first and
 * stop silently here when it fails.
 */
#include "net/GroupRequests.h"

#include "net/NetRequest.h"
#include "net/NetCommands.h"
#include "ui/CStartMgr.h"

void CP_TeamInvite(const char* name)
{
    if (GUI::CStartMgr::IsCanTeam())
        NetRequest(CMD_CP_TEAM_INVITE).String(name).Send();
}

void CP_TeamAccept(uint32_t inviterId)
{
    if (GUI::CStartMgr::IsCanTeam())
        NetRequest(CMD_CP_TEAM_ACCEPT).Long(inviterId).Send();
}

// Has no map check, so an invitation can still be turned down where teams are not allowed.
void CP_TeamRefuse(uint32_t inviterId) { NetRequest(CMD_CP_TEAM_REFUSE).Long(inviterId).Send(); }

void CP_TeamLeave()
{
    if (GUI::CStartMgr::IsCanTeam())
        NetRequest(CMD_CP_TEAM_LEAVE).Send();
}

void CP_TeamKick(uint32_t memberId)
{
    if (GUI::CStartMgr::IsCanTeam())
        NetRequest(CMD_CP_TEAM_KICK).Long(memberId).Send();
}

void CP_FriendInvite(const char* name) { NetRequest(CMD_CP_FRIEND_INVITE).String(name).Send(); }
void CP_FriendAccept(uint32_t inviterId) { NetRequest(CMD_CP_FRIEND_ACCEPT).Long(inviterId).Send(); }
void CP_FriendRefuse(uint32_t inviterId) { NetRequest(CMD_CP_FRIEND_REFUSE).Long(inviterId).Send(); }
void CP_FriendDelete(uint32_t friendId) { NetRequest(CMD_CP_FRIEND_DELETE).Long(friendId).Send(); }
void CP_FriendQueryInfo(uint32_t friendId) { NetRequest(CMD_CP_FRIEND_QUERY_INFO).Long(friendId).Send(); }

void CP_ChangePersonalInfo(const char* motto, uint16_t iconId, bool chatOn)
{
    // The order motto, icon, switch is the message layout; the switch travels as 1 or 0.
    NetRequest(CMD_CP_CHANGE_PERSONAL_INFO).String(motto).Short(iconId).Byte(chatOn ? 1 : 0).Send();
}
