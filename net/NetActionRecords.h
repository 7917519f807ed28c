#pragma once
// The records of the server's action results (508) as the parser fills them
// and the handlers of NetActorActions.h take them. The lists of kinds 3 and
// 4 own their entries, so a record releases them on every path.
#include "world/stNetAttrList.h"
#include "world/stNetMoveInfo.h"
#include "world/stNetSkillStateList.h"

#include <cstdint>

// The kinds of a 508 message.
enum ActionResultKind : uint8_t {
    kResultMove = 1,
    kResultSkillRep = 3,
    kResultSkillEffect = 4,
    kResultLook = 5,
    kResultKitbag = 6,
    kResultItemFailed = 15,
    kResultLean = 16,
    kResultChangeMainCha = 17,
    kResultFace = 19,
    kResultSkillPos = 21,
    kResultPKCtrl = 22,
    kResultEquipEnergy = 23,
    kResultTempPart = 24,
    kResultShortcut = 25,
    kResultBank = 26,
};

// The longest lists a result keeps: one pair per attribute of a character,
// one entry per skill state id.
constexpr int kMaxResultAttrs = 74;
constexpr int kMaxResultStates = 160;
// Kind 23 carries the energy of each equipment slot.
constexpr int kEnergySlots = 10;

// Kind 1: the path the server walks the character along. The path's ping
// is not on the wire and stays 0.
struct stNetMoveResult {
    // 0 while the walk goes on; else the end flags of the move.
    int16_t sState = 0;
    int16_t sStopState = 0;
    stNetMoveInfo SMove{};
};

// Kind 3: how the attacker plays its skill.
struct stNetSkillRep {
    static constexpr uint8_t kTargetCha = 1;
    static constexpr uint8_t kTargetPoint = 2;
    // From this end state on, a character without a waiting attack makes
    // no attack state.
    static constexpr int16_t kStateNoAttack = 16;

    uint8_t byFightID = 0;
    int16_t sAngle = 0;
    int16_t sState = 0;
    int16_t sStopState = 1;
    int32_t lSkillID = 0;
    int32_t lSkillSpeed = 0;
    uint8_t chTargetType = 0;
    uint32_t lTargetID = 0;
    int32_t lTargetX = 0;
    int32_t lTargetY = 0;
    int16_t sExecTime = 0;
    stNetAttrList SEffect;
    stNetSkillStateList SState;
};

// Kind 4: what a skill did to its target, and to the attacker.
struct stNetSkillEffect {
    // The dies-bit of the target's and of the attacker's state.
    static constexpr int16_t kStateDie = 0x100;

    uint8_t byFightID = 0;
    int16_t sState = 0;
    bool bDoubleAttack = false;
    bool bMiss = false;
    bool bBeatBack = false;
    int32_t lBeatBackX = 0;
    int32_t lBeatBackY = 0;
    uint32_t lSrcID = 0;
    int32_t lSrcPosX = 0;
    int32_t lSrcPosY = 0;
    int32_t lSkillID = 0;
    int32_t lSkillTarX = 0;
    int32_t lSkillTarY = 0;
    int16_t sExecTime = 0;
    stNetAttrList SEffect;
    stNetSkillStateList SState;
    // The attacker's part; its lists are empty when the message has none.
    bool bHasSrc = false;
    int16_t sSrcState = 0;
    stNetAttrList SSrcEffect;
    stNetSkillStateList SSrcState;
};

// Kind 16, and a character coming into sight seated: the end state, and
// with end state 0 the seat it takes.
struct stNetLeanResult {
    uint8_t chState = 0;
    int32_t lPose = 0;
    int32_t lAngle = 0;
    int32_t lPosX = 0;
    int32_t lPosY = 0;
    int32_t lHeight = 0;
};

// Kinds 19 and 21, and a character coming into sight in the skill aiming
// pose.
struct stNetFaceResult {
    int16_t sAngle = 0;
    int16_t sPose = 0;
};
