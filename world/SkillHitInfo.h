#pragma once
// The moment of impact of one attack: which skill hit whom, where, and from
// whom. It fires either at an attack key frame or, riding in the delayed
// action of the skill's flying effect, when that effect arrives; it then
// shows the hit and releases the fight results the attack's harm held back.
//
// Character nodes are pooled and reused, so the record also keeps the world
// ids the characters had when it was filled; a character that has left use
// or now stands for someone else is passed over.
#include <cstdint>

class CCharacter;
class CServerHarm;
struct CSkillRecord;

struct SkillHitInfo {
    // The skill's effect styles: when the hit shows.
    static constexpr int kStyleNone = 0;
    static constexpr int kStyleKeyFrame = 1;
    static constexpr int kStyleFlight = 2;
    // The hit key that fires at the attack pose's end.
    static constexpr int kKeyPoseEnd = -2;
    // The angle of a hit without an attacker.
    static constexpr int kNoAngle = 999;

    CSkillRecord* pSkill = nullptr;
    CCharacter* pTarget = nullptr;
    int32_t nTargetX = 0;
    int32_t nTargetY = 0;
    CCharacter* pAttacker = nullptr;
    uint32_t dwTargetWorldID = 0;
    uint32_t dwAttackerWorldID = 0;

    void Clear() { *this = SkillHitInfo(); }
    void SetTarget(CCharacter* target);
    void SetAttacker(CCharacter* attacker);

    // Shows the hit (ground effects, sound, the target's hit effect or, for a
    // ground-point skill, every held result's) and releases the harm.
    void Apply(CServerHarm* harm) const;
    void ApplyIfFlying(CServerHarm* harm) const;
    void ApplyAtKey(CServerHarm* harm, int key) const;

    // The character when it still is the one the record was filled with.
    CCharacter* GetLiveTarget() const;
    CCharacter* GetLiveAttacker() const;
};

// The skill's target kind byte: the attack aims at a point, not at a
// character.
bool IsGroundPointSkill(const CSkillRecord* skill);
