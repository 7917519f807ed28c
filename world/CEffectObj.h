#pragma once
// A visual effect in the world. Its bounding box is a metre-wide cube
// around its position; the developer tools pick effects by that box and
// show the box of the one picked.
#include "world/CSceneNode.h"

class CEffectObj : public CSceneNode {
public:
    CEffectObj() = default;

    // Whether the ray meets the bounding box.
    bool HitTest(const D3DXVECTOR3* origin, const D3DXVECTOR3* direction) const;

    void SetShowBox(int show) { m_nShowBox = show; }
    int IsShowBox() const { return m_nShowBox; }

protected:
    void _UpdateXY() override;

private:
    D3DXVECTOR3 m_vBoxMin;
    D3DXVECTOR3 m_vBoxMax;
    int m_nShowBox = 0;
};
