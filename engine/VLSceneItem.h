#pragma once
// An item model in the world: one ".lgo" part with its dummies, an optional
// default animation (a turn about z, played as pose 0), its placement and
// its opacity. An item attached to a character follows the character's
// dummy: the character sets its matrix at each of its frame steps.
#include "engine/lwMatrixCtrl.h"
#include "engine/lwPoseCtrl.h"
#include "engine/lwPrimitive.h"

#include <string>

namespace Vexlor {

class VLCharacter;

class VLSceneItem {
public:
    VLSceneItem() = default;
    virtual ~VLSceneItem();
    VLSceneItem(const VLSceneItem&) = delete;
    VLSceneItem& operator=(const VLSceneItem&) = delete;

    // Loads "model/<file>"; flag is accepted as callers pass it. -1 on
    // failure (the item then holds nothing), 0 on success.
    long Load(const char* file, int flag);
    void Destroy();
    bool IsLoaded() const { return m_loaded; }

    // Pose 0 is the default animation, when the file has one.
    lwPoseCtrl* GetPoseCtrl() { return &m_poses; }
    long PlayDefaultAnimation();
    // obj is accepted as callers pass it; the item has one object.
    long PlayObjImpPose(int obj, uint32_t pose, uint32_t type, float frame, float velocity);
    // The default animation's matrix at the current frame (identity without
    // one).
    void GetAnimMatrix(D3DXMATRIX* out) const;
    // The animation's matrix times the model matrix: where the item is
    // drawn, and so where the mouse finds it.
    void GetWorldMatrix(D3DXMATRIX* out) const;

    // The model matrix x the dummy's offset; negative without the dummy.
    long GetObjDummyRunTimeMatrix(D3DXMATRIX* out, int dummy) const;
    lwPrimitive* GetPrimitive() { return m_loaded ? &m_primitive : nullptr; }
    lwMatrixCtrl* GetMatrixCtrl() { return &m_matrix; }

    void SetOpacity(float opacity) { m_primitive.SetOpacity(opacity); }
    float GetOpacity() const { return m_primitive.GetOpacity(); }
    void SetMaterial(const D3DCOLORVALUE& colour) { m_primitive.SetMaterialColour(colour); }
    void SetTextureLOD(int level) { m_textureLod = level; }

    void FrameMove();
    void Render();
    // 0 and the distance along the ray on a hit, -1 on a miss.
    long HitTestPrimitive(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, float* distance) const;

    // The character carrying the item (null: none); the character keeps it.
    VLCharacter* GetLinkOwner() const { return m_owner; }
    void SetLinkOwner(VLCharacter* owner) { m_owner = owner; }

private:
    bool m_loaded = false;
    lwPrimitive m_primitive;
    lwPoseCtrl m_poses;
    lwMatrixCtrl m_matrix;
    VLCharacter* m_owner = nullptr;
    int m_textureLod = 0;
};

} // namespace Vexlor
