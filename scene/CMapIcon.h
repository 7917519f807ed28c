#pragma once
// The icons of the map windows: one quad of pre-transformed vertices that
// is placed, sized, turned, coloured and drawn again for every icon, with
// one of 18 icon pictures (0 to 15 the map marks, 16 the main character's
// arrow, 17 the shop). Main thread only.
#include "engine/VLD3DTypes.h"
#include "engine/lwTexture.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CCharacter;
class CGameScene;
class CPackFile;

class IDirect3DDevice8;

// A vertex of the map windows: screen pixels, depth, 1 / w, colour and one
// pair of texture coordinates.
struct MapQuadVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.9f;
    float rhw = 1.0f;
    uint32_t colour = 0xFFFFFFFF;
    float u = 0.0f;
    float v = 0.0f;

    static constexpr uint32_t kFVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
};
static_assert(sizeof(MapQuadVertex) == 28);

// Top-left, top-right, bottom-right, bottom-left, with the texture's
// corners, drawn as a fan of two triangles.
using MapQuad = std::array<MapQuadVertex, 4>;
// A white quad over the rectangle.
MapQuad MakeMapQuad(float left, float top, float right, float bottom);
// The quad drawn with the texture (none: untextured) on the device.
void DrawMapQuad(IDirect3DDevice8* device, const MapQuad& quad, IDirect3DBaseTexture8* texture);

// What the minimap and the larger map share: the render states they draw
// with (no depth, textures clamped and point-sampled times the vertex
// colour, blending by the source's alpha when on, no lighting,
// pre-transformed vertices), the sea picture (logged
// when missing), the map's tile pack and the loose tile files.
void SetMapWindowStates(IDirect3DDevice8* device, bool alphaBlend);
Vexlor::lwTexPtr LoadMapSeaTexture();
// The scene's "texture\minimap\<map>\<map>.pk"; none without a scene, when
// the file is missing or when it cannot be read.
std::unique_ptr<CPackFile> LoadMapPack(const CGameScene* scene);
std::string MapTileFile(const std::string& map, int x, int y);

class CMapIcon {
public:
    static constexpr int kIcons = 18;
    static constexpr int kArrowFrame = 16;
    static constexpr int kShopFrame = 17;

    CMapIcon() = default;
    CMapIcon(const CMapIcon&) = delete;
    CMapIcon& operator=(const CMapIcon&) = delete;

    // Loads the icon pictures; one that fails logs text 395 on "ERROR" and
    // draws untextured. The rectangle becomes (0, 0, 12, 12).
    void Init();
    // The centre: the object's offset from the centre point on the map
    // (1.6 pixels per metre) from the window's middle. Positions in cm.
    void SetWorldPos(int objX, int objY, int centreX, int centreY, int left, int top, int half);
    // Centre (x + dx, y + dy); the rectangle of the current size around (x, y).
    void SetCenter(int x, int y, int dx, int dy);
    // The rectangle of that size around the centre.
    void SetSize(int width, int height);
    // The quad over the rectangle, turned about the centre by the angle plus
    // half a turn.
    void UpdateQuad(int degrees);
    void SetColor(uint32_t argb);
    void SetFrame(int index) { m_nFrame = index; }
    void BeginRender();
    void Render();

    int GetFrame() const { return m_nFrame; }
    int GetCenterX() const { return m_nCenterX; }
    int GetCenterY() const { return m_nCenterY; }
    int GetLeft() const { return m_nLeft; }
    int GetTop() const { return m_nTop; }
    int GetRight() const { return m_nRight; }
    int GetBottom() const { return m_nBottom; }
    const MapQuad& GetQuad() const { return m_Quad; }
    const IDirect3DTexture8* GetIconTexture(int index) const;

private:
    std::array<Vexlor::lwTexPtr, kIcons> m_pTex;
    int m_nFrame = 0;
    MapQuad m_Quad = MakeMapQuad(0.0f, 0.0f, 12.0f, 12.0f);
    int m_nLeft = 0;
    int m_nTop = 0;
    int m_nRight = 12;
    int m_nBottom = 12;
    int m_nWidth = 12;
    int m_nHeight = 12;
    int m_nCenterX = 0;
    int m_nCenterY = 0;
};
