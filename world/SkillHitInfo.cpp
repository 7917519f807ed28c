/*
 * Plays out one attack's impact. The setters store each character with its world id, and the live
 * getters check both again at impact. The two conditional entry points test the skill's hit mode,
 * so at most one of them reaches Apply for a given skill.
 */
#include "world/SkillHitInfo.h"

#include "app/CGameApp.h"
#include "scene/CGameScene.h"
#include "tables/CSkillRecord.h"
#include "world/CCharacter.h"
#include "world/CServerHarm.h"

namespace {

constexpr int kGroundPointTarget = 2;
constexpr uint16_t kTileLand = 0x1;
constexpr int kNoSound = -1;

// The character when its node is still in use for the same world id.
CCharacter* StillThere(CCharacter* cha, uint32_t worldId)
{
    return cha && cha->IsValid() && cha->GetWorldID() == worldId ? cha : nullptr;
}

} // namespace

bool IsGroundPointSkill(const CSkillRecord* skill) { return skill && skill->chTargetType == kGroundPointTarget; }

void SkillHitInfo::SetTarget(CCharacter* target)
{
    pTarget = target;
    // The 0 is never compared, as StillThere rejects the null pointer first.
    dwTargetWorldID = target ? target->GetWorldID() : 0;
}

void SkillHitInfo::SetAttacker(CCharacter* attacker)
{
    pAttacker = attacker;
    dwAttackerWorldID = attacker ? attacker->GetWorldID() : 0;
}

CCharacter* SkillHitInfo::GetLiveTarget() const { return StillThere(pTarget, dwTargetWorldID); }

CCharacter* SkillHitInfo::GetLiveAttacker() const { return StillThere(pAttacker, dwAttackerWorldID); }

void SkillHitInfo::Apply(CServerHarm* harm) const
{
    if (!pSkill)
        return;
    if (CGameScene* scene = CGameApp::GetCurScene()) {
        if (pSkill->sHitGroundEffect > 0)
            scene->CreateEffectAt(pSkill->sHitGroundEffect, nTargetX, nTargetY, false);
        // Integer division by 100 gives the tile: 1250 falls in tile 12.
        if (pSkill->sHitLandEffect > 0 && (scene->GetTileAttr(nTargetX / 100, nTargetY / 100) & kTileLand) == 0)
            scene->CreateEffectAt(pSkill->sHitLandEffect, nTargetX, nTargetY, false);
    }
    // Only -1 means silence; sound 0 still plays, while effect numbers must be above 0.
    if (pSkill->sHitSound != kNoSound)
        PlaySoundAt(pSkill->sHitSound, nTargetX, nTargetY);
    const CCharacter* attacker = GetLiveAttacker();
    const int angle = attacker ? attacker->GetYaw() : kNoAngle;
    if (IsGroundPointSkill(pSkill)) {
        // Comes before Exec, while the harm still holds its results.
        if (harm)
            harm->HitEffect(pSkill, angle);
    } else if (CCharacter* target = GetLiveTarget()) {
        target->ApplyPendingStates(angle);
        if (pSkill->sHitEffect > 0)
            target->SelfEffect(pSkill->sHitEffect, pSkill->sTargetDummy, false, -1, angle);
    }
    // Outside the branches, so the harm runs even when the target is gone.
    if (harm)
        harm->Exec();
}

void SkillHitInfo::ApplyIfFlying(CServerHarm* harm) const
{
    if (pSkill && pSkill->sHitMode == kStyleFlight)
        Apply(harm);
}

void SkillHitInfo::ApplyAtKey(CServerHarm* harm, int key) const
{
    // The pose-end key -2 passes only if the record's key frame is -2 too.
    if (pSkill && pSkill->sHitMode == kStyleKeyFrame && key == pSkill->chHitKeyFrame)
        Apply(harm);
}
