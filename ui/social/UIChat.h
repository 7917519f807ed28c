#pragma once
// The social window and its model: the friends, team and nearby-players
// lists of GUI::CMember rows (CTeamMgr, kinds 0, 1 and 3), reached through
// CChat::GetTeamMgr. The network handlers fill and empty the lists; every
// change is told at once, synchronously, to the social window
// (CChat::OnMemberChange). Main thread only.
#include "ui/CUIInterface.h"

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>

class CChaModelView;

namespace GUI {

class CTeam;
class CTextGraph;
class CTreeGridNode;

// The events of the model, in the order of the social window's switch.
enum eMemberEvent : int {
    kTeamMade = 0,
    kTeamCleared = 1,
    kMemberAdded = 2,
    kMemberRemoved = 3,
    kCountChanged = 4,
    kMemberChanged = 5,
    kStateChanged = 6,
};

// What the HUD's team frame shows of a team member.
struct stTeamState {
    static constexpr size_t kLookBytes = 64;

    void SetLook(const void* look);
    const uint8_t* GetLook() const { return m_pLook ? m_pLook->data() : nullptr; }
    void SetFrameSlot(int slot) { nFrameSlot = slot; }
    int GetFrameSlot() const { return nFrameSlot; }
    int GetHP() const { return nHP; }
    int GetMaxHP() const { return nMaxHP; }
    int GetLevel() const { return nLevel; }

    int nFrameSlot = 0;
    int32_t nMaxHP = 0;
    int32_t nHP = 0;
    int32_t nSP = 0;
    int32_t nLevel = 0;
    int32_t nMaxSP = 0;

private:
    std::unique_ptr<std::array<uint8_t, kLookBytes>> m_pLook;
};

// One person in one list.
class CMember {
public:
    CMember(CTeam* owner, uint32_t commId, const char* name, const char* motto, uint32_t icon);
    virtual ~CMember();
    CMember(const CMember&) = delete;
    CMember& operator=(const CMember&) = delete;

    void SetName(const char* name);
    void SetMotto(const char* motto);
    void SetJob(const char* job);
    void SetOnline(bool online);
    void SetInfo(const char* motto, const char* job, int level, uint32_t icon, const char* guildName);
    void NotifyState();
    // The name and "(motto)", cut to 14 bytes with dots.
    const std::string& GetShowName();

    const std::string& GetName() const { return m_strName; }
    const std::string& GetMotto() const { return m_strMotto; }
    const std::string& GetJob() const { return m_strJob; }
    const std::string& GetGuildName() const { return m_strGuildName; }
    int GetLevel() const { return m_nLevel; }
    uint32_t GetID() const { return m_nCommID; }
    uint32_t GetIcon() const { return m_nIcon; }
    bool IsOnline() const { return m_bOnline != 0; }
    CTextGraph* GetTextGraph() const { return m_pTextGraph; }
    void SetTextGraph(CTextGraph* item) { m_pTextGraph = item; }
    // Null for members of other lists than the team.
    stTeamState* GetState() const { return m_pState.get(); }
    CTeam* GetTeam() const { return m_pTeam; }

private:
    void _Changed();

    std::string m_strName;
    std::string m_strMotto;
    std::string m_strJob;
    std::string m_strShowName;
    std::string m_strGuildName;
    int32_t m_nLevel = 0;
    uint32_t m_nCommID = 0;
    uint32_t m_nIcon = 0;
    uint8_t m_bOnline = 0;
    CTextGraph* m_pTextGraph = nullptr;
    std::unique_ptr<stTeamState> m_pState;
    CTeam* m_pTeam = nullptr;
};

// One member list.
class CTeam {
public:
    CTeam(int kind, const char* caption);
    ~CTeam();
    CTeam(const CTeam&) = delete;
    CTeam& operator=(const CTeam&) = delete;

    // Null, and nothing changed, for CommID 0. A null motto stands for
    // text 778; the motto also goes to the person's other entries.
    CMember* Add(uint32_t commId, const char* name, const char* motto, uint32_t icon);
    bool Del(uint32_t commId);
    void Clear();
    CMember* Find(uint32_t commId);
    CMember* GetMember(int index);
    int GetCount() const { return m_nCount; }
    int GetKind() const { return m_nKind; }
    const std::string& GetCaption() const { return m_strCaption; }
    CTreeGridNode* GetTreeNode() const { return m_pTreeNode; }
    void SetTreeNode(CTreeGridNode* node) { m_pTreeNode = node; }

private:
    int m_nKind;
    std::string m_strCaption;
    std::list<CMember*> m_Members;
    int m_nCount = 0;
    CTreeGridNode* m_pTreeNode = nullptr;
};

class CTeamMgr {
public:
    static constexpr int kFriends = 0;
    static constexpr int kTeam = 1;
    static constexpr int kNearby = 3;

    CTeamMgr();
    ~CTeamMgr();
    CTeamMgr(const CTeamMgr&) = delete;
    CTeamMgr& operator=(const CTeamMgr&) = delete;

    // The list of that kind; null for any other kind.
    CTeam* GetTeam(int kind);
    CTeam* ResetTeam(int kind);
    // The team list loses its leader first.
    bool ClearTeam(int kind);
    void ClearNearby();
    void ClearAll();
    void RefreshAll();

private:
    std::unique_ptr<CTeam> m_pFriends;
    std::unique_ptr<CTeam> m_pTeam;
    std::unique_ptr<CTeam> m_pNearby;
};

class CForm;
class CTreeView;

// The social window: the friends window frmQQ with its tree of chat
// sessions, friends, team and guild, its menus and three small windows
// (add friend, own profile, friend details), and the HUD team frames. It is
// the model's one receiver and keeps the tree in step with the friends and
// team lists.
class CChat : public CUIInterface {
public:
    // Deletes the model after the tree is dropped: a start that a later
    // manager failed is never ended, and its tree is gone by then.
    ~CChat() override;
    // Finds the forms, controls, menus and caption nodes; false at the
    // first one missing (logged on "gui").
    bool Init() override;
    // The tree is dropped first, so the model's clean-up changes nothing.
    void End() override;

    // The social model; null outside the window's Init and End.
    static CTeamMgr* GetTeamMgr();
    // The model's one receiver: 0 when handled, -1 without a tree view or
    // without a tree node for the list.
    static int OnMemberChange(int event, void* subject, int kind);
    // The friends tree; null before Init and after End.
    static CTreeView* GetTreeView();
    static CTreeGridNode* GetSessionNode();
    // The own motto as the hint of labMineName and the own large head.
    static void RefreshMineInfo();
    // Fills frmdetails from the member and refreshes it without showing it;
    // false for no member.
    static bool ShowMemberInfo(CMember* member);
    // Online friends first: items stay, their bindings are exchanged.
    static void SortFriends();

    // The HUD team frames "frmTeamMenber1".."frmTeamMenber4": all of them
    // from the team list (hidden outside the world scene), one member's,
    // or none.
    static void RefreshTeamFrames();
    static void RefreshTeamFrame(CMember* member);
    static void HideTeamFrames();
    // Frame index 0..3 and its head preview; null outside 0..3 or unbound.
    static CForm* GetTeamFrame(int index);
    static CChaModelView* GetTeamFrameView(int index);

private:
    // False at the first frame form or control missing.
    static bool _BindTeamFrames();
    // The frames' forms are gone with the GUI; their previews go with them.
    static void _ForgetTeamFrames();
    bool _BindFriendsForm();
    bool _BindTree();
    // Drops the tree, forms and timer of an earlier start.
    void _Forget();

    CTreeView* m_pTreeView = nullptr;
    CTreeGridNode* m_pFriendNode = nullptr;
    CTreeGridNode* m_pTeamNode = nullptr;
    std::unique_ptr<CTeamMgr> m_pTeamMgr;
};

} // namespace GUI

extern GUI::CChat g_stChat;

// The team's leader (0: no team).
void SetTeamLeaderID(uint32_t id);
uint32_t GetTeamLeaderID();

// The player's own entry at the group service.
extern std::string g_strOwnMotto;
extern uint32_t g_nOwnIcon;
extern uint8_t g_bOwnChatFlag;
extern uint32_t g_nOwnCommID;
// The member the social window's menus act on.
extern GUI::CMember* g_pMenuMember;
// The guild's node of the friends tree.
extern GUI::CTreeGridNode* g_pGuildNode;
