#pragma once
// The private chat sessions of several people: one CChatSession per session
// the group service keeps, in the order they were made. A session without a
// group-service id (its only partner left) keeps the lines and invitations
// typed meanwhile until a new id comes. Main thread only.
//
// FIXME: the session windows (reminder, chat window, minimised bar), the
// sessions node of the friends tree and the conversation's lines come with
// the sessions' own issue; until then a session keeps its id, state,
// members and pending texts, the lines it is given are counted, and the
// flush of pending texts is real.
#include "net/NetGroupRecords.h"

#include <cstdint>
#include <string>
#include <vector>

struct stSessionMember {
    std::string strName;
    std::string strMotto;
    uint32_t nCommID = 0;
    uint32_t nIcon = 0;
};

class CChatSession {
public:
    // Window states.
    static constexpr int kHidden = 0;
    static constexpr int kReminder = 1;
    static constexpr int kOpen = 2;
    static constexpr int kMinimised = 4;

    CChatSession(uint32_t id, int state);

    uint32_t GetID() const { return m_nID; }
    bool IsCreated() const { return m_bCreated; }
    void SetID(bool created, uint32_t id);
    int GetState() const { return m_nState; }
    bool SetState(int state);
    bool GetUnread() const { return m_bUnread; }
    void SetUnread(bool unread);

    int GetMemberCount() const { return static_cast<int>(m_Members.size()); }
    const stSessionMember* GetMember(int index) const;
    bool HasMemberName(const char* name) const;
    // Every entry but the player's own.
    void AddMembers(const stNetSessionMember* entries, int count);
    bool DelMember(uint32_t commId);
    void AddLine(uint32_t speaker, const char* text);
    int GetLineCount() const { return m_nLines; }

    // A text typed or a name invited while the session has no id.
    void AddPendingText(const char* text);
    void AddPendingInvite(const char* name);
    const std::string& GetPendingText() const { return m_strPendingText; }
    const std::string& GetPendingInvite() const { return m_strPendingInvite; }
    void ClearPending();

private:
    friend CChatSession* CreateChatSession(uint32_t, const stNetSessionMember*, int);
    friend CChatSession* CreateInvitedChatSession(uint32_t, const stNetSessionMember*, int);

    // A session of that id stays as it is; one entry revives a session
    // without an id whose only member has that name; else a new session
    // starts in that state.
    static CChatSession* _Create(uint32_t id, const stNetSessionMember* entries, int count, int state);

    // The kept lines as 6407, then the kept names as 6408, each in the order
    // typed; both texts are emptied.
    void _FlushPending();

    bool m_bCreated = false;
    bool m_bUnread = false;
    std::string m_strPendingText;
    std::string m_strPendingInvite;
    uint32_t m_nID = 0;
    std::vector<stSessionMember> m_Members;
    int m_nLines = 0;
    int m_nState = kHidden;
};

CChatSession* FindChatSession(uint32_t id);
// The n-th session (from 0) whose members are exactly one of that name.
CChatSession* FindSingleChatSession(const char* name, int n);
CChatSession* GetChatSession(int index);
int GetChatSessionCount();

// The answer to the player's own request (state 2 for a new session) and a
// session another player opened (state 0). A session of that id is kept as
// it is; one entry revives a session without an id whose only member has
// that name and flushes what it kept.
CChatSession* CreateChatSession(uint32_t id, const stNetSessionMember* entries, int count);
CChatSession* CreateInvitedChatSession(uint32_t id, const stNetSessionMember* entries, int count);
// False, changing nothing, for id 0, CommID 0 or an unknown id.
bool ChatSessionAddMember(uint32_t id, const stNetSessionMember& entry);
void DestroyChatSession(uint32_t id);
// The only member leaving takes the session's id; any other is removed.
void ChatSessionMemberLeft(uint32_t id, uint32_t commId);
// A hidden session first shows its reminder.
void OnChatSessionSay(uint32_t id, uint32_t speaker, const char* text);

// ---- What the friends window asks of the sessions ----
namespace GUI {
class CForm;
class CMember;
class CTextGraph;
} // namespace GUI

// How many names StartChatSessionByNames takes.
inline uint8_t g_byChatNameCount = 0;
// The session of exactly these people comes forward with its unread mark
// cleared; without one the group service is asked for it (6406).
void StartChatSession(GUI::CMember* const* members, int count);
// The same for the first g_byChatNameCount names; the unread mark stays.
void StartChatSessionByNames(const std::string* names);
// Leaves the session at the group service (6409), then destroys it.
void LeaveChatSession(CChatSession* session);
bool HasUnreadChatSession();
// The friends window's hot key opens the first session showing its
// reminder or minimised, and counts as handled then.
bool _OnChatHotKey(char& key, int& value);
// FIXME: the sessions' tree items and windows come with the sessions' own
// issue; until then an item chosen in the tree is only kept, no form is a
// session's window and the item refreshes are counted.
void OpenChatSessionByItem(GUI::CTextGraph* item);
inline GUI::CTextGraph* g_pOpenedChatSessionItem = nullptr;
CChatSession* FindChatSessionByForm(GUI::CForm* form);
void RefreshChatSessionItems();
inline int g_nChatSessionItemRefreshes = 0;
