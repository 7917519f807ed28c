/*
 * Applies the results of attacks and skills to the characters they name. Characters are held with
 * their world ID and looked up again when a result runs, so a result for one that is gone does
 * nothing to it. An attack effect and its counterpart for the attacker point at each other, and
 * whichever is destroyed first clears the other's pointer. Running the effect releases the
 * counterpart by marking it ready.
 */
#include "world/ResultKinds.h"

#include "world/CCharacter.h"
#include "world/CServerHarm.h"

#include <memory>

void ResultCha::Set(CCharacter* cha)
{
    m_pCha = cha;
    m_dwWorldID = cha ? cha->GetWorldID() : 0;
}

CCharacter* ResultCha::Get() const
{
    // The ID must match as well as the validity, since the same object may meanwhile serve another
    // character.
    return m_pCha && m_pCha->IsValid() && m_pCha->GetWorldID() == m_dwWorldID ? m_pCha : nullptr;
}

// ---- CAttackEffect ----

CAttackEffect::~CAttackEffect()
{
    // Both the counterpart and the holder keep a pointer to this effect, so both must drop it
    // before it is gone.
    if (m_pRep)
        m_pRep->SetEffect(nullptr);
    if (CServerHarm* holder = GetHolder())
        holder->DelHarm(this);
}

void CAttackEffect::SetKnockBack(bool on, int x, int y)
{
    m_btKnockBack = on ? 1 : 0;
    m_nKnockX = x;
    m_nKnockY = y;
}

// Only the HP change splits: the part keeps the rate's share of it.
CStateSynchro* CAttackEffect::Split(float rate)
{
    if (m_btMiss)
        return nullptr;
    const stNetAttrItem* hp = nullptr;
    for (int i = 0; i < m_AttrList.GetCount() && !hp; ++i)
        if (m_AttrList.GetData()[i].sAttrID == SChaAttr::kHP)
            hp = &m_AttrList.GetData()[i];
    CCharacter* target = m_Target.Get();
    if (!hp || !target)
        return nullptr;
    const int32_t current = target->GetChaAttr().Get(SChaAttr::kHP);
    // The entry holds the HP to reach, not a difference. At 1000 HP with an entry of 600, a rate
    // of 0.25 gives 1000 + (600 - 1000) * 0.25 = 900. This effect's own entry stays at 600, so
    // running it later still reaches the full result.
    const stNetAttrItem part{SChaAttr::kHP, 0,
                             static_cast<int32_t>(current + (static_cast<double>(hp->lValue) - current) * rate)};
    auto split = std::make_unique<CAttackEffect>();
    split->SetSkill(m_pSkill);
    split->m_Target = m_Target;
    split->m_Attacker = m_Attacker;
    split->m_AttrList.Assign(&part, 1);
    // The caller owns the part, which carries no miss, death, knock-back or skill states from this
    // effect.
    return split.release();
}

void CAttackEffect::Exec()
{
    // Comes before the target check, so the attacker's result becomes ready even if the target is
    // gone.
    if (m_pRep) {
        m_pRep->SetEffect(nullptr);
        m_pRep->SetReady();
        m_pRep = nullptr;
    }
    CCharacter* target = m_Target.Get();
    if (!target)
        return;
    // May be null when the attacker has left; the target's changes are applied all the same.
    CCharacter* attacker = m_Attacker.Get();
    if (m_btMiss && target->IsActorLive()) {
        FlyTextPath path = MakeFlyTextPath(target, attacker);
        ShowFlyText(kMissTextKind, "", path);
    }
    if (m_btDouble)
        result_display::PlayEffect(target, kDoubleHitEffect);
    if (!m_AttrList.IsEmpty())
        ApplyAttrList(m_AttrList, target, attacker);
    if (!m_SkillStates.IsEmpty())
        target->ApplySkillStates(m_SkillStates.GetData(), m_SkillStates.GetCount());
    // Death comes after attributes and skill states, so these reach the target before the dying
    // state starts.
    if (m_btDeath)
        target->StartDie(attacker);
    if (m_btKnockBack)
        target->MoveTo(m_nKnockX, m_nKnockY);
}

// ---- CAttackRepSynchro ----

CAttackRepSynchro::~CAttackRepSynchro()
{
    if (m_pEffect)
        m_pEffect->SetRep(nullptr);
}

void CAttackRepSynchro::Exec()
{
    // The roles are reversed here: the attacker receives the changes, and the target is passed as
    // their source and may be null.
    CCharacter* attacker = m_Attacker.Get();
    if (!attacker)
        return;
    CCharacter* target = m_Target.Get();
    if (!m_SkillStates.IsEmpty())
        attacker->ApplySkillStates(m_SkillStates.GetData(), m_SkillStates.GetCount());
    if (!m_AttrList.IsEmpty())
        ApplyAttrList(m_AttrList, attacker, target);
    if (m_btDeath)
        attacker->StartDie(target);
}

// ---- CSkillStateSynchro ----

void CSkillStateSynchro::Exec()
{
    // An empty list is passed on too, with a count of 0, unlike in the attack results.
    if (CCharacter* cha = m_Cha.Get())
        cha->ApplySkillStates(m_SkillStates.GetData(), m_SkillStates.GetCount());
}
