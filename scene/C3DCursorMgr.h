#pragma once
// The application's two 3D ground cursors, one of them current: the
// selection cursor (index 0, CRCursor) and the skill-area circle (index 1,
// CCircle3DCursor). The application makes them at start-up and destroys
// them at its end; every scene binds them to itself when it initialises and
// lets go of their scene objects when it clears. While the cursors are
// switched on, the current one follows the point it is given. Main thread
// only.
#include "engine/VLMath.h"
#include "scene/CursorObj.h"

#include <memory>

class CGameScene;

class C3DCursorMgr {
public:
    static constexpr int kCursors = 2;

    C3DCursorMgr();
    ~C3DCursorMgr();
    C3DCursorMgr(const C3DCursorMgr&) = delete;
    C3DCursorMgr& operator=(const C3DCursorMgr&) = delete;

    // Makes both cursors; the selection cursor is current.
    void Create();
    void Init(CGameScene* scene);
    void Clear();
    void Destroy();

    // The cursor of index 0 or 1 becomes current and shows, the previous one
    // hides; any other index, or the current one's, changes nothing.
    void Select(int index);
    // Switches the cursors on or off.
    void SetIsShow(bool show) { m_nIsShow = show ? 1 : 0; }
    bool IsShow() const { return m_nIsShow != 0; }
    // Moves the current cursor there while the cursors are on; a point
    // whose x is -1 stands for none.
    void SetPos(const D3DXVECTOR3& point);
    CursorObj* GetCursor() const { return m_pCurCursor; }
    // The point is forgotten (the player fell, the scene is cleared): no
    // cursor is drawn until the next SetPos.
    void ForgetPos() { m_bPlaced = false; }
    // A point was given since the last ForgetPos or Clear.
    bool IsPlaced() const { return m_bPlaced; }

private:
    int m_nIsShow = 0;
    bool m_bPlaced = false;
    CursorObj* m_pCurCursor = nullptr;
    std::unique_ptr<CursorObj> m_pCursors[kCursors];
};
