#pragma once
// A ground decal: a texture of size x size metres laid on the ground around
// a point, turned by an angle about the vertical, in a colour and blend the
// game chooses. Its shade map (CVLShadeMap) gives the ground: the terrain,
// or the sea surface where it is switched on.
//
// Textures are read from "texture/effect/". Drawing: the square is cut into
// kCells x kCells cells, each lying on the ground under its corners (lifted
// by kLift against the terrain's own faces), in the texel under its centre
// times the decal's colour, blended over the world with the decal's blend
// factors (source alpha and inverse source alpha until SetAlphaType); cells
// of clear texels are left out. The decal tests depth and does not write it.
// A colour whose alpha is 0 draws nothing and is not recorded. Each draw
// records one VLDrawKind::Decal.
//
// Game classes derive from it (a decal node, a footprint). Main thread only.
#include "engine/CVLShadeMap.h"
#include "engine/VLMath.h"
#include "engine/VLTexture.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Vexlor {

class CVLResManger;
class VLMap;

class CVLShadeCtrl {
public:
    static constexpr int kCells = 16;
    static constexpr float kLift = 0.03f;

    CVLShadeCtrl();
    virtual ~CVLShadeCtrl();
    CVLShadeCtrl(const CVLShadeCtrl&) = delete;
    CVLShadeCtrl& operator=(const CVLShadeCtrl&) = delete;

    // False, with a log line, when the texture cannot be read or the size
    // is not above 0; the decal then draws nothing. The flag and the two
    // numbers are kept as given.
    bool Create(const char* texture, CVLResManger* res, float size, bool flag, int a, int b);
    bool IsCreated() const { return m_texture != nullptr; }
    const std::string& GetTextureName() const { return m_textureName; }
    float GetSize() const { return m_size; }

    void SetRenderIndex(int index) { m_renderIndex = index; }
    int GetRenderIndex() const { return m_renderIndex; }
    void SetAlphaType(uint32_t srcBlend, uint32_t destBlend);
    uint32_t GetSrcBlend() const { return m_srcBlend; }
    uint32_t GetDestBlend() const { return m_destBlend; }
    void setColor(D3DXCOLOR colour) { m_colour = D3DCOLOR(colour); }
    uint32_t GetColor() const { return m_colour; }
    // Seconds per animation frame and per texture frame; kept as given, a
    // decal has one still picture.
    void setFrameTime(float seconds) { m_frameTime = seconds; }
    float GetFrameTime() const { return m_frameTime; }
    void setTexFrameTime(float seconds) { m_texFrameTime = seconds; }
    float GetTexFrameTime() const { return m_texFrameTime; }

    // angle in radians; the map gives the ground (none: the point's height).
    void MoveTo(const D3DXVECTOR3* point, VLMap* map, float angle);
    const D3DXVECTOR3& GetPos() const { return m_pos; }
    float GetAngle() const { return m_angle; }
    CVLShadeMap* GetShadeMap() { return &m_shadeMap; }
    // The height the decal's centre lies at.
    float GetGroundHeight() const;

    // The animation number is kept; a decal has one still picture.
    void Play(int animation) { m_animation = animation; }
    int GetAnimation() const { return m_animation; }
    // Time runs by the bound resource manager's frame time.
    void FrameMove(uint32_t tick);
    float GetPlayTime() const { return m_time; }
    void Render();

private:
    std::unique_ptr<VLTexture> m_texture;
    std::string m_textureName;
    CVLResManger* m_res = nullptr;
    float m_size = 0.0f;
    bool m_flag = false;
    int m_a = 0;
    int m_b = 0;
    int m_renderIndex = 0;
    uint32_t m_srcBlend;
    uint32_t m_destBlend;
    uint32_t m_colour = 0xffffffff;
    float m_frameTime = 0.0f;
    float m_texFrameTime = 0.0f;
    D3DXVECTOR3 m_pos;
    VLMap* m_map = nullptr;
    float m_angle = 0.0f;
    CVLShadeMap m_shadeMap;
    int m_animation = 0;
    float m_time = 0.0f;
};

} // namespace Vexlor
