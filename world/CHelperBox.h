#pragma once
// A coloured box in the 3D scene for debugging and marking: around an
// effect that shows its box, at picked map points, along paths and in the
// editors. It stands on its base: x and y from -h to h, z from 0 to 2h.
// The faces are drawn in the box's colour, solid or as wireframe; the 12
// edges always white.
//
// The scenes share two boxes for the whole process: the pick box (half-size
// 0.5) and the marker box (half-size 0.25). Their device buffers are made
// by Create when a scene starts or the device is reset and let go by
// Release when the device is lost and at the end. Main thread only.
#include "engine/VLDevice.h"
#include "engine/VLMath.h"

#include <cstdint>
#include <memory>

class CHelperBox {
public:
    static constexpr int kVertices = 8;
    static constexpr int kIndices = 24;

    // A vertex of the box's buffer: position and diffuse colour.
    struct Vertex {
        float x;
        float y;
        float z;
        uint32_t colour;
    };
    static_assert(sizeof(Vertex) == 16);

    CHelperBox();
    ~CHelperBox() = default;
    CHelperBox(const CHelperBox&) = delete;
    CHelperBox& operator=(const CHelperBox&) = delete;

    // Lets go of the old buffers and fills new ones on the device; false,
    // with a log line, when the device makes none (the box then has no
    // buffers and draws nothing).
    bool Create(IDirect3DDevice8* device, float halfSize);
    void Release();

    void SetPos(float x, float y, float z);
    void SetScale(float x, float y, float z);
    void SetColor(uint32_t argb) { m_dwColor = argb; }
    void SetIsWireframe(int wireframe) { m_nWireframe = wireframe; }
    void SetIsShow(bool show) { m_bShow = show; }
    void SetShowLine(bool show) { m_bShowLine = show; }
    void SetShowFace(bool show) { m_bShowFace = show; }

    // Draws while shown and created. Leaves stage 0 modulating texture and
    // diffuse colour, and the cull, fill, texture factor, depth, lighting
    // and blend states as drawing the box set them.
    void Render();

    bool IsShow() const { return m_bShow; }
    uint32_t GetColor() const { return m_dwColor; }
    int GetIsWireframe() const { return m_nWireframe; }
    bool IsShowLine() const { return m_bShowLine; }
    bool IsShowFace() const { return m_bShowFace; }
    const std::shared_ptr<IDirect3DVertexBuffer8>& GetVertexBuffer() const { return m_pVB; }
    const std::shared_ptr<IDirect3DIndexBuffer8>& GetFaceIndices() const { return m_pFaceIB; }
    const std::shared_ptr<IDirect3DIndexBuffer8>& GetLineIndices() const { return m_pLineIB; }

private:
    bool _Fill(VLDeviceBuffer& buffer, const void* bytes, uint32_t size);

    bool m_bShow = false;
    bool m_bShowLine = false;
    bool m_bShowFace = true;
    D3DXMATRIX m_matPos;
    D3DXMATRIX m_matScale;
    uint32_t m_dwColor = 0xffffffff;
    int m_nWireframe = 0;
    IDirect3DDevice8* m_pDevice = nullptr;
    std::shared_ptr<IDirect3DIndexBuffer8> m_pFaceIB;
    std::shared_ptr<IDirect3DVertexBuffer8> m_pVB;
    std::shared_ptr<IDirect3DIndexBuffer8> m_pLineIB;
};

// The scenes' pick box (half-size 0.5) and marker box (half-size 0.25).
extern CHelperBox g_PickBox;
extern CHelperBox g_MarkerBox;
constexpr float kPickBoxHalfSize = 0.5f;
constexpr float kMarkerBoxHalfSize = 0.25f;

// Makes the pick box's geometry on the device, in its look: red, solid
// faces, edge lines on.
bool CreatePickBox(IDirect3DDevice8* device);
