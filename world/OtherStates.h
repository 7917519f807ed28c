#pragma once
// The character's other actions: talking to an NPC, opening a booth,
// picking up, map events, choosing an item to repair, feed or offer,
// posing, the skill aiming pose, using or taking off equipment, dying and
// taking a seat.
#include "net/ActionParams.h"
#include "world/CActionState.h"
#include "world/CSceneNode.h"

#include <cstdint>
#include <memory>

class CEventEntity;
class CSceneItem;
class CTimedMotion;

// Talks to an NPC less than 301 cm away.
class CNpcState : public CActionState {
public:
    static constexpr int kReach = 301;

    explicit CNpcState(CActor* actor) : CActionState(actor, true, true) {}
    const char* GetClassName() const override { return "CNpcState"; }
    void SetNpc(CCharacter* npc) { m_pNpc = npc; }
    CCharacter* GetNpc() const { return m_pNpc; }

protected:
    bool _Start() override;

private:
    CCharacter* m_pNpc = nullptr;
};

// Opens the booth of a player less than 501 cm away.
class CShopState : public CActionState {
public:
    static constexpr int kReach = 501;

    explicit CShopState(CActor* actor) : CActionState(actor, true, true) {}
    const char* GetClassName() const override { return "CShopState"; }
    void SetCha(CCharacter* owner) { m_pOwner = owner; }
    CCharacter* GetOwnerCha() const { return m_pOwner; }

protected:
    bool _Start() override;

private:
    CCharacter* m_pOwner = nullptr;
};

// Asks to pick up an item less than 351 cm away. The request needs no
// state to wait on, so the state always ends as not started.
class CPickState : public CActionState {
public:
    static constexpr int kReach = 351;

    explicit CPickState(CActor* actor) : CActionState(actor, true, true) {}
    const char* GetClassName() const override { return "CPickState"; }
    void SetItem(CSceneItem* item) { m_pItem = item; }
    CSceneItem* GetItem() const { return m_pItem; }

protected:
    bool _Start() override;

private:
    CSceneItem* m_pItem = nullptr;
};

// Triggers a map event the player clicked, once the character stands less
// than 201 cm from its node, whatever the event's trigger mode and re-arm
// time.
class CEventState : public CActionState {
public:
    static constexpr int kReach = 201;

    explicit CEventState(CActor* actor) : CActionState(actor, false, true) {}
    const char* GetClassName() const override { return "CEventState"; }
    void SetNode(CSceneNode* node) { m_pNode = node; }
    void SetEvent(CEventEntity* event) { m_pEvent = event; }

protected:
    bool _Start() override;

private:
    CSceneNode* m_pNode = nullptr;
    CEventEntity* m_pEvent = nullptr;
};

// The player picks an item of the equipment window with a cursor of its
// own: the window shows and the cursor holds until Close (a short click in
// the world) or the item command that sent the choice ends the state. The
// state cannot be cancelled, and its end neither runs _End nor logs.
class CChoiceCursorState : public CActionState {
public:
    CChoiceCursorState(CActor* actor, int cursor) : CActionState(actor), m_nCursor(cursor) {}
    void Close() override { Finish(); }
    void Cancel() override {}
    // Closes the window when it was not shown before, and gives the normal
    // cursor back.
    void End() override;

protected:
    bool _Start() override;

private:
    int m_nCursor;
    uint8_t m_btFormShown = 0;
};

class CRepairState : public CChoiceCursorState {
public:
    static constexpr int kCursor = 21;

    explicit CRepairState(CActor* actor) : CChoiceCursorState(actor, kCursor) {}
    const char* GetClassName() const override { return "CRepairState"; }

protected:
    // Besides the window and the cursor, a system line tells the player how
    // to repair and how to leave.
    bool _Start() override;
};

// The main character drops what it does and waits for the item to repair;
// nothing without a main character.
void StartRepairState();

// The bag cell of the food or offering the player then picks an item for.
class CItemChoiceState : public CChoiceCursorState {
public:
    using CChoiceCursorState::CChoiceCursorState;
    void SetItemIndex(int index) { m_nItemIndex = index; }
    int GetItemIndex() const { return m_nItemIndex; }

private:
    int32_t m_nItemIndex = -1;
};

class CFeedState : public CItemChoiceState {
public:
    static constexpr int kCursor = 22;

    explicit CFeedState(CActor* actor) : CItemChoiceState(actor, kCursor) {}
    const char* GetClassName() const override { return "CFeedState"; }
};

class CFeteState : public CItemChoiceState {
public:
    static constexpr int kCursor = 21;

    explicit CFeteState(CActor* actor) : CItemChoiceState(actor, kCursor) {}
    const char* GetClassName() const override { return "CFeteState"; }
};

// Plays a pose until it ends or anything is queued behind it; a reporting
// pose state tells the server the pose and the character's yaw.
class CPoseState : public CActionState {
public:
    explicit CPoseState(CActor* actor) : CActionState(actor, false, false) {}
    const char* GetClassName() const override { return "CPoseState"; }
    void SetPose(int pose) { m_nPose = pose; }
    int GetPose() const { return m_nPose; }
    // The pose stays on screen after the state ends.
    void SetIsKeepPose(bool keep) { m_btKeepPose = keep ? 1 : 0; }
    bool IsKeepPose() override { return m_btKeepPose != 0; }
    void FrameMove() override {}
    void ActionEnd(int pose) override;
    void BeforeNewState() override { Finish(); }

protected:
    bool _Start() override;
    bool IsAllowCancel() override { return false; }

private:
    int m_nPose = 1;
    uint8_t m_btKeepPose = 0;
};

// The skill aiming pose (16), facing an angle or a point. The network
// restarts the running state with a new angle; starts are limited to one
// per 500 ms across all characters, repeated cancels are not.
class CInsertState : public CActionState {
public:
    static constexpr int kPose = 16;
    static constexpr uint32_t kStartGapMs = 500;
    static constexpr int kNoAngle = -999;

    using CActionState::CActionState;
    const char* GetClassName() const override { return "CInsertState"; }
    void SetAngle(int angle)
    {
        m_nAngle = angle;
        m_nFaceMode = kFaceAngle;
    }
    void SetPoint(int x, int y)
    {
        m_nPointX = x;
        m_nPointY = y;
        m_nFaceMode = kFacePoint;
    }
    int GetAngle() const { return m_nAngle; }
    // The network handler's restart of the running state.
    bool Restart() { return _Start(); }
    void Cancel() override;
    // Forgets the process-wide start limit (a new session, a test).
    static void ResetStartLimit() { s_dwNextStartTick = 0; }

protected:
    bool _Start() override;

private:
    enum FaceMode { kFaceNone = 0, kFaceAngle = 1, kFacePoint = 2 };

    void _Send(int pose);

    int m_nFaceMode = kFaceNone;
    int m_nAngle = kNoAngle;
    int m_nPointX = 0;
    int m_nPointY = 0;
    uint8_t m_btPosePlayed = 0;
    uint8_t m_btFirstStart = 1;

    static uint32_t s_dwNextStartTick;
};

// Uses a bag item or takes a piece of equipment off; refused while the
// character runs a booth.
class CEquipState : public CActionState {
public:
    static constexpr int kModeUseItem = 1;
    static constexpr int kModeUnfix = 2;

    explicit CEquipState(CActor* actor) : CActionState(actor, false, true) {}
    const char* GetClassName() const override { return "CEquipState"; }
    void SetUseItem(const stNetUseItem& use)
    {
        m_UseItem = use;
        m_nMode = kModeUseItem;
    }
    void SetUnfix(const stNetItemUnfix& unfix)
    {
        m_Unfix = unfix;
        m_nMode = kModeUnfix;
    }
    const stNetUseItem& GetUseItem() const { return m_UseItem; }
    const stNetItemUnfix& GetUnfix() const { return m_Unfix; }
    int GetMode() const { return m_nMode; }

protected:
    bool _Start() override;

private:
    int m_nMode = 0;
    stNetUseItem m_UseItem{};
    stNetItemUnfix m_Unfix{};
};

// The character dies: the dying pose (17), thrown back now and then by its
// killer, then lying (39) for two seconds of frames before the record's
// death codes run. A dying character cannot be cancelled and stays dead.
class CReadyDieState : public CActionState {
public:
    static constexpr int kDyingPose = 17;
    static constexpr int kLyingPose = 39;

    explicit CReadyDieState(CActor* actor);
    ~CReadyDieState() override;
    const char* GetClassName() const override { return "CReadyDieState"; }
    void SetDeadFlag(int32_t value) { m_nDeadFlag = value; }
    int32_t GetDeadFlag() const { return m_nDeadFlag; }
    // The character that dealt the death; null for none.
    void SetKiller(CCharacter* killer) { m_pKiller = killer; }
    CCharacter* GetKiller() const { return m_pKiller; }
    int GetPhase() const { return m_nPhase; }
    bool IsKnockBack() const { return m_bKnockBack; }
    int GetFramesToLie() const { return m_nFramesToLie; }

    void FrameMove() override;
    void ActionFrame(int pose, int key) override;
    void ActionEnd(int pose) override;

protected:
    bool _Start() override;
    bool IsAllowCancel() override { return false; }

private:
    enum Phase { kNotStarted = 0, kDying = 1, kLying = 2 };

    void _StartKnockBack();
    void _PlayDeathEffect();
    void _StepKnockBack();

    int m_nPhase = kNotStarted;
    int32_t m_nDeadFlag = 1;
    CCharacter* m_pKiller = nullptr;
    bool m_bKnockBack = false;
    int m_nLyingFrames = 0;
    bool m_bDeathEffectPlayed = false;
    int m_nFramesToLie = 0;
    std::unique_ptr<CTimedMotion> m_pMotion;
};

// Sits on a chair or leans on a wall at a fixed spot until anything is
// queued behind it; then the character walks back to where it stood.
class CSeatState : public CActionState {
public:
    // Beyond the character record's radius.
    static constexpr int kReachBeyondRadius = 101;

    explicit CSeatState(CActor* actor) : CActionState(actor, true, false) {}
    const char* GetClassName() const override { return "CSeatState"; }
    void SetSeat(int x, int y, int yaw, int pose, int height = CSceneNode::kOnGround)
    {
        m_nSeatX = x;
        m_nSeatY = y;
        m_nSeatYaw = yaw;
        m_nSeatPose = pose;
        m_nSeatHeight = height;
    }
    bool IsPlaced() const { return m_bPlaced; }
    bool IsSameSeat(int x, int y, int yaw, int pose, int height) const
    {
        return m_nSeatX == x && m_nSeatY == y && m_nSeatYaw == yaw && m_nSeatPose == pose && m_nSeatHeight == height;
    }

    void FrameMove() override;
    void BeforeNewState() override { Finish(); }

protected:
    bool _Start() override;
    void _End() override;
    bool IsAllowCancel() override { return true; }

private:
    bool _IsSeatTaken() const;

    int m_nSeatPose = 0;
    int m_nSeatYaw = 0;
    int m_nSeatX = 0;
    int m_nSeatY = 0;
    int m_nSeatHeight = CSceneNode::kOnGround;
    bool m_bPlaced = false;
    int m_nSavedHeight = 0;
    int m_nSavedX = 0;
    int m_nSavedY = 0;
};
