#pragma once
// The friend and team invitation pop-ups: one per inviter, whose yes button
// accepts and whose no and close buttons refuse.
//
// FIXME: the pop-up forms come with their own issue; until then the open
// inviters are only kept (CommID and name), one per inviter, so the
// handlers' opening and closing can be followed.
#include <cstdint>
#include <map>
#include <string>

inline std::map<uint32_t, std::string> g_TeamInviters;
inline std::map<uint32_t, std::string> g_FriendInviters;

// False, and nothing opens, while the inviter's pop-up is open.
inline bool ShowTeamInviteForm(uint32_t inviterId, const char* name)
{
    return g_TeamInviters.emplace(inviterId, name ? name : "").second;
}
// False when the inviter has no pop-up.
inline bool CloseTeamInviteForm(uint32_t inviterId) { return g_TeamInviters.erase(inviterId) != 0; }
inline bool ShowFriendInviteForm(uint32_t inviterId, const char* name)
{
    return g_FriendInviters.emplace(inviterId, name ? name : "").second;
}
inline bool CloseFriendInviteForm(uint32_t inviterId) { return g_FriendInviters.erase(inviterId) != 0; }
