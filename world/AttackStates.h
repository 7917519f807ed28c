#pragma once
// The attack family: waiting for and playing an attack, the attack the
// player orders (it walks into range first), the attack that follows its
// target, being hit, and the developer's all-pose test.
//
// FIXME: only the classes stand here yet; their own steps come with their
// issue.
#include "world/CActionState.h"

class CWaitAttackState : public CActionState {
public:
    using CActionState::CActionState;
    const char* GetClassName() const override { return "CWaitAttackState"; }
};

class CAttackState : public CWaitAttackState {
public:
    explicit CAttackState(CActor* actor) : CWaitAttackState(actor) { m_bIsSend = true; }
    const char* GetClassName() const override { return "CAttackState"; }
};

class CTraceAttackState : public CAttackState {
public:
    using CAttackState::CAttackState;
    const char* GetClassName() const override { return "CTraceAttackState"; }
};

class CHitAttackState : public CActionState {
public:
    using CActionState::CActionState;
    const char* GetClassName() const override { return "CHitAttackState"; }
};

class CAllPoseState : public CActionState {
public:
    using CActionState::CActionState;
    const char* GetClassName() const override { return "CAllPoseState"; }
};
