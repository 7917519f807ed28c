/*
 * Runs both kinds of invitation popup with one set of functions over two InviteSet records. Show
 * takes a form copy from the pool, records it with the inviter's id and puts the same id in the
 * form's tag. A click comes back through the handler stored in the form; Answer then reads the
 * tag, sends the request and ends in Close, which gives the copy back to the pool.
 */
#include "ui/social/InviteForms.h"

#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "gui/core/CCompent.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormCopyPool.h"
#include "gui/core/CFormMgr.h"
#include "net/GroupRequests.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kTextInviter = 62;
constexpr int kTextFriendInvite = 63;
constexpr int kTextTeamInvite = 420;
constexpr int kFirstY = 100;
constexpr int kStepY = 10;
constexpr int kLastY = 150;
constexpr int kPopupX = 10;

// The fields up to answer are fixed by the two definitions below; the others change as popups come
// and go.
struct InviteSet {
    const char* templete;
    const char* copyName;
    const char* nameLabel;
    const char* textLabel;
    int text;
    void (*accept)(uint32_t);
    void (*refuse)(uint32_t);
    GUI::FormEntrustMouseEvent answer;

    bool looked = false;
    GUI::CFormCopyPool pool{};
    std::vector<TeamInvite> invites{};
    int y = kFirstY;
};

// Declared ahead because each set stores its handler and each handler names its set.
void AnswerFriend(GUI::CCompent* sender, int, int, int, uint32_t);
void AnswerTeam(GUI::CCompent* sender, int, int, int, uint32_t);

InviteSet g_Friends{"frmAcceptFrnd",   "frmAcceptFrnd_Vimst_%d", "labFrndName", "labFrnd",
                    kTextFriendInvite, CP_FriendAccept,          CP_FriendRefuse, AnswerFriend};
InviteSet g_Teams{"frmAcceptGroup", "frmAcceptGroup_Vimst_%d", "labGroupName", "labGroup",
                  kTextTeamInvite,  CP_TeamAccept,             CP_TeamRefuse,  AnswerTeam};

std::vector<TeamInvite>::iterator Find(InviteSet& set, uint32_t commId)
{
    return std::find_if(set.invites.begin(), set.invites.end(),
                        [commId](const TeamInvite& invite) { return invite.commId == commId; });
}

void SetLabel(GUI::CForm& form, const char* name, const std::string& text)
{
    if (GUI::CGuiData* label = form.Find(name))
        label->SetCaption(text.c_str());
}

bool Show(InviteSet& set, uint32_t commId, const char* name)
{
    if (Find(set, commId) != set.invites.end())
        return false;
    // One lookup serves all popups of the kind; a template that was not found is not searched for
    // again until Forget clears the flag.
    if (!set.looked) {
        set.pool.SetTemplete(GUI::CFormMgr::I().Find(set.templete));
        set.looked = true;
    }
    GUI::CForm* form = set.pool.GetTemplete() ? set.pool.GetForm() : nullptr;
    if (!form)
        return false;
    const std::string inviter = name ? name : "";
    char copyName[64];
    std::snprintf(copyName, sizeof(copyName), set.copyName, static_cast<int>(commId));
    form->SetName(copyName);
    set.invites.push_back({commId, inviter, form});
    SetLabel(*form, set.nameLabel, FormatMessageText(Text(kTextInviter), inviter));
    SetLabel(*form, set.textLabel, Text(set.text));
    form->evtEntrustMouseEvent = set.answer;
    // An id of 2^31 or more becomes a negative int here; the cast back in Answer restores it.
    form->nTag = static_cast<int>(commId);
    // The step comes before the placing: from 100 the popups go to 110, 120, 130, 140 and 150,
    // then 160 is past the last place and becomes 100.
    set.y += kStepY;
    if (set.y > kLastY)
        set.y = kFirstY;
    form->SetPos(kPopupX, set.y);
    form->Refresh();
    form->Show();
    return true;
}

bool Close(InviteSet& set, uint32_t commId)
{
    const auto found = Find(set, commId);
    if (found == set.invites.end())
        return false;
    // Taken out before the erase, which ends the iterator. With the record gone before Dismiss, a
    // nested Close for the same id would find nothing.
    GUI::CForm* form = found->form;
    set.invites.erase(found);
    form->Dismiss();
    form->nTag = 0;
    set.pool.ReleaseForm(form);
    return true;
}

// Yes accepts and no or close refuses; every click closes the popup.
void Answer(InviteSet& set, GUI::CCompent* sender)
{
    GUI::CForm* form = sender ? sender->GetForm() : nullptr;
    if (!form)
        return;
    // Read before Close, which sets the tag to 0.
    const uint32_t commId = static_cast<uint32_t>(form->nTag);
    const std::string& name = sender->GetName();
    if (name == "btnNo" || name == "btnClose")
        set.refuse(commId);
    else if (name == "btnYes")
        set.accept(commId);
    // If the request has closed the popup already, this finds no record and changes nothing.
    Close(set, commId);
}

void AnswerFriend(GUI::CCompent* sender, int, int, int, uint32_t) { Answer(g_Friends, sender); }
void AnswerTeam(GUI::CCompent* sender, int, int, int, uint32_t) { Answer(g_Teams, sender); }

void Forget(InviteSet& set)
{
    // The forms are dropped without Dismiss or ReleaseForm, as they are already gone. The y
    // position is kept, so the next popup continues the stacking.
    set.invites.clear();
    set.pool = GUI::CFormCopyPool{};
    set.looked = false;
}

} // namespace

bool ShowTeamInviteForm(uint32_t commId, const char* name) { return Show(g_Teams, commId, name); }
bool CloseTeamInviteForm(uint32_t commId) { return Close(g_Teams, commId); }
// This is the live list, which Show and Close change; to close popups while walking over it, copy
// the ids first.
const std::vector<TeamInvite>& GetTeamInvites() { return g_Teams.invites; }

bool ShowFriendInviteForm(uint32_t commId, const char* name) { return Show(g_Friends, commId, name); }
bool CloseFriendInviteForm(uint32_t commId) { return Close(g_Friends, commId); }
const std::vector<TeamInvite>& GetFriendInvites() { return g_Friends.invites; }

void ForgetInviteForms()
{
    Forget(g_Friends);
    Forget(g_Teams);
}
