#include "ui/social/InviteForms.h"

#include <algorithm>

namespace {

std::vector<TeamInvite> g_TeamInvites;
std::vector<TeamInvite> g_FriendInvites;

std::vector<TeamInvite>::iterator FindInvite(std::vector<TeamInvite>& invites, uint32_t commId)
{
    return std::find_if(invites.begin(), invites.end(),
                        [commId](const TeamInvite& invite) { return invite.commId == commId; });
}

bool Open(std::vector<TeamInvite>& invites, uint32_t commId, const char* name)
{
    if (FindInvite(invites, commId) != invites.end())
        return false;
    invites.push_back({commId, name ? name : ""});
    return true;
}

bool Close(std::vector<TeamInvite>& invites, uint32_t commId)
{
    const auto found = FindInvite(invites, commId);
    if (found == invites.end())
        return false;
    invites.erase(found);
    return true;
}

} // namespace

bool ShowTeamInviteForm(uint32_t commId, const char* name) { return Open(g_TeamInvites, commId, name); }
bool CloseTeamInviteForm(uint32_t commId) { return Close(g_TeamInvites, commId); }
const std::vector<TeamInvite>& GetTeamInvites() { return g_TeamInvites; }

bool ShowFriendInviteForm(uint32_t commId, const char* name) { return Open(g_FriendInvites, commId, name); }
bool CloseFriendInviteForm(uint32_t commId) { return Close(g_FriendInvites, commId); }
const std::vector<TeamInvite>& GetFriendInvites() { return g_FriendInvites; }
