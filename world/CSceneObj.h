#pragma once
// A static object of the map (a house, a tree, a lamp): an engine object
// model placed as a scene node. The scene keeps them in lists by kind; kind 1
// objects carry the seat and lean points of the world, kind 3 are lights.
//
// Drawing culls part by part against the view volume: a part whose box has
// no corner inside the volume is left out (the exact edge test runs only
// when the scene's cull mode asks for it), and each part keeps its last
// inside corner so that a visible part usually costs one corner test.
//
// A light object (record type 3) colours the ground tiles within its range
// every frame, most at its centre, and may follow a character, an item or an
// effect. Parts listed as see-through in the record fade while the ray from
// the camera to the player meets the object.
#include "engine/VLSceneObject.h"
#include "world/CSceneNode.h"
#include "world/SceneLight.h"

#include <cstdint>

class CSceneObj : public Vexlor::VLSceneObject, public CSceneNode, public SceneLight {
public:
    // Opacity change of the see-through parts per frame.
    static constexpr float kFadeStep = 0.012f;

    CSceneObj() = default;

    // The node's type id: the object record the scene made it from.
    using CSceneNode::GetTypeID;

    // The helper meshes (seat, lean and light markers) drawn for the editors.
    void ShowHelperMesh(bool show) { m_bShowHelperMesh = show; }
    bool IsShowHelperMesh() const { return m_bShowHelperMesh; }

    // Loads the record's model; false (logged on "scene") without a record
    // or when the model does not load.
    bool Create(int typeId, int parameter) override;
    // The record's light: type 3 a point light that colours tiles, type 4
    // an ambient colour; other types change nothing.
    void InitLight(int typeId);
    void SetFlag(int nFlag) { flag = nFlag; }
    int GetFlag() const { return flag; }

    // ---- scene frame and drawing ----
    // Re-reads the ground height every frame.
    void FrameMove(uint32_t tick) override;
    void Render() override;
    // Per-part culling; on at construction.
    void SetCulling(bool on) { m_nCulling = on ? 1 : 0; }
    // The environment-sound slot the object plays in; -1 none.
    int GetEnvSoundSlot() const { return m_nEnvSoundSlot; }
    void SetEnvSoundSlot(int slot) { m_nEnvSoundSlot = slot; }

    // ---- light and tiles ----
    // Metres; where the object and its light stand.
    const D3DXVECTOR3& GetLightPos() const { return objPos; }
    // An SL_LIGHT light moves with its followed node (a node that does not
    // exist leaves it as it was) and colours the tiles around it.
    void UpdateLightPos();
    // Tiles within the tile range of the position take the tile colour
    // added to their base colour; needs a map.
    void ColourTiles(const D3DXVECTOR3* position);
    // Clears the colouring, one tile wider on every side.
    void ClearTileColor();
    // The base colour of the tile under the object; 0 without a tile.
    uint32_t GetTileColor() const;
    // A light object follows a node (kind 3: an effect); -1, -1 for none.
    void Follow(int kind, int poolId)
    {
        followKind = kind;
        followId = poolId;
    }
    int GetFollowKind() const { return followKind; }
    int GetFollowID() const { return followId; }

    // ---- see-through and culling tests ----
    // Fades the record's see-through parts toward the record's opacity while
    // the ray meets the object and back to 1 afterwards; true when the
    // opacity changed.
    bool UpdateTransparent(const D3DXVECTOR3* rayOrigin, const D3DXVECTOR3* rayDir);
    float GetFadeOpacity() const { return m_fOpacity; }
    bool IsFading() const { return m_nFading != 0; }
    // Whether a corner of the box lies inside the view volume; the cached
    // corner is tried first and takes the inside one.
    bool IsBoxSeenFast(const D3DXVECTOR3& boxMin, const D3DXVECTOR3& boxMax, int& cachedCorner);
    // The same, and with no corner inside whether an edge of the box crosses
    // a face of the volume.
    bool IsBoxSeen(const D3DXVECTOR3& boxMin, const D3DXVECTOR3& boxMax, int& cachedCorner);

    // ---- kind ----
    // The kind (0..6) the scene gives the object from its record; the scene's
    // kind lists follow the object's validity.
    void SetKind(int kind) { m_nKind = kind; }
    int GetKind() const { return m_nKind; }

protected:
    // A valid object shows; an invalid one ends its links. Both tell the
    // scene's kind lists.
    void _SetValid(bool valid) override;
    void _UpdateYaw() override;
    void _UpdatePitch() override;
    void _UpdateRoll() override;
    void _UpdatePos() override;
    void _UpdateXY() override;

private:
    void _RenderCulled();
    bool _IsPartSeen(int index);
    void _ApplyFade(const struct CSceneObjInfo& info);

    bool m_bShowHelperMesh = false;
    int m_nEnvSoundSlot = -1;
    int m_nKind = 0;
    float m_fGroundHeight = 0.0f;
    int m_nCulling = 1;
    int m_nFading = 0;
    float m_fOpacity = 1.0f;
};
