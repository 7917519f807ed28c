#pragma once
// The social window and its model: the friends, team and nearby-players
// lists of GUI::CMember rows (CTeamMgr, kinds 0, 1 and 3), reached through
// CChat::GetTeamMgr.
//
// FIXME: the social window and its model come with their own issue. Until
// then there is no model: GetTeamMgr gives null, so a change of a nearby
// player's name or job reaches no member row.
#include "ui/CUIInterface.h"

#include <cstdint>
#include <string>

namespace GUI {

// One person in one list.
class CMember {
public:
    virtual ~CMember() = default;
    void SetName(const char* name) { m_strName = name ? name : ""; }
    const std::string& GetName() const { return m_strName; }
    void SetJob(const char* job) { m_strJob = job ? job : ""; }
    const std::string& GetJob() const { return m_strJob; }

private:
    std::string m_strName;
    std::string m_strJob;
};

// One member list.
class CTeam {
public:
    // The member of that id; null for none.
    CMember* Find(uint32_t) { return nullptr; }
};

class CTeamMgr {
public:
    static constexpr int kFriends = 0;
    static constexpr int kTeam = 1;
    static constexpr int kNearby = 3;

    // The list of that kind; null for any other kind.
    CTeam* GetTeam(int kind)
    {
        switch (kind) {
        case kFriends:
            return &m_Friends;
        case kTeam:
            return &m_Team;
        case kNearby:
            return &m_Nearby;
        default:
            return nullptr;
        }
    }

private:
    CTeam m_Friends;
    CTeam m_Team;
    CTeam m_Nearby;
};

class CChat : public CUIInterface {
public:
    // The social model; null while the social window has not made it.
    static CTeamMgr* GetTeamMgr() { return nullptr; }
};

} // namespace GUI

extern GUI::CChat g_stChat;
