#pragma once
// A static object of the map (a house, a tree, a lamp): an engine object
// model placed as a scene node. The scene keeps them in lists by kind; kind 1
// objects carry the seat and lean points of the world.
#include "engine/VLSceneObject.h"
#include "world/CSceneNode.h"

class CSceneObj : public Vexlor::VLSceneObject, public CSceneNode {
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

protected:
    void _UpdateYaw() override;
    void _UpdatePitch() override;
    void _UpdateRoll() override;
    void _UpdatePos() override;
    void _UpdateXY() override;

private:
    bool m_bShowHelperMesh = false;
};
