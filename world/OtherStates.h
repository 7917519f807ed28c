#pragma once
// The character's other actions: talking to an NPC, opening a shop,
// picking up, map events, choosing an item to repair, feed or offer,
// posing, a skill pose, using equipment, dying and taking a seat.
//
// FIXME: only the classes stand here yet; their own steps come with their
// issue. The pose state keeps the pose it is given.
#include "net/ActionParams.h"
#include "world/CActionState.h"

class CNpcState : public CActionState {
public:
    explicit CNpcState(CActor* actor) : CActionState(actor, true, true) {}
    const char* GetClassName() const override { return "CNpcState"; }
};

class CShopState : public CActionState {
public:
    explicit CShopState(CActor* actor) : CActionState(actor, true, true) {}
    const char* GetClassName() const override { return "CShopState"; }
};

class CPickState : public CActionState {
public:
    explicit CPickState(CActor* actor) : CActionState(actor, true, true) {}
    const char* GetClassName() const override { return "CPickState"; }
};

class CEventState : public CActionState {
public:
    explicit CEventState(CActor* actor) : CActionState(actor, false, true) {}
    const char* GetClassName() const override { return "CEventState"; }
};

class CRepairState : public CActionState {
public:
    using CActionState::CActionState;
    const char* GetClassName() const override { return "CRepairState"; }
};

// The bag cell of the food or offering the player then picks an item for.
class CItemChoiceState : public CActionState {
public:
    using CActionState::CActionState;
    void SetItemIndex(int index) { m_nItemIndex = index; }
    int GetItemIndex() const { return m_nItemIndex; }

private:
    int32_t m_nItemIndex = -1;
};

class CFeedState : public CItemChoiceState {
public:
    using CItemChoiceState::CItemChoiceState;
    const char* GetClassName() const override { return "CFeedState"; }
};

class CFeteState : public CItemChoiceState {
public:
    using CItemChoiceState::CItemChoiceState;
    const char* GetClassName() const override { return "CFeteState"; }
};

class CPoseState : public CActionState {
public:
    explicit CPoseState(CActor* actor) : CActionState(actor, false, true) {}
    const char* GetClassName() const override { return "CPoseState"; }
    void SetPose(int pose) { m_nPose = pose; }
    int GetPose() const { return m_nPose; }
    void SetKeepPose(bool keep) { m_bKeepPose = keep; }
    bool GetKeepPose() const { return m_bKeepPose; }

private:
    int m_nPose = 0;
    bool m_bKeepPose = false;
};

class CInsertState : public CActionState {
public:
    using CActionState::CActionState;
    const char* GetClassName() const override { return "CInsertState"; }
};

class CEquipState : public CActionState {
public:
    static constexpr int kModeUseItem = 1;

    explicit CEquipState(CActor* actor) : CActionState(actor, false, true) {}
    const char* GetClassName() const override { return "CEquipState"; }
    void SetUseItem(const stNetUseItem& use)
    {
        m_UseItem = use;
        m_nMode = kModeUseItem;
    }
    const stNetUseItem& GetUseItem() const { return m_UseItem; }
    int GetMode() const { return m_nMode; }

private:
    stNetUseItem m_UseItem{};
    int m_nMode = 0;
};

class CReadyDieState : public CActionState {
public:
    using CActionState::CActionState;
    const char* GetClassName() const override { return "CReadyDieState"; }
    void SetDeadFlag(int32_t value) { m_nDeadFlag = value; }
    int32_t GetDeadFlag() const { return m_nDeadFlag; }
    // The character that dealt the death; null for none.
    void SetKiller(CCharacter* killer) { m_pKiller = killer; }
    CCharacter* GetKiller() const { return m_pKiller; }

private:
    int32_t m_nDeadFlag = 1;
    CCharacter* m_pKiller = nullptr;
};

class CSeatState : public CActionState {
public:
    explicit CSeatState(CActor* actor) : CActionState(actor, true, true) {}
    const char* GetClassName() const override { return "CSeatState"; }
};
