#pragma once
// The records that the group service's readers fill: a team change (5002),
// a member of a private chat session (5406, 5408) and the game server's
// refresh of a team member (519).
#include "net/stCompactLook.h"

#include <cstdint>
#include <string>

// A team change: entry 0 is the leader, the last entry the member the
// change concerns. Names and mottos keep at most 32 bytes.
struct stNetPCTeam {
    static constexpr int kMaxMembers = 10;
    static constexpr int kTextBytes = 32;

    struct Member {
        uint32_t ulID;
        char szName[kTextBytes + 1];
        char szMotto[kTextBytes + 1];
        uint16_t sIconID;
    };

    uint8_t chType;
    uint8_t chCount;
    Member SMember[kMaxMembers];
};

// One friend of the whole friend list; a list keeps at most 100.
struct stNetFriendEntry {
    static constexpr int kMaxEntries = 100;

    std::string strGroup;
    uint32_t ulCommID = 0;
    std::string strName;
    std::string strMotto;
    uint16_t sIconID = 0;
    uint8_t chOnline = 0;
};

// One entry of a session's member list.
struct stNetSessionMember {
    uint32_t ulCommID = 0;
    std::string strName;
    std::string strMotto;
    uint16_t sIconID = 0;
};

// What the game server tells of a team member's state.
struct stNetTeamRefresh {
    uint32_t ulCommID;
    int32_t lHP;
    int32_t lMaxHP;
    int32_t lSP;
    int32_t lMaxSP;
    int32_t lLevel;
    stCompactLook SLook;
};
