/*
 * Reads the device's state into plain members on construction and writes those members back on
 * destruction. In between, Changes reads the device again and compares, altering neither side, so
 * it can be called repeatedly. The device is held by reference and must outlive the snapshot.
 */
#pragma once
// Every state of the drawing device: taken when made and put back when it
// ends, so that a test leaves the device as it found it, and comparable
// with the device as it is now.
#include "engine/VLDevice.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace enginetest {

// The constructor and the destructor walk the same groups of state. A group added to one needs its
// counterpart in the other, or it is either not restored or overwritten with a value that was
// never read.
class DeviceSnapshot {
public:
    explicit DeviceSnapshot(IDirect3DDevice8& d) : m_device(d)
    {
        for (uint32_t i = 0; i < kD3DRenderStateCount; ++i)
            d.GetRenderState(i, &m_states[i]);
        for (uint32_t s = 0; s < IDirect3DDevice8::kStages; ++s)
            for (uint32_t t = 0; t < kD3DStageStateCount; ++t)
                d.GetTextureStageState(s, t, &m_stages[s][t]);
        for (int i = 0; i < 3; ++i)
            d.GetTransform(kTransforms[i], &m_transforms[i]);
        for (uint32_t i = 0; i < IDirect3DDevice8::kLights; ++i) {
            d.GetLight(i, &m_lights[i]);
            d.GetLightEnable(i, &m_lightOn[i]);
        }
        // In Direct3D 8 the fixed pipeline's vertex format is set through the vertex shader call,
        // so this one value covers both.
        d.GetVertexShader(&m_fvf);
        d.GetDeviceCaps(&m_caps);
        d.GetViewport(&m_viewport);
    }
    ~DeviceSnapshot()
    {
        for (uint32_t i = 0; i < kD3DRenderStateCount; ++i)
            m_device.SetRenderState(i, m_states[i]);
        for (uint32_t s = 0; s < IDirect3DDevice8::kStages; ++s)
            for (uint32_t t = 0; t < kD3DStageStateCount; ++t)
                m_device.SetTextureStageState(s, t, m_stages[s][t]);
        for (int i = 0; i < 3; ++i)
            m_device.SetTransform(kTransforms[i], &m_transforms[i]);
        for (uint32_t i = 0; i < IDirect3DDevice8::kLights; ++i) {
            m_device.SetLight(i, &m_lights[i]);
            m_device.LightEnable(i, m_lightOn[i]);
        }
        m_device.SetVertexShader(m_fvf);
        // The stream, the indices and the texture of stage 0 are not saved, so they are unbound
        // here instead of restored. Whatever was bound before the snapshot has to be bound again
        // by its user, and buffers a test made do not stay bound after it.
        m_device.SetStreamSource(0, nullptr, 0);
        m_device.SetIndices(nullptr, 0);
        m_device.SetDeviceCaps(m_caps);
        m_device.SetViewport(&m_viewport);
        m_device.SetTexture(0, nullptr);
    }
    // A copy would write the old state back a second time, at whatever later moment it ended.
    DeviceSnapshot(const DeviceSnapshot&) = delete;
    DeviceSnapshot& operator=(const DeviceSnapshot&) = delete;

    // What differs between the snapshot and the device now: render states,
    // texture-stage states, lights and their enable flags, one line each.
    std::vector<std::string> Changes() const
    {
        std::vector<std::string> out;
        // The longest line, a stage state with every number at its full 32-bit width, takes 61
        // characters and the terminator, so nothing is cut off.
        char line[96];
        for (uint32_t i = 0; i < kD3DRenderStateCount; ++i) {
            uint32_t now = 0;
            m_device.GetRenderState(i, &now);
            if (now != m_states[i]) {
                // If state 7 went from 1 to 0 the line reads "render state 7: 0, was 0x1", as %#x
                // prints zero without a prefix.
                std::snprintf(line, sizeof(line), "render state %u: %#x, was %#x", i, now, m_states[i]);
                out.emplace_back(line);
            }
        }
        for (uint32_t s = 0; s < IDirect3DDevice8::kStages; ++s)
            for (uint32_t t = 0; t < kD3DStageStateCount; ++t) {
                uint32_t now = 0;
                m_device.GetTextureStageState(s, t, &now);
                if (now != m_stages[s][t]) {
                    std::snprintf(line, sizeof(line), "stage %u state %u: %#x, was %#x", s, t, now, m_stages[s][t]);
                    out.emplace_back(line);
                }
            }
        for (uint32_t i = 0; i < IDirect3DDevice8::kLights; ++i) {
            D3DLIGHT8 light;
            bool on = false;
            m_device.GetLight(i, &light);
            m_device.GetLightEnable(i, &on);
            // The comparison is by bytes, so 0.0 and -0.0 in a light count as a change.
            if (std::memcmp(&light, &m_lights[i], sizeof(light)) != 0)
                out.push_back("light " + std::to_string(i));
            // Checked apart from the light's values, so one light can give two lines.
            if (on != m_lightOn[i])
                out.push_back("light enable " + std::to_string(i));
        }
        // Transforms, vertex format, caps and viewport are not compared, so an empty result says
        // nothing about them.
        return out;
    }

private:
    // Entry i names the transform kept in m_transforms[i]. The array size and the loops in the
    // constructor and destructor all use a plain 3, so a fourth transform means changing each of
    // them.
    static constexpr uint32_t kTransforms[3] = {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION};
    IDirect3DDevice8& m_device;
    std::array<uint32_t, kD3DRenderStateCount> m_states{};
    std::array<std::array<uint32_t, kD3DStageStateCount>, IDirect3DDevice8::kStages> m_stages{};
    D3DXMATRIX m_transforms[3];
    D3DLIGHT8 m_lights[IDirect3DDevice8::kLights];
    bool m_lightOn[IDirect3DDevice8::kLights] = {};
    uint32_t m_fvf = 0;
    D3DCAPS8 m_caps;
    D3DVIEWPORT8 m_viewport;
};

} // namespace enginetest
