/*
 * Decides when a map event fires and carries out what it does. IsTrigger is the distance test and
 * also disarms and re-arms the event, so a true result has to be followed by Trigger, which plays
 * the effect and sound and sends the request. Trigger itself tests neither range nor arming, so it
 * also works for an event that does not fire by distance. Both do nothing without a record, a node
 * and an active event.
 */
#include "world/CEventEntity.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "engine/VLRender.h"
#include "net/ActionParams.h"
#include "net/ActionRequests.h"
#include "net/GameRequests.h"
#include "tables/CEventRecordSet.h"
#include "ui/CHeadSay.h"
#include "world/CCharacter.h"
#include "world/CSceneNode.h"

namespace {

constexpr int16_t kKindAction = 1;
constexpr int16_t kKindUse = 2;
constexpr int kNoDummy = -1;
constexpr int kKeepYaw = 999;

// The record's fields under the names the events give them: the character
// effect plays on the triggering character, the sound at the event's node,
// and the carrier effect stands at the node while the event is bound.
int16_t RequestParameter(const CEventRecord& record) { return static_cast<int16_t>(record.nEventID & 0xffff); }
bool TriggersByDistance(const CEventRecord& record) { return record.sDisabled == 0; }
int TriggerEffect(const CEventRecord& record) { return record.sChaEffect; }
int TriggerSound(const CEventRecord& record) { return record.sPlaceEffect; }

} // namespace

CEventEntity::CEventEntity(CGameScene* scene) : m_pScene(scene)
{
    LG("event", "new\n");
    Reset();
}

CEventEntity::~CEventEntity() { LG("event", "del\n"); }

void CEventEntity::Reset()
{
    // The name is not cleared here; SetName replaces it.
    m_bValid = false;
    m_pRecord = nullptr;
    m_pNode = nullptr;
    m_bEnabled = true;
    m_bTriggered = false;
    m_dwRearmTick = 0;
}

bool CEventEntity::FiresByNearness() const { return m_pRecord && TriggersByDistance(*m_pRecord); }

bool CEventEntity::IsTrigger(int x, int y)
{
    if (!IsActive() || !m_pNode || !FiresByNearness())
        return false;
    const uint32_t now = CGameApp::GetCurTick();
    if (m_bTriggered) {
        // Fired at tick 5000, the event re-arms on the first call after 15000. That call still
        // returns false, so the next one is the earliest that can fire. The signed difference
        // holds across a wrap of the tick.
        if (static_cast<int32_t>(now - m_dwRearmTick) > 0)
            m_bTriggered = false;
        return false;
    }
    if (GetDistance(x, y, m_pNode->GetCurX(), m_pNode->GetCurY()) > m_pRecord->sRange)
        return false;
    m_bTriggered = true;
    m_dwRearmTick = now + kRearmMs;
    return true;
}

void CEventEntity::Trigger(CCharacter* character)
{
    if (!IsActive() || !m_pRecord || !m_pNode || !character)
        return;
    if (TriggerEffect(*m_pRecord) != CEventRecord::kNoEffect)
        character->SelfEffect(TriggerEffect(*m_pRecord), kNoDummy, false, -1, kKeepYaw);
    if (TriggerSound(*m_pRecord) != CEventRecord::kNoEffect)
        PlaySoundAt(TriggerSound(*m_pRecord), m_pNode->GetCurX(), m_pNode->GetCurY());
    if (m_pRecord->sEventType == kKindAction) {
        // The request carries the low 16 bits of the event id: 70000 goes out as 4464.
        stNetActivateEvent request{m_pNode->GetWorldID(), m_pNode->GetServerHandle(), RequestParameter(*m_pRecord)};
        CS_BeginAction(character, kActionEvent, &request, nullptr);
    } else if (m_pRecord->sEventType == kKindUse) {
        CS_EventEntity(m_pNode->GetWorldID());
    }
}

void CEventEntity::RenderName()
{
    if (m_strName.empty() || !m_pNode)
        return;
    const D3DXVECTOR3& pos = m_pNode->GetPos();
    int x = 0;
    int y = 0;
    if (Vexlor::g_Render.WorldToScreen(pos.x, pos.y, pos.z, &x, &y))
        GUI::CHeadSay::RenderText(m_strName.c_str(), x, y);
}
