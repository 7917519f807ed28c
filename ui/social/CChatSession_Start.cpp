// Starting, opening and leaving private chat sessions from the friends
// window, and what its blink timer asks of them.
#include "ui/social/CChatSession.h"

#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "net/ChatRequests.h"
#include "ui/social/UIChat.h"

#include <string>
#include <vector>

namespace {

// The first session whose members are exactly these names.
CChatSession* FindSessionOf(const std::vector<std::string>& names)
{
    for (int i = 0; CChatSession* session = GetChatSession(i); ++i) {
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
    if (names.empty())
        return;
    if (CChatSession* session = FindSessionOf(names)) {
        const int state = session->GetState();
        if (state == CChatSession::kHidden || state == CChatSession::kReminder || state == CChatSession::kMinimised)
            session->SetState(CChatSession::kOpen);
        if (clearUnread)
            session->SetUnread(false);
        return;
    }
    std::vector<const char*> texts;
    for (const std::string& name : names)
        texts.push_back(name.c_str());
    CP_ChatSessionCreate(texts.data(), static_cast<uint8_t>(texts.size()));
}

void OpenSession(CChatSession* session)
{
    session->SetUnread(false);
    session->SetState(CChatSession::kOpen);
}

} // namespace

void StartChatSession(GUI::CMember* const* members, int count)
{
    std::vector<std::string> names;
    for (int i = 0; members && i < count; ++i)
        if (members[i])
            names.push_back(members[i]->GetName());
    StartSession(names, true);
}

void StartChatSessionByNames(const std::string* names)
{
    if (!names)
        return;
    StartSession(std::vector<std::string>(names, names + g_byChatNameCount), false);
}

void OpenChatSessionByItem(GUI::CTextGraph* item) { g_pOpenedChatSessionItem = item; }

void LeaveChatSession(CChatSession* session)
{
    if (!session)
        return;
    const uint32_t id = session->GetID();
    CP_ChatSessionLeave(id);
    session->SetUnread(false);
    DestroyChatSession(id);
}

CChatSession* FindChatSessionByForm(GUI::CForm* /*form*/) { return nullptr; }

bool HasUnreadChatSession()
{
    for (int i = 0; CChatSession* session = GetChatSession(i); ++i)
        if (session->GetUnread())
            return true;
    return false;
}

void RefreshChatSessionItems() { ++g_nChatSessionItemRefreshes; }

bool _OnChatHotKey(char& key, int& /*value*/)
{
    GUI::CForm* qq = GUI::CFormMgr::I().Find("frmQQ");
    if (!qq || key != qq->GetHotKey())
        return false;
    for (int i = 0; CChatSession* session = GetChatSession(i); ++i) {
        const int state = session->GetState();
        if (state == CChatSession::kReminder || state == CChatSession::kMinimised) {
            OpenSession(session);
            return true;
        }
    }
    return false;
}
