// The four windows of a private chat session: their set-up from the
// templates' copy pools, the window states, the reminder's slide and hold,
// where new windows and bars go, and what the windows show.
#include "ui/social/CChatSession.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "base/TextHelpers.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CGraphItems.h"
#include "gui/controls/CGrid.h"
#include "gui/controls/CItemRow.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CList.h"
#include "gui/controls/CListItems.h"
#include "gui/controls/CRichMemo.h"
#include "gui/controls/CTextButton.h"
#include "gui/controls/CTreeGridNode.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormCopyPool.h"
#include "gui/core/CFormMgr.h"
#include "gui/core/CGuiTimer.h"
#include "gui/core/CMenu.h"
#include "ui/social/CCozeForm.h"
#include "ui/social/ChatSessionSteps.h"
#include "ui/social/ChatSessions.h"
#include "ui/social/UIChat.h"
#include "ui/social/UIChatForms.h"

#include <algorithm>
#include <array>

using namespace GUI;

namespace {

// Numbers handed to Text(), so they have to agree with the entries of the string set.
enum SessionText {
    kNoRemindForm = 410,
    kNoControl = 411,
    kNoChatForm = 412,
    kNoChatMdForm = 413,
    kNoChatMinForm = 414,
    kTitleHead = 415,
    kTitleTail = 416,
    kMinTitleOfMany = 417,
    kTitleOfMany = 418,
    kPartyCount = 419,
};

// Both timers run the same callback, and these numbers tell _OnRemindTimer which of them fired.
constexpr uint32_t kSlideTimer = 1;
constexpr uint32_t kHoldTimer = 2;
constexpr uint32_t kSlideMs = 100;
constexpr uint32_t kHoldMs = 2000;
constexpr int kSlideSteps = 10;
constexpr int kRemindLeft = 100;
constexpr int kRowHeight = 16;
constexpr uint32_t kMemberColor = 0xef5c3cd3;
constexpr int kRemindTextBytes = 22;
constexpr int kTitleBytes = 31;
constexpr int kManyTitleBytes = 36;
constexpr int kMemberNameBytes = 11;
constexpr int kTextColorIndex = 1;
constexpr uint8_t kMemoFont = 0;
constexpr const char* kMemberMenu = "ListMouseRight";

// The staggered grid of chat windows.
constexpr int kChatGridSize = 6;
constexpr int kChatLeft = 105;
constexpr int kChatTop = 90;
constexpr int kChatColumnWidth = 33;
constexpr int kChatColumnDrop = 20;
constexpr int kChatRowHeight = 30;
// The grid of minimised bars.
constexpr int kMinColumns = 3;
constexpr int kMinRows = 10;
constexpr int kMinLeft = 100;
constexpr int kMinColumnWidth = 185;
constexpr int kMinRowHeight = 20;

// The four templates, looked up when the first session of a GUI start is
// built, and their copy pools.
struct stSessionTemplates {
    // Becomes false again when ForgetChatSessionForms assigns a fresh struct, so that the
    // templates of the next GUI start are looked up.
    bool bLooked = false;
    CFormCopyPool remind;
    CFormCopyPool chat;
    CFormCopyPool md;
    CFormCopyPool min;
};
stSessionTemplates g_SessionTemplates;

void LookUpTemplates()
{
    if (g_SessionTemplates.bLooked)
        return;
    // Set before the look-ups, so a template that is not found is not searched for again with each
    // new session.
    g_SessionTemplates.bLooked = true;
    g_SessionTemplates.remind.SetTemplete(CFormMgr::I().Find("frmRemind"));
    g_SessionTemplates.chat.SetTemplete(CFormMgr::I().Find("frmChat"));
    g_SessionTemplates.md.SetTemplete(CFormMgr::I().Find("frmChatMd"));
    g_SessionTemplates.min.SetTemplete(CFormMgr::I().Find("frmChatMin"));
}

// A copy of the template, or the empty notice and null without one.
CForm* TakeCopy(CFormCopyPool& pool, int missingText)
{
    CForm* form = pool.GetForm();
    if (!form)
        EmptyTextHook(Text(missingText));
    return form;
}

void GiveBack(CFormCopyPool& pool, CForm* form)
{
    // A form is null when the set-up stopped before it or the windows were detached.
    if (form)
        pool.ReleaseForm(form);
}

// The index of the cell with the lowest count, the first one on a tie.
template <size_t N>
size_t LeastUsedCell(const std::array<int, N>& counts)
{
    size_t best = 0;
    // Only a strictly lower count replaces the best one: 1, 0, 0 gives index 1, and equal counts
    // give index 0.
    for (size_t i = 1; i < N; ++i)
        if (counts[i] < counts[best])
            best = i;
    return best;
}

std::string SpeakerPart(const stSessionLine& line)
{
    return NameWithMotto(line.strName, line.strMotto) + ":";
}

} // namespace

void ForgetChatSessionForms()
{
    // Detaching comes first, because the destructor would otherwise dismiss and give back forms
    // that go with the GUI. The loop ends only because each removal takes the first session off
    // the list.
    while (CChatSession* session = GetChatSession(0)) {
        session->DetachWindows();
        RemoveChatSession(session);
    }
    g_SessionTemplates = {};
}

void HideMemberMenu()
{
    if (CMenu* menu = CMenu::FindMenu(kMemberMenu))
        menu->SetIsShow(false);
}

CChatSession::CChatSession(uint32_t id, int state) : m_bCreated(id != 0), m_nID(id)
{
    LookUpTemplates();
    // Each form is taken and wired in turn, and the first failure ends the constructor. The later
    // forms then stay null and the state stays kHidden, which is why the other methods test each
    // form and control before using it.
    if (!(m_frmRemind = TakeCopy(g_SessionTemplates.remind, kNoRemindForm)) || !_BindRemind())
        return;
    if (!(m_frmChat = TakeCopy(g_SessionTemplates.chat, kNoChatForm)) || !_BindChat())
        return;
    if (!(m_frmChatMd = TakeCopy(g_SessionTemplates.md, kNoChatMdForm)) || !_BindChatMd())
        return;
    if (!(m_frmChatMin = TakeCopy(g_SessionTemplates.min, kNoChatMinForm)) || !_BindChatMin())
        return;
    // Comes after the set-up of all four forms, since the state picks its form and controls from
    // them. The three pointers tested below are null unless the session starts open.
    SetState(state);
    if (m_pCurMemo)
        m_pCurMemo->Clear();
    if (m_pCurList)
        m_pCurList->GetItems()->Clear();
    if (m_pCurEdit)
        m_pCurEdit->SetCaption("");
}

CChatSession::~CChatSession()
{
    // The timers hold this session as their user pointer and must be gone before it is.
    _ReleaseTimers();
    if (m_memChat)
        m_memChat->Clear();
    // Only an item that the sessions node holds is deleted there. One outside it belongs to
    // m_pOwnItem and goes with that member.
    if (CTextGraph* item = TreeItemInNode(*this))
        GUI::CChat::GetSessionNode()->DelItem(item);
    m_pTreeItem = nullptr;
    // The window on show is dismissed before its form returns to the pool, where another session
    // can take it.
    if (m_pCurForm)
        m_pCurForm->Dismiss();
    GiveBack(g_SessionTemplates.remind, m_frmRemind);
    GiveBack(g_SessionTemplates.chat, m_frmChat);
    GiveBack(g_SessionTemplates.md, m_frmChatMd);
    GiveBack(g_SessionTemplates.min, m_frmChatMin);
    FreeRemindColumn();
}

void CChatSession::DetachWindows()
{
    _ReleaseTimers();
    m_frmChatMin = m_pCurForm = m_frmChat = m_frmChatMd = m_frmRemind = nullptr;
    m_pCurEdit = m_edtChat = m_edtTradeGold = nullptr;
    m_pCurMemo = m_memChat = nullptr;
    m_pCurList = m_lstChat = nullptr;
    m_btnCheck = nullptr;
    m_labTitle = nullptr;
    m_grdFace = nullptr;
    // An item in the tree goes with the GUI and is forgotten. One the session owns itself stays
    // valid, so its pointer is kept.
    if (!m_pOwnItem)
        m_pTreeItem = nullptr;
}

void CChatSession::_Error(const CForm* form, const char* control) const
{
    LG("gui", "%s\n", FormatMessageText(Text(kNoControl), form ? form->GetName().c_str() : "", control).c_str());
}

namespace {

// The control of that name and kind on the form; the error logged without.
template <typename Control>
Control* Wire(const CChatSession& session, CForm* form, const char* name, Control*& out)
{
    // A control of another kind counts as missing, because the cast then gives null. The user
    // pointer set below is how the callbacks find the session, and it has to be set anew each time
    // a form is taken from the pool.
    out = dynamic_cast<Control*>(form->Find(name));
    if (!out)
        LG("gui", "%s\n", FormatMessageText(Text(kNoControl), form->GetName().c_str(), name).c_str());
    else
        out->SetPointer(const_cast<CChatSession*>(&session));
    return out;
}

bool WireButton(const CChatSession& session, CForm* form, const char* name, GuiMouseEvent click,
                CTextButton** out = nullptr)
{
    CTextButton* button = nullptr;
    if (!Wire(session, form, name, button))
        return false;
    button->evtMouseClick = click;
    if (out)
        *out = button;
    return true;
}

} // namespace

bool CChatSession::_BindRemind()
{
    // The chain stops at the first control missing, and those after it stay unwired. The text
    // button and btnYes both open the chat, while btnNo leaves the session for good.
    return WireButton(*this, m_frmRemind, "btnCheck", _OnRemindOpen, &m_btnCheck) &&
           Wire(*this, m_frmRemind, "labTitle", m_labTitle) && WireButton(*this, m_frmRemind, "btnYes", _OnRemindOpen) &&
           WireButton(*this, m_frmRemind, "btnNo", _OnQuit);
}

bool CChatSession::_BindChat()
{
    CForm* form = m_frmChat;
    // _OnHotKey and _OnEscClose get the form instead of a button, so the form needs the session
    // pointer too.
    form->SetPointer(this);
    int x = 0;
    int y = 0;
    _GetChatFormPos(x, y);
    form->SetPos(x, y);
    form->evtHotKey = _OnHotKey;
    form->evtEscClose = _OnEscClose;
    CTextButton* send = nullptr;
    if (!WireButton(*this, form, "btnMin", _OnMinimize) || !WireButton(*this, form, "btnClose", _OnHide) ||
        !WireButton(*this, form, "btnChat", _OnSaveLog) || !WireButton(*this, form, "btnSend", _OnSend, &send) ||
        !Wire(*this, form, "edtChat", m_edtChat))
        return false;
    m_edtChat->SetEnterButton(send);
    m_edtChat->SetIsParseText(true);
    m_edtChat->SetIsAutoScroll(true);
    m_edtChat->Init();
    if (!Wire(*this, form, "memChat", m_memChat))
        return false;
    m_memChat->SetIsRefresh(1);
    m_memChat->Init();
    m_memChat->SetClipRect({1, 1, 15, 10});
    if (!WireButton(*this, form, "btnBrow", _OnFaceButton) || !WireButton(*this, form, "btnClean", _OnClean) ||
        !Wire(*this, form, "grdFace", m_grdFace))
        return false;
    m_grdFace->evtSelectChange = _OnFaceSelect;
    m_grdFace->evtLost = _OnFaceLost;
    if (!Wire(*this, form, "lstChat", m_lstChat))
        return false;
    m_lstChat->SetRowHeight(kRowHeight);
    m_lstChat->evtMouseEvent = _OnListMouse;
    CMenu* menu = CMenu::FindMenu(kMemberMenu);
    // One menu serves all sessions. Each set-up assigns it the same handler, and the member is
    // passed through the menu's pointer when it opens. Without the menu the set-up ends here,
    // before btnQuit is wired.
    if (!menu) {
        _Error(form, kMemberMenu);
        return false;
    }
    menu->evtMouseDown = _OnListMenu;
    return WireButton(*this, form, "btnQuit", _OnQuit);
}

bool CChatSession::_BindChatMd()
{
    CForm* form = m_frmChatMd;
    CTextButton* send = nullptr;
    // On this form btnClose leaves the session, whereas on the chat window and the minimised bar
    // it only hides it.
    if (!WireButton(*this, form, "btnMin", _OnMinimize) || !WireButton(*this, form, "btnReturn", _OnRestore) ||
        !WireButton(*this, form, "btnClose", _OnQuit) || !WireButton(*this, form, "btnSend", _OnSend, &send) ||
        !Wire(*this, form, "edtTradeGold", m_edtTradeGold))
        return false;
    m_edtTradeGold->SetEnterButton(send);
    return true;
}

bool CChatSession::_BindChatMin()
{
    // The position 0, 0 marks a bar that has no place yet. SetState looks for this mark and finds
    // the bar a place when it is first minimised.
    m_frmChatMin->SetPos(0, 0);
    return WireButton(*this, m_frmChatMin, "btnMax", _OnRestore) &&
           WireButton(*this, m_frmChatMin, "btnClose", _OnHide);
}

void CChatSession::_ReleaseTimers()
{
    // This also runs from inside a timer's own callback, through SetState or at the end of the
    // slide. The callback must therefore not use its timer once this has been called.
    for (CGuiTimer** timer : {&m_pSlideTimer, &m_pHoldTimer}) {
        if (*timer)
            (*timer)->Release();
        *timer = nullptr;
    }
}

void CChatSession::_TakeRemindColumn()
{
    int column = 3;
    // Neighbouring columns are compared in pairs, and a tie goes to the left one. Starting with no
    // reminders, four in a row take columns 1, 2, 1 and 3.
    if (g_nRemindColumn[0] <= g_nRemindColumn[1])
        column = 1;
    else if (g_nRemindColumn[1] <= g_nRemindColumn[2])
        column = 2;
    ++g_nRemindColumn[column - 1];
    m_nRemindColumn = column;
}

void CChatSession::FreeRemindColumn()
{
    // Column 0 means none is held. Setting it afterwards makes a second call do nothing, which
    // matters because SetState, leaving and the destructor each call this.
    if (m_nRemindColumn >= 1 && m_nRemindColumn <= 3)
        --g_nRemindColumn[m_nRemindColumn - 1];
    m_nRemindColumn = 0;
}

bool CChatSession::SetState(int state)
{
    // Whatever the old state held is given up before the new one is looked at: its window, its
    // timers and its reminder column. An unknown state therefore still loses these.
    if (m_pCurForm)
        m_pCurForm->Dismiss();
    _ReleaseTimers();
    FreeRemindColumn();
    switch (state) {
    case kHidden:
        m_pCurForm = nullptr;
        m_pCurEdit = nullptr;
        m_pCurMemo = nullptr;
        m_pCurList = nullptr;
        break;
    case kReminder:
        // The column has to be taken first, since the x position below is worked out from it.
        _TakeRemindColumn();
        m_pCurForm = m_frmRemind;
        m_pCurEdit = nullptr;
        m_pCurMemo = nullptr;
        m_pCurList = nullptr;
        m_pSlideTimer = CGuiTimer::Create(kSlideMs, _OnRemindTimer);
        m_pSlideTimer->SetUserID(kSlideTimer);
        m_pSlideTimer->SetUserPoint(this);
        if (m_frmRemind) {
            // With a form 200 wide, column 2 starts at 1 * 200 + 100 = 300. The form begins
            // exactly its own height above the window's top edge, and the timer slides it down
            // from there.
            m_nRemindX = (m_nRemindColumn - 1) * m_frmRemind->GetWidth() + kRemindLeft;
            m_nRemindY = -m_frmRemind->GetHeight();
            m_frmRemind->SetPos(m_nRemindX, m_nRemindY);
            m_frmRemind->Refresh();
        }
        // The reminder returns here without Refresh, because its texts come from SetRemindText and
        // not from the members and lines.
        m_nState = state;
        if (m_pCurForm)
            m_pCurForm->Show();
        return true;
    case kOpen:
        m_pCurForm = m_frmChat;
        m_pCurEdit = m_edtChat;
        m_pCurMemo = m_memChat;
        m_pCurList = m_lstChat;
        break;
    // The current form and controls stay as they were, so the window dismissed above is filled and
    // shown again below. After a hidden state there is none to show.
    case kReshow:
        break;
    case kMinimised:
        // Only a bar still at the 0, 0 set by _BindChatMin is given a place. Later it comes back
        // where it was.
        if (m_frmChatMin && m_frmChatMin->GetLeft() == 0 && m_frmChatMin->GetTop() == 0) {
            int x = 0;
            int y = 0;
            _GetMinFormPos(x, y);
            m_frmChatMin->SetPos(x, y);
            m_frmChatMin->Refresh();
        }
        m_pCurForm = m_frmChatMin;
        m_pCurEdit = nullptr;
        m_pCurMemo = nullptr;
        m_pCurList = nullptr;
        break;
    default:
        // The state number and the current form pointer keep their old values, although that form
        // is no longer on show.
        return false;
    }
    // Must be set before Refresh, which does nothing while the state is still kHidden.
    m_nState = state;
    if (state != kHidden) {
        Refresh();
        if (m_pCurForm)
            m_pCurForm->Show();
    }
    return true;
}

void CChatSession::Open()
{
    ClearUnread();
    SetState(kOpen);
}

void CChatSession::SetRemindText(const char* name, const char* text)
{
    if (m_labTitle)
        m_labTitle->SetCaption(FormatMessageText("Player %s :", name ? name : "").c_str());
    if (m_btnCheck)
        m_btnCheck->SetCaption(
            CentredCaption(ClipTextWithDots(text ? text : "", kRemindTextBytes), *m_btnCheck).c_str());
}

void CChatSession::_OnRemindTimer(CGuiTimer* timer)
{
    auto* session = timer ? static_cast<CChatSession*>(timer->GetUserPoint()) : nullptr;
    if (!session)
        return;
    // The hold is over. SetState releases this very timer, so the callback has to return straight
    // after it.
    if (timer->GetUserID() == static_cast<int>(kHoldTimer)) {
        session->SetState(kMinimised);
        return;
    }
    CForm* form = session->m_frmRemind;
    // The slide ends once the top edge is reached, or at once without a form. The slide timer is
    // then replaced by the hold timer, which fires after two seconds.
    if (!form || session->m_nRemindY >= 0) {
        session->_ReleaseTimers();
        session->m_pHoldTimer = CGuiTimer::Create(kHoldMs, _OnRemindTimer);
        session->m_pHoldTimer->SetUserID(kHoldTimer);
        session->m_pHoldTimer->SetUserPoint(session);
        return;
    }
    // The step is a whole number and the minimum stops the form at 0. A form 95 high moves 9 at a
    // time from -95, stands at -5 after ten steps and reaches 0 with the eleventh. A height below
    // 10 would give a step of 0, so the template must be at least that high.
    session->m_nRemindY = std::min(0, session->m_nRemindY + form->GetHeight() / kSlideSteps);
    form->SetPos(session->m_nRemindX, session->m_nRemindY);
    form->Refresh();
    if (!form->GetIsShow())
        form->Show();
}

void CChatSession::_GetChatFormPos(int& x, int& y) const
{
    std::array<int, kChatGridSize * kChatGridSize> counts{};
    for (int i = 0; const CChatSession* other = GetChatSession(i); ++i) {
        if (other->GetID() == m_nID || !other->m_frmChat)
            continue;
        // Turns a window's corner back into its grid cell. A window at 171, 160 is in column 66 /
        // 33 = 2 and, with the drop of 40 for that column taken off, in row 30 / 30 = 1. Windows
        // moved off the grid count for no cell.
        const int column = (other->m_frmChat->GetLeft() - kChatLeft) / kChatColumnWidth;
        if (column < 0 || column >= kChatGridSize)
            continue;
        const int row = (other->m_frmChat->GetTop() - kChatTop - column * kChatColumnDrop) / kChatRowHeight;
        if (row >= 0 && row < kChatGridSize)
            ++counts[static_cast<size_t>(row * kChatGridSize + column)];
    }
    const int cell = static_cast<int>(LeastUsedCell(counts));
    const int column = cell % kChatGridSize;
    const int row = cell / kChatGridSize;
    // The reverse of the sum above: cell 8 is column 2 and row 1, which gives x 171 and y 160. The
    // drop for each column keeps the title bars from lying level.
    x = column * kChatColumnWidth + kChatLeft;
    y = row * kChatRowHeight + column * kChatColumnDrop + kChatTop;
}

void CChatSession::_GetMinFormPos(int& x, int& y) const
{
    std::array<int, kMinColumns * kMinRows> counts{};
    for (int i = 0; const CChatSession* other = GetChatSession(i); ++i) {
        if (other->GetID() == m_nID || !other->m_frmChatMin)
            continue;
        const CForm* bar = other->m_frmChatMin;
        // The bar's middle decides, so one moved only slightly still counts for its cell. A bar
        // 180 wide at x 285 has its middle at 375, which is column 275 / 185 = 1.
        const int column = (bar->GetLeft() + bar->GetWidth() / 2 - kMinLeft) / kMinColumnWidth;
        const int row = (bar->GetTop() + bar->GetHeight() / 2) / kMinRowHeight;
        if (column >= 0 && column < kMinColumns && row >= 0 && row < kMinRows)
            ++counts[static_cast<size_t>(row * kMinColumns + column)];
    }
    const int cell = static_cast<int>(LeastUsedCell(counts));
    // Cell 7 is column 1 and row 2, so x is 285 and y is 40. The cells fill from left to right,
    // then downwards.
    x = cell % kMinColumns * kMinColumnWidth + kMinLeft;
    y = cell / kMinColumns * kMinRowHeight;
}

void CChatSession::Refresh()
{
    // Members and lines that come while the session is hidden are only stored. SetState calls this
    // again when a window opens and shows them then.
    if (m_nState == kHidden)
        return;
    _RefreshTitles();
    _RefreshMemberList();
    _RefreshMemo();
    if (m_pCurForm)
        m_pCurForm->Refresh();
}

void CChatSession::_RefreshTitles()
{
    const int count = GetMemberCount();
    const stSessionMember* first = GetMember(0);
    if (m_frmChatMin) {
        // A single member is named, any other number gives the count. The strings built here live
        // until SetCaption returns, so passing their c_str() is sound.
        if (auto* label = dynamic_cast<CLabelEx*>(m_frmChatMin->Find("labName")))
            label->SetCaption(count == 1 && first ? (std::string(Text(kTitleHead)) + first->strName + Text(kTitleTail)).c_str()
                                                  : FormatMessageText(Text(kMinTitleOfMany), count).c_str());
        else
            _Error(m_frmChatMin, "labName");
    }
    if (!m_frmChat)
        return;
    if (auto* label = dynamic_cast<CLabelEx*>(m_frmChat->Find("labName1"))) {
        std::string title;
        if (count == 1 && first) {
            // Only the head, name and motto are clipped, and the tail is added afterwards so that
            // a long motto cannot cut it off.
            title = ClipTextWithDots(Text(kTitleHead) + NameWithMotto(first->strName, first->strMotto), kTitleBytes) +
                    Text(kTitleTail);
        } else {
            title = FormatMessageText(Text(kTitleOfMany), count);
            for (const auto& member : m_Members)
                title += member->strName + " ";
            // Here the heading counts towards the limit too, so with long names the later ones
            // drop out.
            title = ClipTextWithDots(title, kManyTitleBytes);
        }
        label->SetCaption(title.c_str());
    } else {
        _Error(m_frmChat, "labName1");
    }
    if (auto* label = dynamic_cast<CLabelEx*>(m_frmChat->Find("labParty")))
        label->SetCaption(FormatMessageText(Text(kPartyCount), count).c_str());
    else
        _Error(m_frmChat, "labParty");
}

void CChatSession::_RefreshMemberList()
{
    if (!m_lstChat)
        return;
    m_lstChat->GetItems()->Clear();
    for (const auto& member : m_Members) {
        CItemRow* row = m_lstChat->NewItem();
        if (!row)
            continue;
        auto* item = new CTextGraph(1);
        item->SetString(ClipTextWithDots(member->strName, kMemberNameBytes).c_str());
        item->SetHint(member->strName.c_str());
        item->SetColor(kMemberColor);
        // _OnListMouse hands this pointer to the member menu. The members are held by unique_ptr,
        // so their addresses stay the same when the vector grows, but the list has to be rebuilt
        // once a member is removed.
        item->SetPointer(member.get());
        LoadSmallHead(item->GetImage(), member->nIcon, true);
        row->SetBegin(item);
    }
    m_lstChat->RefreshScroll();
}

// The memo keeps only its newest lines, so only those are fed to it.
void CChatSession::_RefreshMemo()
{
    // Only the open chat window has a memo. In the other states the lines wait in m_Lines until
    // SetState fills the memo from them.
    if (!m_pCurMemo)
        return;
    // Refreshing is off while the memo is filled, and the scroll bar is brought up to date once at
    // the end instead of for every line.
    m_pCurMemo->SetIsRefresh(0);
    m_pCurMemo->Clear();
    // Steps back from the end until enough lines are counted or the first is reached. With 50
    // lines and room for 30 it stops at the 21st, and the loop below adds them oldest first.
    auto from = m_Lines.end();
    for (size_t kept = 0; from != m_Lines.begin() && kept < m_pCurMemo->GetMaxLine(); ++kept)
        --from;
    for (auto it = from; it != m_Lines.end(); ++it)
        m_pCurMemo->AddText(SpeakerPart(**it).c_str(), (*it)->strText.c_str(), kTextColorIndex, kMemoFont);
    m_pCurMemo->SetIsRefresh(1);
    m_pCurMemo->_RefreshScroll();
}
