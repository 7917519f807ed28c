#pragma once
// The engine's inner managers as the application sees them: numbered options
// of the resource loader and of the system object, which the application sets
// in a fixed order at start, the drawing device, and the bracket the main
// loop puts around each frame. The software renderer keeps them for whoever asks; none of them
// changes how it draws.
#include "engine/VLDevice.h"

#include <array>

class IDirect3DDevice8;

namespace Vexlor {

class VLOptionSet {
public:
    static constexpr int kCount = 8;

    // Options outside 0..kCount-1 are ignored and read as 0.
    void SetOption(int option, int value)
    {
        if (option >= 0 && option < kCount)
            m_values[option] = value;
    }
    int GetOption(int option) const { return option >= 0 && option < kCount ? m_values[option] : 0; }

private:
    std::array<int, kCount> m_values{};
};

class VLInterfaceMgr {
public:
    VLOptionSet* GetResourceMgr() { return &m_resourceLoader; }
    VLOptionSet* GetSystem() { return &m_system; }
    // The renderer's device.
    IDirect3DDevice8* GetDeviceObject() { return m_device; }
    void SetDeviceObject(IDirect3DDevice8* device) { m_device = device; }

    // On before and off after each frame of the main loop.
    void SetFrameBracket(bool on) { m_inFrame = on; }
    bool IsInFrameBracket() const { return m_inFrame; }

    VLBufferStats GetVertexBufferStats() const { return VLDeviceBuffer::GetStats(VLDeviceBuffer::kVertex); }
    VLBufferStats GetIndexBufferStats() const { return VLDeviceBuffer::GetStats(VLDeviceBuffer::kIndex); }

private:
    VLOptionSet m_resourceLoader;
    VLOptionSet m_system;
    IDirect3DDevice8* m_device = nullptr;
    bool m_inFrame = false;
};

} // namespace Vexlor
