#pragma once
// The yes/no popups of team invitations, one per inviter.
// FIXME: the popups come with the invitation forms; until then each call
// keeps the open invitations in a list and shows nothing.
#include <cstdint>
#include <string>
#include <vector>

struct TeamInvite {
    uint32_t commId = 0;
    std::string name;
};

// False when this inviter's popup is open already.
bool ShowTeamInviteForm(uint32_t commId, const char* name);
// False when no popup of this inviter is open.
bool CloseTeamInviteForm(uint32_t commId);
const std::vector<TeamInvite>& GetTeamInvites();

// The friend invitation popups, kept the same way.
bool ShowFriendInviteForm(uint32_t commId, const char* name);
bool CloseFriendInviteForm(uint32_t commId);
const std::vector<TeamInvite>& GetFriendInvites();
