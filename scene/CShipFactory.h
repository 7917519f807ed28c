#pragma once
// The world scene's two shipyard windows: the ship building form and the
// NPC ship list, made and bound with the scene and deleted with it.
#include "scene/NpcShipForm.h"
#include "scene/ShipBuildForm.h"

class CGameScene;

class CShipFactory {
public:
    explicit CShipFactory(CGameScene* scene)
    {
        (void)m_BuildForm.Init(scene);
        (void)m_NpcForm.Init(scene);
    }

    ShipBuildForm& GetBuildForm() { return m_BuildForm; }
    NpcShipForm& GetNpcForm() { return m_NpcForm; }

    // Each frame of the world scene.
    void FrameMove() { m_BuildForm.FrameMove(); }
    // A left press into the world closes the NPC ship list.
    void CloseNpcList() { m_NpcForm.Close(); }

private:
    ShipBuildForm m_BuildForm;
    NpcShipForm m_NpcForm;
};
