#pragma once
// The states that walk a character along a path. The server owns every
// character's true position; the client walks the model ahead of the
// server's answers so that the picture runs smoothly.
//
// - CWaitMoveState: any character walks the points the server sends.
// - CServerMoveState: the main character with the run mode off (and the
//   approach walk of an attack) finds its path, sends it, walks the stretch
//   of one ping at once and then follows the server's echo.
// - COneMoveState: the main character with the run mode on walks the whole
//   path locally, sends it in legs, and keeps in step with the server
//   through the move rate.
#include "engine/VLMath.h"
#include "world/CActionState.h"
#include "world/CMovePath.h"
#include "world/stNetMoveInfo.h"

#include <cstdint>
#include <deque>

class CWaitMoveState : public CActionState {
public:
    explicit CWaitMoveState(CActor* actor) : CActionState(actor) {}
    const char* GetClassName() const override { return "CWaitMoveState"; }
    void PushPoint(int x, int y) override { m_Path.PushPoint(x, y); }
    void Cancel() override {}
    void FrameMove() override;

    // The walking pose for the fight area, at the character's move speed.
    void StartMovePose();
    // False while the large map shows, or (with a system line) while the
    // character may not move.
    bool CanMove();
    const CMovePath& GetPath() const { return m_Path; }

protected:
    CWaitMoveState(CActor* actor, bool send) : CActionState(actor, send, false) {}
    bool _Start() override;
    bool IsAllowCancel() override { return false; }

    CMovePath m_Path;
};

class CMoveState : public CWaitMoveState {
public:
    explicit CMoveState(CActor* actor) : CWaitMoveState(actor, true) {}
    const char* GetClassName() const override { return "CMoveState"; }
    void SetTarget(int x, int y)
    {
        m_nTargetX = x;
        m_nTargetY = y;
    }
    // Handed to the path finder with every search.
    void SetHold(uint8_t flag) { m_btHold = flag; }
    const stNetMoveInfo& GetMoveInfo() const { return m_stMoveInfo; }

protected:
    // Offline the server cannot answer a cancel, so any state may be
    // cancelled.
    bool IsAllowCancel() override;

    int m_nTargetX = 0;
    int m_nTargetY = 0;
    uint8_t m_btHold = 0;
    stNetMoveInfo m_stMoveInfo{};
};

class CServerMoveState : public CMoveState {
public:
    using CMoveState::CMoveState;
    const char* GetClassName() const override { return "CServerMoveState"; }
    void PushPoint(int x, int y) override;
    void MoveEnd(int, int, int) override { m_bIsOver = true; }
    void Cancel() override;
    // When the main character's last walk request left.
    static uint32_t GetLastMoveTick();

protected:
    bool _Start() override;
    void _End() override;

private:
    // An attack's approach predicts its first stretch once it knows it walks.
    friend class CAttackState;

    void _Predict();

    bool m_bFirstPoint = true;
};

class COneMoveState : public CWaitMoveState {
public:
    // The bounds of the move rate and its rate at rest.
    static constexpr float kMinRate = 0.85f;
    static constexpr float kMaxRate = 1.3f;
    static constexpr float kBaseRate = 0.95f;

    using CWaitMoveState::CWaitMoveState;
    const char* GetClassName() const override { return "COneMoveState"; }
    void SetTarget(int x, int y, uint8_t hold)
    {
        m_nTargetX = x;
        m_nTargetY = y;
        m_btTargetHold = hold;
    }

    // The server's echo of a leg; its points are not used.
    void PushPoint(int x, int y) override;
    void MoveEnd(int x, int y, int flags) override;
    // Only a sent leg that the server has not answered is cancelled.
    void Cancel() override;
    void FrameMove() override;

    // Plans a new walk to (x, y) from where the character stands;
    // throttled, at most one new leg starts per 300 ms.
    bool ContinueMove(int x, int y, uint8_t hold, bool throttle);
    bool AddPath(int x, int y, uint8_t hold);
    bool StartMove(int x, int y, uint8_t hold);
    bool SendInfo();
    // The target rate that brings the local walk in step with the server's.
    float RefreshRate(int localLength, int serverLength);

    float GetTargetRate() const { return m_fTargetRate; }
    int GetStartCount() const { return m_nStartCount; }
    int GetSendCount() const { return m_nSendCount; }
    int GetEndCount() const { return m_nEndCount; }
    size_t GetPendingCount() const { return m_Pending.size(); }
    const CMovePath& GetLocalPath() const { return m_LocalPath; }

protected:
    bool _Start() override;
    void _End() override;

private:
    struct Leg {
        int x;
        int y;
        uint8_t hold;
    };

    // The local walk still ahead of the character.
    int _RemainLength() const;
    // The distance beyond which the local walk and the server's are out of
    // step.
    int _DriftLimit() const;
    bool _IsLegUnanswered() const { return m_nSendCount == m_nEndCount + 1; }
    void _CutLegs(int length);

    int m_nTargetX = 0;
    int m_nTargetY = 0;
    uint8_t m_btTargetHold = 0;
    uint8_t m_btLegHold = 0;
    int m_nLegX = 0;
    int m_nLegY = 0;
    CMovePath m_LocalPath;
    int m_nPlannedLength = 0;
    int m_nSentLength = 0;
    int m_nStartCount = 0;
    int m_nSendCount = 0;
    int m_nEndCount = 0;
    // When the sent leg should be walked, by its length and the speed.
    uint32_t m_dwArriveTick = 0;
    float m_fTargetRate = kBaseRate;
    std::deque<Leg> m_Pending;
};

// Fills the request block from a found path (metres): at most its first 32
// points, in centimetres, each at the centre of its 50-cm cell; the ping is
// the last ping. With log, every point goes to the "m_path" log.
void FillMoveInfo(stNetMoveInfo& info, const D3DXVECTOR3* points, int count, bool log);

// The main character jumps to the point and the camera follows it there.
void JumpTo(CCharacter* cha, int x, int y);
