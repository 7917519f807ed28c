#pragma once
// The handlers of the group service's team and friend messages (5001-5017)
// and of the game server's team member refresh (519). They apply the
// messages to the social model's friends and team lists, the invitation
// pop-ups, the own profile and the team leader id. Main thread.
#include "net/NetGroupRecords.h"

#include <cstdint>
#include <vector>

void NetPCTeamInvite(const char* inviterName, uint32_t inviterId);
// The own character's entries are cleared in the record first.
void NetPCTeam(stNetPCTeam& team);
void NetPCTeamCancel(uint8_t kind, uint32_t inviterId);

void NetPCFriendInvite(const char* inviterName, uint32_t inviterId);
void NetPCFriendCancel(uint8_t kind, uint32_t inviterId);
void NetPCFriendList(uint32_t ownId, const char* ownMotto, uint16_t ownIcon, const std::vector<stNetFriendEntry>& friends);
void NetPCFriendAdd(uint32_t friendId, const char* name, const char* motto, uint16_t iconId);
void NetPCFriendDel(uint32_t friendId);
void NetPCFriendOnline(uint32_t friendId);
void NetPCFriendOffline(uint32_t friendId);
void NetPCFriendInfo(uint32_t friendId, const char* motto, uint16_t iconId, uint16_t level, const char* job,
                     const char* guildName);
void NetPCPersonalInfo(const char* motto, uint16_t iconId, uint8_t chatFlag);

void NetTeamRefresh(const stNetTeamRefresh& refresh);
