#pragma once
// The kinds of server result that wait in the replay queue (CSynchroManage)
// until they are due, and then change the world:
// - CAttackEffect: what a skill did to its target (damage or healing, miss,
//   double hit, skill states, death, knock-back). The attacker's harm
//   (CServerHarm) may hold it back until the attack's impact.
// - CAttackRepSynchro: what the same hit did to the attacker. It waits for
//   its effect and runs once the effect has run.
// - CAttribSynchro: an attribute update of one character.
// - CSkillStateSynchro: a skill-state update of one character.
// The network handlers create and fill them; the queue owns them.
//
// Character nodes are pooled and reused, so every result also keeps the
// world ids its characters had when it was filled; a character that has
// left use or now stands for someone else is passed over.
#include "engine/VLMath.h"
#include "world/CStateSynchro.h"
#include "world/SChaAttr.h"
#include "world/stNetAttrList.h"
#include "world/stNetSkillStateList.h"

#include <cstdint>

class CAttackRepSynchro;
class CCharacter;
class CGameScene;
struct CSkillRecord;

// A character as a result remembers it: the node and its world id then.
class ResultCha {
public:
    void Set(CCharacter* cha);
    // The node while it still stands for the same character, else null.
    CCharacter* Get() const;

private:
    CCharacter* m_pCha = nullptr;
    uint32_t m_dwWorldID = 0;
};

class CAttackEffect : public CStateSynchro {
public:
    static constexpr int kDoubleHitEffect = 130;
    static constexpr int kMissTextKind = 7;

    CAttackEffect() = default;
    // Its reply and its harm forget it.
    ~CAttackEffect() override;

    CStateSynchro* Split(float rate) override;
    CCharacter* GetCha() override { return m_Target.Get(); }
    const char* GetClassName() const override { return "CAttackEffect"; }
    void Exec() override;

    void SetSkill(CSkillRecord* skill) { m_pSkill = skill; }
    CSkillRecord* GetSkill() const { return m_pSkill; }
    void SetTarget(CCharacter* target) { m_Target.Set(target); }
    void SetAttacker(CCharacter* attacker) { m_Attacker.Set(attacker); }
    CCharacter* GetAttacker() const { return m_Attacker.Get(); }
    void SetDouble(bool on) { m_btDouble = on ? 1 : 0; }
    void SetMiss(bool on) { m_btMiss = on ? 1 : 0; }
    void SetDeath(bool on) { m_btDeath = on ? 1 : 0; }
    // The target is pushed to the point (centimetres).
    void SetKnockBack(bool on, int x, int y);
    stNetAttrList& GetAttrList() { return m_AttrList; }
    stNetSkillStateList& GetSkillStateList() { return m_SkillStates; }
    // Links the attacker's side of the same hit; the reply links back
    // through its own SetEffect.
    void SetRep(CAttackRepSynchro* rep) { m_pRep = rep; }
    CAttackRepSynchro* GetRep() const { return m_pRep; }

private:
    CAttackRepSynchro* m_pRep = nullptr;
    ResultCha m_Target;
    ResultCha m_Attacker;
    CSkillRecord* m_pSkill = nullptr;
    uint8_t m_btDouble = 0;
    uint8_t m_btMiss = 0;
    uint8_t m_btDeath = 0;
    uint8_t m_btKnockBack = 0;
    int32_t m_nKnockX = 0;
    int32_t m_nKnockY = 0;
    stNetAttrList m_AttrList;
    stNetSkillStateList m_SkillStates;
};

class CAttackRepSynchro : public CStateSynchro {
public:
    CAttackRepSynchro() = default;
    // Its effect forgets it.
    ~CAttackRepSynchro() override;

    CCharacter* GetCha() override { return m_Attacker.Get(); }
    const char* GetClassName() const override { return "CAttackRepSynchro"; }
    void Exec() override;

    void SetSkill(CSkillRecord* skill) { m_pSkill = skill; }
    void SetTarget(CCharacter* target) { m_Target.Set(target); }
    void SetAttacker(CCharacter* attacker) { m_Attacker.Set(attacker); }
    void SetDeath(bool on) { m_btDeath = on ? 1 : 0; }
    stNetAttrList& GetAttrList() { return m_AttrList; }
    stNetSkillStateList& GetSkillStateList() { return m_SkillStates; }
    void SetEffect(CAttackEffect* effect) { m_pEffect = effect; }
    CAttackEffect* GetEffect() const { return m_pEffect; }

private:
    CAttackEffect* m_pEffect = nullptr;
    ResultCha m_Target;
    ResultCha m_Attacker;
    CSkillRecord* m_pSkill = nullptr;
    uint8_t m_btDeath = 0;
    stNetSkillStateList m_SkillStates;
    stNetAttrList m_AttrList;
};

class CAttribSynchro : public CStateSynchro {
public:
    // The kind of the first full update when the character appears: it is
    // applied as soon as it is filled.
    static constexpr int kKindInitial = 0;
    static constexpr int kKindHeal = 2;
    // An update that shows its numbers like a hit.
    static constexpr int kKindShown = 7;

    CCharacter* GetCha() override { return m_Cha.Get(); }
    const char* GetClassName() const override { return "CAttribSynchro"; }
    // Applies the update, at most once.
    void Exec() override;

    void SetCha(CCharacter* cha) { m_Cha.Set(cha); }
    void SetType(int32_t kind) { m_nType = kind; }
    int32_t GetType() const { return m_nType; }
    stNetAttrList& GetAttrList() { return m_AttrList; }
    // The update may run; the initial kind runs at once.
    void Activate();
    bool IsApplied() const { return m_btApplied != 0; }

private:
    void _Apply(CCharacter* cha);
    // Stores every item; the player's own human shows its experience gain.
    void _Store(CCharacter* cha, bool own, bool (&changed)[SChaAttr::kCount]) const;
    void _ShowLevel(CCharacter* cha, bool own) const;
    static void _Revive(CCharacter* cha);

    stNetAttrList m_AttrList;
    int32_t m_nType = 0;
    ResultCha m_Cha;
    uint8_t m_btApplied = 0;
};

class CSkillStateSynchro : public CStateSynchro {
public:
    CCharacter* GetCha() override { return m_Cha.Get(); }
    const char* GetClassName() const override { return "CSkillStateSynchro"; }
    void Exec() override;

    void SetCha(CCharacter* cha) { m_Cha.Set(cha); }
    // Kept as the server sent it; nothing reads it.
    void SetServerValue(int32_t value) { m_nServerValue = value; }
    stNetSkillStateList& GetSkillStateList() { return m_SkillStates; }

private:
    ResultCha m_Cha;
    int32_t m_nServerValue = 0;
    stNetSkillStateList m_SkillStates;
};

// Stores the attribute list in the character and shows what changed: the
// HP numbers float from the character toward the other one (or itself),
// the main character's experience gain shows as a system line, a new level
// plays its effect. Numbers outside the attribute block are skipped.
void ApplyAttrList(const stNetAttrList& list, CCharacter* cha, CCharacter* other);

// Where the floating numbers of one result go: each number starts
// kFlyTextStepMs after the one before, kFlyTextRise metres higher.
struct FlyTextPath {
    static constexpr uint32_t kFlyTextStepMs = 100;
    static constexpr float kFlyTextRise = 0.5f;

    CGameScene* pScene = nullptr;
    D3DXVECTOR3 vFrom;
    D3DXVECTOR3 vTo;
    D3DXVECTOR3 vDir;
    bool bStyle = false;
    uint32_t dwDelay = 0;
};

// The path of the numbers of the character's result, toward the other one
// (or itself).
FlyTextPath MakeFlyTextPath(const CCharacter* cha, const CCharacter* other);

// One floating text of the kind on the path; the path then moves on. A scene
// without a free effect node shows nothing (logged on "error").
void ShowFlyText(int kind, const char* text, FlyTextPath& path);

// The steps the attribute list and the attribute update share.
namespace result_display {

constexpr int kLevelUpEffect = 132;
constexpr int kHealEffect = 133;
constexpr int kLevelUpSound = 21;
constexpr int kHealSound = 23;
// The effect calls of the results: no dummy, no angle.
constexpr int kNoDummy = -1;
constexpr int kNoAngle = 999;

// The character's item is stored when its number lies in the attribute
// block (marking it changed); any other number is logged and skipped.
bool StoreItem(CCharacter* cha, const stNetAttrItem& item, bool (&changed)[SChaAttr::kCount]);
// The gained experience as a system line: text 144 for a ship, else 145,
// fifty-fold from level 80.
void ShowExpGain(const CCharacter* cha, int32_t gain, int32_t level);
// A character of control type 7 shows its share of HP by its pose.
void PlayHPRatioPose(CCharacter* cha);
// The main character's new level: its sound and its HUD line.
void AnnounceLevel(int32_t level);
void PlayEffect(CCharacter* cha, int effectId);

} // namespace result_display
