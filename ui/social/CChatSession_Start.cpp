// Starting, opening and leaving private chat sessions from the friends
// window, and what its blink timer asks of them.
#include "ui/social/CChatSession.h"

#include "base/TextHelpers.h"
#include "gui/controls/CGraphItems.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CTreeView.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "net/ChatRequests.h"
#include "ui/social/ChatSessionSteps.h"
#include "ui/social/UIChat.h"
#include "ui/social/UIChatForms.h"

#include <string>
#include <vector>

namespace {

constexpr uint32_t kBarColor = 0xff000000;
constexpr uint32_t kBarBlinkColor = 0xffa0a030;
// Has to be odd for the bar to stay lit. The count stops at this value, and RefreshItem shows the
// blink colour for odd counts: 0 is black, 1 lit, 12 black and 13 lit from then on.
constexpr int kBarBlinks = 13;

// The first session whose members are exactly these names.
CChatSession* FindSessionOf(const std::vector<std::string>& names)
{
    for (int i = 0; CChatSession* session = GetChatSession(i); ++i) {
        // With equal counts it is enough to look for each name among the members, provided that no
        // name is given twice. Ann and Bob match a session of Bob and Ann, but not one of Ann, Bob
        // and Carl.
        if (session->GetMemberCount() != static_cast<int>(names.size()))
            continue;
        bool all = true;
        for (const std::string& name : names)
            all = all && session->HasMemberName(name.c_str());
        if (all)
            return session;
    }
    return nullptr;
}

// Reuses the session of exactly these people, else asks the group service
// for one.
void StartSession(const std::vector<std::string>& names, bool clearUnread)
{
    // An empty list would match a session that has no members, or else ask the service for a
    // session with nobody.
    if (names.empty())
        return;
    if (CChatSession* session = FindSessionOf(names)) {
        const int state = session->GetState();
        // An open session is not entered again, as SetState would dismiss its window and fill it
        // anew. The Show below is enough to bring it forward.
        if (state == CChatSession::kHidden || state == CChatSession::kReminder || state == CChatSession::kMinimised)
            session->SetState(CChatSession::kOpen);
        if (clearUnread)
            session->SetUnread(false);
        if (GUI::CForm* form = session->GetCurForm())
            form->Show();
        return;
    }
    // These point into the strings of names, which must stay unchanged until the request is made.
    // The count goes along as one byte.
    std::vector<const char*> texts;
    for (const std::string& name : names)
        texts.push_back(name.c_str());
    CP_ChatSessionCreate(texts.data(), static_cast<uint8_t>(texts.size()));
}

void SetBarColor(CChatSession& session, uint32_t color)
{
    if (GUI::CForm* bar = session.GetMinForm())
        if (GUI::CGuiData* label = bar->Find("labName"))
            label->SetTextColor(color);
}

// The hint and clipped text; an unread item shows its next frame and a
// minimised bar's label flashes thirteen times, then stays lit.
void RefreshItem(CChatSession& session)
{
    // Without an item in the sessions node the bar's label is left alone as well.
    GUI::CTextGraph* item = TreeItemInNode(session);
    if (!item)
        return;
    const std::string text = SessionItemText(session);
    item->SetHint(text.c_str());
    item->SetString(ClipTextWithDots(text, GUI::kShowNameBytes).c_str());
    if (!session.GetUnread()) {
        item->GetImage()->SetFrame(0);
        SetBarColor(session, kBarColor);
        // Back to 0, so that the next unread line starts the flashing from its beginning.
        session.SetBlink(0);
        return;
    }
    item->GetImage()->Next();
    // The count advances only while the bar is the current window. At one call every 300 ms the
    // flashing lasts about four seconds.
    if (session.GetState() == CChatSession::kMinimised) {
        SetBarColor(session, session.GetBlink() % 2 ? kBarBlinkColor : kBarColor);
        if (session.GetBlink() < kBarBlinks)
            session.SetBlink(session.GetBlink() + 1);
    }
}

} // namespace

void StartChatSession(GUI::CMember* const* members, int count)
{
    std::vector<std::string> names;
    // Null entries are skipped, and a null array leaves the list empty, which StartSession
    // ignores.
    for (int i = 0; members && i < count; ++i)
        if (members[i])
            names.push_back(members[i]->GetName());
    StartSession(names, true);
}

void StartChatSessionByNames(const std::string* names)
{
    if (!names)
        return;
    // The array must hold at least g_byChatNameCount strings, and that count has to be set before
    // the call. A count of 0 starts nothing.
    StartSession(std::vector<std::string>(names, names + g_byChatNameCount), false);
}

void OpenChatSessionByItem(GUI::CTextGraph* item)
{
    // Open changes the state of a session but not the list of sessions, so the loop can go on
    // after a match.
    for (int i = 0; CChatSession* session = GetChatSession(i); ++i)
        if (item && session->GetTreeItem() == item)
            session->Open();
}

void LeaveChatSession(CChatSession* session)
{
    if (!session)
        return;
    // The id is read before the session goes. Freeing the reminder column here sets it to 0, so
    // the same call in the destructor does not count it down twice.
    CP_ChatSessionLeave(session->GetID());
    session->FreeRemindColumn();
    session->ClearUnread();
    RemoveChatSession(session);
}

CChatSession* FindChatSessionByForm(GUI::CForm* form)
{
    // A hidden session has no current form, so without the test a null form would match it.
    for (int i = 0; CChatSession* session = GetChatSession(i); ++i)
        if (form && session->GetCurForm() == form)
            return session;
    return nullptr;
}

bool HasUnreadChatSession()
{
    for (int i = 0; CChatSession* session = GetChatSession(i); ++i)
        if (session->GetUnread())
            return true;
    return false;
}

void RefreshChatSessionItems()
{
    for (int i = 0; CChatSession* session = GetChatSession(i); ++i)
        RefreshItem(*session);
    if (GUI::CTreeView* tree = GUI::CChat::GetTreeView())
        tree->Refresh();
}

bool _OnChatHotKey(char& key, int& /*value*/)
{
    GUI::CForm* qq = GUI::CFormMgr::I().Find("frmQQ");
    if (!qq || key != qq->GetHotKey())
        return false;
    // One press opens one session, the first that waits. With none waiting the result is false
    // even for the right key.
    for (int i = 0; CChatSession* session = GetChatSession(i); ++i) {
        const int state = session->GetState();
        if (state == CChatSession::kReminder || state == CChatSession::kMinimised) {
            session->Open();
            return true;
        }
    }
    return false;
}
