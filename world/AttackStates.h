#pragma once
// The attack family.
//
// - CWaitAttackState: any character's attack as the server reports it. It
//   turns to the target, plays the skill's poses at speed factors that give
//   every pose the same length, fires the start sound and effects, the item
//   effects and the flying effect at their key frames, and fires the hit
//   (SkillHitInfo) at its key frame or hands it to the flying effect.
// - CAttackState: the main character's own attack. It checks the skill,
//   walks into range with an inner server move, sends the skill request and
//   then attacks as above; it also sets the skill's cool-down.
// - CTraceAttackState: an attack with the default skill that queues itself
//   again after it ends while its target lives and can be reached.
// - CHitAttackState and CAllPoseState: the developer's pose tests.
//
// The phases of an attack: approaching (only CAttackState walks), turning
// to the target, attacking. A one-shot skill ends at its first pose end
// after the server's end; a continuous attack loops its poses until then.
#include "net/ActionParams.h"
#include "world/CActionState.h"
#include "world/MoveStates.h"
#include "world/SkillHitInfo.h"

#include <cstdint>
#include <vector>

class CServerHarm;

namespace GUI {
class CCommandObj;
}

struct CSkillRecord;

class CWaitAttackState : public CActionState {
public:
    static constexpr int kMaxPoses = 10;
    static constexpr int kPhaseApproach = 0;
    static constexpr int kPhaseTurn = 1;
    static constexpr int kPhaseAttack = 2;

    explicit CWaitAttackState(CActor* actor);
    ~CWaitAttackState() override;
    const char* GetClassName() const override { return "CWaitAttackState"; }

    // A null skill is logged and keeps the state without one.
    void SetSkill(CSkillRecord* skill);
    // The target point becomes the character's server position.
    void SetTarget(CCharacter* target);
    void SetTargetPos(int x, int y);
    // Milliseconds; at least 1.
    void SetFireSpeed(int ms);

    void ServerEnd(int flags) override;
    void MoveEnd(int, int, int) override {}
    void SetFightID(int id) override;
    void FrameMove() override;
    void ActionBegin(int pose) override;
    void ActionFrame(int pose, int key) override;
    void ActionEnd(int pose) override;

    virtual void Attack();
    virtual void FaceTarget();

    CSkillRecord* GetSkill() const { return m_pSkill; }
    CCharacter* GetTarget() const { return m_pTarget; }
    int GetTargetX() const { return m_nTargetX; }
    int GetTargetY() const { return m_nTargetY; }
    int GetPhase() const { return m_nPhase; }
    int GetFireSpeed() const { return m_nFireSpeed; }
    int GetServerEndFlags() const { return m_nServerEndFlags; }
    CServerHarm* GetHarm() const { return m_pHarm; }
    float GetSpeedFactor(int index) const { return m_fSpeedFactor[index]; }
    float GetCurSpeedFactor() const { return m_fCurSpeedFactor; }
    int GetCurPose() const { return m_nCurPose; }
    int GetActionEndCount() const { return m_nActionEndCount; }
    const SkillHitInfo& GetHitInfo() const { return m_HitInfo; }

    // The next attack pose; random poses take two generator values.
    int NextPose();
    // Every pose of the skill gets the factor that stretches it to the
    // average length of the skill's poses.
    void RefreshSpeedFactors();

protected:
    bool _Start() override;
    bool IsAllowCancel() override { return false; }

    bool _IsContinuous() const;
    bool _IsShip() const;
    // The attacker keeps facing a target character that moves.
    bool _ShouldKeepFacing() const;
    void _TurnToTarget();
    // Plays the current attack pose at its speed factor.
    void _PlayAttackPose(uint32_t playType, int time);
    void _PlayStartEffects();
    void _LaunchFlight(int key);
    // The point the flying effect heads for, in metres.
    D3DXVECTOR3 _FlightDestination() const;
    void _EndAttack();

    CCharacter* m_pTarget = nullptr;
    CSkillRecord* m_pSkill = nullptr;
    int m_nTargetX = 0;
    int m_nTargetY = 0;
    CCharacter* m_pAttacker;
    int m_nCurPose = 0;
    int m_nNextPoseIndex = 0;
    float m_fSpeedFactor[kMaxPoses];
    float m_fCurSpeedFactor = 1.0f;
    int m_nKeyFrameCount = 1;
    SkillHitInfo m_HitInfo;
    int m_nActionEndCount = 0;
    int m_nPhase = kPhaseApproach;
    int m_nServerEndFlags = 0;
    CServerHarm* m_pHarm;
    int m_nFireSpeed = 1;
};

class CAttackState : public CWaitAttackState {
public:
    // The approach ended where the server lets the attack follow.
    static constexpr int kMoveEndInReach = 8;
    // The server's end flag that the attacker dies with its attack.
    static constexpr int kEndAttackerDies = 0x100;
    static constexpr int kBoothSkill = 241;

    explicit CAttackState(CActor* actor);
    const char* GetClassName() const override { return "CAttackState"; }

    void SetCommand(GUI::CCommandObj* command) { m_pCommand = command; }
    GUI::CCommandObj* GetCommand() const { return m_pCommand; }
    void SetNoCheck(bool noCheck) { m_bNoCheck = noCheck; }

    void PushPoint(int x, int y) override;
    void MoveEnd(int x, int y, int flags) override;
    void Cancel() override;
    void FrameMove() override;
    void ActionBegin(int pose) override;
    void ActionFrame(int pose, int key) override;
    void ActionEnd(int pose) override;
    bool IsAllowStart() override;
    void Attack() override;

    CServerMoveState* GetMoveState() { return &m_MoveState; }
    int GetAttackDistance() const { return m_nAttackDistance; }
    bool IsMoveStopped() const { return m_bMoveStopped; }
    int GetKeyFrameCount() const { return m_nKeyCount; }
    // The request block sent when the attack started.
    const stNetSkillInfo& GetSkillInfo() const { return m_SkillInfo; }

protected:
    bool _Start() override;
    void _End() override;
    bool IsAllowCancel() override;

    GUI::CCommandObj* m_pCommand = nullptr;

private:
    bool _StartBoothSkill();
    // The approach: aims the inner move, or checks the reach without one.
    bool _Approach();
    bool _IsTargetInReach() const;
    void _SendSkillRequest();
    void _SpeedUpCancel();

    CServerMoveState m_MoveState;
    int m_nAttackDistance = 0;
    bool m_bNoCheck = false;
    bool m_bMoveStopped = false;
    bool m_bCancelRequested = false;
    uint32_t m_dwNextAllowTick = 0;
    int m_nKeyCount = 0;
    int m_nPoseEndCount = 0;
    stNetSkillInfo m_SkillInfo{};
};

class CTraceAttackState : public CAttackState {
public:
    explicit CTraceAttackState(CActor* actor) : CAttackState(actor) {}
    const char* GetClassName() const override { return "CTraceAttackState"; }

    void ServerEnd(int flags) override;
    void MoveEnd(int x, int y, int flags) override;
    void BeforeNewState() override { m_bKeepTrace = false; }
    void StartFailed() override { _Retrace(); }

    bool IsKeepTrace() const { return m_bKeepTrace; }

protected:
    void _End() override;

private:
    void _Retrace();
    bool _CanRetrace() const;

    bool m_bKeepTrace = true;
    bool m_bFollowQueued = false;
};

// Plays a list of poses one after the other, showing each event.
class CHitAttackState : public CActionState {
public:
    static constexpr int kMaxPoses = 100;

    using CActionState::CActionState;
    const char* GetClassName() const override { return "CHitAttackState"; }

    // At most kMaxPoses are kept.
    void SetPoses(const int* poses, int count);
    void SetVelocity(float velocity) { m_fVelocity = velocity; }
    float GetVelocity() const { return m_fVelocity; }

    void ActionBegin(int pose) override;
    void ActionFrame(int pose, int key) override;
    void ActionEnd(int pose) override;

protected:
    bool _Start() override;
    void _End() override;

private:
    std::vector<int> m_Poses;
    size_t m_nCurIndex = 0;
    float m_fVelocity = 1.0f;
};

// Plays poses 1 to 53 on every character type of a range in turn: when one
// type is done, the next type that loads takes its place with a state of its
// own.
// The new state takes the old character out of use on its first frame, so
// no state ever deletes itself from inside one of its own calls.
class CAllPoseState : public CActionState {
public:
    static constexpr int kLastPose = 53;

    using CActionState::CActionState;
    const char* GetClassName() const override { return "CAllPoseState"; }

    void SetChaID(int typeId) { m_nChaID = typeId; }
    int GetChaID() const { return m_nChaID; }
    // From the first type up to, not including, the end type; an end of 0
    // runs through the last type of the character table.
    void SetChaRange(int firstType, int endType)
    {
        m_nChaID = firstType;
        m_nEndChaID = endType;
    }
    int GetEndChaID() const { return m_nEndChaID; }
    void SetVelocity(float velocity) { m_fVelocity = velocity; }
    float GetVelocity() const { return m_fVelocity; }
    int GetPose() const { return m_nPose; }

    void FrameMove() override;
    void ActionBegin(int pose) override;
    void ActionFrame(int pose, int key) override;
    void ActionEnd(int pose) override;

protected:
    bool _Start() override;
    void _End() override;

private:
    void _PlayPose();
    // The next type's character with its own state, or the end after the
    // last type.
    void _HandOver();

    int m_nChaID = 1;
    int m_nEndChaID = 0;
    CCharacter* m_pPrevCha = nullptr;
    uint32_t m_dwPrevWorldID = 0;
    int m_nPose = 1;
    float m_fVelocity = 100.0f;
    bool m_bHandOver = false;
};

// Limits a test pose velocity: 0.0001 or less plays at 1.0, above 1000 at
// 1000.
float LimitPoseVelocity(float velocity);
