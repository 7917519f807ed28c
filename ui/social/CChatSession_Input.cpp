// What the buttons, keys, face grid and member menu of a private chat
// session's windows do. Each callback finds its session through the user
// pointer of what fired it; without one nothing happens.
#include "ui/social/CChatSession.h"

#include "app/CGameApp.h"
#include "base/TextHelpers.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CGraphItems.h"
#include "gui/controls/CGrid.h"
#include "gui/controls/CItemRow.h"
#include "gui/controls/CList.h"
#include "gui/controls/CListItems.h"
#include "gui/controls/CRichMemo.h"
#include "gui/core/CForm.h"
#include "gui/core/CMenu.h"
#include "gui/core/CMenuItem.h"
#include "gui/draw/CTextParse.h"
#include "net/ChatRequests.h"
#include "net/GroupRequests.h"
#include "tables/WordFilter.h"
#include "ui/social/CCozeForm.h"
#include "ui/social/ChatLog.h"

#include <cstdio>
#include <cstring>

using namespace GUI;

namespace {

// The limit is tested before a face code is added, so a text of 39 bytes still takes one and ends
// at 42 or more.
constexpr size_t kMaxFaceTextBytes = 40;
// The right button pressed on a member's row opens the member menu.
constexpr uint32_t kMenuKey = 0x04;
// Compared with the text of the chosen menu entry in _OnListMenu, so the two must stay equal.
constexpr const char* kFriendEntry = "Friend";
constexpr const char* kSavedHead = "has successfully saved file:";
constexpr const char* kSavedTail = " inside";
// The ellipsis is the GBK character A1 AD.
constexpr const char* kSaveFailed =
    "Saving failed\xA1\xAD(No message recorded or hardisk space insufficient or invalid folder)";

// The cast is unchecked, so this is only for controls and forms whose user pointer was set to a
// session by Wire or _BindChat. The list items and the member menu carry a stSessionMember
// instead.
CChatSession* SessionOf(CGuiData* sender) { return sender ? static_cast<CChatSession*>(sender->GetPointer()) : nullptr; }

// x and y moved back so that a box of that size stays inside the window.
void KeepInsideWindow(int& x, int& y, int width, int height)
{
    if (!g_pGameApp)
        return;
    // Only the right and lower edges are tested. In a window 800 wide, a box 120 wide asked for at
    // x 750 moves to 680.
    if (x + width > g_pGameApp->GetWindowWidth())
        x = g_pGameApp->GetWindowWidth() - width;
    if (y + height > g_pGameApp->GetWindowHeight())
        y = g_pGameApp->GetWindowHeight() - height;
}

} // namespace

void CChatSession::_OnRemindOpen(CGuiData* sender, int, int, uint32_t)
{
    if (CChatSession* session = SessionOf(sender))
        session->Open();
}

void CChatSession::_OnRestore(CGuiData* sender, int, int, uint32_t)
{
    if (CChatSession* session = SessionOf(sender))
        session->Open();
}

void CChatSession::_OnMinimize(CGuiData* sender, int, int, uint32_t)
{
    if (CChatSession* session = SessionOf(sender))
        session->SetState(kMinimised);
}

void CChatSession::_OnHide(CGuiData* sender, int, int, uint32_t)
{
    if (CChatSession* session = SessionOf(sender)) {
        // Hiding counts as having read the session. Without this RefreshItem would go on advancing
        // the tree item's frames for a window the player has just closed.
        session->ClearUnread();
        session->SetState(kHidden);
    }
}

void CChatSession::_OnEscClose(CForm* form) { _OnHide(form, 0, 0, 0); }

void CChatSession::_OnQuit(CGuiData* sender, int, int, uint32_t)
{
    // The session is destroyed in this call, so nothing may use the pointer afterwards.
    if (CChatSession* session = SessionOf(sender))
        LeaveChatSession(session);
}

void CChatSession::_OnSend(CGuiData* sender, int, int, uint32_t)
{
    CChatSession* session = SessionOf(sender);
    // The edit box is the one SetState chose for the current state. It is null while the session
    // is hidden, shows its reminder or is minimised, and nothing is sent then.
    if (!session || !session->m_pCurEdit)
        return;
    std::string text = session->m_pCurEdit->GetCaption();
    if (text.empty())
        return;
    // Both calls change the text in place, so the filter works on the text as it stands after the
    // face codes are converted, and that result is what goes out.
    ConvertFaceCodes(text, g_TextParse.GetFaceCount());
    FilterText(kDialogFilterList, text);
    session->_SendText(text.c_str());
    session->m_pCurEdit->SetCaption("");
}

// The line comes back from the group service (5407) and is shown then.
void CChatSession::_SendText(const char* text)
{
    if (m_bCreated) {
        CP_ChatSessionSay(m_nID, text);
        return;
    }
    // Without an id the text is kept first and a new session with the first member is asked for.
    // The answer finds this session by that member's name, gives it the new id and sends the kept
    // text, so nothing typed meanwhile is lost.
    AddPendingText(text);
    const stSessionMember* first = GetMember(0);
    const char* names[] = {first ? first->strName.c_str() : ""};
    CP_ChatSessionCreate(names, 1);
}

bool CChatSession::_OnHotKey(CForm* form, char key)
{
    if (key != 'X' && key != 'x')
        return false;
    // The form can stand in for a button here because _BindChat gave it the same user pointer.
    _OnSend(form, 0, 0, 0);
    return true;
}

void CChatSession::_OnSaveLog(CGuiData* sender, int, int, uint32_t)
{
    CChatSession* session = SessionOf(sender);
    // The first member's name is handed to SaveChatLog below, so a session without members has to
    // end here.
    if (!session || session->GetMemberCount() == 0)
        return;
    std::string text;
    // Ann with the motto Hi saying hello becomes "Ann(Hi):", a line break, two blanks and "hello",
    // then an empty line. Without a motto the brackets are left out.
    for (const auto& line : session->m_Lines) {
        text += line->strName;
        if (!line->strMotto.empty())
            text += "(" + line->strMotto + ")";
        text += ":\r\n  " + line->strText + "\r\n\r\n";
    }
    const bool saved = SaveChatLog(session->GetMember(0)->strName, session->GetMemberCount(), text);
    const std::string notice = saved ? std::string(kSavedHead) + "\"" + GetChatLogPath() + "\"" + kSavedTail : kSaveFailed;
    CCozeForm::GetInstance()->AddSysInfo(notice.c_str());
}

void CChatSession::_OnFaceButton(CGuiData* sender, int x, int y, uint32_t)
{
    CChatSession* session = SessionOf(sender);
    if (!session || !session->m_grdFace || !session->m_frmChat)
        return;
    CGrid* grid = session->m_grdFace;
    KeepInsideWindow(x, y, grid->GetWidth(), grid->GetHeight());
    // The position was limited in window coordinates, but the grid sits on the chat form, so the
    // form's corner is taken off. With the form at 105, 90 a place at 305, 290 becomes 200, 200.
    grid->SetPos(x - session->m_frmChat->GetLeft(), y - session->m_frmChat->GetTop());
    grid->Refresh();
    grid->SetIsShow(true);
}

void CChatSession::_OnFaceSelect(CGuiData* sender)
{
    CChatSession* session = SessionOf(sender);
    if (!session || !session->m_grdFace)
        return;
    CGrid* grid = session->m_grdFace;
    // Hidden before the tests below, so that the grid also closes when the text is already too
    // long or no face is selected.
    grid->SetIsShow(false);
    CEdit* edit = session->m_edtChat;
    if (!edit || std::strlen(edit->GetCaption()) >= kMaxFaceTextBytes || !grid->GetSelectItem())
        return;
    CCompent::SetActive(edit);
    char code[8];
    // The index gets at least two digits: 5 gives "#05" and 12 gives "#12".
    std::snprintf(code, sizeof(code), "#%.2d", grid->GetSelectIndex());
    edit->SetCaption((std::string(edit->GetCaption()) + code).c_str());
}

void CChatSession::_OnFaceLost(CCompent* sender)
{
    if (sender)
        sender->SetIsShow(false);
}

void CChatSession::_OnClean(CGuiData* sender, int, int, uint32_t)
{
    CChatSession* session = SessionOf(sender);
    if (!session)
        return;
    if (session->m_memChat)
        session->m_memChat->Clear();
    // The kept lines must go together with the memo, since _RefreshMemo would otherwise fill it
    // again from them. A log saved afterwards holds only later lines.
    session->ClearLines();
}

void CChatSession::_OnListMouse(CGuiData* sender, int x, int y, uint32_t key)
{
    auto* list = dynamic_cast<CList*>(sender);
    CMenu* menu = CMenu::FindMenu("ListMouseRight");
    if (!list || !menu || !(key & kMenuKey))
        return;
    CItemRow* row = list->GetSelectItem();
    auto* item = row ? dynamic_cast<CTextGraph*>(row->GetBegin()) : nullptr;
    if (!item)
        return;
    KeepInsideWindow(x, y, menu->GetWidth(), menu->GetHeight());
    // The menu is found by name and shared by all sessions, so it carries the member it was opened
    // for to _OnListMenu. The pointer comes from _RefreshMemberList and holds only as long as the
    // session keeps that member.
    menu->SetPointer(item->GetPointer());
    list->GetForm()->PopMenu(menu, x, y);
}

void CChatSession::_OnListMenu(CMenu* menu, int, int, uint32_t)
{
    if (!menu)
        return;
    menu->SetIsShow(false);
    CMenuItem* chosen = menu->GetSelectItem();
    auto* member = static_cast<stSessionMember*>(menu->GetPointer());
    if (chosen && member && std::strcmp(chosen->GetString(), kFriendEntry) == 0)
        CP_FriendInvite(member->strName.c_str());
}
