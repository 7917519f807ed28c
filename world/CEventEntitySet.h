#pragma once
// The map events of a scene (portals, chests, signs), made and ended with
// the scene.
class CGameScene;

class CEventEntitySet {
public:
    explicit CEventEntitySet(CGameScene* scene) : m_pScene(scene) {}

    CGameScene* GetScene() const { return m_pScene; }
    // Ends every event of the scene.
    void Clear() {}

private:
    CGameScene* m_pScene;
};
