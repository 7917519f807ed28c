#pragma once
// The drawing device of the 3D world, with the operations and the numbers the
// game's code calls (the Direct3D 8 ones): render and texture-stage states,
// the world, view and projection transforms, stage textures, lights 0..7 and
// the ambient colour, vertex and index buffers, and drawing of indexed and
// user-memory primitives (points, line lists and strips, triangle lists,
// strips and fans). It draws through the software raster onto the screen.
//
// What the software screen does with the states:
// - depth test (ZENABLE, ZFUNC), depth write (ZWRITEENABLE), blending
//   (ALPHABLENDENABLE, SRCBLEND, DESTBLEND), fill mode (FILLMODE: points,
//   wireframe, solid) and culling (CULLMODE) as Direct3D does them;
// - one colour per triangle, its first vertex's (flat shading, whatever
//   SHADEMODE says): the vertex's diffuse colour (white without one), lit
//   when LIGHTING is on: times AMBIENT plus, for vertices with a normal, each
//   enabled directional or point light; then stage 0's colour and alpha
//   operation (DISABLE, SELECTARG1/2, MODULATE, MODULATE2X/4X, ADD) on the
//   arguments DIFFUSE, CURRENT, TFACTOR and TEXTURE, where a texture reads as
//   opaque white for the triangle's colour; a triangle whose stage 0 has a
//   texture and whose colour or alpha operation takes it then multiplies
//   each pixel by the texel at its first texture coordinates (ADDRESSU and
//   ADDRESSV clamp or wrap; the filters are always point sampling);
// - the viewport (SetViewport): transformed vertices map onto it,
//   pre-transformed ones stay in screen pixels, nothing draws outside it,
//   and Clear clears its pixels or depths;
// - all other states, the stage textures and the material are kept and read
//   back but change nothing.
//
// Buffers are shared objects: the caller keeps its own reference and lets go
// of it to release the buffer; the device holds the buffers it is set to draw
// from until it is given others.
//
// Each draw is also recorded (VLDrawKind::Primitive) while the renderer's
// recorder is on, with the name of stage 0's texture; a draw of
// pre-transformed vertices also records their screen box and its first two
// vertices. Viewport changes and clears are recorded too (VLDrawKind::
// Viewport, VLDrawKind::Clear). Results are D3D_OK or D3DERR_INVALIDCALL (negative) with a
// line on the "engine" log. Main thread only.
#include "engine/VLD3DTypes.h"
#include "engine/VLSoftRaster.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// Textures come from the engine's texture set; the device only keeps them.
class IDirect3DBaseTexture8;

namespace Vexlor {
class VLDrawRecorder;
struct VLDrawCall;
}

// How many buffers of a kind exist and how many are locked. The software
// device makes each buffer on its own, so every existing one is in use and
// none waits free.
struct VLBufferStats {
    int total = 0;
    int used = 0;
    int free = 0;
    int locked = 0;
};

// The bytes of a vertex or index buffer, written between Lock and Unlock.
class VLDeviceBuffer {
public:
    enum Kind { kVertex = 0, kIndex = 1 };

    VLDeviceBuffer(uint32_t length, Kind kind);
    ~VLDeviceBuffer();
    VLDeviceBuffer(const VLDeviceBuffer&) = delete;
    VLDeviceBuffer& operator=(const VLDeviceBuffer&) = delete;
    static VLBufferStats GetStats(Kind kind);

    // The part from offset of size bytes (0: to the end); refused outside the buffer.
    long Lock(uint32_t offset, uint32_t size, uint8_t** data, uint32_t flags);
    long Unlock();
    uint32_t GetLength() const { return uint32_t(m_bytes.size()); }
    const uint8_t* GetBytes() const { return m_bytes.data(); }

private:
    struct Counts {
        int live = 0;
        int locked = 0;
    };
    static Counts s_counts[2];

    std::vector<uint8_t> m_bytes;
    Kind m_kind;
    bool m_locked = false;
};

class IDirect3DVertexBuffer8 : public VLDeviceBuffer {
public:
    IDirect3DVertexBuffer8(uint32_t length, uint32_t fvf) : VLDeviceBuffer(length, kVertex), m_fvf(fvf) {}
    uint32_t GetFVF() const { return m_fvf; }

private:
    uint32_t m_fvf;
};

class IDirect3DIndexBuffer8 : public VLDeviceBuffer {
public:
    IDirect3DIndexBuffer8(uint32_t length, D3DFORMAT format) : VLDeviceBuffer(length, kIndex), m_format(format) {}
    D3DFORMAT GetFormat() const { return m_format; }

private:
    D3DFORMAT m_format;
};

class IDirect3DDevice8 {
public:
    static constexpr uint32_t kStages = 8;
    static constexpr uint32_t kLights = 8;
    // Buffers larger than this are refused.
    static constexpr uint32_t kMaxBufferBytes = 64u << 20;

    IDirect3DDevice8(Vexlor::VLSoftRaster& raster, Vexlor::VLDrawRecorder& recorder);
    ~IDirect3DDevice8();
    IDirect3DDevice8(const IDirect3DDevice8&) = delete;
    IDirect3DDevice8& operator=(const IDirect3DDevice8&) = delete;

    long SetRenderState(uint32_t state, uint32_t value);
    long GetRenderState(uint32_t state, uint32_t* value) const;
    long SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value);
    long GetTextureStageState(uint32_t stage, uint32_t type, uint32_t* value) const;
    long SetTexture(uint32_t stage, IDirect3DBaseTexture8* texture);
    long GetTexture(uint32_t stage, IDirect3DBaseTexture8** texture) const;
    // A texture that goes away leaves every stage of every device it is set
    // on, as a released texture would stay alive while a device holds it.
    static void ForgetTexture(const IDirect3DBaseTexture8* texture);

    long SetTransform(uint32_t state, const D3DXMATRIX* matrix);
    long GetTransform(uint32_t state, D3DXMATRIX* matrix) const;
    // World, then view, then projection.
    const D3DXMATRIX& GetWorldViewProjection() const { return m_worldViewProj; }
    const D3DXMATRIX& GetViewProjection() const { return m_viewProj; }

    long SetLight(uint32_t index, const D3DLIGHT8* light);
    long GetLight(uint32_t index, D3DLIGHT8* light) const;
    long LightEnable(uint32_t index, bool enable);
    long GetLightEnable(uint32_t index, bool* enable) const;
    long SetMaterial(const D3DMATERIAL8* material);
    long GetMaterial(D3DMATERIAL8* material) const;

    long CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool,
                            std::shared_ptr<IDirect3DVertexBuffer8>* out);
    long CreateIndexBuffer(uint32_t length, uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                           std::shared_ptr<IDirect3DIndexBuffer8>* out);
    // The vertex format of the next draws.
    long SetVertexShader(uint32_t fvf);
    long GetVertexShader(uint32_t* fvf) const;
    long SetStreamSource(uint32_t stream, std::shared_ptr<IDirect3DVertexBuffer8> buffer, uint32_t stride);
    // Index values are counted from baseVertex in the stream.
    long SetIndices(std::shared_ptr<IDirect3DIndexBuffer8> buffer, uint32_t baseVertex);

    long DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t startVertex, uint32_t primitiveCount);
    // Draws with indices from startIndex; every index must lie within
    // minIndex .. minIndex + vertexCount - 1.
    long DrawIndexedPrimitive(D3DPRIMITIVETYPE type, uint32_t minIndex, uint32_t vertexCount, uint32_t startIndex,
                              uint32_t primitiveCount);
    // The vertices (and indices) come from the caller's memory, which must
    // hold what the counts say.
    long DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitiveCount, const void* vertices, uint32_t stride);
    long DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t minIndex, uint32_t vertexCount,
                                uint32_t primitiveCount, const void* indices, D3DFORMAT indexFormat,
                                const void* vertices, uint32_t stride);

    // A viewport that does not lie inside the screen is refused.
    long SetViewport(const D3DVIEWPORT8* viewport);
    long GetViewport(D3DVIEWPORT8* viewport) const;
    // Clears the viewport's pixels to the colour and its depths to z; the
    // rectangles must be none (the screen has no stencil, which is ignored).
    long Clear(uint32_t rectCount, const void* rects, uint32_t flags, uint32_t argb, float z, uint32_t stencil);

    long GetDeviceCaps(D3DCAPS8* caps) const;
    // What GetDeviceCaps reports from now on; the software screen draws the
    // same whatever the caps say.
    void SetDeviceCaps(const D3DCAPS8& caps) { m_caps = caps; }

    // The draw calls since the count was last taken, which starts it anew.
    uint32_t TakeDrawCount()
    {
        const uint32_t count = m_drawCount;
        m_drawCount = 0;
        return count;
    }

private:
    struct VertexSource {
        const uint8_t* bytes = nullptr;
        uint32_t stride = 0;
        uint32_t count = 0;
    };
    struct IndexSource {
        const uint8_t* bytes = nullptr;
        D3DFORMAT format = D3DFMT_INDEX16;
        uint32_t count = 0;
        uint32_t base = 0;
    };

    long _Draw(D3DPRIMITIVETYPE type, uint32_t primitiveCount, const VertexSource& vertices,
               const IndexSource* indices);
    bool _TransformVertices(const VertexSource& vertices, uint32_t count);
    uint32_t _ShadeVertex(const D3DXVECTOR3& position, const D3DXVECTOR3* normal, uint32_t diffuse) const;
    uint32_t _StageColour(uint32_t diffuse) const;
    Vexlor::VLRasterState _RasterState() const;
    void _Record(D3DPRIMITIVETYPE type, uint32_t primitiveCount, uint32_t colour, const VertexSource& vertices,
                 uint32_t count);
    void _RecordScreenBox(Vexlor::VLDrawCall& call, const VertexSource& vertices, uint32_t count) const;
    void _UpdateMatrices();

    Vexlor::VLSoftRaster& m_raster;
    Vexlor::VLDrawRecorder& m_recorder;
    std::array<uint32_t, kD3DRenderStateCount> m_renderStates{};
    std::array<std::array<uint32_t, kD3DStageStateCount>, kStages> m_stageStates{};
    std::array<IDirect3DBaseTexture8*, kStages> m_textures{};
    D3DXMATRIX m_world;
    D3DXMATRIX m_view;
    D3DXMATRIX m_projection;
    D3DXMATRIX m_viewProj;
    D3DXMATRIX m_worldViewProj;
    std::array<D3DLIGHT8, kLights> m_lights{};
    std::array<bool, kLights> m_lightOn{};
    D3DMATERIAL8 m_material;
    uint32_t m_fvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;
    std::shared_ptr<IDirect3DVertexBuffer8> m_stream;
    uint32_t m_streamStride = 0;
    std::shared_ptr<IDirect3DIndexBuffer8> m_indices;
    uint32_t m_baseVertex = 0;
    uint32_t m_drawCount = 0;
    std::vector<Vexlor::VLClipVertex> m_transformed;
    std::vector<uint32_t> m_order;
    D3DCAPS8 m_caps;
};
