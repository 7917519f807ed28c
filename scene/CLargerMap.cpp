/*
 * Keeps a grid of map pictures centred on a world point and draws it with the unexplored part
 * faded out. Init sizes the grid and must run first; Show(true) then notes where the map opened
 * and calls LoadTiles, which fills the pictures, the screen rectangles and the corner colours.
 * RenderWnd scrolls by calling LoadTiles again, then draws cells, arrow and texts from that state.
 * Pictures and rectangles share one row-by-row index, and the explored area comes from the global
 * g_pMapMask.
 */
#include "scene/CLargerMap.h"

#include "app/CGameApp.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "engine/VLDevice.h"
#include "platform/Path.h"
#include "scene/CGameScene.h"
#include "scene/CMapMask.h"
#include "world/CCharacter.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr int kTextCoordinates = 394;
// The screen point scrolling is measured from: the middle of 800 x 600.
constexpr int kScrollOriginX = 400;
constexpr int kScrollOriginY = 300;
// Centimetres the view moves in one scroll step for each pixel between the mouse and the origin:
// 100 pixels to the right is 5000 cm, or 40 map pixels at 125 cm each.
constexpr int kScrollCmPerPixel = 50;
constexpr uint32_t kMouseLeftPress = 1;
constexpr uint32_t kMouseRightPress = 4;

// Terrain names and the text ids of their titles. SetTitle looks a name up here by exact,
// case-sensitive comparison.
const struct {
    const char* terrain;
    int text;
} kTitles[] = {{"garner", 56}, {"darkblue", 58}, {"eastgoaf", 396}, {"lonetower", 397}, {"magicsea", 57}};

// The colour at (u, v) of a quad whose corners (top-left, top-right,
// bottom-right, bottom-left) have these colours: white, with the corners'
// alpha blended, so that the ground shows through by that alpha and the
// picture keeps its own colours instead of darkening on the way.
uint32_t FadeColour(const std::array<uint32_t, 4>& corners, float u, float v)
{
    const auto alpha = [&](size_t k) { return static_cast<float>(corners[k] >> 24); };
    // Blends along the top and bottom edges by u, then between the two by v. With alpha 255 on the
    // left corners and 0 on the right ones, u = 0.0625 gives 239.06 on both edges, so the result
    // is 239 for each v.
    const float top = alpha(0) + (alpha(1) - alpha(0)) * u;
    const float bottom = alpha(3) + (alpha(2) - alpha(3)) * u;
    // Adding 0.5 rounds to the nearest whole alpha. The cast covers the whole sum before the shift
    // moves it into the top byte.
    return static_cast<uint32_t>(top + (bottom - top) * v + 0.5f) << 24 | 0x00FFFFFFu;
}

} // namespace

CLargerMap::~CLargerMap() { g_pMapMask.reset(); }

void CLargerMap::Init()
{
    m_pSeaTex = LoadMapSeaTexture();
    m_WndQuad = MakeMapQuad(static_cast<float>(m_nLeft), static_cast<float>(m_nTop), static_cast<float>(m_nRight),
                            static_cast<float>(m_nBottom));
    m_TileQuad = MakeMapQuad(0.0f, 0.0f, 64.0f, 64.0f);
    m_Icon.Init();

    // One extra column makes up for the division rounding down and one for the shift within a
    // tile. A window 500 pixels wide gets 15 + 2 = 17 columns, 544 pixels; the grid's left edge
    // then lies between -37 and -6 and its right edge between 507 and 538, so no gap opens at
    // either side.
    m_nColumns = std::max(0, (m_nRight - m_nLeft) / kCellPixels + 2);
    m_nRows = std::max(0, (m_nBottom - m_nTop) / kCellPixels + 2);
    m_Tiles = std::vector<Cell>(static_cast<size_t>(m_nColumns) * static_cast<size_t>(m_nRows));
    // Rectangles must stay as many as the tiles, since both are read with the same index. Corners
    // need one more column and row than cells.
    m_CellRects.assign(m_Tiles.size(), {0, 0, 0, 0});
    m_CornerColours.assign(static_cast<size_t>(m_nColumns + 1) * static_cast<size_t>(m_nRows + 1), 0);

    m_pScene = CGameApp::GetCurScene();
    m_pPack = LoadMapPack(m_pScene);
    // An existing mask is kept, together with the area already explored in it.
    if (!g_pMapMask && m_pScene && m_pScene->GetTerrain())
        g_pMapMask = std::make_unique<CMapMask>();
    m_bVisible = 0;
}

void CLargerMap::Show(bool show)
{
    // A repeated Show(true) therefore neither re-centres a scrolled map nor changes the point a
    // right press returns to.
    if (show == (m_bVisible != 0))
        return;
    if (!show) {
        m_bVisible = 0;
        for (Cell& cell : m_Tiles) {
            cell.pOwn.reset();
            // pShown may point at the picture pOwn has just released, so the two are cleared
            // together.
            cell.pShown = nullptr;
        }
        std::fill(m_CornerColours.begin(), m_CornerColours.end(), 0);
        return;
    }
    const CCharacter* mainCha = CGameScene::GetMainCha();
    if (!g_pMapMask || !CGameApp::GetCurScene() || !mainCha)
        return;
    // The opening point is kept apart from the centre, which scrolling changes.
    m_nOpenX = mainCha->GetCurX();
    m_nOpenY = mainCha->GetCurY();
    LoadTiles(m_nOpenX, m_nOpenY);
    m_bVisible = 1;
}

size_t CLargerMap::_CornerIndex(int row, int column) const
{
    return static_cast<size_t>(row * m_nColumns + column + 1);
}

uint32_t CLargerMap::GetCornerColour(int row, int column) const
{
    // The index means nothing for a negative row or column, so it is used only after both have
    // been tested.
    const size_t index = _CornerIndex(row, column);
    return row >= 0 && column >= 0 && index < m_CornerColours.size() ? m_CornerColours[index] : 0;
}

IDirect3DBaseTexture8* CLargerMap::GetCellTexture(int row, int column) const
{
    if (row < 0 || column < 0 || row >= m_nRows || column >= m_nColumns)
        return nullptr;
    return m_Tiles[static_cast<size_t>(row * m_nColumns + column)].pShown;
}

// An explored cell shows its own four corners and those of the cells right
// of and below it, so the explored edge fades across the next cell.
void CLargerMap::_LightCorners(int r, int c)
{
    // Corners outside the array are ignored, so cells at the grid's edge can be passed in like the
    // others.
    auto light = [&](int row, int column) {
        const size_t index = _CornerIndex(row, column);
        if (index < m_CornerColours.size())
            m_CornerColours[index] = kWhite;
    };
    light(r, c);
    light(r, c + 1);
    light(r + 1, c);
    light(r + 1, c + 1);
    // For a cell well inside the grid this lights a block of three by three corners: cell (3, 3)
    // lights rows 3 to 5 and columns 3 to 5. Cells (3, 3), (3, 4), (4, 3) and (4, 4) then show
    // whole, and the ones around them, with only some corners lit, fade.
    if (r < m_nRows - 1 && c < m_nColumns - 1) {
        light(r, c + 2);
        light(r + 1, c + 2);
    }
    if (r < m_nRows - 2) {
        light(r + 2, c);
        light(r + 2, c + 1);
        if (c < m_nColumns - 1)
            light(r + 2, c + 2);
    }
}

void CLargerMap::LoadTiles(int x, int y)
{
    // Clamping here keeps repeated scrolling from carrying the centre ever further past the map's
    // edge.
    x = std::clamp(x, 0, kMaxCentre);
    y = std::clamp(y, 0, kMaxCentre);
    m_nCentreX = x;
    m_nCentreY = y;
    // The centre's tile goes into the middle column. With 17 columns, x = 101000 lies in tile 25,
    // so the grid starts at tile 25 - 8 = 17.
    m_nGridX = x / kTileCm - m_nColumns / 2;
    m_nGridY = y / kTileCm - m_nRows / 2;
    const float fx = static_cast<float>(x % kTileCm) / static_cast<float>(kTileCm);
    const float fy = static_cast<float>(y % kTileCm) / static_cast<float>(kTileCm);
    // Shifts the grid so that the centre point, not its tile's corner, falls on the middle of the
    // window. For x = 101000 in a 500-pixel window the tile part is 0.25, or 8 pixels, and the
    // base is 250 - (256 + 8) = -14; column 8 starts at 242 and the point lies at 250.
    const int baseX = (m_nRight - m_nLeft) / 2 - ((m_nColumns / 2) * kCellPixels + static_cast<int>(fx * kCellPixels));
    const int baseY = (m_nBottom - m_nTop) / 2 - ((m_nRows / 2) * kCellPixels + static_cast<int>(fy * kCellPixels));
    m_pScene = CGameApp::GetCurScene();
    if (m_pScene)
        SetTitle(m_pScene->GetTerrainName().c_str());
    // The loop only ever lights corners, so those of the previous position must go first.
    std::fill(m_CornerColours.begin(), m_CornerColours.end(), 0);

    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nColumns; ++c) {
            const size_t i = static_cast<size_t>(r * m_nColumns + c);
            const int gx = m_nGridX + c;
            const int gy = m_nGridY + r;
            // Near the map's left or top edge the grid reaches below tile 0, where there is no
            // picture; with x = 0 and 17 columns it starts at -8.
            if (gx < 0 || gy < 0) {
                m_Tiles[i].pOwn.reset();
                m_Tiles[i].pShown = nullptr;
            } else {
                // One mask cell covers two by two pictures: tiles 34 and 35 both ask for mask
                // column 17.
                if (g_pMapMask && g_pMapMask->IsExplored(gx / 2, gy / 2))
                    _LightCorners(r, c);
                // Pictures are loaded for unexplored cells too, because a neighbour's light can
                // reach them and make them fade in.
                _LoadCell(m_Tiles[i], gx, gy);
            }
            const int left = m_nLeft + baseX + kCellPixels * c;
            const int top = m_nTop + baseY + kCellPixels * r;
            m_CellRects[i] = {left, top, left + kCellPixels, top + kCellPixels};
        }

    m_fExplored = 0.0f;
    const CMapMask* mask = g_pMapMask.get();
    // A mask without cells explores nothing.
    if (const uint64_t cells = mask ? mask->GetCellCount() : 0)
        m_fExplored = static_cast<float>(mask->CountExplored()) / static_cast<float>(cells) * 100.0f;
}

void CLargerMap::_LoadCell(Cell& cell, int tileX, int tileY)
{
    cell.pOwn.reset();
    // The sea stands in wherever the pack has no such tile or the picture file does not exist.
    cell.pShown = m_pSeaTex.get();
    if (m_pPack) {
        if (!m_pPack->HasMiniMapTile(tileX, tileY))
            return;
        m_pPack->LoadMiniMapTile(&cell.pOwn, tileX, tileY);
    } else {
        if (!m_pScene)
            return;
        const std::string file = MapTileFile(m_pScene->GetTerrainName(), tileX, tileY);
        if (!platform::PathExists(file))
            return;
        Vexlor::lwLoadTex(&cell.pOwn, nullptr, file.c_str(), nullptr, D3DFMT_A4R4G4B4);
    }
    // When the load brings nothing, this is null and _RenderCells skips the cell.
    cell.pShown = cell.pOwn.get();
}

void CLargerMap::SetTitle(const char* terrainName)
{
    for (const auto& title : kTitles)
        if (terrainName && std::strcmp(terrainName, title.terrain) == 0)
            m_strTitle = Text(title.text);
}

void CLargerMap::RenderWnd()
{
    const CCharacter* mainCha = CGameScene::GetMainCha();
    if (!mainCha || !g_pGameApp)
        return;
    // Scrolling comes before drawing, so the cells, arrow and coordinates of one frame share the
    // same centre.
    _Scroll();
    m_pScene = CGameApp::GetCurScene();
    SetMapWindowStates(m_pDevice, true);
    _RenderCells();
    m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    m_pDevice->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    m_pDevice->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    m_Icon.BeginRender();
    _RenderArrow(mainCha);
    _RenderTexts();
}

// A right press goes back to where the map opened; the left button moves
// the view towards the mouse, at most every 100 ms.
void CLargerMap::_Scroll()
{
    const uint32_t bits = g_pGameApp->GetMouseKeyBits();
    if (bits & kMouseRightPress) {
        LoadTiles(m_nOpenX, m_nOpenY);
        return;
    }
    const uint32_t now = CGameApp::GetCurTick();
    if (!(bits & kMouseLeftPress) && !CGameApp::IsMouseContinue(0))
        return;
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x60 it
    // is 112 ms.
    if (now - m_dwLastScroll < kScrollMs)
        return;
    m_dwLastScroll = now;
    m_nCentreX += (g_pGameApp->GetMouseX() - kScrollOriginX) * kScrollCmPerPixel;
    m_nCentreY += (g_pGameApp->GetMouseY() - kScrollOriginY) * kScrollCmPerPixel;
    LoadTiles(m_nCentreX, m_nCentreY);
}

void CLargerMap::_RenderCells()
{
    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nColumns; ++c) {
            const size_t i = static_cast<size_t>(r * m_nColumns + c);
            // Clockwise from the top left, the order FadeColour and the texture coordinates in
            // _RenderCell rely on.
            const std::array<uint32_t, 4> corners = {GetCornerColour(r, c), GetCornerColour(r, c + 1),
                                                     GetCornerColour(r + 1, c + 1), GetCornerColour(r + 1, c)};
            // The combined value is 0 only when all four corners are hidden; a single lit corner
            // is enough to draw the cell.
            if (!m_Tiles[i].pShown || (corners[0] | corners[1] | corners[2] | corners[3]) == 0)
                continue;
            _RenderCell(m_CellRects[i], corners, m_Tiles[i].pShown);
        }
}

// The device gives a triangle its first corner's colour, so a cell whose
// corners differ is drawn as kFadeSteps x kFadeSteps pieces, each with the
// alpha blended from the corners at its middle: the picture fades into the
// ground across the cell.
void CLargerMap::_RenderCell(const std::array<int, 4>& rect, const std::array<uint32_t, 4>& corners,
                             IDirect3DBaseTexture8* texture)
{
    const bool even = corners[0] == corners[1] && corners[0] == corners[2] && corners[0] == corners[3];
    // An evenly coloured cell needs one quad; a fading one takes 64, each 4 pixels wide in a
    // 32-pixel cell.
    const int steps = even ? 1 : kFadeSteps;
    const float width = static_cast<float>(rect[2] - rect[0]);
    const float height = static_cast<float>(rect[3] - rect[1]);
    for (int row = 0; row < steps; ++row)
        for (int column = 0; column < steps; ++column) {
            const float u0 = static_cast<float>(column) / static_cast<float>(steps);
            const float v0 = static_cast<float>(row) / static_cast<float>(steps);
            const float u1 = static_cast<float>(column + 1) / static_cast<float>(steps);
            const float v1 = static_cast<float>(row + 1) / static_cast<float>(steps);
            const float left = static_cast<float>(rect[0]);
            const float top = static_cast<float>(rect[1]);
            m_TileQuad = MakeMapQuad(left + u0 * width, top + v0 * height, left + u1 * width, top + v1 * height);
            const uint32_t colour = even ? corners[0] : FadeColour(corners, (u0 + u1) / 2.0f, (v0 + v1) / 2.0f);
            // Position and texture use the same fractions, so the pieces join into the undivided
            // picture.
            const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
            for (size_t k = 0; k < 4; ++k) {
                m_TileQuad[k].colour = colour;
                m_TileQuad[k].u = uv[k][0];
                m_TileQuad[k].v = uv[k][1];
            }
            DrawMapQuad(m_pDevice, m_TileQuad, texture);
        }
}

void CLargerMap::_RenderArrow(const CCharacter* mainCha)
{
    m_Icon.SetFrame(CMapIcon::kArrowFrame);
    // The distance from the view's centre in map pixels, counted from the window's middle. A
    // character 5000 cm right of the centre in a 500-pixel window stands at 40 + 250 = 290, so the
    // arrow moves away as the view scrolls.
    m_Icon.SetCenter((mainCha->GetCurX() - m_nCentreX) / kCmPerPixel + (m_nRight - m_nLeft) / 2,
                     (mainCha->GetCurY() - m_nCentreY) / kCmPerPixel + (m_nBottom - m_nTop) / 2, m_nLeft, m_nTop);
    m_Icon.SetSize(10, 20);
    m_Icon.UpdateQuad(mainCha->GetYaw());
    m_Icon.SetColor(kWhite);
    m_Icon.Render();
}

void CLargerMap::_RenderTexts()
{
    Vexlor::CVLFont& font = g_pGameApp->GetSmallFont();
    font.DrawTextShadow(m_strTitle.c_str(), m_nLeft + 60, m_nTop + 30, m_nLeft + 61, m_nTop + 31, 0xFF808000,
                        0xFFFFFF00);
    // The coordinates are those of the view's centre in metres, not the character's, so they
    // change with scrolling.
    const std::string line = FormatMessageText(Text(kTextCoordinates), m_nCentreX / 100, m_nCentreY / 100,
                                               static_cast<double>(m_fExplored));
    font.DrawTextShadow(line.c_str(), m_nLeft + 350, m_nTop + 30, m_nLeft + 351, m_nTop + 31, 0xFF808000,
                        0xFFFFFF00);
}
