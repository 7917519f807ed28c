#pragma once
// CFramePic: the nine-piece frame picture of forms, menus and frame images:
// four corners, four edges stretched along the owner's sides, and a centre
// that is tiled over the owner's area (or stretched). Without the border
// flag only the centre is loaded and drawn. Refresh places the pieces around
// the owner's absolute rectangle; call it after the owner moves or resizes.
#include "gui/draw/GuiFrame.h"

#include <cstdint>

namespace GUI {

class CGuiData;

class CFramePic {
public:
    enum ePiece {
        ppLeft = 0,
        ppTop = 1,
        ppRight = 2,
        ppBottom = 3,
        ppBottomRight = 4,
        ppBottomLeft = 5,
        ppTopRight = 6,
        ppTopLeft = 7,
        ppCenter = 8,
        ppMax = 9,
    };

    explicit CFramePic(CGuiData* pOwner);

    // Takes the pieces, their positions and both flags; the owner stays.
    void Copy(const CFramePic& rhs);
    // The piece's source rectangle and texture at scale 1.0; false outside 0..8.
    bool SetImage(int piece, int texture, int x, int y, int w, int h);
    // The centre from (x, y, w, h) of file; with the border flag the eight
    // border pieces from the border file, an atlas of 3 x 3 cells of bw x bh
    // texels. False when the border file's texture cannot be named.
    bool LoadImage(const char* file, int w, int h, int x, int y, const char* borderFile, int bw, int bh);
    void SetAlpha(uint8_t alpha);
    void Refresh();
    void Render();
    // Everything white at that alpha, the centre at (x, y).
    void RenderAlpha(int x, int y, uint8_t alpha);

    void SetIsTileCenter(bool v) { m_bTileCenter = v; }
    bool GetIsTileCenter() const { return m_bTileCenter; }
    void SetIsBorder(bool v) { m_bBorder = v; }
    bool GetIsBorder() const { return m_bBorder; }
    stGuiFrame* GetImage(int piece) { return _IsPiece(piece) ? &m_Pieces[piece] : nullptr; }
    int GetPieceX(int piece) const { return _IsPiece(piece) ? m_nX[piece] : 0; }
    int GetPieceY(int piece) const { return _IsPiece(piece) ? m_nY[piece] : 0; }

private:
    static bool _IsPiece(int piece) { return static_cast<unsigned>(piece) < static_cast<unsigned>(ppMax); }
    void _RenderCenter(int x, int y, uint32_t color);
    void _RenderBorder(const uint32_t* color);

    stGuiFrame m_Pieces[ppMax];
    CGuiData* m_pOwner;
    int m_nX[ppMax] = {};
    int m_nY[ppMax] = {};
    bool m_bTileCenter = true;
    bool m_bBorder = false;
};

} // namespace GUI
