#pragma once
// The in-game terrain editor (editor mode only). While it is on, the
// application hands it the mouse before the scene and its key handler runs
// on every key press; it paints textures, colours, heights, smoothing,
// regions, islands and block flags straight into the current scene's map
// (in memory only: nothing here writes a map back) and draws its cursor,
// region and grid views over the scene. Its per-frame update, which runs in
// every frame of editor mode, also shows the frame statistics (written to
// fps.log too) and a census of the scene's characters by type.
//
// Coordinates: a tile is one metre; the cursor is a vertex in tiles, the
// picked point comes in metres. Main thread only.
#include "engine/VLMath.h"

#include <cstdint>
#include <cstdio>
#include <memory>

namespace Vexlor {
class VLMap;
class VLSceneObject;
class VLTile;
} // namespace Vexlor

class CCharacter;
class CGameScene;

class CTerrainEditor {
public:
    static constexpr uint32_t kDefaultColor = 0xff59a89e;
    static constexpr int kMaxRegion = 16;
    static constexpr int kMaxIsland = 200;
    static constexpr int kNoIsland = 201;
    static constexpr int kCensusTypes = 1000;

    // Opens ".\log\fps.log" for the statistics, emptying it.
    CTerrainEditor();
    ~CTerrainEditor();
    CTerrainEditor(const CTerrainEditor&) = delete;
    CTerrainEditor& operator=(const CTerrainEditor&) = delete;

    // A fresh state, editor off; also at every map switch.
    void Init();
    // Outside editor mode switching on does nothing at all.
    void SetEnable(int on);
    bool IsEnable() const { return m_bEnable != 0; }
    Vexlor::VLMap* GetMap() const;
    CGameScene* GetScene() const;

    // Setters of the map editor panel.
    void SetTexture(bool select, int texture) { m_nTexture = select ? texture : 0; }
    void SetRegion(int index);
    void ClearRegion() { m_btRegionIndex = 0; }
    void SetIslandIndex(int index);
    void ClearIsland() { m_btIslandIndex = kNoIsland; }
    void SetEraseAttrib(bool erase) { m_bEraseAttrib = erase; }
    uint32_t GetColor() const { return m_dwColor; }
    void SetColor(uint32_t argb) { m_dwColor = argb; }
    void SetWireFrame(int on);
    // While a placement preview is set the wheel turns it instead of zooming.
    int GetPreviewType() const { return m_nPreviewType; }

    // Input handed over by the application while the editor is on (the key
    // handler on every key press). Mouse down returns 1 when a copy was
    // placed.
    int OnMouseDown(int button);
    int OnMouseUp(int button);
    void OnMouseMove(int dx, int dy);
    bool OnMouseWheel(int delta);
    void OnKeyDown();
    void HandleHeldKeys() {}
    // Each frame of editor mode: the statistics, then the census.
    void FrameMove(uint32_t tick);
    // Right after the scene's Render, every frame.
    void Render();

    void UpdateStatistics(uint32_t tick);
    void UpdateCensus();

    // Brushes, at the cursor vertex (texture, colour, height) or the picked
    // point (soft colour, smoothing, block flag).
    void PaintTexture();
    void PaintColor();
    void PaintSoftColor();
    void ModifyHeight(float amount, float level);
    void Smooth(int x, int y, int rx, int ry, float step);
    void PaintTileAttrib();
    void SetBlock(int flag);
    void MarkLandRegion();
    // Works out the cursor vertex from the picked point; the brushes use it
    // until the next frame.
    void UpdateCursor();

    // Panel and console settings, written directly.
    int m_nObjKind = 0;
    int m_bModifyHeight = 0;
    int m_nBrushSize = 1;
    int m_nTexture = 0;
    int m_nCursorX = -1;
    int m_nCursorY = -1;
    int m_bEnabledAlpha = 1;
    int m_bGridView = 0;
    bool m_bSmooth = false;
    int m_nPreviewType = 0;
    int m_nPreviewIndex = 0;
    int m_nBrushValue = 60;
    bool m_bColorMode = false;
    bool m_bSoftColor = false;
    int m_bEnable = 0;
    Vexlor::VLSceneObject* m_pHoverObj = nullptr;
    CCharacter* m_pHoverCha = nullptr;
    uint32_t m_dwColor = kDefaultColor;
    int m_nSmoothRect[4] = {};
    float m_fSmoothTarget = 0.0f;
    int m_bHoverLock = 0;
    uint8_t m_btRegionIndex = 0;
    uint8_t m_btIslandIndex = kNoIsland;
    bool m_bEraseAttrib = false;

private:
    void DelTexture();
    void AddTexture(uint8_t texture);
    // The tiles of the square brush around the cursor: one tile for brush 1,
    // x-1..x by y-1..y for 2, x-2..x+1 by y-2..y+1 for 3.
    template <typename Step>
    void _ForBrushTiles(Step step, bool stopAtMissing);
    bool CalcSmoothArea(int x, int y, int rx, int ry);
    void RenderGridView();
    void RenderRegionView(Vexlor::VLMap& map);
    void RenderCursor(int tiles, int firstX, int firstY);
    void RenderTileQuad(int x, int y);
    void RenderRegionQuad(int x, int y, int region);
    void _DrawQuad(int x, int y, uint32_t argb);
    void _SetRenderState();
    float _PickX() const;
    float _PickY() const;

    struct FileCloser {
        void operator()(FILE* file) const;
    };
    std::unique_ptr<FILE, FileCloser> m_pStatLog;
    uint32_t m_dwLastRefresh = 0;
};

extern CTerrainEditor g_TerrainEditor;
