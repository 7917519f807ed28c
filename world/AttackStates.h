#pragma once
// The attack family: waiting for and playing an attack, the attack the
// player orders (it walks into range first), the attack that follows its
// target, being hit, and the developer's all-pose test.
//
// FIXME: only the classes stand here yet, with the skill, target and
// command an attack is given; their own steps come with their issue.
#include "world/CActionState.h"

struct CSkillRecord;
namespace GUI {
class CCommandObj;
}

class CWaitAttackState : public CActionState {
public:
    using CActionState::CActionState;
    const char* GetClassName() const override { return "CWaitAttackState"; }
    void SetSkill(CSkillRecord* skill) { m_pSkill = skill; }
    CSkillRecord* GetSkill() const { return m_pSkill; }
    void SetTarget(CCharacter* target) { m_pTarget = target; }
    CCharacter* GetTarget() const { return m_pTarget; }

private:
    CSkillRecord* m_pSkill = nullptr;
    CCharacter* m_pTarget = nullptr;
};

class CAttackState : public CWaitAttackState {
public:
    explicit CAttackState(CActor* actor) : CWaitAttackState(actor) { m_bIsSend = true; }
    const char* GetClassName() const override { return "CAttackState"; }
    // The command the performed attack tells (its Exec).
    void SetCommand(GUI::CCommandObj* command) { m_pCommand = command; }
    GUI::CCommandObj* GetCommand() const { return m_pCommand; }

private:
    GUI::CCommandObj* m_pCommand = nullptr;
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
