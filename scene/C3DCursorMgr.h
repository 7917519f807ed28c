#pragma once
// The two 3D ground cursors of the application (the selection cursor and
// the skill-area circle), bound to the current scene by every scene's
// initialisation and let go by its clear.
class CGameScene;

class C3DCursorMgr {
public:
    // Binds both cursors to the scene.
    void Init(CGameScene* scene) { m_pScene = scene; }
    // Releases what the cursors took from the scene.
    void Clear() { m_pScene = nullptr; }
    CGameScene* GetScene() const { return m_pScene; }

private:
    CGameScene* m_pScene = nullptr;
};
