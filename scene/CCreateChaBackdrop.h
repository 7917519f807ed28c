#pragma once
// The clickable 3D set of the creation scene: one scene model whose four
// pickable parts stand for the four bodies, and a small marker model that
// stands over the part under the mouse. It keeps no game logic: the scene
// asks which part is under the mouse (Pick) and lets the hovered part
// animate (Hover).
#include "engine/VLMath.h"
#include "engine/VLSceneModel.h"
#include "engine/lwPrimitive.h"

#include <cstdint>
#include <memory>

namespace Vexlor {
class VLInterfaceMgr;
}

class CCreateChaBackdrop {
public:
    static constexpr int kPartCount = 5;
    static constexpr int kPickCount = 4;

    void SetSystem(Vexlor::VLInterfaceMgr* system) { m_pSystem = system; }
    // The scene model ".\model\scene\<file>"; false when a part node is
    // missing or the file cannot be read.
    bool Load(const char* file);
    // The marker model and where it stands over the part at each pick
    // position.
    bool LoadMarker(const char* file, const D3DXVECTOR3 (&offsets)[kPickCount]);
    void FrameMove();
    void Render();
    // Pose 2 and the marker for the part under the screen point, pose 1 for
    // the others.
    void Hover(int x, int y);
    // The pick position 0..3 of the part under the screen point, or -1.
    int Pick(int x, int y);

    bool IsLoaded() const { return m_nLoaded != 0; }
    Vexlor::VLSceneModel* GetModel() { return m_pModel.get(); }
    Vexlor::VLSceneNode* GetPart(int index) const
    {
        return index >= 0 && index < kPartCount ? m_pParts[index] : nullptr;
    }
    bool IsMarkerShown() const { return m_pMarker && m_pMarker->GetState(Vexlor::lwPrimitive::kStateVisible); }
    const D3DXMATRIX& GetMarkerMatrix() const { return m_MarkerMatrix; }

private:
    bool _FindParts();
    void _PlayAnimTable();
    void _PickRay(int x, int y, D3DXVECTOR3* origin, D3DXVECTOR3* direction) const;
    bool _IsHit(int pickPos, const D3DXVECTOR3& origin, const D3DXVECTOR3& direction) const;
    void _HideMarker();

    int32_t m_nLoaded = 0;
    Vexlor::VLInterfaceMgr* m_pSystem = nullptr;
    std::unique_ptr<Vexlor::VLSceneModel> m_pModel;
    std::unique_ptr<Vexlor::lwPrimitive> m_pMarker;
    D3DXMATRIX m_MarkerMatrix;
    int32_t m_nPartCount = 0;
    int32_t m_nPickCount = 0;
    Vexlor::VLSceneNode* m_pParts[kPartCount] = {};
    int32_t m_PickOrder[kPickCount] = {};
    D3DXVECTOR3 m_MarkerOffsets[kPickCount];
};
