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
    // FIXME: map events come with their own issue; until then there is no
    // name to draw.
    void RenderNames() {}

private:
    CGameScene* m_pScene;
};
