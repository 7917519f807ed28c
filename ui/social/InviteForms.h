#pragma once
// The friend and team invitation popups: one yes/no popup per inviter and
// kind, each a copy of the template form "frmAcceptFrnd" or
// "frmAcceptGroup" from a copy pool, stacked from y 110 down to 150 and
// round again at 100. Yes accepts, no or close refuses, any click closes;
// the network closes a popup settled elsewhere. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

namespace GUI {
class CForm;
} // namespace GUI

struct TeamInvite {
    uint32_t commId = 0;
    std::string name;
    GUI::CForm* form = nullptr;
};

// False, changing nothing, when this inviter's popup is open already or the
// template form is missing.
bool ShowTeamInviteForm(uint32_t commId, const char* name);
// False when no popup of this inviter is open.
bool CloseTeamInviteForm(uint32_t commId);
const std::vector<TeamInvite>& GetTeamInvites();

bool ShowFriendInviteForm(uint32_t commId, const char* name);
bool CloseFriendInviteForm(uint32_t commId);
const std::vector<TeamInvite>& GetFriendInvites();

// The GUI's forms are gone: the popups and the kept templates with them, so
// the next GUI's templates are looked up anew.
void ForgetInviteForms();
