#pragma once
// The world scene's mouse controller: every click action and every walk of
// the main character starts here. Each frame the scene's hover leaves one
// pending action (what a left click here would do); on a left press
// OnClick carries it out by replacing or queueing action states on the
// character's actor. The states send the requests to the server.
//
// Every action drops a request equal to its last one that arrives within
// 100 ms of it, and answers true for the dropped one.
//
// Its CFollowCtrl keeps walking after a player or repeats a skill on each
// cool-down until a click does not re-arm it.
//
// Main thread only.
#include "scene/CFollowCtrl.h"

#include <cstdint>
#include <memory>

class CCharacter;
class CEventEntity;
class CSceneItem;
class CSceneNode;
class CTargetMark;
class CWorldScene;
struct CSkillRecord;

class CMouseDownCtrl {
public:
    // The pending action kinds.
    static constexpr int kActNone = 0;
    static constexpr int kActAttack = 1;
    static constexpr int kActPick = 2;
    static constexpr int kActEvent = 3;
    static constexpr int kActTalkNpc = 4;
    static constexpr int kActAreaSkill = 5;
    static constexpr int kActMove = 6;
    static constexpr int kActSeat = 7;
    static constexpr int kActFollow = 8;

    static constexpr uint32_t kRepeatMs = 100;
    static constexpr uint32_t kHoverGraceMs = 500;
    static constexpr uint32_t kHoldMoveMs = 500;
    // The second point of a click, lower on the screen, and how near a
    // hovered target or item must lie to it.
    static constexpr int kSecondPointPixels = 25;
    static constexpr int kAttackGraceRadius = 231;
    static constexpr int kPickGraceRadius = 151;
    // Talking to an NPC or visiting a booth farther than this walks first.
    static constexpr int kTalkDistance = 300;
    static constexpr int kTalkApproach = 200;
    static constexpr int kBoothFront = 380;
    static constexpr int kBoothApproach = 250;
    static constexpr int kTextPickAll = 195;
    static constexpr int kTextNotAreaSkill = 196;

    CMouseDownCtrl();
    ~CMouseDownCtrl();
    CMouseDownCtrl(const CMouseDownCtrl&) = delete;
    CMouseDownCtrl& operator=(const CMouseDownCtrl&) = delete;

    // Binds the controller to its world scene and resets it.
    void Init(CWorldScene* scene);
    // The follow controller, the pending action and both hover ticks are
    // cleared (the seat fields stay), and the controller is switched on.
    void Reset();
    void SetEnabled(bool enabled) { m_btEnabled = enabled ? 1 : 0; }
    bool IsEnabled() const { return m_btEnabled != 0; }

    // The pending action of this frame.
    void SetAttack(CSkillRecord* skill, CCharacter* target, uint32_t tick);
    void SetPick(CSceneItem* item, uint32_t tick);
    void SetEvent(CSceneNode* carrier, CEventEntity* event);
    void SetTalkNpc(CCharacter* npc);
    void SetAreaSkill(CSkillRecord* skill);
    void SetMove() { m_nActionKind = kActMove; }
    // Centimetres and degrees; action 30 sits, 31 leans.
    void SetSeat(int x, int y, int height, int angle, int action);
    void SetFollow(CCharacter* player);
    void ClearAction() { m_nActionKind = kActNone; }
    int GetActionKind() const { return m_nActionKind; }
    CSkillRecord* GetAttackSkill() const { return m_pAttackSkill; }
    CCharacter* GetAttackTarget() const { return m_pAttackTarget; }
    uint32_t GetAttackTick() const { return m_dwAttackTick; }
    int GetSeatX() const { return m_nSeatX; }
    int GetSeatAngle() const { return m_nSeatAngle; }
    int GetSeatAction() const { return m_nSeatAction; }
    CSceneItem* GetPickItem() const { return m_pPickItem; }
    CCharacter* GetTalkNpc() const { return m_pNpc; }
    CSkillRecord* GetAreaSkill() const { return m_pAreaSkill; }
    CCharacter* GetFollowPlayer() const { return m_pFollowPlayer; }

    // The left press on the scene.
    void OnClick();
    // The walk while the left button is held (at most every 500 ms).
    void HoldMove();
    // Walks the character to the point (centimetres): append queues a way
    // point behind the running walk, hold keeps walking while the button
    // is held, oneStep lets the run mode walk it locally.
    bool MoveTo(CCharacter* cha, int x, int y, bool append, bool hold, bool oneStep);

    // A click on a character, or on a ground point, with the skill: Shift
    // repeats a repeatable skill, Ctrl forces the attack once the
    // cool-down is over.
    bool AttackClick(CCharacter* self, CSkillRecord* skill, CCharacter* target);
    bool AreaClick(CCharacter* self, CSkillRecord* skill, int x, int y);
    // Not the continuous attack, and reaching at least 1 cm.
    static bool IsRepeatSkill(const CSkillRecord* skill);

    bool ActAttackCha(CCharacter* self, CSkillRecord* skill, CCharacter* target, bool trace, bool forced);
    bool ActAttackArea(CCharacter* self, CSkillRecord* skill, int x, int y, bool forced);
    bool ActTalkNpc(CCharacter* self, CCharacter* npc);
    bool ActPickItem(CCharacter* self, CSceneItem* item, bool approach);
    bool ActEvent(CCharacter* self, CSceneNode* carrier, CEventEntity* event);
    bool ActDummyObj(CCharacter* self, int x, int y, int height, int angle, int action);
    bool ActCha(CCharacter* self, CCharacter* target);
    bool ActShop(CCharacter* self, CCharacter* owner);

    // Ctrl+A: picks up everything in range of the character.
    bool PickAll(CCharacter* cha);

    CFollowCtrl* GetFollowCtrl() { return m_pFollowCtrl.get(); }
    CWorldScene* GetScene() const { return m_pScene; }

    // Every action's last request and the next held walk back to none.
    static void ResetProcessState();

private:
    // Step 5 of a click on the ground: a target or item hovered a moment
    // ago near the click still takes it. True when it did.
    bool _HoverGrace(CCharacter* main, int x, int y);
    // The ready skill, or without one the default skill.
    static CSkillRecord* _ClickSkill();
    CTargetMark* _Mark() const;

    CWorldScene* m_pScene = nullptr;
    int m_nActionKind = kActNone;
    CSkillRecord* m_pAttackSkill = nullptr;
    CCharacter* m_pAttackTarget = nullptr;
    uint32_t m_dwAttackTick = 0;
    CSceneItem* m_pPickItem = nullptr;
    uint32_t m_dwPickTick = 0;
    CSceneNode* m_pEventCarrier = nullptr;
    CEventEntity* m_pEvent = nullptr;
    CCharacter* m_pNpc = nullptr;
    CSkillRecord* m_pAreaSkill = nullptr;
    CCharacter* m_pFollowPlayer = nullptr;
    int m_nSeatX = 0;
    int m_nSeatY = 0;
    int m_nSeatHeight = 0;
    int m_nSeatAngle = 0;
    int m_nSeatAction = 0;
    std::unique_ptr<CFollowCtrl> m_pFollowCtrl;
    uint8_t m_btEnabled = 1;
};

// The point at the distance from (x, y) in the direction (sin angle,
// -cos angle), angle in degrees, cut to whole centimetres.
void GetFrontPos(int x, int y, int distance, int angle, int& outX, int& outY);
