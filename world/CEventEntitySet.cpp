/*
 * Owns the scene's event entities and hands them out again once they are no longer valid. Add
 * picks or makes one and sets its record; the caller then binds the node and makes the entity
 * valid, after which the trigger, name and search loops take it into account.
 */
#include "world/CEventEntitySet.h"

#include "tables/CEventRecordSet.h"
#include "world/CCharacter.h"
#include "world/CEventEntity.h"
#include "world/CSceneNode.h"

namespace {

constexpr uint32_t kRecordBits = 0xfff;
constexpr uint32_t kEnableBits = 0xf000;
constexpr uint32_t kEnabledValue = 0x1000;
constexpr int16_t kKindEnabledByID = 2;

} // namespace

CEventEntitySet::CEventEntitySet(CGameScene* scene) : m_pScene(scene) {}

CEventEntitySet::~CEventEntitySet() { Clear(); }

CEventEntity* CEventEntitySet::Add(uint32_t eventId)
{
    CEventRecord* record = GetEventRecordInfo(static_cast<int>(eventId & kRecordBits));
    if (!record)
        return nullptr;
    // Id 0x1005 names record 5 with enable value 1; with 0x2005 a record of kind 2 stays disabled.
    const bool enabled = record->sEventType != kKindEnabledByID || (eventId & kEnableBits) == kEnabledValue;
    CEventEntity* entity = nullptr;
    for (const auto& candidate : m_Entities) {
        // The entity returned is still invalid, so a second Add before SetValid(true) would hand
        // out the same one.
        if (!candidate->IsValid()) {
            entity = candidate.get();
            entity->Reset();
            break;
        }
    }
    if (!entity) {
        m_Entities.push_back(std::make_unique<CEventEntity>(m_pScene));
        entity = m_Entities.back().get();
    }
    entity->SetEventRecord(record);
    entity->SetEnabled(enabled);
    return entity;
}

void CEventEntitySet::CheckTrigger(CCharacter* character)
{
    if (!character)
        return;
    for (const auto& entity : m_Entities)
        if (entity->IsActive() && entity->IsTrigger(character->GetCurX(), character->GetCurY()))
            entity->Trigger(character);
}

void CEventEntitySet::RenderNames()
{
    for (const auto& entity : m_Entities)
        if (entity->IsActive())
            entity->RenderName();
}

CEventEntity* CEventEntitySet::FindByWorldID(uint32_t worldId) const
{
    for (const auto& entity : m_Entities)
        if (entity->IsValid() && entity->GetNode() && entity->GetNode()->GetWorldID() == worldId)
            return entity.get();
    return nullptr;
}

// Entity pointers handed out earlier dangle after this.
void CEventEntitySet::Clear() { m_Entities.clear(); }
