/*
 * Keeps the members of the friends, team and nearby lists and reports changes through
 * CChat::OnMemberChange. The event code decides what the pointer passed with it is: a member, a
 * team or null. CTeamMgr owns the three teams, a team owns its members, and a member reports its
 * own removal from its destructor. Adding someone also carries the motto to other records of the
 * same id, in the friends and team lists, the guild data and the chat sessions.
 */
#include "ui/social/UIChat.h"

#include "base/StringSet.h"
#include "base/TextHelpers.h"
#include "gui/controls/CGraphItems.h"
#include "ui/social/ChatSessions.h"
#include "ui/social/CUIGuildMgr.h"
#include "ui/social/GuildData.h"
#include "ui/social/UIChatForms.h"

#include <algorithm>
#include <cstring>

std::string g_strOwnMotto;
uint32_t g_nOwnIcon = 0;
uint8_t g_bOwnChatFlag = 0;
uint32_t g_nOwnCommID = 0;
GUI::CMember* g_pMenuMember = nullptr;

namespace {

constexpr int kTextFriendsCaption = 466;
constexpr int kTextTeamCaption = 299;
constexpr int kTextNearbyCaption = 469;
constexpr int kTextNoMotto = 778;

uint32_t g_dwTeamLeaderID = 0;

using GUI::kShowNameBytes;
using GUI::NameWithMotto;

// A record without a tree item, such as the player's own, still gets the motto and the list
// refresh.
void CopyMottoToGuildMember(uint32_t commId, const std::string& motto)
{
    stGuildMember* member = FindGuildMember(commId);
    if (!member)
        return;
    member->SetMotto(motto.c_str());
    if (GUI::CTextGraph* item = member->GetTextGraph()) {
        const std::string text = NameWithMotto(member->GetName(), motto);
        item->SetHint(text.c_str());
        item->SetString(ClipTextWithDots(text, kShowNameBytes).c_str());
    }
    g_stUIGuildMgr.RefreshList();
}

} // namespace

void SetTeamLeaderID(uint32_t id) { g_dwTeamLeaderID = id; }
uint32_t GetTeamLeaderID() { return g_dwTeamLeaderID; }

namespace GUI {

// Null keeps the earlier look. The buffer is made once and then overwritten, and the source must
// hold at least kLookBytes bytes.
void stTeamState::SetLook(const void* look)
{
    if (!look)
        return;
    if (!m_pLook)
        m_pLook = std::make_unique<std::array<uint8_t, kLookBytes>>();
    std::memcpy(m_pLook->data(), look, kLookBytes);
}

// Friends start offline until the friend list says otherwise; team and
// nearby members are in the game when they are listed.
CMember::CMember(CTeam* owner, uint32_t commId, const char* name, const char* motto, uint32_t icon)
    : m_strName(name ? name : ""), m_strMotto(motto ? motto : ""), m_nCommID(commId), m_nIcon(icon),
      m_bOnline(owner && owner->GetKind() != CTeamMgr::kFriends), m_pTeam(owner)
{
    if (owner && owner->GetKind() == CTeamMgr::kTeam)
        m_pState = std::make_unique<stTeamState>();
}

// Reads the kind from the team, so members have to go while their team still exists; ~CTeam sees
// to that with Clear. A member without a team reports -1.
CMember::~CMember() { CChat::OnMemberChange(kMemberRemoved, this, m_pTeam ? m_pTeam->GetKind() : -1); }

void CMember::_Changed() { CChat::OnMemberChange(kMemberChanged, this, m_pTeam ? m_pTeam->GetKind() : -1); }

void CMember::SetName(const char* name)
{
    m_strName = name ? name : "";
    _Changed();
}

void CMember::SetMotto(const char* motto)
{
    m_strMotto = motto ? motto : "";
    _Changed();
}

void CMember::SetJob(const char* job)
{
    m_strJob = job ? job : "";
    _Changed();
}

void CMember::SetOnline(bool online)
{
    m_bOnline = online;
    _Changed();
}

// Reports once, after the last field, so a receiver never sees half of the new data.
void CMember::SetInfo(const char* motto, const char* job, int level, uint32_t icon, const char* guildName)
{
    m_strMotto = motto ? motto : "";
    m_strJob = job ? job : "";
    m_nLevel = level;
    m_nIcon = icon;
    m_strGuildName = guildName ? guildName : "";
    _Changed();
}

// Changes nothing itself: it is for callers that have already written to the member's state.
void CMember::NotifyState() { CChat::OnMemberChange(kStateChanged, this, m_pTeam ? m_pTeam->GetKind() : -1); }

// Built anew at each call into a field, so an earlier reference shows the latest text and lives as
// long as the member.
const std::string& CMember::GetShowName()
{
    m_strShowName = ClipTextWithDots(NameWithMotto(m_strName, m_strMotto), kShowNameBytes);
    return m_strShowName;
}

CTeam::CTeam(int kind, const char* caption) : m_nKind(kind), m_strCaption(caption ? caption : "")
{
    CChat::OnMemberChange(kTeamMade, this, m_nKind);
}

CTeam::~CTeam() { Clear(); }

CMember* CTeam::Add(uint32_t commId, const char* name, const char* motto, uint32_t icon)
{
    if (commId == 0)
        return nullptr;
    ++m_nCount;
    // A null motto becomes the stock text, while an empty one stays empty. The copy keeps the text
    // valid even if the pointer came from a record that the calls below rewrite.
    const std::string mottoText = motto ? motto : g_StringSet.GetString(kTextNoMotto);
    auto* member = new CMember(this, commId, name, mottoText.c_str(), icon);
    // The new member is not listed yet, so Find can only meet other records of this id.
    if (CTeamMgr* teams = CChat::GetTeamMgr())
        for (int kind : {CTeamMgr::kFriends, CTeamMgr::kTeam})
            if (CMember* other = teams->GetTeam(kind)->Find(commId))
                other->SetMotto(mottoText.c_str());
    CopyMottoToGuildMember(commId, mottoText);
    SetChatMemberMotto(commId, mottoText.c_str());
    m_Members.push_back(member);
    CChat::OnMemberChange(kMemberAdded, member, m_nKind);
    return member;
}

bool CTeam::Del(uint32_t commId)
{
    const auto it = std::find_if(m_Members.begin(), m_Members.end(),
                                 [commId](const CMember* m) { return m->GetID() == commId; });
    if (it == m_Members.end())
        return false;
    --m_nCount;
    // The destructor reports the removal while the member is still in the list; the count report
    // follows once the list is shorter.
    delete *it;
    m_Members.erase(it);
    CChat::OnMemberChange(kCountChanged, nullptr, m_nKind);
    return true;
}

void CTeam::Clear()
{
    // Set to 0 first, so that GetMember answers null during the removal reports below.
    m_nCount = 0;
    for (CMember* member : m_Members)
        delete member;
    m_Members.clear();
    CChat::OnMemberChange(kTeamCleared, this, m_nKind);
}

CMember* CTeam::Find(uint32_t commId)
{
    for (CMember* member : m_Members)
        if (member->GetID() == commId)
            return member;
    return nullptr;
}

CMember* CTeam::GetMember(int index)
{
    // Count and list size can differ for a moment: Add raises the count before the list grows, so
    // with 3 members listed and a count of 4, index 3 gives null.
    if (index < 0 || index >= m_nCount || index >= static_cast<int>(m_Members.size()))
        return nullptr;
    return *std::next(m_Members.begin(), index);
}

CTeamMgr::CTeamMgr()
    : m_pFriends(std::make_unique<CTeam>(kFriends, g_StringSet.GetString(kTextFriendsCaption))),
      m_pTeam(std::make_unique<CTeam>(kTeam, g_StringSet.GetString(kTextTeamCaption))),
      m_pNearby(std::make_unique<CTeam>(kNearby, g_StringSet.GetString(kTextNearbyCaption)))
{
}

CTeamMgr::~CTeamMgr()
{
    // Fixes the order in which the teams send their last reports, whatever the order of the
    // fields.
    m_pFriends.reset();
    m_pTeam.reset();
    m_pNearby.reset();
}

CTeam* CTeamMgr::GetTeam(int kind)
{
    switch (kind) {
    case kFriends:
        return m_pFriends.get();
    case kTeam:
        return m_pTeam.get();
    case kNearby:
        return m_pNearby.get();
    default:
        return nullptr;
    }
}

// Unlike ClearTeam, this leaves the leader id alone and returns the emptied team, or null for an
// unknown kind.
CTeam* CTeamMgr::ResetTeam(int kind)
{
    CTeam* team = GetTeam(kind);
    if (team)
        team->Clear();
    return team;
}

bool CTeamMgr::ClearTeam(int kind)
{
    CTeam* team = GetTeam(kind);
    if (!team)
        return false;
    // Reset before Clear, so receivers of its reports already find no leader.
    if (kind == kTeam)
        SetTeamLeaderID(0);
    team->Clear();
    return true;
}

void CTeamMgr::ClearNearby()
{
    m_pNearby->Clear();
    // The member kept here may be one of those just deleted.
    g_pMenuMember = nullptr;
}

void CTeamMgr::ClearAll()
{
    m_pNearby->Clear();
    m_pTeam->Clear();
    m_pFriends->Clear();
    g_pMenuMember = nullptr;
    g_bOwnChatFlag = 0;
}

// Changes no data; it repeats the change report for the listed members, team by team.
void CTeamMgr::RefreshAll()
{
    for (CTeam* team : {m_pFriends.get(), m_pTeam.get(), m_pNearby.get()})
        for (int i = 0; i < team->GetCount(); ++i)
            CChat::OnMemberChange(kMemberChanged, team->GetMember(i), team->GetKind());
}

} // namespace GUI
