#pragma once
// The selection cursor: a blue decal of its own made from "sel1.tga". It
// stores the point it is moved to; the decal is played, advanced and drawn
// there only when asked (PlayEffect, FrameMove, Render).
#include "scene/CursorObj.h"

#include <memory>

class CShadeEff;

class CRCursor : public CursorObj {
public:
    CRCursor();
    ~CRCursor() override;

    void Init(CGameScene* scene) override;
    void Clear() override;
    // Plays the decal at the stored point when the flag is 0.
    void PlayEffect(int flag) override;
    void SetPos(const D3DXVECTOR3& point) override { m_vPos = point; }
    void FrameMove(uint32_t tick) override;
    void Render() override;

    const D3DXVECTOR3& GetPos() const { return m_vPos; }
    CShadeEff* GetShade() const { return m_pShade.get(); }

private:
    D3DXVECTOR3 m_vPos;
    std::unique_ptr<CShadeEff> m_pShade;
};
