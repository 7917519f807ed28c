#include "world/CServerHarm.h"

#include "world/CActor.h"

CServerHarm::CServerHarm(CActor* actor) : m_pActor(actor), m_pAttacker(actor->GetCha()) { Reset(); }

void CServerHarm::Reset()
{
    m_bIsOuter = false;
    m_pSkill = nullptr;
    m_nFightID = kReservedFightID;
    m_nReady = 0;
}
