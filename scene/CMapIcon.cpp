/*
 * Draws the flat textured quads of the map windows and places the icons on them, in screen pixels.
 * The free functions build a quad, set the device states and find the map pictures, while CMapIcon
 * keeps its loaded icon textures, a centre, a rectangle and one quad. Data runs from centre and
 * size to the rectangle, and UpdateQuad turns that rectangle into the quad that Render draws. So
 * Init comes before drawing, UpdateQuad has to follow a change of place or size, and BeginRender
 * or SetMapWindowStates must have set the vertex format before Render.
 */
#include "scene/CMapIcon.h"

#include "base/CPackFile.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "base/Utils.h"
#include "engine/VLDevice.h"
#include "engine/VLRender.h"
#include "platform/Path.h"
#include "scene/CGameScene.h"

#include <cstdio>

namespace {

constexpr int kTextIconFailed = 395;
constexpr float kPixelsPerMetre = 1.6f;

// The icon picture files, 0.tga to 15.tga, then the arrow and the shop.
std::string IconFile(int index)
{
    if (index == CMapIcon::kArrowFrame)
        return "texture\\ui\\minimap\\arraw.tga";
    if (index == CMapIcon::kShopFrame)
        return "texture\\ui\\minimap\\shop.tga";
    // 48 bytes hold any int: 19 characters of folder, at most 11 of number, 4 of extension and the
    // closing zero make 35.
    char name[48];
    std::snprintf(name, sizeof(name), "texture\\ui\\minimap\\%d.tga", index);
    return name;
}

// A position in cm as whole pixels of the map: the whole metres, scaled.
int MapPixels(int cm) { return static_cast<int>(static_cast<float>(cm / 100) * kPixelsPerMetre); }

} // namespace

MapQuad MakeMapQuad(float left, float top, float right, float bottom)
{
    MapQuad quad;
    // The corners run clockwise on screen from the top left, the order a triangle fan needs and
    // the winding that D3DCULL_CCW keeps. The last two numbers stretch the whole texture over the
    // quad.
    const float corners[4][4] = {
        {left, top, 0.0f, 0.0f}, {right, top, 1.0f, 0.0f}, {right, bottom, 1.0f, 1.0f}, {left, bottom, 0.0f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        quad[i].x = corners[i][0];
        quad[i].y = corners[i][1];
        quad[i].u = corners[i][2];
        quad[i].v = corners[i][3];
    }
    return quad;
}

void DrawMapQuad(IDirect3DDevice8* device, const MapQuad& quad, IDirect3DBaseTexture8* texture)
{
    device->SetTexture(0, texture);
    // Two triangles share the first corner: 0-1-2 and 0-2-3. The vertex format is not set here, so
    // the caller must have set it.
    device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad.data(), sizeof(MapQuadVertex));
}

void SetMapWindowStates(IDirect3DDevice8* device, bool alphaBlend)
{
    // With the depth test off, whatever is drawn later lies on top, so the drawing order decides.
    // These states are not put back afterwards.
    static constexpr struct {
        uint32_t state;
        uint32_t value;
    } kStates[] = {{D3DRS_ZENABLE, 0},
                   {D3DRS_ZWRITEENABLE, 0},
                   {D3DRS_CLIPPING, 1},
                   {D3DRS_FILLMODE, D3DFILL_SOLID},
                   {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
                   {D3DRS_DITHERENABLE, 0},
                   {D3DRS_CULLMODE, D3DCULL_CCW},
                   {D3DRS_TEXTUREFACTOR, 0xFFFFFFFF},
                   {D3DRS_LIGHTING, 0},
                   {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
                   {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA}};
    // Texture and vertex colour are multiplied, which is what lets SetColor tint or fade an icon.
    // Clamping keeps the opposite edge of a picture from bleeding in at the border.
    static constexpr struct {
        uint32_t type;
        uint32_t value;
    } kStage0[] = {{D3DTSS_COLOROP, D3DTOP_MODULATE},     {D3DTSS_COLORARG1, D3DTA_TEXTURE},
                   {D3DTSS_COLORARG2, D3DTA_DIFFUSE},     {D3DTSS_ALPHAOP, D3DTOP_MODULATE},
                   {D3DTSS_ALPHAARG1, D3DTA_TEXTURE},     {D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
                   {D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP},  {D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP},
                   {D3DTSS_MAGFILTER, D3DTEXF_POINT},     {D3DTSS_MINFILTER, D3DTEXF_POINT}};
    for (const auto& s : kStates)
        device->SetRenderState(s.state, s.value);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, alphaBlend);
    for (const auto& s : kStage0)
        device->SetTextureStageState(0, s.type, s.value);
    // Direct3D 8 takes a fixed vertex format through SetVertexShader.
    device->SetVertexShader(MapQuadVertex::kFVF);
}

Vexlor::lwTexPtr LoadMapSeaTexture()
{
    Vexlor::lwTexPtr sea;
    if (Vexlor::lwLoadTex(&sea, nullptr, "texture\\ui\\minimap\\mapsea.bmp", nullptr, D3DFMT_A4R4G4B4) < 0)
        LG("ERROR", "msgmapsea.bmp");
    return sea;
}

std::unique_ptr<CPackFile> LoadMapPack(const CGameScene* scene)
{
    if (!scene)
        return nullptr;
    const std::string& map = scene->GetTerrainName();
    char path[320];
    std::snprintf(path, sizeof(path), "texture\\minimap\\%s\\%s.pk", map.c_str(), map.c_str());
    // A map without a pack file gives null quietly, before a load is tried. Null also stands for
    // no scene and for a failed load, so callers must test the result; a pack that is returned
    // belongs to the caller.
    if (!platform::PathExists(path))
        return nullptr;
    auto pack = std::make_unique<CPackFile>();
    if (!pack->LoadMiniMap(map.c_str()))
        return nullptr;
    return pack;
}

std::string MapTileFile(const std::string& map, int x, int y)
{
    char name[320];
    std::snprintf(name, sizeof(name), "texture\\minimap\\%s\\sm_%d_%d.bmp", map.c_str(), x, y);
    return name;
}

void CMapIcon::Init()
{
    // An icon that fails to load is logged and the loop goes on, so one missing picture does not
    // cost the others.
    for (int i = 0; i < kIcons; ++i) {
        const std::string file = IconFile(i);
        if (Vexlor::lwLoadTex(&m_pTex[static_cast<size_t>(i)], nullptr, file.c_str(), nullptr, D3DFMT_A4R4G4B4) < 0)
            LG("ERROR", "%s", FormatMessageText(Text(kTextIconFailed), file.c_str()).c_str());
    }
    m_nLeft = 0;
    m_nTop = 0;
    m_nRight = 12;
    m_nBottom = 12;
    m_Quad = MakeMapQuad(0.0f, 0.0f, 12.0f, 12.0f);
}

void CMapIcon::SetWorldPos(int objX, int objY, int centreX, int centreY, int left, int top, int half)
{
    // Both positions are cut to whole pixels before they are subtracted. With objX 12345, centreX
    // 10000, left 10 and half 64 this is 10 + 64 + (196 - 160) = 110. Only the centre moves here;
    // SetSize must follow to bring the rectangle along.
    m_nCenterX = left + half + (MapPixels(objX) - MapPixels(centreX));
    m_nCenterY = top + half + (MapPixels(objY) - MapPixels(centreY));
}

void CMapIcon::SetCenter(int x, int y, int dx, int dy)
{
    // The offset moves only the centre, which is the point UpdateQuad turns about; the rectangle
    // stays around x, y. With an offset the icon therefore swings around a point other than its
    // own middle.
    m_nCenterX = x + dx;
    m_nCenterY = y + dy;
    m_nLeft = x - m_nWidth / 2;
    m_nTop = y - m_nHeight / 2;
    m_nRight = m_nLeft + m_nWidth;
    m_nBottom = m_nTop + m_nHeight;
}

void CMapIcon::SetSize(int width, int height)
{
    m_nWidth = width;
    m_nHeight = height;
    m_nLeft = m_nCenterX - width / 2;
    m_nTop = m_nCenterY - height / 2;
    // Taking the right edge from the left one keeps the exact width when it is odd: centre 50 and
    // width 13 give 44 to 57.
    m_nRight = m_nLeft + width;
    m_nBottom = m_nTop + height;
}

void CMapIcon::UpdateQuad(int degrees)
{
    const MapQuad placed = MakeMapQuad(static_cast<float>(m_nLeft), static_cast<float>(m_nTop),
                                       static_cast<float>(m_nRight), static_cast<float>(m_nBottom));
    D3DXMATRIX toOrigin, turn, back, about;
    const float cx = static_cast<float>(m_nCenterX);
    const float cy = static_cast<float>(m_nCenterY);
    D3DXMatrixTranslation(&toOrigin, -cx, -cy, 0.0f);
    // The added half turn means that 0 degrees shows the picture upside down: with centre 50, 50
    // the corner 44, 44 lands on 56, 56.
    D3DXMatrixRotationZ(&turn, Angle2Radian(static_cast<float>(degrees)) + D3DX_PI);
    D3DXMatrixTranslation(&back, cx, cy, 0.0f);
    about = toOrigin * turn * back;
    for (size_t i = 0; i < m_Quad.size(); ++i) {
        // Each corner starts from the unturned rectangle, not from the last quad, so repeated
        // calls do not add up their angles. The colour is not written, so an earlier SetColor
        // lasts.
        D3DXVECTOR3 corner(placed[i].x, placed[i].y, 0.0f);
        D3DXVec3TransformCoord(&corner, &corner, &about);
        m_Quad[i].x = corner.x;
        m_Quad[i].y = corner.y;
        m_Quad[i].u = placed[i].u;
        m_Quad[i].v = placed[i].v;
    }
}

void CMapIcon::SetColor(uint32_t argb)
{
    for (MapQuadVertex& v : m_Quad)
        v.colour = argb;
}

// Call this before a run of Render calls, which do not set the vertex format themselves.
void CMapIcon::BeginRender() { Vexlor::g_Render.GetDevice()->SetVertexShader(MapQuadVertex::kFVF); }

void CMapIcon::Render()
{
    // A frame outside the icon range draws with no texture instead of reading past the array.
    IDirect3DTexture8* texture = m_nFrame >= 0 && m_nFrame < kIcons ? m_pTex[static_cast<size_t>(m_nFrame)].get() : nullptr;
    DrawMapQuad(Vexlor::g_Render.GetDevice(), m_Quad, texture);
}

const IDirect3DTexture8* CMapIcon::GetIconTexture(int index) const
{
    // The pointer is only lent; the icon keeps its own hold on the texture.
    return index >= 0 && index < kIcons ? m_pTex[static_cast<size_t>(index)].get() : nullptr;
}
