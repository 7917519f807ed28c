#pragma once
// The private chat sessions of several people: one CChatSession per session
// the group service keeps, in the order they were made. A session without a
// group-service id (its only partner left) keeps the lines and invitations
// typed meanwhile until a new id comes. Each session has its item in the
// sessions node of the friends tree for as long as it lives, and its own
// copies of the four session forms: the reminder, the chat window, a medium
// form no state shows and the minimised bar. Main thread only.
#include "net/NetGroupRecords.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace GUI {
class CCompent;
class CEdit;
class CForm;
class CGrid;
class CGuiData;
class CGuiTimer;
class CLabelEx;
class CList;
class CMember;
class CMenu;
class CRichMemo;
class CTextButton;
class CTextGraph;
} // namespace GUI

struct stSessionMember {
    std::string strName;
    std::string strMotto;
    uint32_t nCommID = 0;
    uint32_t nIcon = 0;
};

struct stSessionLine {
    std::string strName;
    std::string strMotto;
    std::string strText;
};

class CChatSession {
public:
    // Window states.
    static constexpr int kHidden = 0;
    static constexpr int kReminder = 1;
    static constexpr int kOpen = 2;
    static constexpr int kReshow = 3;
    static constexpr int kMinimised = 4;

    // Builds the windows, then enters the state; a missing template or
    // control stops the set-up there, and the session works without it.
    CChatSession(uint32_t id, int state);
    ~CChatSession();
    CChatSession(const CChatSession&) = delete;
    CChatSession& operator=(const CChatSession&) = delete;

    uint32_t GetID() const { return m_nID; }
    bool IsCreated() const { return m_bCreated; }
    void SetID(bool created, uint32_t id);
    int GetState() const { return m_nState; }
    // False, after the current form is dismissed, for a state outside 0..4.
    bool SetState(int state);
    bool GetUnread() const { return m_bUnread; }
    // Also restarts the minimised bar's blinking.
    void SetUnread(bool unread);
    void ClearUnread() { SetUnread(false); }
    int GetBlink() const { return m_nBlink; }
    void SetBlink(int blink) { m_nBlink = blink; }
    GUI::CTextGraph* GetTreeItem() const { return m_pTreeItem; }
    void SetTreeItem(GUI::CTextGraph* item) { m_pTreeItem = item; }

    int GetMemberCount() const { return static_cast<int>(m_Members.size()); }
    const stSessionMember* GetMember(int index) const;
    stSessionMember* FindMember(uint32_t commId);
    bool HasMember(uint32_t commId);
    bool HasMemberName(const char* name) const;
    // Every entry but the player's own; a person already present is added
    // again.
    void AddMembers(const stNetSessionMember* entries, int count);
    bool DelMember(uint32_t commId);
    // A member speaks under his name and motto; anyone else is the player.
    void AddLine(uint32_t speaker, const char* text);
    void ClearLines();
    int GetLineCount() const { return static_cast<int>(m_Lines.size()); }
    const std::list<std::unique_ptr<stSessionLine>>& GetLines() const { return m_Lines; }

    // A text typed or a name invited while the session has no id.
    void AddPendingText(const char* text);
    void AddPendingInvite(const char* name);
    const std::string& GetPendingText() const { return m_strPendingText; }
    const std::string& GetPendingInvite() const { return m_strPendingInvite; }
    void ClearPending();

    // The windows (CChatSession_Window.cpp).
    // Titles, member list and conversation; nothing in state 0.
    void Refresh();
    void SetRemindText(const char* name, const char* text);
    // Unread cleared, chat window shown.
    void Open();
    GUI::CForm* GetCurForm() const { return m_pCurForm; }
    GUI::CForm* GetChatForm() const { return m_frmChat; }
    GUI::CForm* GetRemindForm() const { return m_frmRemind; }
    GUI::CForm* GetMinForm() const { return m_frmChatMin; }
    GUI::CForm* GetMdForm() const { return m_frmChatMd; }
    int GetRemindColumn() const { return m_nRemindColumn; }
    GUI::CGuiTimer* GetSlideTimer() const { return m_pSlideTimer; }
    GUI::CGuiTimer* GetHoldTimer() const { return m_pHoldTimer; }
    // Gives the reminder column back (leaving).
    void FreeRemindColumn();
    // Forgets the forms, controls and tree item, which go with the GUI, so
    // that deleting the session touches none of them.
    void DetachWindows();

    // The button, form and timer callbacks of the windows.
    static void _OnRemindOpen(GUI::CGuiData* sender, int x, int y, uint32_t key);
    static void _OnRestore(GUI::CGuiData* sender, int x, int y, uint32_t key);
    static void _OnMinimize(GUI::CGuiData* sender, int x, int y, uint32_t key);
    static void _OnHide(GUI::CGuiData* sender, int x, int y, uint32_t key);
    static void _OnEscClose(GUI::CForm* form);
    static void _OnQuit(GUI::CGuiData* sender, int x, int y, uint32_t key);
    static void _OnSend(GUI::CGuiData* sender, int x, int y, uint32_t key);
    static bool _OnHotKey(GUI::CForm* form, char key);
    static void _OnSaveLog(GUI::CGuiData* sender, int x, int y, uint32_t key);
    static void _OnFaceButton(GUI::CGuiData* sender, int x, int y, uint32_t key);
    static void _OnFaceSelect(GUI::CGuiData* sender);
    static void _OnFaceLost(GUI::CCompent* sender);
    static void _OnClean(GUI::CGuiData* sender, int x, int y, uint32_t key);
    static void _OnListMouse(GUI::CGuiData* sender, int x, int y, uint32_t key);
    static void _OnListMenu(GUI::CMenu* menu, int x, int y, uint32_t key);
    static void _OnRemindTimer(GUI::CGuiTimer* timer);

private:
    friend CChatSession* CreateChatSession(uint32_t, const stNetSessionMember*, int);
    friend CChatSession* CreateInvitedChatSession(uint32_t, const stNetSessionMember*, int);

    // A session of that id stays as it is; one entry revives a session
    // without an id whose only member has that name; else a new session
    // starts in that state with its tree item.
    static CChatSession* _Create(uint32_t id, const stNetSessionMember* entries, int count, int state);
    void _MakeTreeItem(bool ownRequest);

    // The kept lines as 6407, then the kept names as 6408, each in the order
    // typed; both texts are emptied.
    void _FlushPending();

    // Window set-up steps; false stops the set-up.
    bool _BindRemind();
    bool _BindChat();
    bool _BindChatMd();
    bool _BindChatMin();
    void _SendText(const char* text);
    void _ReleaseTimers();
    void _TakeRemindColumn();
    void _GetChatFormPos(int& x, int& y) const;
    void _GetMinFormPos(int& x, int& y) const;
    void _RefreshTitles();
    void _RefreshMemberList();
    void _RefreshMemo();
    void _Error(const GUI::CForm* form, const char* control) const;

    GUI::CForm* m_frmChatMin = nullptr;
    bool m_bCreated = false;
    bool m_bUnread = false;
    int m_nBlink = 0;
    GUI::CGuiTimer* m_pSlideTimer = nullptr;
    GUI::CGuiTimer* m_pHoldTimer = nullptr;
    std::string m_strPendingText;
    std::string m_strPendingInvite;
    GUI::CForm* m_pCurForm = nullptr;
    GUI::CForm* m_frmChat = nullptr;
    GUI::CForm* m_frmChatMd = nullptr;
    GUI::CForm* m_frmRemind = nullptr;
    GUI::CEdit* m_pCurEdit = nullptr;
    GUI::CEdit* m_edtChat = nullptr;
    GUI::CEdit* m_edtTradeGold = nullptr;
    GUI::CRichMemo* m_pCurMemo = nullptr;
    GUI::CRichMemo* m_memChat = nullptr;
    GUI::CList* m_pCurList = nullptr;
    GUI::CList* m_lstChat = nullptr;
    GUI::CTextButton* m_btnCheck = nullptr;
    GUI::CLabelEx* m_labTitle = nullptr;
    GUI::CGrid* m_grdFace = nullptr;
    uint32_t m_nID = 0;
    int m_nRemindColumn = 0;
    int m_nRemindX = 0;
    int m_nRemindY = 0;
    std::vector<std::unique_ptr<stSessionMember>> m_Members;
    std::list<std::unique_ptr<stSessionLine>> m_Lines;
    int m_nState = kHidden;
    GUI::CTextGraph* m_pTreeItem = nullptr;
    // The item while no sessions node holds it.
    std::unique_ptr<GUI::CTextGraph> m_pOwnItem;
};

// Reminders open in each of the three columns.
inline int g_nRemindColumn[3] = {};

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
// The session and its tree item go; nothing for an unknown id.
void DestroyChatSession(uint32_t id);
// The only member leaving takes the session's id; any other is removed.
void ChatSessionMemberLeft(uint32_t id, uint32_t commId);
// A hidden session first shows its reminder.
void OnChatSessionSay(uint32_t id, uint32_t speaker, const char* text);

// ---- What the friends window asks of the sessions ----

// How many names StartChatSessionByNames takes.
inline uint8_t g_byChatNameCount = 0;
// The session of exactly these people comes forward with its unread mark
// cleared; without one the group service is asked for it (6406).
void StartChatSession(GUI::CMember* const* members, int count);
// The same for the first g_byChatNameCount names; the unread mark stays.
void StartChatSessionByNames(const std::string* names);
// Every session of that item opens its chat window, unread cleared.
void OpenChatSessionByItem(GUI::CTextGraph* item);
// Leaves the session at the group service (6409, also without an id), then
// destroys it.
void LeaveChatSession(CChatSession* session);
// The session whose current form that is, else null.
CChatSession* FindChatSessionByForm(GUI::CForm* form);
// Every 300 ms: item texts, and the blinking of the unread ones.
void RefreshChatSessionItems();
bool HasUnreadChatSession();
// The friends window's hot key opens the first session showing its
// reminder or minimised, and counts as handled then.
bool _OnChatHotKey(char& key, int& value);
