#pragma once
// The blocks the server sends about a character, as the readers of
// NetChaReaders.h fill them. The look, item and shortcut records are the
// tables library's, shared with the windows and the world.
#include "tables/CSkillRecord.h"
#include "tables/LookRecord.h"
#include "world/stNetSkillStateList.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CCharacter;
class CSceneNode;

struct stNetChaSideInfo {
    uint8_t chSideID;
};

struct stNetEvent {
    uint32_t lEntityID;
    uint8_t chEventType;
    uint16_t usEventID;
    // Points into the packet: valid while the packet is.
    const char* cszEventName;

    // Makes a map event of the scene for the event id, carried by the
    // character or the ground item; nothing when the scene has no such
    // event.
    void BindTo(CSceneNode* node) const;
};

struct stNetPKCtrl {
    bool bInGymkhana;
    bool bInPK;

    // The character's PK flags follow: flag 1 in PK, flag 2 in a gymkhana.
    void Apply(CCharacter* cha) const;
};

struct stNetAppendLook {
    static constexpr int kParts = 4;

    uint16_t sLookID[kParts];
    bool bValid[kParts];

    // Appended part 0 takes the first id, part 1 the second one when its
    // flag is set (else none); parts 2 and 3 are not shown.
    void Apply(CCharacter* cha) const;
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

// The skill bag: the server's entry of each skill the character has, and
// the default attack skill.
struct stNetSkillBag {
    // An entry as the skill record keeps it beside its columns; on the wire
    // the skill ID comes first and the kind parameters only with a kind.
    struct Entry {
        static constexpr int kKindParams = 3;

        // Non-zero: the skill can be used now (its icon is not grey).
        uint8_t chState;
        uint8_t chLv;
        int16_t sID;
        // The first is the SP the skill costs, the third the equipment
        // energy it needs.
        int16_t sValue[3];
        int32_t lValue;
        int16_t sKind;
        int16_t sParam[kKindParams];
    };

    uint16_t sDefSkill = 0;
    uint8_t chType = 0;
    std::vector<Entry> SBag;
};
static_assert(sizeof(stNetSkillBag::Entry) == CSkillRecord::kSkillBagSize);
static_assert(offsetof(stNetSkillBag::Entry, lValue) == 12);
static_assert(offsetof(stNetSkillBag::Entry, sKind) == 16);
static_assert(offsetof(stNetSkillBag::Entry, sParam) == 18);

// The skill states of a character with their levels.
struct stNetSkillState {
    // Not on the wire: always 0 from this reader.
    uint8_t chType = 0;
    stNetSkillStateList SState;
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
