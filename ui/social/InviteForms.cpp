#include "ui/social/InviteForms.h"

#include <algorithm>

namespace {

std::vector<TeamInvite> g_TeamInvites;

std::vector<TeamInvite>::iterator FindInvite(uint32_t commId)
{
    return std::find_if(g_TeamInvites.begin(), g_TeamInvites.end(),
                        [commId](const TeamInvite& invite) { return invite.commId == commId; });
}

} // namespace

bool ShowTeamInviteForm(uint32_t commId, const char* name)
{
    if (FindInvite(commId) != g_TeamInvites.end())
        return false;
    g_TeamInvites.push_back({commId, name ? name : ""});
    return true;
}

bool CloseTeamInviteForm(uint32_t commId)
{
    const auto found = FindInvite(commId);
    if (found == g_TeamInvites.end())
        return false;
    g_TeamInvites.erase(found);
    return true;
}

const std::vector<TeamInvite>& GetTeamInvites() { return g_TeamInvites; }
