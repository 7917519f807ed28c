#pragma once
// The team and friend requests to the group service. Invite, accept, leave
// and kick first ask the HUD whether the map allows teams
// (CStartMgr::IsCanTeam, which tells the player when it does not) and then
// send nothing; the others always go. Main thread.
#include <cstdint>

void CP_TeamInvite(const char* name);
void CP_TeamAccept(uint32_t inviterId);
void CP_TeamRefuse(uint32_t inviterId);
void CP_TeamLeave();
void CP_TeamKick(uint32_t memberId);

void CP_FriendInvite(const char* name);
void CP_FriendAccept(uint32_t inviterId);
void CP_FriendRefuse(uint32_t inviterId);
void CP_FriendDelete(uint32_t friendId);
void CP_FriendQueryInfo(uint32_t friendId);
// The own motto, chat icon and chat switch; the group service answers with
// the profile it keeps (5017).
void CP_ChangePersonalInfo(const char* motto, uint16_t iconId, bool chatOn);
