#pragma once
// The circle on the ground that shows the area of a skill aimed at a ground
// point. Its decal is taken from the scene's pool of ground decals when the
// size changes: record 4 sized to the area, or record 6 in its own size for
// a skill without an area. Showing and hiding only reach the decal that is
// there; a decal taken later starts shown, and the next SetSize of the same
// size brings it in step.
#include "scene/CursorObj.h"

class CShadeEff;

class CCircle3DCursor : public CursorObj {
public:
    static constexpr int kAreaShade = 4;
    static constexpr int kPointShade = 6;

    void Init(CGameScene* scene) override;
    void Clear() override;
    void SetPos(const D3DXVECTOR3& point) override;
    // The diameter in centimetres; 0 for a skill without an area.
    void SetSize(int size) override;
    void SetIsShow(bool show) override;

    CShadeEff* GetShade() const { return m_pShade; }
    int GetSize() const { return m_nSize; }

private:
    void _ReleaseShade();

    CShadeEff* m_pShade = nullptr;
    CGameScene* m_pScene = nullptr;
    int m_nSize = -1;
    int m_nHide = 0;
};
