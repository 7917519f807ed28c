#pragma once
// The larger map in the big map form's 3D control: a scrollable grid of
// 32-pixel map pictures (125 cm a pixel) in which only what the player has
// explored shows (the explored-area mask, scene/CMapMask.h), the main
// character's arrow, the map's title and a line of coordinates. The explored
// area's edge fades over one picture. It opens when the explored-area
// message has been applied and closes with the big map form.
#include "base/CPackFile.h"
#include "scene/CMapIcon.h"
#include "scene/CSMallWnd.h"

#include <memory>
#include <string>
#include <vector>

class CLargerMap : public CSMallWnd {
public:
    static constexpr int kPictureSize = 500;
    static constexpr int kCellPixels = 32;
    static constexpr int kTileCm = 4000;
    static constexpr int kCmPerPixel = 125;
    static constexpr int kMaxCentre = 409600;
    static constexpr uint32_t kScrollMs = 100;
    // Pieces a side of a cell that fades into the ground.
    static constexpr int kFadeSteps = 8;

    // Also deletes the explored-area mask when it still exists.
    ~CLargerMap() override;

    // The sea picture, the icons, the grid, the pack and, for a scene with
    // a map, an empty mask when there is none. Stays hidden.
    void Init() override;
    // Scrolling by the mouse, the explored cells, the arrow, title and
    // coordinates.
    void RenderWnd() override;
    void RenderFrame() override {}

    // Shows the map around the main character (only with a mask, a scene
    // and a main character), or hides it and lets go of its pictures.
    void Show(bool show);
    // Re-centres the grid on the world point (cm), clamped to the map.
    void LoadTiles(int x, int y);
    // The title of the known maps; any other name keeps the title.
    void SetTitle(const char* terrainName);

    int GetColumns() const { return m_nColumns; }
    int GetRows() const { return m_nRows; }
    int GetGridX() const { return m_nGridX; }
    int GetGridY() const { return m_nGridY; }
    int GetCentreX() const { return m_nCentreX; }
    int GetCentreY() const { return m_nCentreY; }
    float GetExplored() const { return m_fExplored; }
    const std::string& GetTitle() const { return m_strTitle; }
    // Corner (row, column) of the grid's fog: 0 hides, white shows.
    uint32_t GetCornerColour(int row, int column) const;
    IDirect3DBaseTexture8* GetCellTexture(int row, int column) const;
    const CPackFile* GetPack() const { return m_pPack.get(); }
    IDirect3DBaseTexture8* GetSeaTexture() const { return m_pSeaTex.get(); }

private:
    // A cell shows its own picture, the shared sea, or nothing.
    struct Cell {
        Vexlor::lwTexPtr pOwn;
        IDirect3DBaseTexture8* pShown = nullptr;
    };

    size_t _CornerIndex(int row, int column) const;
    void _LightCorners(int row, int column);
    void _LoadCell(Cell& cell, int tileX, int tileY);
    void _Scroll();
    void _RenderCells();
    void _RenderCell(const std::array<int, 4>& rect, const std::array<uint32_t, 4>& corners,
                     IDirect3DBaseTexture8* texture);
    void _RenderArrow(const CCharacter* mainCha);
    void _RenderTexts();

    std::vector<Cell> m_Tiles;
    int m_nColumns = 0;
    int m_nRows = 0;
    MapQuad m_WndQuad = MakeMapQuad(0.0f, 0.0f, 0.0f, 0.0f);
    MapQuad m_TileQuad = MakeMapQuad(0.0f, 0.0f, 64.0f, 64.0f);
    std::vector<std::array<int, 4>> m_CellRects;
    std::vector<uint32_t> m_CornerColours;
    int m_nGridX = 0;
    int m_nGridY = 0;
    Vexlor::lwTexPtr m_pSeaTex;
    CMapIcon m_Icon;
    std::unique_ptr<CPackFile> m_pPack;
    std::string m_strTitle;
    float m_fExplored = 0.0f;
    int m_nCentreX = 0;
    int m_nCentreY = 0;
    int m_nOpenX = 0;
    int m_nOpenY = 0;
    uint32_t m_dwLastScroll = 0;
};
