#pragma once
// The blocks the server sends about a character, as the readers of
// NetChaReaders.h fill them. The look, item and shortcut records are the
// tables library's, shared with the windows and the world.
#include "tables/LookRecord.h"

#include <cstdint>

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
