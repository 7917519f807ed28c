#pragma once
// Keeps the main character following a player (mode 1), walking after it
// every second, or repeating a skill on a character or a ground point on
// each cool-down (mode 2). The mouse controller owns it; the world scene
// runs it every frame; a click that does not re-arm it ends it.
//
// Main thread only.
#include <cstdint>
#include <optional>

class CCharacter;
class CMouseDownCtrl;
struct CSkillRecord;

class CFollowCtrl {
public:
    static constexpr int kModeOff = 0;
    static constexpr int kModeFollow = 1;
    static constexpr int kModeSkill = 2;
    // The texts of the follow window.
    static constexpr int kTextSkillOnCha = 4;
    static constexpr int kTextSkillOnPos = 5;
    static constexpr int kTextFollowCha = 6;
    static constexpr uint32_t kFollowCheckMs = 1000;
    static constexpr uint32_t kSkillCheckMs = 500;
    // Following walks while the two are farther apart than this, up to
    // this far from the player.
    static constexpr int kFollowDistance = 200;
    static constexpr int kFollowApproach = 100;
    // A skill repetition's walk ends this near its point.
    static constexpr int kMoveArrive = 50;

    explicit CFollowCtrl(CMouseDownCtrl* owner) : m_pMouseDown(owner) {}

    // Follows the player (another player character) with walks every second.
    bool FollowCha(CCharacter* self, CCharacter* player);
    // Repeats the skill on the target, or on the ground point, on each
    // cool-down; the skill checker's refusal is shown as a system line.
    bool SkillOnCha(CCharacter* self, CSkillRecord* skill, CCharacter* target);
    bool SkillOnPos(CCharacter* self, CSkillRecord* skill, int x, int y);
    // While repeating a skill: walks to the point between the casts.
    bool MoveOnPos(int x, int y);
    // Every frame from the world scene.
    void FrameMove();
    void Clear();

    int GetMode() const { return m_nMode; }
    void SetMode(int mode) { m_nMode = mode; }
    bool IsChanged() const { return m_bChanged; }
    void SetChanged(bool changed) { m_bChanged = changed; }
    CCharacter* GetTarget() const { return m_pTarget; }
    CCharacter* GetSelf() const { return m_pSelf; }
    CSkillRecord* GetSkill() const { return m_pSkill; }
    int GetTargetX() const { return m_nTargetX; }
    int GetTargetY() const { return m_nTargetY; }
    bool IsMoving() const { return m_bMoving; }
    int GetRange() const { return m_nRange; }

    // The next follow and repeated-skill checks back to "at once".
    static void ResetProcessState();

private:
    bool _StartSkill(CCharacter* self, CSkillRecord* skill, CCharacter* target, int x, int y);
    void _FollowFrame(uint32_t tick);
    void _SkillFrame(uint32_t tick);
    // True when the frame stops at the walk toward the stored point.
    bool _MoveFrame();
    void _CastFrame();

    int m_nMode = kModeOff;
    bool m_bChanged = false;
    CCharacter* m_pTarget = nullptr;
    CCharacter* m_pSelf = nullptr;
    int m_nTargetX = 0;
    int m_nTargetY = 0;
    CSkillRecord* m_pSkill = nullptr;
    CMouseDownCtrl* m_pMouseDown;
    bool m_bMoving = false;
    int m_nMoveX = 0;
    int m_nMoveY = 0;
    int m_nRange = 0;

    // Unset until the first check: any tick may run it.
    static inline std::optional<uint32_t> s_dwNextFollowTick;
    static inline std::optional<uint32_t> s_dwNextSkillTick;
};
