#pragma once
// The parameter blocks of the character action request, one per action
// kind; the state or form that asks for the action fills one and hands it
// to CS_BeginAction. The move block (kind 1) is the move states' own.
#include "world/stNetMoveInfo.h"

#include <cstdint>

enum ActionKind : int {
    kActionMove = 1,
    kActionSkill = 2,
    kActionLook = 5,
    kActionPick = 8,
    kActionThrow = 9,
    kActionUnfix = 10,
    kActionUseItem = 11,
    kActionItemPos = 12,
    kActionDelItem = 13,
    kActionItemInfo = 14,
    kActionLean = 16,
    kActionEvent = 18,
    kActionFace = 19,
    kActionStopSkillState = 20,
    kActionSkillPos = 21,
    kActionTemp = 24,
    kActionShortcut = 25,
    kActionBankReq = 26,
    kActionBankClose = 27,
};

// Kind 2. The path is sent only when the character first walks to the
// target (chApproach 2); the targets are a character's world id and handle,
// or a point in centimetres.
struct stNetSkillInfo {
    static constexpr uint8_t kApproachByPath = 2;

    uint8_t chApproach;
    uint8_t byFightID;
    stNetMoveInfo stPath;
    int32_t lSkillID;
    uint32_t lTargetA;
    uint32_t lTargetB;
};

// Kind 5: the character type and the item id of each look slot.
struct stNetLookChange {
    static constexpr int kSlots = 10;

    int16_t sTypeID;
    int16_t sItemID[kSlots];
};

// Kind 8: the ground item's world id and handle.
struct stNetItemPick {
    uint32_t lWorldID;
    uint32_t lHandle;
};

// Kind 9: a bag cell dropped on the ground at a point.
struct stNetItemThrow {
    int16_t sGridID;
    int16_t sNum;
    int32_t lPosX;
    int32_t lPosY;
};

// Kind 10: an equipment slot taken off into a bag cell, or (negative cell)
// onto the ground at a point.
struct stNetItemUnfix {
    uint8_t chLinkID;
    int16_t sGridID;
    int32_t lPosX;
    int32_t lPosY;
};

// Kind 11: a bag cell used, on another cell or on none (-1).
struct stNetUseItem {
    int16_t sGridID;
    int16_t sTarget;
};

// Kind 12: a stack (or part of it; 0 moves the whole) moved to another cell.
struct stNetItemPos {
    int16_t sSrcGrid;
    int16_t sSrcNum;
    int16_t sTarGrid;
};

// Kind 13.
struct stNetDelItem {
    int16_t sGridID;
};

// Kind 14: the details of a bag item (ship licences).
struct stNetItemInfo {
    uint8_t chType;
    int16_t sGridID;
};

// Kind 16: the seat's values in the order the server answers them.
struct stNetLean {
    int32_t lPose;
    int32_t lAngle;
    int32_t lPosX;
    int32_t lPosY;
    int32_t lHeight;
};

// Kind 18: the event object's world id and handle, and its event.
struct stNetActivateEvent {
    uint32_t lTargetID;
    uint32_t lHandle;
    int16_t sEventID;
};

// Kind 19 (face) and kind 21 (skill pose).
struct stNetFace {
    int16_t sAngle;
    int16_t sPose;
};
using stNetSkillPos = stNetFace;

// Kind 20.
struct stNetStopSkillState {
    int16_t sStateID;
};

// Kind 24: a model part to try on.
struct stNetTemp {
    int32_t lModelID;
    int32_t lPartIndex;
};

// Kind 25: a fast bar slot (0-35) and what it holds.
struct stNetShortcut {
    uint8_t chIndex;
    uint8_t chType;
    int16_t sGridID;
};

// Kind 26: a move between the bag and the bank.
struct stNetBankOper {
    uint8_t chSrcType;
    int16_t sSrcGrid;
    int16_t sSrcNum;
    uint8_t chTarType;
    int16_t sTarGrid;
};
