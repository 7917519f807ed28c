#include "gui/draw/CFramePic.h"

#include "engine/VLRender.h"
#include "gui/core/CGuiData.h"
#include "gui/draw/CGuiRender.h"
#include "tables/CRawDataSet.h"

#include <algorithm>
#include <cstdint>

namespace GUI {
namespace {

// Where each border piece lies in the border atlas: {piece, column, row}.
constexpr int kAtlas[8][3] = {
    {CFramePic::ppTopLeft, 0, 0},  {CFramePic::ppBottomLeft, 1, 0}, {CFramePic::ppBottomRight, 2, 0},
    {CFramePic::ppTopRight, 0, 1}, {CFramePic::ppTop, 1, 1},        {CFramePic::ppLeft, 2, 1},
    {CFramePic::ppBottom, 0, 2},   {CFramePic::ppRight, 1, 2},
};

uint32_t WhiteWithAlpha(uint8_t alpha) { return static_cast<uint32_t>(alpha) << 24 | 0x00FFFFFFu; }

// The scale that stretches one border cell over the side between the
// corners; 1.0 when the cell is as long as the side or longer.
float EdgeScale(int cell, int side)
{
    return cell > 0 && cell < side ? static_cast<float>(side - cell) / static_cast<float>(cell) : 1.0f;
}

// The tiles of one axis from `start` over `length` pixels that touch the
// screen's 0 .. screen (no screen: all of them).
struct TileSpan {
    int64_t first;
    int64_t end;
};

TileSpan VisibleTiles(int start, int length, int tile, int screen)
{
    TileSpan span{start, int64_t(start) + length};
    if (screen <= 0)
        return span;
    if (span.first < 0)
        span.first += (-span.first / tile) * tile;
    span.end = std::min<int64_t>(span.end, screen);
    return span;
}

} // namespace

CFramePic::CFramePic(CGuiData* pOwner)
    : m_pOwner(pOwner)
{
}

void CFramePic::Copy(const CFramePic& rhs)
{
    for (int i = 0; i < ppMax; ++i) {
        m_Pieces[i] = rhs.m_Pieces[i];
        m_nX[i] = rhs.m_nX[i];
        m_nY[i] = rhs.m_nY[i];
    }
    m_bTileCenter = rhs.m_bTileCenter;
    m_bBorder = rhs.m_bBorder;
}

bool CFramePic::SetImage(int piece, int texture, int x, int y, int w, int h)
{
    if (!_IsPiece(piece))
        return false;
    stGuiFrame& f = m_Pieces[piece];
    f.nX = x;
    f.nY = y;
    f.nWidth = w;
    f.nHeight = h;
    f.fScaleX = 1.0f;
    f.fScaleY = 1.0f;
    f.nTexture = texture;
    return true;
}

bool CFramePic::LoadImage(const char* file, int w, int h, int x, int y, const char* borderFile, int bw, int bh)
{
    const int texture = GetTextureID(file);
    if (texture != -1)
        SetImage(ppCenter, texture, x, y, w, h);
    if (!m_bBorder)
        return true;
    const int border = GetTextureID(borderFile);
    if (border == -1)
        return false;
    for (const auto& cell : kAtlas)
        SetImage(cell[0], border, cell[1] * bw, cell[2] * bh, bw, bh);
    return true;
}

void CFramePic::SetAlpha(uint8_t alpha)
{
    for (stGuiFrame& f : m_Pieces)
        f.dwColor = (f.dwColor & 0x00FFFFFFu) | static_cast<uint32_t>(alpha) << 24;
}

void CFramePic::Refresh()
{
    if (!m_pOwner)
        return;
    const int X = m_pOwner->GetX();
    const int Y = m_pOwner->GetY();
    const int X2 = m_pOwner->GetX2();
    const int Y2 = m_pOwner->GetY2();
    const int b = m_Pieces[ppLeft].nWidth;
    const int a = m_Pieces[ppLeft].nHeight;
    const float c = EdgeScale(b, m_pOwner->GetWidth());
    const float d = EdgeScale(a, m_pOwner->GetHeight());
    if (m_bBorder) {
        const struct {
            int piece, x, y;
        } kPlaces[8] = {
            {ppTopLeft, X, Y},           {ppTop, X + b / 2, Y},         {ppTopRight, X2 - b, Y},
            {ppRight, X2 - b, Y + a / 2}, {ppBottomRight, X2 - b, Y2 - a}, {ppBottom, X + b / 2, Y2 - a},
            {ppBottomLeft, X, Y2 - a},    {ppLeft, X, Y + a / 2},
        };
        for (const auto& place : kPlaces) {
            m_nX[place.piece] = place.x;
            m_nY[place.piece] = place.y;
        }
        m_Pieces[ppTop].fScaleX = c;
        m_Pieces[ppBottom].fScaleX = c;
        m_Pieces[ppRight].fScaleY = d;
        m_Pieces[ppLeft].fScaleY = d;
    }
    if (m_bTileCenter) {
        m_nX[ppCenter] = X;
        m_nY[ppCenter] = Y;
    } else {
        m_nX[ppCenter] = X + b / 2;
        m_nY[ppCenter] = Y + a / 2;
        m_Pieces[ppCenter].fScaleX = c;
        m_Pieces[ppCenter].fScaleY = d;
    }
}

void CFramePic::Render()
{
    _RenderCenter(m_nX[ppCenter], m_nY[ppCenter], m_Pieces[ppCenter].dwColor);
    _RenderBorder(nullptr);
}

void CFramePic::RenderAlpha(int x, int y, uint8_t alpha)
{
    const uint32_t color = WhiteWithAlpha(alpha);
    _RenderCenter(x, y, color);
    _RenderBorder(&color);
}

// Border pieces in their own colours, or all in one colour when given.
void CFramePic::_RenderBorder(const uint32_t* color)
{
    if (!m_bBorder)
        return;
    CGuiRender& render = CGuiRender::I();
    for (int i = 0; i < ppCenter; ++i)
        render.RenderSpriteColor(m_nX[i], m_nY[i], m_Pieces[i], color ? *color : m_Pieces[i].dwColor);
}

// Tiles are drawn whole, row by row; the last column and row may reach past
// the owner. Rows and columns wholly off the screen are skipped, so a huge
// owner costs no more than the screen.
void CFramePic::_RenderCenter(int x, int y, uint32_t color)
{
    CGuiRender& render = CGuiRender::I();
    const stGuiFrame& centre = m_Pieces[ppCenter];
    if (!m_bTileCenter) {
        render.RenderSpriteColor(x, y, centre, color);
        return;
    }
    const int tileWidth = static_cast<int>(static_cast<float>(centre.nWidth) * centre.fScaleX);
    const int tileHeight = static_cast<int>(static_cast<float>(centre.nHeight) * centre.fScaleY);
    if (tileWidth <= 0 || tileHeight <= 0 || !m_pOwner)
        return;
    const TileSpan columns = VisibleTiles(x, m_pOwner->GetWidth(), tileWidth, Vexlor::g_Render.GetScrWidth());
    const TileSpan rows = VisibleTiles(y, m_pOwner->GetHeight(), tileHeight, Vexlor::g_Render.GetScrHeight());
    for (int64_t ty = rows.first; ty < rows.end; ty += tileHeight)
        for (int64_t tx = columns.first; tx < columns.end; tx += tileWidth)
            render.RenderSpriteColor(static_cast<int>(tx), static_cast<int>(ty), centre, color);
}

} // namespace GUI
