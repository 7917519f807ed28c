// The world side of the renderer: views, the projection, the directional
// light, conversions between screen and world, the view volume, 3D lines
// and the frame rate.
#include "engine/VLRender.h"

#include "platform/LogSink.h"
#include "platform/Tick.h"

#include <cmath>
#include <cstring>

namespace Vexlor {
namespace {

// The frame rate is an average over at least this many milliseconds, so it changes about once a
// second and not at each frame.
constexpr uint32_t kFpsPeriodMs = 1000;

// The up direction of a look-at: z, unless the camera looks straight up or
// down; then the screen's top points along +y.
D3DXVECTOR3 UpFor(const D3DXVECTOR3& eye, const D3DXVECTOR3& target)
{
    D3DXVECTOR3 forward = target - eye;
    D3DXVec3Normalize(&forward, &forward);
    // Once normalized, forward.z is the cosine of the angle to the z axis, so 0.9999 is about 0.8
    // degrees from vertical. There z as up would run almost parallel to the view direction, and
    // the look-at could not derive a sideways axis from the two.
    return std::fabs(forward.z) > 0.9999f ? D3DXVECTOR3(0, 1, 0) : D3DXVECTOR3(0, 0, 1);
}

} // namespace

void VLRender::LookAt(const VLVector3& eye, const VLVector3& target, int view)
{
    if (view < 0 || view >= kViews) {
        platform::LogLine("engine", "LookAt: view %d does not exist; the camera stays\n", view);
        return;
    }
    // Each view keeps its own camera, but only the current one reaches the device; the others wait
    // for SetCurrentView.
    m_views[view] = ViewCamera{eye, target};
    if (view == m_currentView)
        _ApplyView();
}

void VLRender::SetCurrentView(int view, int)
{
    if (view < 0 || view >= kViews) {
        platform::LogLine("engine", "SetCurrentView: view %d does not exist; the view stays %d\n", view,
                          m_currentView);
        return;
    }
    m_currentView = view;
    _ApplyView();
}

void VLRender::SetClipPlanes(float nearPlane, float farPlane)
{
    // The negated comparisons also turn away NaN, for which every comparison is false. An infinite
    // far plane passes the order test and needs its own check.
    if (!(nearPlane > 0.0f) || !(farPlane > nearPlane) || !std::isfinite(farPlane)) {
        platform::LogLine("engine", "SetClipPlanes: %g and %g are no clip planes; they stay %g and %g\n",
                          double(nearPlane), double(farPlane), double(m_near), double(m_far));
        return;
    }
    // The planes are only stored here; the projection takes them up at the next _ApplyView.
    m_near = nearPlane;
    m_far = farPlane;
}

void VLRender::_ApplyView()
{
    const ViewCamera& camera = m_views[m_currentView];
    const D3DXVECTOR3 up = UpFor(camera.eye, camera.target);
    D3DXMATRIX view, projection;
    D3DXMatrixLookAtLH(&view, &camera.eye, &camera.target, &up);
    // Without a screen size 4:3 stands in, which avoids a division by zero. A positive m_aspect
    // overrides either value.
    const float screenAspect = m_width > 0 && m_height > 0 ? float(m_width) / float(m_height) : 4.0f / 3.0f;
    const float aspect = m_aspect > 0.0f ? m_aspect : screenAspect;
    D3DXMatrixPerspectiveFovLH(&projection, m_fov, aspect, m_near, m_far);
    m_device.SetTransform(D3DTS_VIEW, &view);
    m_device.SetTransform(D3DTS_PROJECTION, &projection);
}

void VLRender::EnableZBuffer(bool on)
{
    m_device.SetRenderState(D3DRS_ZENABLE, on);
    m_device.SetRenderState(D3DRS_ZWRITEENABLE, on);
}

void VLRender::SetDirectLightDir(float x, float y, float z)
{
    D3DXVECTOR3 direction(x, y, z);
    D3DXVec3Normalize(&direction, &direction);
    m_directLight.Type = D3DLIGHT_DIRECTIONAL;
    m_directLight.Direction = direction;
    // The device takes the light as a whole, so m_directLight keeps the colour while the direction
    // changes, and the other way round.
    m_device.SetLight(0, &m_directLight);
}

void VLRender::SetDirectLightColor(float r, float g, float b, float a)
{
    m_directLight.Diffuse = D3DCOLORVALUE{r, g, b, a};
    m_device.SetLight(0, &m_directLight);
}

bool VLRender::WorldToScreen(float x, float y, float z, int* screenX, int* screenY) const
{
    const D3DXVECTOR3 point(x, y, z);
    D3DXVECTOR4 clip;
    D3DXVec3Transform(&clip, &point, &m_device.GetViewProjection());
    const bool inFront = clip.w > 0.0f;
    // A point in the eye's own plane has w 0; dividing by 1 instead keeps the arithmetic finite.
    const float w = clip.w != 0.0f ? clip.w : 1.0f;
    // Maps -1..1 to pixels, with y flipped because screen rows grow downwards. At 800 x 600, x/w =
    // 0.5 gives column 600 and y/w = 0.5 gives row 150.
    const double sx = (clip.x / w + 1.0) * 0.5 * m_width;
    const double sy = (1.0 - clip.y / w) * 0.5 * m_height;
    // Far outside the screen the point is only pinned to a side.
    constexpr double kLimit = 1 << 24;
    // The clamp comes before the cast, since converting a double beyond int's range is undefined.
    // The floor sends -0.5 to -1, outside the screen, where a plain cast would give 0.
    if (screenX)
        *screenX = std::isfinite(sx) ? int(std::floor(std::fmax(-kLimit, std::fmin(kLimit, sx)))) : 0;
    if (screenY)
        *screenY = std::isfinite(sy) ? int(std::floor(std::fmax(-kLimit, std::fmin(kLimit, sy)))) : 0;
    return inFront;
}

void VLRender::GetPickRayVector(int screenX, int screenY, D3DXVECTOR3* origin, D3DXVECTOR3* direction) const
{
    if (!origin || !direction)
        return;
    D3DXMATRIX inverse;
    // The size is tested first because the lines below divide by it. Without a usable view the ray
    // starts at the origin and points straight down.
    if (m_width <= 0 || m_height <= 0 || !D3DXMatrixInverse(&inverse, nullptr, &m_device.GetViewProjection())) {
        *origin = D3DXVECTOR3();
        *direction = D3DXVECTOR3(0, 0, -1);
        return;
    }
    // The half aims at the pixel's centre, so WorldToScreen's floor leads back to the same pixel.
    // Column 400 of 800 gives 400.5 / 800 * 2 - 1 = 0.00125.
    const float nx = (float(screenX) + 0.5f) / float(m_width) * 2.0f - 1.0f;
    const float ny = 1.0f - (float(screenY) + 0.5f) / float(m_height) * 2.0f;
    // In Direct3D depth 0 is the near plane and 1 the far plane, so the ray starts on the near
    // plane and not at the eye.
    const D3DXVECTOR3 nearPoint(nx, ny, 0.0f);
    const D3DXVECTOR3 farPoint(nx, ny, 1.0f);
    D3DXVECTOR3 from, to;
    D3DXVec3TransformCoord(&from, &nearPoint, &inverse);
    D3DXVec3TransformCoord(&to, &farPoint, &inverse);
    *origin = from;
    const D3DXVECTOR3 along = to - from;
    D3DXVec3Normalize(direction, &along);
}

const VLCullInfo& VLRender::GetCullInfo()
{
    const D3DXMATRIX& viewProj = m_device.GetViewProjection();
    // The volume is rebuilt only when the matrix differs in some byte from the one it was made
    // from.
    if (m_cullValid && std::memcmp(&viewProj, &m_cullViewProj, sizeof(viewProj)) == 0)
        return m_cullInfo;
    if (!MakeCullInfo(viewProj, &m_cullInfo))
        platform::LogLine("engine", "GetCullInfo: the view cannot be inverted; nothing counts as visible\n");
    // Kept after a failed inversion too, so the same matrix is not tried and logged again at each
    // call.
    m_cullViewProj = viewProj;
    m_cullValid = true;
    return m_cullInfo;
}

void VLRender::AddLine(const VLVector3& from, const VLVector3& to, uint32_t argb)
{
    m_lines.push_back(QueuedLine{from, to, argb});
}

void VLRender::RenderAllLines()
{
    VLRasterState state;
    state.zWrite = false;
    const D3DXMATRIX& viewProj = m_device.GetViewProjection();
    for (const QueuedLine& line : m_lines) {
        VLDrawCall call;
        call.kind = VLDrawKind::Line3D;
        call.colour = line.argb;
        const float from[3] = {line.from.x, line.from.y, line.from.z};
        const float to[3] = {line.to.x, line.to.y, line.to.z};
        std::memcpy(call.world.from, from, sizeof(from));
        std::memcpy(call.world.to, to, sizeof(to));
        // The recorder gets the end points in world space; the rasterizer below gets them in clip
        // space, with w not yet divided out.
        m_recorder.Add(std::move(call));
        D3DXVECTOR4 a, b;
        D3DXVec3Transform(&a, &line.from, &viewProj);
        D3DXVec3Transform(&b, &line.to, &viewProj);
        m_raster.DrawLine(VLClipVertex{a.x, a.y, a.z, a.w, line.argb}, VLClipVertex{b.x, b.y, b.z, b.w, line.argb},
                          state);
    }
    // A queued line is drawn once; one that should stay must be added again for each frame.
    m_lines.clear();
}

void VLRender::_CountFrame()
{
    const uint32_t now = platform::GetTickCount();
    if (m_fpsStart == 0)
        m_fpsStart = now;
    ++m_fpsFrames;
    // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFF00 to 0x300 is
    // 0x400, or 1024 ms.
    const uint32_t elapsed = now - m_fpsStart;
    if (elapsed >= kFpsPeriodMs) {
        // 61 frames in 1016 ms give 61000 / 1016, cut down to 60.
        m_fps = int(uint64_t(m_fpsFrames) * 1000 / elapsed);
        m_fpsFrames = 0;
        m_fpsStart = now;
    }
}

} // namespace Vexlor
