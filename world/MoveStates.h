#pragma once
// The states that walk a character along a path.
//
// FIXME: only the classes stand here yet; their own steps come with their
// issue.
#include "world/CActionState.h"

class CWaitMoveState : public CActionState {
public:
    using CActionState::CActionState;
    const char* GetClassName() const override { return "CWaitMoveState"; }
};

class CMoveState : public CWaitMoveState {
public:
    explicit CMoveState(CActor* actor) : CWaitMoveState(actor) { m_bIsSend = true; }
    const char* GetClassName() const override { return "CMoveState"; }
};

class CServerMoveState : public CMoveState {
public:
    using CMoveState::CMoveState;
    const char* GetClassName() const override { return "CServerMoveState"; }
};

class COneMoveState : public CWaitMoveState {
public:
    using CWaitMoveState::CWaitMoveState;
    const char* GetClassName() const override { return "COneMoveState"; }
};
