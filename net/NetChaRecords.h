#pragma once
// The blocks the server sends about a character, as the readers of
// NetChaReaders.h fill them. The look, item and shortcut records are the
// tables library's, shared with the windows and the world.
#include "tables/LookRecord.h"

#include <cstdint>
#include <string>

struct stNetChaSideInfo {
    uint8_t chSideID;
};

struct stNetEvent {
    uint32_t lEntityID;
    uint8_t chEventType;
    uint16_t usEventID;
    // Points into the packet: valid while the packet is.
    const char* cszEventName;
};

struct stNetPKCtrl {
    bool bInGymkhana;
    bool bInPK;
};

struct stNetAppendLook {
    static constexpr int kParts = 4;

    uint16_t sLookID[kParts];
    bool bValid[kParts];
};

// The look block: its sync kind (0 full, anything else a refresh of the
// equipment values; 1 also the short slot form) in front of the look.
struct stNetLookInfo {
    static constexpr uint8_t kSynFull = 0;
    static constexpr uint8_t kSynShort = 1;

    uint8_t chSynType;
    stNetChangeChaPart SLook;
};

// The attribute list: (attribute id, value) pairs, at most one per
// attribute of a character.
struct stNetChaAttr {
    static constexpr int kMaxAttr = 74;

    struct Pair {
        uint8_t btAttr;
        int32_t lValue;
    };

    uint8_t chType;
    int16_t sNum;
    Pair SEff[kMaxAttr];
};

// A bag grid, or its changed cells.
struct stNetKitbag {
    static constexpr int kMaxEntries = 48;

    struct Entry {
        int16_t sGridID;
        stItemInstance SItem;
    };

    // Set by the message: 1 the bank's grid, 0 the owner's bag.
    uint8_t chBagType;
    uint8_t chType;
    // Only with type 0: the cells of the whole grid.
    int16_t nKeybagNum;
    int16_t nGridNum;
    Entry Grid[kMaxEntries];
};

struct stNetEquipEnergy {
    int16_t sEnergy[stNetChangeChaPart::kEquipNum];
};

// The appearance record of one character with its five blocks.
struct stNetActorCreate {
    static constexpr size_t kShortNameChars = 32;

    uint32_t lChaID;
    uint32_t lWorldID;
    uint32_t lCommID;
    // At most 32 characters are kept.
    std::string strCommName;
    uint8_t chGMLv;
    uint32_t lHandle;
    uint8_t chCtrlType;
    // Points into the packet: valid while the packet is.
    const char* szName;
    std::string strMottoName;
    int16_t sIcon;
    uint32_t lGuildID;
    std::string strGuildName;
    std::string strGuildMotto;
    // At most 32 characters are kept.
    std::string strStallName;
    uint16_t sState;
    int32_t SPos[2];
    int32_t lUnnamed;
    int16_t sAngle;
    uint32_t ulTeamLeaderID;
    // Not on the wire: set by the message before the record is used.
    uint8_t chSeeType;
    uint8_t chMainCha;
    stNetChaSideInfo SSideInfo;
    stNetEvent SEvent;
    stNetLookInfo SLookInfo;
    stNetPKCtrl SPKCtrl;
    stNetAppendLook SAppendLook;
};
