#include "ui/social/CChatSession.h"

#include "net/ChatRequests.h"
#include "ui/social/UIChat.h"

#include <algorithm>
#include <list>
#include <sstream>

namespace {

std::list<std::unique_ptr<CChatSession>> g_ChatSessions;

// Each non-empty line of the text, in order.
template <typename Send>
void ForEachLine(const std::string& text, Send send)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty())
            send(line);
}

} // namespace

CChatSession* CChatSession::_Create(uint32_t id, const stNetSessionMember* entries, int count, int state)
{
    if (CChatSession* open = FindChatSession(id))
        return open;
    if (count == 1 && entries) {
        for (const auto& session : g_ChatSessions) {
            if (!session->IsCreated() && session->GetMemberCount() == 1 &&
                session->HasMemberName(entries[0].strName.c_str())) {
                session->SetID(true, id);
                session->_FlushPending();
                return session.get();
            }
        }
    }
    auto session = std::make_unique<CChatSession>(id, state);
    session->AddMembers(entries, count);
    g_ChatSessions.push_back(std::move(session));
    return g_ChatSessions.back().get();
}

CChatSession::CChatSession(uint32_t id, int state) : m_bCreated(id != 0), m_nID(id) { SetState(state); }

void CChatSession::SetID(bool created, uint32_t id)
{
    m_bCreated = created;
    m_nID = id;
}

bool CChatSession::SetState(int state)
{
    if (state < kHidden || state > kMinimised)
        return false;
    m_nState = state;
    return true;
}

void CChatSession::SetUnread(bool unread) { m_bUnread = unread; }

const stSessionMember* CChatSession::GetMember(int index) const
{
    return index >= 0 && index < GetMemberCount() ? &m_Members[static_cast<size_t>(index)] : nullptr;
}

bool CChatSession::HasMemberName(const char* name) const
{
    const std::string wanted = name ? name : "";
    return std::any_of(m_Members.begin(), m_Members.end(),
                       [&](const stSessionMember& m) { return m.strName == wanted; });
}

void CChatSession::AddMembers(const stNetSessionMember* entries, int count)
{
    for (int i = 0; entries && i < count; ++i)
        if (entries[i].ulCommID != g_nOwnCommID)
            m_Members.push_back({entries[i].strName, entries[i].strMotto, entries[i].ulCommID, entries[i].sIconID});
}

bool CChatSession::DelMember(uint32_t commId)
{
    const auto it = std::find_if(m_Members.begin(), m_Members.end(),
                                 [commId](const stSessionMember& m) { return m.nCommID == commId; });
    if (it == m_Members.end())
        return false;
    m_Members.erase(it);
    return true;
}

void CChatSession::AddLine(uint32_t /*speaker*/, const char* /*text*/) { ++m_nLines; }

void CChatSession::AddPendingText(const char* text) { m_strPendingText += std::string(text ? text : "") + "\n"; }

void CChatSession::AddPendingInvite(const char* name) { m_strPendingInvite += std::string(name ? name : "") + "\n"; }

void CChatSession::ClearPending()
{
    m_strPendingText.clear();
    m_strPendingInvite.clear();
}

void CChatSession::_FlushPending()
{
    ForEachLine(m_strPendingText, [this](const std::string& line) { CP_ChatSessionSay(m_nID, line.c_str()); });
    m_strPendingText.clear();
    ForEachLine(m_strPendingInvite, [this](const std::string& name) { CP_ChatSessionInvite(m_nID, name.c_str()); });
    m_strPendingInvite.clear();
}

CChatSession* FindChatSession(uint32_t id)
{
    for (const auto& session : g_ChatSessions)
        if (session->GetID() == id)
            return session.get();
    return nullptr;
}

CChatSession* FindSingleChatSession(const char* name, int n)
{
    for (const auto& session : g_ChatSessions)
        if (session->GetMemberCount() == 1 && session->HasMemberName(name) && n-- == 0)
            return session.get();
    return nullptr;
}

CChatSession* GetChatSession(int index)
{
    for (const auto& session : g_ChatSessions)
        if (index-- == 0)
            return session.get();
    return nullptr;
}

int GetChatSessionCount() { return static_cast<int>(g_ChatSessions.size()); }

CChatSession* CreateChatSession(uint32_t id, const stNetSessionMember* entries, int count)
{
    return CChatSession::_Create(id, entries, count, CChatSession::kOpen);
}

CChatSession* CreateInvitedChatSession(uint32_t id, const stNetSessionMember* entries, int count)
{
    return CChatSession::_Create(id, entries, count, CChatSession::kHidden);
}

bool ChatSessionAddMember(uint32_t id, const stNetSessionMember& entry)
{
    CChatSession* session = id != 0 && entry.ulCommID != 0 ? FindChatSession(id) : nullptr;
    if (!session)
        return false;
    session->AddMembers(&entry, 1);
    return true;
}

void DestroyChatSession(uint32_t id)
{
    const auto it = std::find_if(g_ChatSessions.begin(), g_ChatSessions.end(),
                                 [id](const auto& session) { return session->GetID() == id; });
    if (it != g_ChatSessions.end())
        g_ChatSessions.erase(it);
}

void ChatSessionMemberLeft(uint32_t id, uint32_t commId)
{
    CChatSession* session = FindChatSession(id);
    if (!session)
        return;
    const stSessionMember* only = session->GetMemberCount() == 1 ? session->GetMember(0) : nullptr;
    if (only && only->nCommID == commId)
        session->SetID(false, 0);
    else
        session->DelMember(commId);
}

void OnChatSessionSay(uint32_t id, uint32_t speaker, const char* text)
{
    CChatSession* session = FindChatSession(id);
    if (!session)
        return;
    if (session->GetState() == CChatSession::kHidden)
        session->SetState(CChatSession::kReminder);
    session->AddLine(speaker, text);
}
