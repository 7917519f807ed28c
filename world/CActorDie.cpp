/*
 * Shows what had to wait for a death: a dropped item becomes visible, with flight and effect when
 * possible, and a mission line appears on screen. Exec works from data stored earlier through the
 * setters, so the item's Exec first checks that the pooled nodes still carry the world ids stored
 * with them.
 */
#include "world/CActorDie.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/StringSet.h"
#include "scene/CGameScene.h"
#include "tables/CChaRecordSet.h"
#include "tables/CItemRecordSet.h"
#include "world/CCharacter.h"
#include "world/CEffectObj.h"
#include "world/CSceneItem.h"

#include <cstdio>

namespace {

constexpr int kTextNoDropEffect = 1;
constexpr int kTextUnknownMonster = 2;
constexpr int kTextMissionProgress = 3;

} // namespace

// ---- CMonsterItem ----

void CMonsterItem::SetItem(CSceneItem* item)
{
    m_pItem = item;
    m_dwItemWorldID = item ? item->GetWorldID() : 0;
}

void CMonsterItem::SetCha(CCharacter* cha)
{
    m_pCha = cha;
    m_dwChaWorldID = cha ? cha->GetWorldID() : 0;
}

void CMonsterItem::Exec()
{
    if (!m_pItem)
        return;
    if (!m_pItem->IsValid() || m_pItem->GetWorldID() != m_dwItemWorldID) {
        LG("item", "dropped item %u left the scene before it was shown; skipped\n", m_dwItemWorldID);
        return;
    }
    if (m_pCha) {
        // Only the flight depends on the monster; without one, or with a stale one, the item is
        // still shown below.
        if (m_pCha->IsValid() && m_pCha->GetWorldID() == m_dwChaWorldID)
            m_pItem->FlyTo(m_pCha->GetPos(), m_pItem->GetPos(), kFlightAngularSpeed, kFlightRadius);
        else
            LG("item", "source %u of dropped item %u is gone; shown without flight\n", m_dwChaWorldID,
               m_dwItemWorldID);
    }
    m_pItem->SetHide(false);
    _PlayDropEffect();
}

void CMonsterItem::_PlayDropEffect()
{
    const CItemRecord* record = m_pItem->GetItemInfo();
    // A missing record counts as effect 0, and 0 or less means the item has none.
    const int effectId = record ? record->sDropEffect[0] : 0;
    if (effectId <= 0)
        return;
    CGameScene* scene = CGameApp::GetCurScene();
    CEffectObj* effect = scene ? scene->GetFreeEffect() : nullptr;
    if (!effect)
        return;
    if (!effect->CreateEffect(effectId)) {
        LG("protocol", Text(kTextNoDropEffect), effectId);
        return;
    }
    effect->AttachCha(m_pItem, CEffectObj::kAttachItem, record->sDropEffect[1]);
    effect->Emission(-1, nullptr, nullptr);
    // Set last, so an effect whose creation failed is left without being marked valid.
    effect->SetValid(true);
    m_pItem->AddEffectID(effect->GetID());
}

// ---- CMissionTrigger ----

void CMissionTrigger::Exec()
{
    char name[kNameSize];
    // The fallback name goes in first and is overwritten when a record exists; either is cut to 63
    // characters plus the terminator.
    std::snprintf(name, sizeof(name), "%s", Text(kTextUnknownMonster));
    if (const CChaRecord* record = GetChaRecordInfo(m_Notice.sMonsterType))
        std::snprintf(name, sizeof(name), "%s", record->szName);
    if (g_pGameApp)
        g_pGameApp->ShowMidText(Text(kTextMissionProgress), name, static_cast<unsigned>(m_Notice.sSecondValue),
                                static_cast<unsigned>(m_Notice.sFirstValue));
}
