#include "engine/CVLResManger.h"

namespace Vexlor {

CVLResManger ResMgr;

void CVLResManger::FrameMove(uint32_t tick)
{
    m_dailTime = m_haveTick ? float(uint32_t(tick - m_lastTick)) / 1000.0f : 0.0f;
    m_lastTick = tick;
    m_haveTick = true;
}

} // namespace Vexlor
