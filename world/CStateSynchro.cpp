/*
 * Gives each fight result its deadline, its place in the replay queue and a way out when the queue
 * refuses it.
 */
#include "world/CStateSynchro.h"

#include "app/CGameApp.h"
#include "world/CSynchroManage.h"

CStateSynchro::CStateSynchro()
    : m_dwDueTick(CGameApp::GetCurTick() + kMaxWaitMs), m_dwAgeBase(CGameApp::GetCurTick() + kMaxWaitMs)
{
    m_nSlotID = GetSynchroManage().AddState(this);
}

void CStateSynchro::SetMinTime(uint32_t tick)
{
    // The signed difference survives tick wrap-around; a later tick never postpones the result.
    if (static_cast<int32_t>(tick - m_dwDueTick) < 0)
        m_dwDueTick = tick;
}

void CStateSynchro::ExecIfRefused(CStateSynchro* result)
{
    if (!result || result->m_nSlotID != -1)
        return;
    result->Exec();
    delete result;
}
