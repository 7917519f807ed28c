#pragma once
// The minimap in the corner of the world screen: the 3 x 3 map pictures
// around the main character (64 x 64 pixels for 40 x 40 metres), coloured
// icons of the characters within 40 metres, the main character's arrow and
// a V where the game camera looks. Pictures come from the map's pack when it
// has one, else from loose files; where none exists the sea shows. The
// scene's loading step makes one per map; the application's drawing step
// feeds it the camera and draws it while the minimap is shown.
#include "base/CPackFile.h"
#include "scene/CMapIcon.h"
#include "scene/CSMallWnd.h"

#include <array>
#include <memory>

class CCharacter;

// One of the nine picture slots: the tile it holds (-1, -1: none) and its
// texture.
struct stMiniMapTile {
    int nX = -1;
    int nY = -1;
    Vexlor::lwTexPtr pTex;

    void Release();
};

class CMinimap : public CSMallWnd {
public:
    static constexpr int kPictureSize = 128;
    static constexpr int kTileCm = 4000;
    static constexpr int kTilePixels = 64;
    static constexpr int kSlots = 3;
    // Characters closer than this in x and in y show (metres).
    static constexpr float kIconRange = 40.0f;

    CMinimap() = default;
    // Also deletes the explored-area mask when it still exists.
    ~CMinimap() override;

    // The sea picture, the icons and the current scene's pack; visible.
    void Init() override;
    // The pictures, the icons, the arrow and the V.
    void RenderWnd() override;
    void RenderFrame() override;

    int GetGridX() const { return m_nGridX; }
    int GetGridY() const { return m_nGridY; }
    const stMiniMapTile& GetSlot(int column, int row) const { return m_Tiles[column][row]; }
    const CPackFile* GetPack() const { return m_pPack.get(); }
    const IDirect3DTexture8* GetSeaTexture() const { return m_pSeaTex.get(); }
    // Map pictures loaded into slots so far.
    int GetPictureLoads() const { return m_nPictureLoads; }

private:
    struct ConeVertex {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        float rhw = 1.0f;
    };

    IDirect3DBaseTexture8* _TileTexture(int column, int row, int tileX, int tileY);
    void _RenderIcons(const CCharacter* mainCha, int half);
    uint32_t _IconColour(const CCharacter* cha, const CCharacter* mainCha) const;
    void _RenderArrow(int half);
    void _RenderCone(int half);

    std::array<std::array<stMiniMapTile, kSlots>, kSlots> m_Tiles;
    MapQuad m_WndQuad = MakeMapQuad(0.0f, 0.0f, 0.0f, 0.0f);
    MapQuad m_TileQuad = MakeMapQuad(0.0f, 0.0f, 64.0f, 64.0f);
    int m_nGridX = 0;
    int m_nGridY = 0;
    Vexlor::lwTexPtr m_pSeaTex;
    CMapIcon m_Icon;
    std::array<ConeVertex, 2> m_Cone;
    std::unique_ptr<CPackFile> m_pPack;
    int m_nPictureLoads = 0;
};
