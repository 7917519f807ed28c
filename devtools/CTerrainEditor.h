#pragma once
// The in-game terrain editor (editor mode): while it is on, the application
// hands it the mouse before the scene, its key handler runs on every key
// press and it draws over the scene.
#include <cstdint>

class CTerrainEditor {
public:
    // A fresh state, editor off; also at every map switch.
    void Init(int mapId)
    {
        m_nInitMap = mapId;
        m_bEnable = false;
        m_nPreviewType = 0;
    }
    bool IsEnable() const { return m_bEnable; }
    void SetEnable(bool on) { m_bEnable = on; }
    // While a placement preview is set the wheel turns it instead of zooming.
    int GetPreviewType() const { return m_nPreviewType; }

    // FIXME: the editor's tools are not built yet; until then its input
    // entries only count what reached them and take nothing.
    bool OnMouseDown(int /*button*/) { return ++m_nMouseDowns, false; }
    bool OnMouseUp(int /*button*/) { return ++m_nMouseUps, false; }
    bool OnMouseMove(int /*dx*/, int /*dy*/) { return ++m_nMouseMoves, false; }
    bool OnMouseWheel(int /*delta*/) { return ++m_nWheels, false; }
    void OnKeyDown() { ++m_nKeyDowns; }
    void HandleHeldKeys() { ++m_nHeldKeys; }
    void FrameMove(uint32_t /*tick*/) {}
    void Render() {}

    int m_nInitMap = 0;
    bool m_bEnable = false;
    int m_nPreviewType = 0;
    int m_nMouseDowns = 0;
    int m_nMouseUps = 0;
    int m_nMouseMoves = 0;
    int m_nWheels = 0;
    int m_nKeyDowns = 0;
    int m_nHeldKeys = 0;
};

inline CTerrainEditor g_TerrainEditor;
