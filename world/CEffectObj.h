#pragma once
// A visual effect in the world. Its bounding box is a metre-wide cube
// around its position; the developer tools pick effects by that box and
// show the box of the one picked.
#include "world/CEffDelay.h"
#include "world/CSceneNode.h"

#include <memory>

class CEffectObj : public CSceneNode {
public:
    CEffectObj() = default;

    // Whether the ray meets the bounding box.
    bool HitTest(const D3DXVECTOR3* origin, const D3DXVECTOR3* direction) const;

    // The action run when the node leaves use.
    CEffDelay* GetEffDelay() { return m_pEffDelay.get(); }

    void SetShowBox(int show) { m_nShowBox = show; }
    int IsShowBox() const { return m_nShowBox; }

    // Filled by the kind's own loading.
    bool Create(int typeId, int parameter) override;

protected:
    // An effect shows no turn of its own.
    void _UpdateYaw() override {}
    void _UpdatePitch() override {}
    void _UpdateRoll() override {}
    void _UpdatePos() override { _UpdateXY(); }
    void _UpdateXY() override;

private:
    D3DXVECTOR3 m_vBoxMin;
    D3DXVECTOR3 m_vBoxMax;
    int m_nShowBox = 0;
    std::unique_ptr<CEffDelay> m_pEffDelay = std::make_unique<CEffDelay>(this);
};
