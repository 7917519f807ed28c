// The social window's menus and its three small windows: friend details,
// own profile and adding a friend.
#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/StringSet.h"
#include "gui/controls/CCheckBox.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CImage.h"
#include "gui/controls/CLabel.h"
#include "gui/core/CForm.h"
#include "gui/core/CMenu.h"
#include "net/ChatRequests.h"
#include "net/GroupRequests.h"
#include "scene/CGameScene.h"
#include "tables/WordFilter.h"
#include "ui/CBoxMgr.h"
#include "ui/social/CCozeForm.h"
#include "ui/social/CChatSession.h"
#include "ui/social/IsValidName.h"
#include "ui/social/UIChat.h"
#include "ui/social/UIChatForms.h"
#include "world/CCharacter.h"

#include <cstring>
#include <string>

namespace GUI {

namespace {

// Text numbers of the menu captions, plus the delete question. A chosen item is recognised by
// comparing its caption with Text(number), so the wording in the menu and in the text table has to
// agree, or the choice does nothing.
constexpr int kTextKick = 475;
constexpr int kTextDetails = 477;
constexpr int kTextSession = 478;
constexpr int kTextDelete = 479;
constexpr int kTextDeleteAsk = 480;
constexpr int kTextWhisper = 481;
constexpr int kTextMakeFriend = 482;
constexpr int kTextLeaveTeam = 483;
constexpr int kTextInviteTeam = 484;
constexpr int kTextLeaveSession = 485;
constexpr int kTextRefresh = 486;
constexpr int kTextRefreshAll = 487;
constexpr int kMottoFilter = 0;
constexpr const char* kDetailsForm = "frmdetails";

// StartChatSession takes an array with its length, so the one member is wrapped in an array and
// the count 1 has to match it.
void StartSessionWith(CMember* member)
{
    CMember* members[] = {member};
    StartChatSession(members, 1);
}

// The friend travels as the CommID that AskDeleteFriend left in dwParam, not as a CMember pointer,
// so a friend who drops out of the list while the question is open leaves nothing dangling here.
// Any answer but yes ends without a request.
void OnDeleteAnswer(CCompent* sender, int result, int, int, uint32_t)
{
    if (result != kAnswerYes || !sender || !sender->GetForm())
        return;
    if (auto* box = static_cast<stSelectBox*>(sender->GetForm()->GetPointer()))
        CP_FriendDelete(box->dwParam);
}

void AskDeleteFriend(CMember* member)
{
    const std::string text = std::string(Text(kTextDeleteAsk)) + member->GetName();
    // The ID is put into the box after it is shown and read back when the answer comes. Without a
    // box there is no question, and so no delete request.
    if (stSelectBox* box = CBoxMgr::ShowSelectBox(OnDeleteAnswer, text.c_str(), true))
        box->dwParam = member->GetID();
}

// Fills the form with what the member holds now, asks for newer data and then opens it.
// ShowMemberInfo does not show the form, so that step stands here.
void ShowDetails(CMember* member)
{
    CChat::ShowMemberInfo(member);
    CP_FriendQueryInfo(member->GetID());
    if (g_stChatForms.frmDetails)
        g_stChatForms.frmDetails->Show();
}

void Whisper(CMember* member) { CCozeForm::GetInstance()->StartPrivateSay(member->GetName().c_str()); }

void MakeFriend(CMember* member) { CP_FriendInvite(member->GetName().c_str()); }

// One menu's entries in table order: the caption's text and its action.
struct stMenuEntry {
    int text;
    void (*act)(CMember* member);
};

constexpr stMenuEntry kFriendEntries[] = {
    {kTextDetails, ShowDetails},
    {kTextSession, StartSessionWith},
    {kTextDelete, AskDeleteFriend},
    {kTextWhisper, Whisper},
};

// Leaving the team ignores the member clicked on, yet takes the parameter to fit the act pointer.
// The lambdas must stay without captures, since only such a lambda converts to a plain function
// pointer.
constexpr stMenuEntry kTeamEntries[] = {
    {kTextMakeFriend, MakeFriend},
    {kTextSession, StartSessionWith},
    {kTextLeaveTeam, [](CMember*) { CP_TeamLeave(); }},
    {kTextWhisper, Whisper},
    {kTextKick, [](CMember* member) { CP_TeamKick(member->GetID()); }},
};

constexpr stMenuEntry kNearbyEntries[] = {
    {kTextMakeFriend, MakeFriend},
    {kTextInviteTeam, [](CMember* member) { CP_TeamInvite(member->GetName().c_str()); }},
    {kTextSession, StartSessionWith},
    {kTextWhisper, Whisper},
};

// Runs the first entry whose text equals the caption and stops; an unknown caption does nothing.
// For example, the caption of text 479 in kFriendEntries runs AskDeleteFriend. N is deduced from
// the table, so a new entry needs no count changed elsewhere.
template <size_t N>
void ActOnCaption(const stMenuEntry (&entries)[N], const char* caption, CMember* member)
{
    for (const stMenuEntry& entry : entries)
        if (std::strcmp(caption, Text(entry.text)) == 0) {
            entry.act(member);
            return;
        }
}

// Null when there is no menu or no selected item; the handlers test for that before they hand the
// caption to strcmp.
const char* ChosenCaption(CMenu* menu)
{
    CMenuItem* item = menu ? menu->GetSelectItem() : nullptr;
    return item ? item->GetString() : nullptr;
}

void RefreshFriendsForm()
{
    if (g_stChatForms.frmQQ)
        g_stChatForms.frmQQ->Refresh();
}

// The large head of the icon into the image, 32 x 32; unchanged without a
// record.
void ShowLargeHead(CImage* image, uint32_t icon)
{
    if (image)
        LoadLargeHead(image->GetImage(), icon);
}

// A control that is missing or of another type is logged and comes back as null, so ShowMemberInfo
// skips that field and still fills the others.
template <typename Control>
Control* DetailsControl(CForm* form, const char* name)
{
    auto* control = dynamic_cast<Control*>(form->Find(name));
    if (!control)
        LogMissingControl(ChatText::kMissingControl, form->GetName().c_str(), name);
    return control;
}

// Both checks must pass; IsValidName is not asked when the filter already refused the motto.
bool CanChangeMotto(const std::string& motto)
{
    return CheckFilterText(kMottoFilter, motto) && IsValidName(motto.c_str(), static_cast<uint16_t>(motto.size()));
}

void ShowInvalidName()
{
    if (g_pGameApp)
        CGameApp::MsgBox("%s", Text(ChatText::kInvalidName));
}

} // namespace

// Serves three menus, and the menu's address picks the table of entries. The target is
// g_pMenuMember, set by the click that opened the menu and set to null by CChat::OnMemberChange
// when that member is removed, so a null here ends the choice quietly.
void OnMemberMenu(CMenu* menu, int, int, uint32_t)
{
    menu->SetIsShow(false);
    const char* caption = ChosenCaption(menu);
    CMember* member = g_pMenuMember;
    if (!member || !caption)
        return;
    if (menu == g_stChatForms.mnuFriend)
        ActOnCaption(kFriendEntries, caption, member);
    else if (menu == g_stChatForms.mnuGroup)
        ActOnCaption(kTeamEntries, caption, member);
    else if (menu == g_stChatForms.mnuRoad)
        ActOnCaption(kNearbyEntries, caption, member);
    RefreshFriendsForm();
}

void OnSessionMenu(CMenu* menu, int, int, uint32_t)
{
    if (g_stChatForms.frmQQ)
        g_stChatForms.frmQQ->PopMenu(nullptr);
    const char* caption = ChosenCaption(menu);
    // The session was attached to the menu by OnSessionItemMouse just before it popped up.
    if (caption && std::strcmp(caption, Text(kTextLeaveSession)) == 0)
        if (auto* session = static_cast<CChatSession*>(menu->GetPointer()))
            LeaveChatSession(session);
    RefreshFriendsForm();
}

void OnStyleMenu(CMenu* menu, int, int, uint32_t)
{
    if (g_stChatForms.frmQQ)
        g_stChatForms.frmQQ->PopMenu(nullptr);
    const char* caption = ChosenCaption(menu);
    CTeamMgr* teams = CChat::GetTeamMgr();
    // Both refresh captions lead to the same RefreshAll. The model can be null here, as the menu
    // does not guarantee one.
    if (caption && teams &&
        (std::strcmp(caption, Text(kTextRefresh)) == 0 || std::strcmp(caption, Text(kTextRefreshAll)) == 0))
        teams->RefreshAll();
    RefreshFriendsForm();
}

bool CChat::ShowMemberInfo(CMember* member)
{
    CForm* form = g_stChatForms.frmDetails;
    if (!member || !form)
        return false;
    if (auto* name = DetailsControl<CLabelEx>(form, "labDeName"))
        name->SetCaption(member->GetName().c_str());
    if (auto* job = DetailsControl<CLabelEx>(form, "labJob"))
        job->SetCaption(member->GetJob().c_str());
    if (auto* level = DetailsControl<CLabelEx>(form, "labLv"))
        level->SetCaption(std::to_string(member->GetLevel()).c_str());
    // This label is optional: unlike the others it is looked up without logging when it is absent.
    if (auto* guild = dynamic_cast<CLabelEx*>(form->Find("labConsortia")))
        guild->SetCaption(member->GetGuildName().c_str());
    ShowLargeHead(DetailsControl<CImage>(form, "imgDeHead"), member->GetIcon());
    // The tag remembers whose details are shown, so that OnRefurbishClick can ask for the same
    // CommID again; the cast there restores the unsigned value.
    form->nTag = static_cast<int>(member->GetID());
    form->Refresh();
    return true;
}

void OnRefurbishClick(CGuiData*, int, int, uint32_t)
{
    if (g_stChatForms.frmDetails)
        CP_FriendQueryInfo(static_cast<uint32_t>(g_stChatForms.frmDetails->nTag));
}

void OnAddFriendClick(CGuiData*, int, int, uint32_t)
{
    if (!g_stChatForms.frmAddFriend)
        return;
    g_stChatForms.frmAddFriend->Refresh();
    g_stChatForms.frmAddFriend->Show();
}

// An empty name counts as a cancel and closes the form without a request. A name that is not valid
// brings a message and leaves the form open for correcting; a valid one closes it and sends the
// invitation.
void OnAddFriendYes(CGuiData*, int, int, uint32_t)
{
    if (!g_stChatForms.frmAddFriend || !g_stChatForms.edtAddName)
        return;
    const std::string name = g_stChatForms.edtAddName->GetCaption();
    if (name.empty()) {
        g_stChatForms.frmAddFriend->Dismiss();
        return;
    }
    if (!IsValidName(name.c_str(), static_cast<uint16_t>(name.size()))) {
        ShowInvalidName();
        return;
    }
    g_stChatForms.frmAddFriend->Dismiss();
    CP_FriendInvite(name.c_str());
}

void OnEditProfileClick(CGuiData*, int, int, uint32_t)
{
    CCharacter* main = CGameApp::GetCurScene() ? CGameScene::GetMainCha() : nullptr;
    stChatForms& forms = g_stChatForms;
    if (!main || !forms.frmEdit)
        return;
    // The controls are used without tests because BindProfileForm requires all of them, and a
    // failed Init clears frmEdit together with them.
    forms.edtMotto->SetCaption(g_strOwnMotto.c_str());
    forms.labName->SetCaption(main->GetCommName());
    ShowLargeHead(forms.imgMhead, g_nOwnIcon);
    forms.chkChat->SetIsChecked(g_bOwnChatFlag != 0);
    forms.frmEdit->Refresh();
    forms.frmEdit->Show();
}

void OnProfileYes(CGuiData*, int, int, uint32_t)
{
    stChatForms& forms = g_stChatForms;
    if (!forms.frmEdit || !forms.edtMotto)
        return;
    const std::string motto = forms.edtMotto->GetCaption();
    // A refused motto returns before Dismiss, so the typed text stays on screen.
    if (!CanChangeMotto(motto)) {
        ShowInvalidName();
        return;
    }
    // Motto, icon and chat flag go out together, the icon unchanged and narrowed to 16 bits. The
    // own values in g_strOwnMotto and g_bOwnChatFlag are not touched here.
    CP_ChangePersonalInfo(motto.c_str(), static_cast<uint16_t>(g_nOwnIcon), forms.chkChat->GetIsChecked());
    forms.frmEdit->Dismiss();
}

} // namespace GUI
