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
#include "platform/Path.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace Vexlor {
class VLMap;
class VLSceneObject;
class VLTile;
} // namespace Vexlor

class CCharacter;
class CGameScene;
class CSceneNode;
class CSceneObj;

class CTerrainEditor {
public:
    static constexpr uint32_t kDefaultColor = 0xff59a89e;
    static constexpr int kMaxRegion = 16;
    static constexpr int kMaxIsland = 200;
    static constexpr int kNoIsland = 201;
    static constexpr int kCensusTypes = 1000;
    // Kinds of the placement preview.
    static constexpr int kKindCha = 0;
    static constexpr int kKindSceneObj = 1;
    static constexpr int kKindEffect = 4;
    // Kinds of a sampled object surface.
    static constexpr uint8_t kSurfaceNone = 0;
    static constexpr uint8_t kSurfaceTerrain = 1;
    static constexpr uint8_t kSurfaceBlock = 2;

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

    // The panel's tree chose a type to place (select) or let it go: the old
    // preview node is dropped, and a new one made in the current scene.
    void SelectCha(bool select, int typeId);
    void SelectSceneObj(bool select, int typeId);
    void SelectEffect(bool select, int effectId);
    // The main character plays the pose, as the panel's pose cells ask.
    void PlayPose(int pose);
    // Part slot 0..4 of the main character (not a ship) takes the next model
    // of its range, which is returned (0 for none); the counters are shared
    // by the whole process.
    int ChangePart(int slot);
    CCharacter* GetHoverCha() const;
    Vexlor::VLSceneObject* GetHoverObj() const { return m_pHoverObj; }

    // F9: the object's helper meshes into the map's cells under it and into
    // "height.txt". 0 without an object, a map or a bounding box.
    int BuildObjHeight(Vexlor::VLSceneObject* obj);
    // The footprint's cells, sampled; false without a helper object or box.
    bool SampleObjSurface(Vexlor::VLSceneObject& obj);
    // The footprint of the last sampling: first tile and size in tiles; the
    // cell raster has twice as many columns and rows.
    struct Footprint {
        int x0 = 0;
        int y0 = 0;
        int w = 0;
        int h = 0;
        int Columns() const { return 2 * w; }
        int Rows() const { return 2 * h; }
    };
    const Footprint& GetFootprint() const { return m_Footprint; }
    uint8_t GetCellKind(int row, int column) const { return m_CellKinds[size_t(row * m_Footprint.Columns() + column)]; }
    float GetCellHeight(int row, int column) const
    {
        return m_CellHeights[size_t(row * m_Footprint.Columns() + column)];
    }

    // Input handed over by the application while the editor is on (the key
    // handler on every key press). Mouse down returns 1 when a copy was
    // placed.
    int OnMouseDown(int button);
    int OnMouseUp(int button);
    void OnMouseMove(int dx, int dy);
    bool OnMouseWheel(int delta);
    void OnKeyDown();
    // The held keys move, turn and raise the hovered object, or else the
    // hovered character, and change the brush value.
    void HandleHeldKeys();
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
    void _PickedCentimetres(int* x, int* y) const;
    void _SelectObject(bool select, int typeId, int kind);
    // The preview node in the array of the preview's kind, or null.
    CSceneNode* _GetPreviewNode() const;
    void _UpdatePreview();
    void _UpdateHover();
    void _FrameMoveObjects();
    // Left click with a preview: a copy at the picked point. Always 1.
    int _PlaceCopy();
    CSceneObj* _HoverSceneObj() const;
    void _MoveHovered(int dx, int dy);
    // Delete, H, U and G; false for any other key.
    bool _OnObjectKey();
    void _OnBuildKey();
    bool _SampleFootprint(Vexlor::VLSceneObject& obj);
    void _SizeSampleBuffers();
    void _WriteHeightFile() const;
    void _StoreSamples(Vexlor::VLMap& map);

    platform::FilePtr m_pStatLog;
    uint32_t m_dwLastRefresh = 0;
    // Sample buffers of the height build: they only grow, and are cleared
    // at each run.
    std::vector<uint8_t> m_CellKinds;
    std::vector<float> m_CellHeights;
    std::vector<uint8_t> m_CornerKinds;
    std::vector<float> m_CornerHeights;
    Footprint m_Footprint;
};

// What a ray straight down from the point meets first among the object's
// helper meshes: kSurfaceBlock, kSurfaceTerrain (also over a lower block
// hit) or kSurfaceNone; the hit point goes to hit.
int PickObjSurface(Vexlor::VLSceneObject& obj, const D3DXVECTOR3& from, D3DXVECTOR3* hit);

extern CTerrainEditor g_TerrainEditor;
