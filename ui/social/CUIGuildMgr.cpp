/*
 * Fills the guild window from the own guild's records and turns its buttons into requests to the
 * server. Init looks up both forms and their controls and connects static handlers, which reach
 * the window through g_stUIGuildMgr. Showing takes two passes: the before-show hook sends
 * CS_GuildInfo and cancels, and ShowInfo later refreshes the window and marks the form so that the
 * hook lets it through. List rows carry pointers to member and applicant records, and accepting,
 * refusing and removing start from the selected row's pointer. Leaving, disbanding and removing
 * wait for the answer of a box first.
 */
#include "ui/social/CUIGuildMgr.h"

#include "app/CGameApp.h"
#include "base/MessageFormat.h"
#include "base/TextHelpers.h"
#include "base/StringSet.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CItem.h"
#include "gui/controls/CItemRow.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CList.h"
#include "gui/controls/CListItems.h"
#include "gui/controls/CListView.h"
#include "gui/controls/CPage.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "net/GuildRequests.h"
#include "tables/WordFilter.h"
#include "ui/CBoxMgr.h"
#include "ui/social/CCozeForm.h"
#include "ui/social/GuildData.h"
#include "ui/social/IsValidName.h"

#include <algorithm>
#include <string>

namespace GUI {
namespace {

constexpr const char* kScript = "manage.tlu";
constexpr const char* kFormName = "frmManage";
constexpr const char* kMottoFormName = "frmEditMaxim";
constexpr const char* kLabelNames[9] = {"labName", "labMaxim", "labState", "labPeople", "labNum",
                                        "labExp", "labMen", "labReason", "labRemain"};
constexpr int kNameList = 0;
constexpr int kMemberPage = 0;
constexpr int kApplicantPage = 1;
constexpr uint32_t kRowColor = 0xff000000;
constexpr int kMinutesPerHour = 60;
constexpr int kMinutesPerDay = 1440;
// The quit button's pictures: the leader disbands, a member leaves.
constexpr const char* kDisbandPicture = "texture/ui/SysBotton4.tga";
constexpr const char* kLeavePicture = "texture/ui/SystemBotton3.tga";
constexpr int kDisbandPictureTop = 76;
constexpr int kLeavePictureTop = 152;
constexpr int kQuitFrameWidth = 41;
constexpr int kQuitFrameHeight = 19;

// Indexes into both kLabelNames and m_pLabels, so the three must keep the same order: kExp is 5,
// and entry 5 of the names is labExp.
enum eLabel { kName, kMotto, kState, kPeople, kNum, kExp, kMen, kReason, kRemain };

namespace Txt {
constexpr int kInvalidName = 51;
constexpr int kNoForm = 577;
constexpr int kNoControl = 578;
constexpr int kNotLeaderMotto = 594;
constexpr int kDisbandTitle = 595;
constexpr int kLeaveQuestion = 596;
constexpr int kNoApplicant = 597;
constexpr int kNotLeaderAccept = 598;
constexpr int kNotLeaderRefuse = 599;
constexpr int kNoMember = 600;
constexpr int kKickBefore = 601;
constexpr int kKickAfter = 602;
constexpr int kNotLeaderKick = 603;
constexpr int kKind0 = 604;
constexpr int kKind1 = 605;
constexpr int kStateNormal = 606;
constexpr int kStateAbnormal = 607;
constexpr int kStateBit1 = 608;
constexpr int kStateBit4 = 609;
constexpr int kStateBit2 = 610;
constexpr int kDays = 611;
constexpr int kHours = 612;
constexpr int kMinutes = 613;
constexpr int kMemberGone = 614;
} // namespace Txt

// The member a kick question names, kept until it is answered.
uint32_t g_nKickCommID = 0;

// Hands the message text to EmptyTextHook and returns false, so that a binding step can report and
// fail in one return statement.
bool Missing(const char* form, const char* control = nullptr)
{
    EmptyTextHook(control ? FormatMessageText(Text(Txt::kNoControl), kScript, form, control)
                          : FormatMessageText(Text(Txt::kNoForm), kScript, form));
    return false;
}

template <typename Control>
bool Bind(CForm* form, const char* name, Control*& control)
{
    // The cast gives null for an absent control and also for one of another class, so both cases
    // are reported as a missing control.
    control = dynamic_cast<Control*>(form->Find(name));
    return control || Missing(form->GetName().c_str(), name);
}

bool IsLeader()
{
    // Without an own member record the player counts as no leader, so the leader's actions are
    // refused and the quit button asks the leave question.
    const stGuildMember* me = GetMyGuildMember();
    return me && me->IsLeader();
}

void ShowMessage(int text) { CBoxMgr::ShowMsgBox(nullptr, Text(text), true); }

// The pointer has no type: the caller must cast it to the record its list was filled with,
// stGuildMember for lstNum and stGuildApplicant for lstAsk. Null means that there is no view or no
// selected row.
void* SelectedPointer(CListView* view)
{
    CItemRow* row = view ? view->GetList()->GetSelectItem() : nullptr;
    return row ? row->GetPointer() : nullptr;
}

void FillRow(CListItems* rows, void* record, const std::string& name, const std::string& job, int level)
{
    CItemRow* row = rows->NewItem();
    row->SetIndex(0, new CItem(name.c_str(), kRowColor));
    row->SetIndex(1, new CItem(job.c_str(), kRowColor));
    row->SetIndex(2, new CItem(std::to_string(level).c_str(), kRowColor));
    // The row keeps the bare address of the record. Once a record is freed or moved, its row must
    // go or be refilled before anything reads the pointer again.
    row->SetPointer(record);
}

// The remaining time in days above a day, in minutes up to an hour, else
// in hours.
std::string RemainText(uint64_t minutes)
{
    // Division drops the remainder: 3000 minutes give 2 days and 90 minutes give 1 hour. The
    // limits themselves stay in the smaller unit, so 1440 shows as 24 hours and 60 as 60 minutes.
    if (minutes > kMinutesPerDay)
        return FormatMessageText(Text(Txt::kDays), static_cast<int>(minutes / kMinutesPerDay));
    if (minutes <= kMinutesPerHour)
        return FormatMessageText(Text(Txt::kMinutes), static_cast<int>(minutes));
    return FormatMessageText(Text(Txt::kHours), static_cast<int>(minutes / kMinutesPerHour));
}

// The applicant selected in lstAsk goes out with the request and leaves the
// list at once.
void AnswerApplicant(int notLeaderText, void (*send)(uint32_t))
{
    if (!IsLeader()) {
        ShowMessage(notLeaderText);
        return;
    }
    CListView* view = g_stUIGuildMgr.GetApplicantList();
    auto* applicant = static_cast<stGuildApplicant*>(SelectedPointer(view));
    if (!applicant) {
        ShowMessage(Txt::kNoApplicant);
        return;
    }
    // The id is read while the record still exists. The row goes next and the record last, so no
    // row is left pointing at a deleted applicant.
    send(applicant->GetCommID());
    view->GetList()->GetItems()->Del(view->GetList()->GetSelectItem());
    DelGuildApplicant(applicant);
    g_stUIGuildMgr.GetForm()->Refresh();
}

// Searches the rows by id instead of comparing pointers, because the list may have been refilled
// since the id was taken.
bool IsMemberListed(uint32_t commId)
{
    CListView* view = g_stUIGuildMgr.GetMemberList();
    CListItems* rows = view ? view->GetList()->GetItems() : nullptr;
    for (int i = 0; rows && i < rows->GetCount(); ++i)
        if (const auto* member = static_cast<stGuildMember*>(rows->GetItem(i)->GetPointer());
            member && member->GetCommID() == commId)
            return true;
    return false;
}

} // namespace

bool CUIGuildMgr::Init()
{
    // Drops the controls of an earlier Init first, so that a repeated call binds from a clean
    // state. The motto form is bound only after the main form succeeded.
    End();
    return _BindManageForm() && _BindMottoForm();
}

void CUIGuildMgr::End()
{
    m_pForm = m_pMottoForm = nullptr;
    std::fill(std::begin(m_pLabels), std::end(m_pLabels), nullptr);
    m_pMotto = m_pQuit = m_pAccept = m_pRefuse = m_pKick = nullptr;
    m_pMembers = m_pApplicants = nullptr;
    m_pPages = nullptr;
    m_pMottoEdit = nullptr;
    g_nKickCommID = 0;
}

bool CUIGuildMgr::_BindManageForm()
{
    m_pForm = CFormMgr::I().Find(kFormName);
    if (!m_pForm)
        return Missing(kFormName);
    m_pForm->evtBeforeShow = _OnBeforeShow;
    for (int i = 0; i < 9; ++i)
        if (!Bind(m_pForm, kLabelNames[i], m_pLabels[i]))
            return false;
    if (!Bind(m_pForm, "btnMaxim", m_pMotto) || !Bind(m_pForm, "btnSan", m_pQuit) ||
        !Bind(m_pForm, "btnYes", m_pAccept) || !Bind(m_pForm, "btnNo", m_pRefuse) ||
        !Bind(m_pForm, "btnkick", m_pKick) || !Bind(m_pForm, "lstNum", m_pMembers) ||
        !Bind(m_pForm, "lstAsk", m_pApplicants) || !Bind(m_pForm, "pgePublic", m_pPages))
        return false;
    m_pMotto->evtMouseClick = _OnMottoButton;
    m_pQuit->evtMouseClick = _OnQuitButton;
    m_pAccept->evtMouseClick = _OnAccept;
    m_pRefuse->evtMouseClick = _OnRefuse;
    m_pKick->evtMouseClick = _OnKick;
    m_pPages->evtSelectPage = _OnPage;
    // The same state that _OnPage sets for the member page: removing is possible, answering
    // applicants is not.
    m_pKick->SetIsEnabled(true);
    m_pAccept->SetIsEnabled(false);
    m_pRefuse->SetIsEnabled(false);
    // The loop stops before kRemain, so the remaining-time label is the one that is not centred.
    for (int i = kName; i < kRemain; ++i)
        m_pLabels[i]->SetIsCenter(true);
    return true;
}

bool CUIGuildMgr::_BindMottoForm()
{
    m_pMottoForm = CFormMgr::I().Find(kMottoFormName);
    if (!m_pMottoForm)
        return Missing(kMottoFormName);
    CTextButton* send = nullptr;
    if (!Bind(m_pMottoForm, "edtMaxim", m_pMottoEdit) || !Bind(m_pMottoForm, "btnYes", send))
        return false;
    send->evtMouseClick = _OnMottoSend;
    return true;
}

void CUIGuildMgr::ShowInfo()
{
    if (!m_pForm)
        return;
    // The contents are refreshed before the form appears. The tag is set right before Show because
    // _OnBeforeShow uses it up: one mark lets one showing through.
    Refresh();
    m_pForm->nTag = 1;
    m_pForm->Show();
}

void CUIGuildMgr::Refresh()
{
    RefreshInfo();
    RefreshList();
}

void CUIGuildMgr::RefreshInfo()
{
    if (!m_pForm)
        return;
    m_pLabels[kName]->SetCaption(GetGuildName().c_str());
    m_pLabels[kPeople]->SetCaption(GetGuildPeople().c_str());
    m_pLabels[kMotto]->SetCaption(GetGuildMotto().c_str());
    m_pLabels[kState]->SetCaption(Text(GetGuildKind() == 0 ? Txt::kKind0 : Txt::kKind1));
    // Current and maximum number share one label, for example "12/40".
    m_pLabels[kNum]->SetCaption(
        (std::to_string(GetGuildMemberNum()) + "/" + std::to_string(GetGuildMemberMax())).c_str());
    m_pLabels[kExp]->SetCaption(GroupedAmount(GetGuildExp()).c_str());
    m_pLabels[kMen]->SetCaption(GroupedAmount(GetGuildMen()).c_str());
    _RefreshState();
    _RefreshQuitPicture();
    m_pForm->Refresh();
}

void CUIGuildMgr::_RefreshState()
{
    const uint32_t state = GetGuildState();
    if (state == 0) {
        m_pLabels[kReason]->SetCaption(Text(Txt::kStateNormal));
        // Clears the time as well, since the label would otherwise keep the value of an earlier
        // abnormal state.
        m_pLabels[kRemain]->SetCaption("");
        return;
    }
    std::string reason = Text(Txt::kStateAbnormal);
    // Each set bit appends its text, in the order 1, 4, 2. State 5 gives text 607 followed by 608
    // and 609; a state with none of these bits shows 607 alone.
    for (const auto& [bit, text] : {std::pair{1u, Txt::kStateBit1}, {4u, Txt::kStateBit4}, {2u, Txt::kStateBit2}})
        if (state & bit)
            reason += Text(text);
    m_pLabels[kReason]->SetCaption(reason.c_str());
    m_pLabels[kRemain]->SetCaption(RemainText(GetGuildRemain()).c_str());
}

void CUIGuildMgr::_RefreshQuitPicture()
{
    const bool leader = IsLeader();
    const char* file = leader ? kDisbandPicture : kLeavePicture;
    const int top = leader ? kDisbandPictureTop : kLeavePictureTop;
    // The two frames lie side by side in the picture: frame 0 starts at 0 and frame 1 at 41, both
    // at the height chosen for the player's role.
    for (int frame = 0; frame < 2; ++frame)
        m_pQuit->GetImage()->LoadImage(file, kQuitFrameWidth, kQuitFrameHeight, frame, frame * kQuitFrameWidth, top);
}

void CUIGuildMgr::RefreshList()
{
    if (!m_pForm)
        return;
    CListItems* members = m_pMembers->GetList()->GetItems();
    // Both lists are emptied and rebuilt from the records, so rows with pointers to former records
    // do not survive a refresh.
    members->Clear();
    for (int i = 0; i < GetGuildMemberCount(); ++i) {
        stGuildMember* member = GetGuildMember(i);
        FillRow(members, member, member->GetName(), member->GetJob(), member->GetLevel());
    }
    CListItems* applicants = m_pApplicants->GetList()->GetItems();
    applicants->Clear();
    for (int i = 0; i < GetGuildApplicantCount(); ++i) {
        stGuildApplicant* applicant = GetGuildApplicant(i);
        FillRow(applicants, applicant, applicant->GetName(), applicant->GetJob(), applicant->GetLevel());
    }
    m_pForm->Refresh();
}

void CUIGuildMgr::Close()
{
    if (m_pForm)
        m_pForm->Dismiss();
}

// Only the manager's own showing passes; any other asks the server.
void CUIGuildMgr::_OnBeforeShow(CForm* form, bool& show)
{
    // A showing without the mark becomes a request, and the form stays hidden until ShowInfo runs.
    if (form->nTag != 1) {
        CS_GuildInfo();
        show = false;
    }
    // Taking the mark back makes the next showing ask the server again.
    form->nTag = 0;
}

void CUIGuildMgr::_OnPage(CGuiData* sender)
{
    CUIGuildMgr& mgr = g_stUIGuildMgr;
    // Page 0 enables removing and page 1 enables accepting and refusing, so a button works only
    // beside its own list. Other pages leave all three as they were.
    const int page = static_cast<CPage*>(sender)->GetIndex();
    if (page != kMemberPage && page != kApplicantPage)
        return;
    mgr.m_pKick->SetIsEnabled(page == kMemberPage);
    mgr.m_pAccept->SetIsEnabled(page == kApplicantPage);
    mgr.m_pRefuse->SetIsEnabled(page == kApplicantPage);
}

void CUIGuildMgr::_OnMottoButton(CGuiData*, int, int, uint32_t)
{
    if (!IsLeader()) {
        ShowMessage(Txt::kNotLeaderMotto);
        return;
    }
    // Editing starts from the stored motto, which also replaces text left over from an earlier,
    // abandoned edit.
    g_stUIGuildMgr.m_pMottoEdit->SetCaption(GetGuildMotto().c_str());
    g_stUIGuildMgr.m_pMottoForm->ShowModal();
}

void CUIGuildMgr::_OnMottoSend(CGuiData*, int, int, uint32_t)
{
    const std::string motto = g_stUIGuildMgr.m_pMottoEdit->GetCaption();
    // Both the word filter and the name check must pass. After a failure the editor stays open
    // with the typed text, so the player can correct it.
    if (!CheckFilterText(kNameList, motto) || !IsValidName(motto.c_str(), static_cast<uint16_t>(motto.size()))) {
        CGameApp::MsgBox("%s", Text(Txt::kInvalidName));
        return;
    }
    // Only the request goes out here. The motto label keeps its text until RefreshInfo runs again.
    CS_GuildMotto(motto.c_str());
    g_stUIGuildMgr.m_pMottoForm->Close();
}

void CUIGuildMgr::_OnQuitButton(CGuiData*, int, int, uint32_t)
{
    // The role is looked up at the click, not taken from the button's picture, which dates from
    // the last RefreshInfo.
    if (IsLeader())
        CBoxMgr::ShowPasswordBox(_OnDisbandAnswer, Text(Txt::kDisbandTitle), nullptr, true);
    else
        CBoxMgr::ShowSelectBox(_OnLeaveAnswer, Text(Txt::kLeaveQuestion), true);
}

void CUIGuildMgr::_OnLeaveAnswer(CCompent*, int result, int, int, uint32_t)
{
    if (result == kAnswerYes)
        CS_GuildLeave();
}

// The typed password goes out once and leaves the box empty either way.
void CUIGuildMgr::_OnDisbandAnswer(CCompent* sender, int result, int, int, uint32_t)
{
    // The answer arrives from a control of the box, and the box's own fields hang on its form's
    // pointer.
    auto* box = static_cast<stPasswordBox*>(sender->GetForm()->GetPointer());
    if (!box || !box->edtPassword)
        return;
    // The text is copied before the field is cleared, because the request below still needs it. A
    // declined box or an empty password sends nothing.
    std::string password = box->edtPassword->GetCaption();
    box->edtPassword->SetCaption("");
    if (result == kAnswerYes && !password.empty())
        CS_GuildDisband(password);
    std::fill(password.begin(), password.end(), '\0');
}

// Accepting and refusing share one path and differ only in the text for players who are not the
// leader and in the request sent.
void CUIGuildMgr::_OnAccept(CGuiData*, int, int, uint32_t) { AnswerApplicant(Txt::kNotLeaderAccept, CS_GuildApprove); }

void CUIGuildMgr::_OnRefuse(CGuiData*, int, int, uint32_t) { AnswerApplicant(Txt::kNotLeaderRefuse, CS_GuildReject); }

// The question names the selected member; the answer removes that member,
// whatever row is selected by then.
void CUIGuildMgr::_OnKick(CGuiData*, int, int, uint32_t)
{
    if (!IsLeader()) {
        ShowMessage(Txt::kNotLeaderKick);
        return;
    }
    const auto* member = static_cast<stGuildMember*>(SelectedPointer(g_stUIGuildMgr.m_pMembers));
    if (!member) {
        ShowMessage(Txt::kNoMember);
        return;
    }
    // The id is kept rather than the record's pointer, because the record may be gone by the time
    // the answer comes.
    g_nKickCommID = member->GetCommID();
    const std::string question = std::string(Text(Txt::kKickBefore)) + member->GetName() + Text(Txt::kKickAfter);
    CBoxMgr::ShowSelectBox(_OnKickAnswer, question.c_str(), true);
}

void CUIGuildMgr::_OnKickAnswer(CCompent*, int result, int, int, uint32_t)
{
    // The id is copied and reset before the answer is looked at, so yes and no both use it up and
    // it cannot serve a later answer.
    const uint32_t commId = g_nKickCommID;
    g_nKickCommID = 0;
    if (result != kAnswerYes)
        return;
    // The member may have left the list while the question was open. In that case the player gets
    // a message and no request is sent.
    if (commId != 0 && IsMemberListed(commId))
        CS_GuildKick(commId);
    else
        ShowMessage(Txt::kMemberGone);
}

} // namespace GUI
