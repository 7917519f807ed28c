/*
 * Lays a textured square on uneven ground by drawing it as a grid of small cells. Create must
 * succeed before Render draws; MoveTo gives the centre, map and angle, and the shade map turns
 * each grid corner into a ground height. Heights are asked for at every Render, so a change of map
 * or sea setting shows in the next draw. FrameMove only counts time, which the drawing does not
 * use.
 */
#include "engine/CVLShadeCtrl.h"

#include "engine/CVLResManger.h"
#include "engine/VLEffectDraw.h"
#include "engine/VLFileRW.h"
#include "engine/VLRender.h"
#include "platform/LogSink.h"

#include <algorithm>
#include <cmath>

namespace Vexlor {
namespace {

constexpr char kTextureFolder[] = "texture/effect/";

// The texel times the colour, channel by channel.
uint32_t Modulate(uint32_t texel, uint32_t colour)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // Adding 127 rounds to the nearest: 128 times 128 gives 16511 / 255 = 64, and 255 times
        // 255 stays 255, so white leaves the texel as it is.
        const uint32_t product = ((texel >> shift & 0xff) * (colour >> shift & 0xff) + 127) / 255;
        out |= product << shift;
    }
    return out;
}

} // namespace

CVLShadeCtrl::CVLShadeCtrl() : m_srcBlend(D3DBLEND_SRCALPHA), m_destBlend(D3DBLEND_INVSRCALPHA) {}

CVLShadeCtrl::~CVLShadeCtrl() = default;

bool CVLShadeCtrl::Create(const char* texture, CVLResManger* res, float size, bool flag, int a, int b)
{
    // Dropped first, so a failed Create leaves no old picture behind and IsCreated is false.
    m_texture.reset();
    m_textureName = texture ? texture : "";
    if (!std::isfinite(size) || size <= 0.0f) {
        platform::LogLine("engine", "decal [%s]: size %g is not above 0; the decal is not created\n",
                          m_textureName.c_str(), double(size));
        return false;
    }
    auto loaded = std::make_unique<VLTexture>();
    if (!StaysInFolder(m_textureName) || !loaded->Load((kTextureFolder + m_textureName).c_str())) {
        platform::LogLine("engine", "decal [%s]: the texture cannot be read; the decal is not created\n",
                          m_textureName.c_str());
        return false;
    }
    m_texture = std::move(loaded);
    m_res = res;
    m_size = size;
    m_flag = flag;
    m_a = a;
    m_b = b;
    return true;
}

void CVLShadeCtrl::SetAlphaType(uint32_t srcBlend, uint32_t destBlend)
{
    m_srcBlend = srcBlend;
    m_destBlend = destBlend;
}

void CVLShadeCtrl::MoveTo(const D3DXVECTOR3* point, VLMap* map, float angle)
{
    // Without a point the decal stays in place, but still takes the new map and angle.
    if (point)
        m_pos = *point;
    m_map = map;
    m_angle = std::isfinite(angle) ? angle : 0.0f;
}

float CVLShadeCtrl::GetGroundHeight() const { return m_shadeMap.GetHeight(m_map, m_pos.x, m_pos.y, m_pos.z); }

void CVLShadeCtrl::FrameMove(uint32_t) { m_time += (m_res ? m_res : &ResMgr)->GetDailTime(); }

void CVLShadeCtrl::Render()
{
    if (!m_texture || (m_colour >> 24) == 0)
        return;
    if (g_Render.GetRecorder().IsEnabled()) {
        VLDrawCall call(VLDrawKind::Decal, 0, 0, 0, 0, m_colour, m_textureName);
        call.world.file = m_textureName;
        call.world.from[0] = m_pos.x;
        call.world.from[1] = m_pos.y;
        call.world.from[2] = GetGroundHeight();
        call.world.size = m_size;
        call.world.angle = m_angle;
        call.world.srcBlend = m_srcBlend;
        call.world.destBlend = m_destBlend;
        g_Render.WorldToScreen(m_pos.x, m_pos.y, call.world.from[2], &call.x1, &call.y1);
        // The record marks one screen point, the decal's centre, so both corners are the same.
        call.x2 = call.x1;
        call.y2 = call.y1;
        g_Render.GetRecorder().Add(std::move(call));
    }

    VLRasterState state = VLEffectRasterState(true);
    state.srcBlend = m_srcBlend;
    state.destBlend = m_destBlend;
    const float c = std::cos(m_angle), s = std::sin(m_angle);
    // A size of 8 gives cells of 0.5 m, and corners 0 to 16 run from -4 to 4 before the turn.
    const float cell = m_size / float(kCells);
    // A corner of the grid, (i, j) counted from the decal's low corner.
    auto corner = [&](int i, int j, uint32_t argb) {
        const float u = float(i) * cell - m_size * 0.5f, v = float(j) * cell - m_size * 0.5f;
        const float x = m_pos.x + u * c - v * s, y = m_pos.y + u * s + v * c;
        // Each corner asks for its own height, and cells that share a corner get the same one, so
        // no gaps open on slopes.
        return VLToClip(D3DXVECTOR3(x, y, m_shadeMap.GetHeight(m_map, x, y, m_pos.z) + kLift), argb);
    };
    const int width = m_texture->GetWidth(), height = m_texture->GetHeight();
    for (int j = 0; j < kCells; ++j) {
        // Texture rows run from the far edge (top) to the near one.
        const int ty = std::clamp(int((float(kCells - 1 - j) + 0.5f) / float(kCells) * float(height)), 0, height - 1);
        const uint32_t* row = m_texture->GetRow(ty);
        for (int i = 0; i < kCells; ++i) {
            const int tx = std::clamp(int((float(i) + 0.5f) / float(kCells) * float(width)), 0, width - 1);
            const uint32_t argb = Modulate(row[tx], m_colour);
            // Skipping here also saves the four height lookups.
            if ((argb >> 24) == 0)
                continue;
            const VLClipVertex a = corner(i, j, argb), b = corner(i + 1, j, argb), d = corner(i + 1, j + 1, argb),
                               e = corner(i, j + 1, argb);
            // Both triangles share the diagonal from a to d, and all corners have one colour, so
            // the cell is evenly tinted.
            g_Render.GetRaster().DrawTriangle(a, b, d, state);
            g_Render.GetRaster().DrawTriangle(a, d, e, state);
        }
    }
}

} // namespace Vexlor
