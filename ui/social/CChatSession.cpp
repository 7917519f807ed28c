/*
 * Keeps the chat sessions in one owning list and carries out the steps that open, change and end
 * them. _Create returns the session that has the id, gives the id to a waiting session with the
 * same single member, or makes a new one with its tree item. Texts and invitations collected
 * before a session has an id are sent when it gets one. Changes to members and lines end in
 * Refresh, while adding or removing a tree item refreshes the tree.
 */
#include "ui/social/CChatSession.h"

#include "base/TextHelpers.h"
#include "gui/controls/CGraphItems.h"
#include "gui/controls/CTreeGridNode.h"
#include "gui/controls/CTreeView.h"
#include "gui/draw/CGuiPic.h"
#include "gui/draw/GuiFrame.h"
#include "net/ChatRequests.h"
#include "scene/CGameScene.h"
#include "ui/social/ChatSessionSteps.h"
#include "ui/social/ChatSessions.h"
#include "ui/social/UIChat.h"
#include "ui/social/UIChatForms.h"
#include "world/CCharacter.h"

#include <algorithm>
#include <list>
#include <memory>
#include <sstream>

namespace {

constexpr uint32_t kItemColor = 0xef5c3cd3;
constexpr int kItemFrames = 2;
constexpr int kSmallHead = 16;
constexpr const char* kUnreadFrame = "texture/ui/system/slide.tga";
constexpr const char* kSelfName = "Self";

// Owns the sessions, in the order they were made, which is also the order GetChatSession counts
// in. A pointer from the finders survives other sessions coming and going, but dangles once its
// own session is erased.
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

void RefreshTree()
{
    if (GUI::CTreeView* tree = GUI::CChat::GetTreeView())
        tree->Refresh();
}

} // namespace

std::string SessionItemText(const CChatSession& session)
{
    // The first member's name and the member count: with Ann first of three members the text is
    // "Ann(3)", with no members "(0)".
    const stSessionMember* first = session.GetMember(0);
    return (first ? first->strName : std::string()) + "(" + std::to_string(session.GetMemberCount()) + ")";
}

CChatSession* CChatSession::_Create(uint32_t id, const stNetSessionMember* entries, int count, int state)
{
    // For an id already in the list, entries and state are ignored and the session comes back
    // unchanged.
    if (CChatSession* open = FindChatSession(id))
        return open;
    if (count == 1 && entries) {
        // Looks for a session that has no id at present and holds just this one player by name, so
        // that the talk goes on in it instead of in a second one.
        for (const auto& session : g_ChatSessions) {
            if (!session->IsCreated() && session->GetMemberCount() == 1 &&
                session->HasMemberName(entries[0].strName.c_str())) {
                // The id must be set before the flush, because _FlushPending sends its requests
                // with m_nID.
                session->SetID(true, id);
                session->_FlushPending();
                return session.get();
            }
        }
    }
    auto session = std::make_unique<CChatSession>(id, state);
    session->AddMembers(entries, count);
    g_ChatSessions.push_back(std::move(session));
    CChatSession* made = g_ChatSessions.back().get();
    // Runs after AddMembers, since the item takes its text and head picture from the first member.
    made->_MakeTreeItem(state == kOpen);
    return made;
}

// The own request's item has its hint and clipped text at once and a blink
// frame; another player's shows the whole text until the next item refresh.
void CChatSession::_MakeTreeItem(bool ownRequest)
{
    auto item = std::make_unique<GUI::CTextGraph>(kItemFrames);
    const std::string text = SessionItemText(*this);
    if (ownRequest) {
        item->SetHint(text.c_str());
        item->SetString(ClipTextWithDots(text, GUI::kShowNameBytes).c_str());
    } else {
        item->SetString(text.c_str());
    }
    item->SetColor(kItemColor);
    // The item points back at its session, so it must not stay in the tree after the session is
    // gone.
    item->SetPointer(this);
    const stSessionMember* first = GetMember(0);
    // ownRequest is tested last on purpose: the head picture is loaded for both kinds of session,
    // the second frame only for the own request.
    if (first && GUI::LoadSmallHead(item->GetImage(), first->nIcon, true) && ownRequest) {
        const GUI::stGuiFrame* head = item->GetImage()->GetImage(0);
        item->GetImage()->LoadImage(kUnreadFrame, kSmallHead, kSmallHead, 1, head ? head->nX : 0, head ? head->nY : 0);
        item->GetImage()->SetFrame(0);
    }
    m_pTreeItem = item.get();
    // The node owns the item once AddItem succeeds, and only then is it released here. With no
    // node, or when it refuses, the session keeps the item in m_pOwnItem; m_pTreeItem points at it
    // either way.
    GUI::CTreeGridNode* node = GUI::CChat::GetSessionNode();
    if (node && node->AddItem(item.get()))
        item.release();
    else
        m_pOwnItem = std::move(item);
    RefreshTree();
}

void CChatSession::SetID(bool created, uint32_t id)
{
    m_bCreated = created;
    m_nID = id;
}

void CChatSession::SetUnread(bool unread)
{
    m_bUnread = unread;
    m_nBlink = 0;
}

const stSessionMember* CChatSession::GetMember(int index) const
{
    // Null for any index out of range, so GetMember(0) also serves as the test for an empty
    // session.
    return index >= 0 && index < GetMemberCount() ? m_Members[static_cast<size_t>(index)].get() : nullptr;
}

stSessionMember* CChatSession::FindMember(uint32_t commId)
{
    const auto it = std::find_if(m_Members.begin(), m_Members.end(),
                                 [commId](const auto& m) { return m->nCommID == commId; });
    return it == m_Members.end() ? nullptr : it->get();
}

bool CChatSession::HasMember(uint32_t commId) { return FindMember(commId) != nullptr; }

bool CChatSession::HasMemberName(const char* name) const
{
    // A null name is compared as an empty one.
    const std::string wanted = name ? name : "";
    return std::any_of(m_Members.begin(), m_Members.end(), [&](const auto& m) { return m->strName == wanted; });
}

void CChatSession::AddMembers(const stNetSessionMember* entries, int count)
{
    // The own player is left out, so the count is of the others: a talk between two has a count of
    // 1, which the searches for a single session rely on. Null entries add nobody.
    for (int i = 0; entries && i < count; ++i)
        if (entries[i].ulCommID != g_nOwnCommID)
            m_Members.push_back(std::make_unique<stSessionMember>(
                stSessionMember{entries[i].strName, entries[i].strMotto, entries[i].ulCommID, entries[i].sIconID}));
    HideMemberMenu();
    Refresh();
}

bool CChatSession::DelMember(uint32_t commId)
{
    const auto it = std::find_if(m_Members.begin(), m_Members.end(),
                                 [commId](const auto& m) { return m->nCommID == commId; });
    if (it == m_Members.end())
        return false;
    m_Members.erase(it);
    HideMemberMenu();
    Refresh();
    return true;
}

void CChatSession::AddLine(uint32_t speaker, const char* text)
{
    auto line = std::make_unique<stSessionLine>();
    // A speaker who is not among the members is taken for the own player, whom AddMembers leaves
    // out; without a main character the line gets the fixed name.
    if (const stSessionMember* member = FindMember(speaker)) {
        line->strName = member->strName;
        line->strMotto = member->strMotto;
    } else if (CCharacter* self = CGameScene::GetMainCha()) {
        line->strName = self->GetCommName();
        line->strMotto = self->GetMottoName();
    } else {
        line->strName = kSelfName;
    }
    line->strText = text ? text : "";
    m_Lines.push_back(std::move(line));
    Refresh();
}

void CChatSession::ClearLines() { m_Lines.clear(); }

// One entry a line: "hi" and then "there" are kept as "hi\nthere\n" and sent as two messages. A
// text with line breaks inside is sent in parts, and a null or empty one leaves a blank line that
// ForEachLine skips.
void CChatSession::AddPendingText(const char* text) { m_strPendingText += std::string(text ? text : "") + "\n"; }

void CChatSession::AddPendingInvite(const char* name) { m_strPendingInvite += std::string(name ? name : "") + "\n"; }

void CChatSession::ClearPending()
{
    m_strPendingText.clear();
    m_strPendingInvite.clear();
}

void CChatSession::_FlushPending()
{
    // The texts go out before the invitations, and each store is emptied after sending so that a
    // second flush repeats nothing.
    ForEachLine(m_strPendingText, [this](const std::string& line) { CP_ChatSessionSay(m_nID, line.c_str()); });
    m_strPendingText.clear();
    ForEachLine(m_strPendingInvite, [this](const std::string& name) { CP_ChatSessionInvite(m_nID, name.c_str()); });
    m_strPendingInvite.clear();
}

GUI::CTextGraph* TreeItemInNode(const CChatSession& session)
{
    GUI::CTreeGridNode* node = GUI::CChat::GetSessionNode();
    GUI::CTextGraph* item = session.GetTreeItem();
    if (!node || !item)
        return nullptr;
    // An item the session had to keep for itself is not found under the node, and the result is
    // null.
    for (int i = 0; i < node->GetItemCount(); ++i)
        if (node->GetItemByIndex(i) == item)
            return item;
    return nullptr;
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
    // n goes down only on a match, because it is tested last: n = 0 gives the first session alone
    // with that player, n = 1 the second.
    for (const auto& session : g_ChatSessions)
        if (session->GetMemberCount() == 1 && session->HasMemberName(name) && n-- == 0)
            return session.get();
    return nullptr;
}

CChatSession* GetChatSession(int index)
{
    // Index 2 passes two sessions and returns the third; a negative index never meets 0 and ends
    // in null.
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
    // Id 0 is what ChatSessionMemberLeft gives a session whose last member has gone, so it is
    // refused here instead of matching such a session.
    CChatSession* session = id != 0 && entry.ulCommID != 0 ? FindChatSession(id) : nullptr;
    if (!session)
        return false;
    session->AddMembers(&entry, 1);
    return true;
}

// An unknown id gives null, which RemoveChatSession finds nowhere in the list and ignores.
void DestroyChatSession(uint32_t id) { RemoveChatSession(FindChatSession(id)); }

void RemoveChatSession(CChatSession* session)
{
    // The pointer is only compared, not followed, until it is found in the list.
    const auto it = std::find_if(g_ChatSessions.begin(), g_ChatSessions.end(),
                                 [session](const auto& kept) { return kept.get() == session; });
    if (it == g_ChatSessions.end())
        return;
    g_ChatSessions.erase(it);
    RefreshTree();
}

void ChatSessionMemberLeft(uint32_t id, uint32_t commId)
{
    CChatSession* session = FindChatSession(id);
    if (!session)
        return;
    // When the only member leaves, the session stays with its member and lines but loses its id.
    // If that player is met again alone, _Create finds it by name and gives it the new id; in
    // larger sessions the member is simply removed.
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
    // The first line said in a hidden session turns it into a reminder and supplies the reminder's
    // text. Later lines find the state changed and are only added.
    if (session->GetState() == CChatSession::kHidden) {
        stSessionMember* member = session->FindMember(speaker);
        session->SetRemindText(member ? member->strName.c_str() : "", text);
        session->SetState(CChatSession::kReminder);
    }
    session->AddLine(speaker, text);
}

void SetChatMemberMotto(uint32_t commId, const char* motto)
{
    if (!motto)
        return;
    // The same player can be in several sessions, so the loop goes on after a match.
    for (const auto& session : g_ChatSessions) {
        stSessionMember* member = session->FindMember(commId);
        if (!member)
            continue;
        member->strMotto = motto;
        session->Refresh();
    }
}

// The destructors take each tree item out of the node.
void ClearChatSessions()
{
    // Emptied directly and not through RemoveChatSession, so the tree is refreshed here once and
    // not for each session.
    while (!g_ChatSessions.empty())
        g_ChatSessions.pop_front();
    RefreshTree();
}
