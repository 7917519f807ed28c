/*
 * Stores a hit by copy and its harm by pointer, overwriting any action still waiting.
 */
#include "world/CEffDelay.h"

#include "base/LG.h"

void CEffDelay::SetServerHarm(const SkillHitInfo& hit, CServerHarm* harm)
{
    if (m_nStyle != kStyleNone)
        LG("CEffDelay", "msgCEffDelay::SetServerHarm() Style[%d] is Valid\n", m_nStyle);
    m_nStyle = kStyleHarm;
    m_HitInfo = hit;
    m_pHarm = harm;
}
