#pragma once
// A static object of the map (a house, a tree, a lamp): an engine object
// model placed as a scene node. The scene keeps them in lists by kind; kind 1
// objects carry the seat and lean points of the world.
#include "engine/VLSceneObject.h"
#include "world/CSceneNode.h"
#include "world/SceneLight.h"

#include <cstdint>

class CSceneObj : public Vexlor::VLSceneObject, public CSceneNode, public SceneLight {
public:
    CSceneObj() = default;

    // The node's type id: the object record the scene made it from.
    using CSceneNode::GetTypeID;

    // The helper meshes (seat, lean and light markers) drawn for the editors.
    void ShowHelperMesh(bool show) { m_bShowHelperMesh = show; }
    bool IsShowHelperMesh() const { return m_bShowHelperMesh; }

    // FIXME: the object's light comes with the scene objects' issue; until
    // then its light stands at the object's position.
    D3DXVECTOR3 GetLightPos() const { return GetPos(); }

    // Filled by the kind's own loading.
    bool Create(int typeId, int parameter) override;

    // ---- scene frame and drawing ----
    void FrameMove(uint32_t) override { VLSceneObject::FrameMove(); }
    void Render() override { VLSceneObject::Render(); }
    // The environment-sound slot the object plays in; -1 none.
    int GetEnvSoundSlot() const { return m_nEnvSoundSlot; }
    void SetEnvSoundSlot(int slot) { m_nEnvSoundSlot = slot; }

    // FIXME: the light's following and tile colouring and the see-through
    // fade come with the scene objects' issue. Until then the light stays
    // where it is, the tiles keep their colour, the tile colour is the one
    // given, the fade keeps the last ray and the calls are counted.
    void UpdateLightPos() { ++m_nLightPosUpdates; }
    void ClearTileColor() { ++m_nTileColorClears; }
    int GetLightPosUpdates() const { return m_nLightPosUpdates; }
    int GetTileColorClears() const { return m_nTileColorClears; }
    void SetTileColor(uint32_t argb) { m_dwTileColor = argb; }
    uint32_t GetTileColor() const { return m_dwTileColor; }
    bool UpdateTransparent(const D3DXVECTOR3* rayOrigin, const D3DXVECTOR3* rayDir)
    {
        if (rayOrigin && rayDir) {
            m_vFadeRayOrigin = *rayOrigin;
            m_vFadeRayDir = *rayDir;
        }
        return false;
    }
    const D3DXVECTOR3& GetFadeRayOrigin() const { return m_vFadeRayOrigin; }

    // ---- kind and following ----
    // The kind (0..6) the scene gives the object from its record; the scene's
    // kind lists follow the object's validity.
    void SetKind(int kind) { m_nKind = kind; }
    int GetKind() const { return m_nKind; }
    // A light object follows a node (kind 3: an effect); -1, -1 for none.
    void Follow(int kind, int poolId)
    {
        m_nFollowKind = kind;
        m_nFollowID = poolId;
    }
    int GetFollowKind() const { return m_nFollowKind; }
    int GetFollowID() const { return m_nFollowID; }

protected:
    // Tells the scene: kind list change, and the object's end.
    void _SetValid(bool valid) override;
    void _UpdateYaw() override;
    void _UpdatePitch() override;
    void _UpdateRoll() override;
    void _UpdatePos() override;
    void _UpdateXY() override;

private:
    bool m_bShowHelperMesh = false;
    int m_nEnvSoundSlot = -1;
    int m_nLightPosUpdates = 0;
    int m_nTileColorClears = 0;
    uint32_t m_dwTileColor = 0xffffffff;
    D3DXVECTOR3 m_vFadeRayOrigin{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 m_vFadeRayDir{0.0f, 0.0f, 0.0f};
    int m_nKind = 0;
    int m_nFollowKind = -1;
    int m_nFollowID = -1;
};
