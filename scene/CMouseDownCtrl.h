#pragma once
// The world scene's mouse controller: every click action and every walk of
// the main character starts here.
#include "scene/CFollowCtrl.h"

#include <cstdint>

class CCharacter;
class CEventEntity;
class CSceneItem;
class CSceneNode;
class CWorldScene;
struct CSkillRecord;

class CMouseDownCtrl {
public:
    // Walks the character to the point (centimetres); append queues the walk
    // behind what the character does, hold keeps walking while the button is
    // held, oneStep walks the straight line only.
    bool MoveTo(CCharacter* cha, int x, int y, bool append, bool hold, bool oneStep)
    {
        m_LastMove = Move{cha, x, y, append, hold, oneStep};
        return true;
    }

    // Picks up everything in range of the character.
    // FIXME: counted only until the controller is built.
    bool PickAll(CCharacter*)
    {
        ++m_nPickAllCount;
        return true;
    }
    int m_nPickAllCount = 0;

    // FIXME: walks are not started yet; the last one asked for is only kept.
    struct Move {
        CCharacter* cha = nullptr;
        int x = 0;
        int y = 0;
        bool append = false;
        bool hold = false;
        bool oneStep = false;
    };
    Move m_LastMove;

    // ---- what the world scene calls each frame ----
    // The pending action: what a left press would do where the mouse is.
    enum PendingKind : int {
        kPendingNone = 0,
        kPendingAttack = 1,
        kPendingPick = 2,
        kPendingEvent = 3,
        kPendingTalkNpc = 4,
        kPendingAreaSkill = 5,
        kPendingMove = 6,
        kPendingSeat = 7,
        kPendingFollow = 8,
    };
    struct Pending {
        int nKind = kPendingNone;
        CSkillRecord* pSkill = nullptr;
        CCharacter* pTarget = nullptr;
        uint32_t dwAttackTick = 0;
        CSceneItem* pItem = nullptr;
        uint32_t dwPickTick = 0;
        CSceneNode* pCarrier = nullptr;
        CEventEntity* pEvent = nullptr;
        CCharacter* pNpc = nullptr;
        CSkillRecord* pAreaSkill = nullptr;
        CCharacter* pFollow = nullptr;
        int nSeatX = 0;
        int nSeatY = 0;
        int nSeatHeight = 0;
        int nSeatAngle = 0;
        int nSeatAction = 0;
    };
    void Init(CWorldScene* scene);
    void Reset();
    void ClearAction() { m_Pending.nKind = kPendingNone; }
    void SetAttack(CSkillRecord* skill, CCharacter* target, uint32_t tick);
    void SetPick(CSceneItem* item, uint32_t tick);
    void SetEvent(CSceneNode* carrier, CEventEntity* event);
    void SetTalkNpc(CCharacter* npc);
    void SetAreaSkill(CSkillRecord* skill);
    void SetMove() { m_Pending.nKind = kPendingMove; }
    void SetSeat(int x, int y, int height, int angle, int action);
    void SetFollow(CCharacter* player);
    const Pending& GetPending() const { return m_Pending; }
    // The left press: the pending action is carried out.
    void OnClick() { ++m_nClickCount; }
    // The walk toward the mouse while the left button is held.
    void HoldMove() { ++m_nHoldMoveCount; }
    // Walks to the booth's owner and opens the booth.
    bool ActShop(CCharacter* self, CCharacter* owner)
    {
        m_pShopSelf = self;
        m_pShopOwner = owner;
        return true;
    }
    CFollowCtrl* GetFollowCtrl() { return &m_Follow; }
    // FIXME: the controller's actions come with its own issue; until then the
    // clicks, the held walks and the booth asked for are only kept.
    int m_nClickCount = 0;
    int m_nHoldMoveCount = 0;
    CCharacter* m_pShopSelf = nullptr;
    CCharacter* m_pShopOwner = nullptr;
    int m_nResetCount = 0;
    CWorldScene* m_pScene = nullptr;
    Pending m_Pending;
    CFollowCtrl m_Follow;
};

// ---- scaffold bodies of the world scene's calls ----
inline void CMouseDownCtrl::Init(CWorldScene* scene)
{
    m_pScene = scene;
    Reset();
}

inline void CMouseDownCtrl::Reset()
{
    const Pending kept = m_Pending;
    m_Pending = Pending{};
    m_Pending.nSeatX = kept.nSeatX;
    m_Pending.nSeatY = kept.nSeatY;
    m_Pending.nSeatHeight = kept.nSeatHeight;
    m_Pending.nSeatAngle = kept.nSeatAngle;
    m_Pending.nSeatAction = kept.nSeatAction;
    m_Follow.Clear();
    ++m_nResetCount;
}

inline void CMouseDownCtrl::SetAttack(CSkillRecord* skill, CCharacter* target, uint32_t tick)
{
    m_Pending.nKind = kPendingAttack;
    m_Pending.pSkill = skill;
    m_Pending.pTarget = target;
    m_Pending.dwAttackTick = tick;
}

inline void CMouseDownCtrl::SetPick(CSceneItem* item, uint32_t tick)
{
    m_Pending.nKind = kPendingPick;
    m_Pending.pItem = item;
    m_Pending.dwPickTick = tick;
}

inline void CMouseDownCtrl::SetEvent(CSceneNode* carrier, CEventEntity* event)
{
    m_Pending.nKind = kPendingEvent;
    m_Pending.pCarrier = carrier;
    m_Pending.pEvent = event;
}

inline void CMouseDownCtrl::SetTalkNpc(CCharacter* npc)
{
    m_Pending.nKind = kPendingTalkNpc;
    m_Pending.pNpc = npc;
}

inline void CMouseDownCtrl::SetAreaSkill(CSkillRecord* skill)
{
    m_Pending.nKind = kPendingAreaSkill;
    m_Pending.pAreaSkill = skill;
}

inline void CMouseDownCtrl::SetSeat(int x, int y, int height, int angle, int action)
{
    m_Pending.nKind = kPendingSeat;
    m_Pending.nSeatX = x;
    m_Pending.nSeatY = y;
    m_Pending.nSeatHeight = height;
    m_Pending.nSeatAngle = angle;
    m_Pending.nSeatAction = action;
}

inline void CMouseDownCtrl::SetFollow(CCharacter* player)
{
    m_Pending.nKind = kPendingFollow;
    m_Pending.pFollow = player;
}
