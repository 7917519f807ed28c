#include "world/CEffectObj.h"

bool CEffectObj::HitTest(const D3DXVECTOR3* origin, const D3DXVECTOR3* direction) const
{
    return D3DXBoxBoundProbe(&m_vBoxMin, &m_vBoxMax, origin, direction);
}

void CEffectObj::_UpdateXY()
{
    const D3DXVECTOR3& pos = _PlaceOnGround();
    const D3DXVECTOR3 half(0.5f, 0.5f, 0.5f);
    m_vBoxMin = pos - half;
    m_vBoxMax = pos + half;
}

bool CEffectObj::Create(int, int) { return false; }
