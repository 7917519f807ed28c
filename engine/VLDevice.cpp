/*
 * Turns Direct3D 8 style calls into software drawing. State setters store what they are given, and
 * a draw reads it afresh, so a change takes effect from the next draw. The four draw calls reduce
 * their input to a vertex source and an optional index source and hand both to _Draw, which checks
 * them, transforms and colours the vertices, records the call and passes points, lines or
 * triangles to the rasteriser. A refused call is logged and returns D3DERR_INVALIDCALL. The buffer
 * counts and the list of devices are shared by the whole program, without a lock.
 */
#include "engine/VLDevice.h"

#include "engine/VLDrawRecorder.h"
#include "engine/lwTexture.h"
#include "platform/LogSink.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using Vexlor::VLClipVertex;
using Vexlor::VLRasterState;

namespace {

// Offset of a part the vertex format does not have; no real offset comes near it.
constexpr uint32_t kNone = ~0u;
// More primitives than this in one call are refused before anything is sized.
constexpr uint32_t kMaxPrimitives = 1u << 20;
constexpr uint32_t kWhite = 0xffffffff;

// Returns the error code so that a check can log and leave in one statement.
long Invalid(const char* what)
{
    platform::LogLine("engine", "device: %s; the call is refused\n", what);
    return D3DERR_INVALIDCALL;
}

// Byte offsets of the parts from the start of a vertex, kNone for an absent one; the position is
// at 0 and needs no field. The size covers the parts nobody reads too, and _Draw holds it against
// the stride.
struct VertexLayout {
    bool valid = false;
    bool pretransformed = false;
    uint32_t normal = kNone;
    uint32_t diffuse = kNone;
    uint32_t texture = kNone;
    uint32_t size = 0;
};

// Where the parts of a vertex of this format lie, in the order the format
// lists them.
VertexLayout LayoutOf(uint32_t fvf)
{
    VertexLayout layout;
    const uint32_t position = fvf & D3DFVF_POSITION_MASK;
    // Without a position kind valid stays false, and _Draw refuses the format.
    if (position == 0)
        return layout;
    layout.valid = true;
    layout.pretransformed = position == D3DFVF_XYZRHW;
    // XYZB1 to XYZB5 add one to five 4-byte values to the 12 bytes of the position: XYZB1 is 6, so
    // 12 + 4 * 1 = 16, and XYZB5 is 14, so 12 + 4 * 5 = 32.
    layout.size = position == D3DFVF_XYZ ? 12 : position == D3DFVF_XYZRHW ? 16 : 12 + 4 * ((position - 4) / 2);
    if (fvf & D3DFVF_NORMAL) {
        layout.normal = layout.size;
        layout.size += 12;
    }
    // The point size is not read, but its bytes push the later parts back; the same goes for the
    // specular colour below.
    if (fvf & D3DFVF_PSIZE)
        layout.size += 4;
    if (fvf & D3DFVF_DIFFUSE) {
        layout.diffuse = layout.size;
        layout.size += 4;
    }
    if (fvf & D3DFVF_SPECULAR)
        layout.size += 4;
    const uint32_t sets = std::min<uint32_t>((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT, 8);
    if (sets > 0)
        layout.texture = layout.size;
    static constexpr uint32_t kSetBytes[4] = {8, 12, 16, 4};
    // Two bits per set, from bit 16 up, pick its size, and 0 there means two floats. XYZ, NORMAL
    // and TEX1 together give 12 + 12 + 8 = 32 bytes, with the texture part at 24.
    for (uint32_t i = 0; i < sets; ++i)
        layout.size += kSetBytes[(fvf >> (16 + 2 * i)) & 3];
    return layout;
}

// Vertices (or indices) that primitiveCount primitives of this type use.
uint64_t ElementsFor(D3DPRIMITIVETYPE type, uint32_t primitiveCount)
{
    // In 64 bits, because _Draw asks before it checks the count, and three times a large count
    // would wrap in 32.
    const uint64_t n = primitiveCount;
    switch (type) {
    case D3DPT_POINTLIST: return n;
    case D3DPT_LINELIST: return 2 * n;
    case D3DPT_LINESTRIP: return n + 1;
    case D3DPT_TRIANGLELIST: return 3 * n;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return n + 2;
    // An unknown type needs nothing, which _Draw takes as the sign to refuse it.
    default: return 0;
    }
}

float ReadFloat(const uint8_t* at)
{
    float v;
    // Copied rather than read through a cast pointer, since a vertex may start at an address not
    // aligned for a float.
    std::memcpy(&v, at, sizeof(v));
    return v;
}

uint32_t ReadU32(const uint8_t* at)
{
    uint32_t v;
    std::memcpy(&v, at, sizeof(v));
    return v;
}

D3DXVECTOR3 ReadVector(const uint8_t* at) { return {ReadFloat(at), ReadFloat(at + 4), ReadFloat(at + 8)}; }

D3DXCOLOR Times(const D3DCOLORVALUE& a, float f) { return {a.r * f, a.g * f, a.b * f, a.a * f}; }

// One slot of the device's state tables, refused outside the table.
template <typename T, size_t N>
long Put(std::array<T, N>& slots, uint32_t index, const T& value, const char* outside)
{
    if (index >= N)
        return Invalid(outside);
    slots[index] = value;
    return D3D_OK;
}

template <typename T, size_t N>
long Take(const std::array<T, N>& slots, uint32_t index, T* value, const char* outside)
{
    // A refused read leaves the caller's value as it was.
    if (index >= N || !value)
        return Invalid(outside);
    *value = slots[index];
    return D3D_OK;
}

template <typename Buffer, typename Kind>
long MakeBuffer(std::shared_ptr<Buffer>* out, uint32_t length, Kind kind)
{
    if (!out)
        return Invalid("a buffer is made without a place for it");
    // Emptied before the size check, so that a refused call does not leave the caller holding an
    // old buffer.
    out->reset();
    if (length == 0 || length > IDirect3DDevice8::kMaxBufferBytes)
        return Invalid("buffer size out of range");
    *out = std::make_shared<Buffer>(length, kind);
    return D3D_OK;
}

uint32_t Channel(uint32_t argb, int shift) { return (argb >> shift) & 0xff; }

uint32_t CombineChannel(uint32_t op, uint32_t a, uint32_t b)
{
    // The result must stay within 0 to 255, as _StageColour shifts it into place beside its
    // neighbours. MODULATE and the operations not listed take the default: 255 * 200 gives 200 and
    // 128 * 128 gives 64. MODULATE2X makes 128 of the latter, and ADD caps 200 + 100 at 255.
    switch (op) {
    case D3DTOP_SELECTARG1: return a;
    case D3DTOP_SELECTARG2: return b;
    case D3DTOP_MODULATE2X: return std::min<uint32_t>(a * b * 2 / 255, 255);
    case D3DTOP_MODULATE4X: return std::min<uint32_t>(a * b * 4 / 255, 255);
    case D3DTOP_ADD: return std::min<uint32_t>(a + b, 255);
    default: return (a * b + 127) / 255;
    }
}

} // namespace

// One entry per buffer kind, counted over all devices together.
VLDeviceBuffer::Counts VLDeviceBuffer::s_counts[2];

namespace {

// The devices alive, for ForgetTexture. A plain array: textures may go away
// at the program's end after any container would have.
constexpr int kMaxDevices = 8;
IDirect3DDevice8* g_devices[kMaxDevices] = {};

} // namespace

VLDeviceBuffer::VLDeviceBuffer(uint32_t length, Kind kind) : m_bytes(length), m_kind(kind) { ++s_counts[kind].live; }

VLDeviceBuffer::~VLDeviceBuffer()
{
    --s_counts[m_kind].live;
    // A buffer may go while it is still locked; its lock then has to leave the count with it.
    if (m_locked)
        --s_counts[m_kind].locked;
}

VLBufferStats VLDeviceBuffer::GetStats(Kind kind)
{
    const Counts& counts = s_counts[kind];
    return VLBufferStats{counts.live, counts.live, 0, counts.locked};
}

long VLDeviceBuffer::Lock(uint32_t offset, uint32_t size, uint8_t** data, uint32_t)
{
    if (!data)
        return Invalid("Lock without a place for the pointer");
    *data = nullptr;
    // Size 0 means everything up to the end, whatever the offset, which is why the offset is
    // checked on its own below. The sum is made in 64 bits so that it cannot wrap.
    const uint64_t end = size == 0 ? m_bytes.size() : uint64_t(offset) + size;
    if (offset > m_bytes.size() || end > m_bytes.size())
        return Invalid("Lock outside the buffer");
    *data = m_bytes.data() + offset;
    // Locks do not nest: a second Lock hands out a pointer too but is counted once, and a single
    // Unlock ends both.
    if (!m_locked) {
        m_locked = true;
        ++s_counts[m_kind].locked;
    }
    return D3D_OK;
}

long VLDeviceBuffer::Unlock()
{
    // Unlocking a buffer that is not locked succeeds and changes nothing, so the count cannot fall
    // below the locks held.
    if (m_locked) {
        m_locked = false;
        --s_counts[m_kind].locked;
    }
    return D3D_OK;
}

IDirect3DDevice8::IDirect3DDevice8(Vexlor::VLSoftRaster& raster, Vexlor::VLDrawRecorder& recorder)
    : m_raster(raster), m_recorder(recorder)
{
    // Takes the first free place in the list that ForgetTexture walks. A ninth device alive at the
    // same time finds none and works without one.
    IDirect3DDevice8** slot = std::find(std::begin(g_devices), std::end(g_devices), nullptr);
    if (slot != std::end(g_devices))
        *slot = this;
    else
        platform::LogLine("engine", "device: more than %d devices; textures released later stay set on it\n",
                          kMaxDevices);
    auto& rs = m_renderStates;
    rs[D3DRS_ZENABLE] = 1;
    rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
    rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    rs[D3DRS_ZWRITEENABLE] = 1;
    rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    rs[D3DRS_CULLMODE] = D3DCULL_CCW;
    rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_TEXTUREFACTOR] = kWhite;
    rs[D3DRS_LIGHTING] = 1;
    // A grey ambient from the start, so that what is lit before anyone sets
    // the ambient does not turn black on its unlit side.
    rs[D3DRS_AMBIENT] = 0xff606060;
    rs[D3DRS_COLORVERTEX] = 1;
    rs[D3DRS_MULTISAMPLEANTIALIAS] = 1;
    const float fogEnd = 1.0f;
    // Float states live in the table as their bits: 1.0f is kept as 0x3f800000, where a plain
    // assignment would store the integer 1.
    std::memcpy(&rs[D3DRS_FOGEND], &fogEnd, sizeof(fogEnd));
    std::memcpy(&rs[D3DRS_FOGDENSITY], &fogEnd, sizeof(fogEnd));
    for (uint32_t stage = 0; stage < kStages; ++stage) {
        auto& ss = m_stageStates[stage];
        // Stage 0 multiplies the texture with the vertex colour and takes its alpha from the
        // texture; the later stages start disabled.
        ss[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        ss[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        ss[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        ss[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        ss[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        ss[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        ss[D3DTSS_TEXCOORDINDEX] = stage;
        ss[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
        ss[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
        ss[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
        ss[D3DTSS_MINFILTER] = D3DTEXF_POINT;
        ss[D3DTSS_MAXANISOTROPY] = 1;
    }
    m_material.Diffuse = {1, 1, 1, 1};
    m_material.Ambient = {1, 1, 1, 1};
    for (D3DLIGHT8& light : m_lights) {
        // Each slot starts as a white directional light shining along +z; LightEnable decides
        // whether it counts.
        light.Diffuse = {1, 1, 1, 0};
        light.Direction = {0, 0, 1};
    }
    // The combined matrices have to match the single ones before the first SetTransform.
    _UpdateMatrices();
}

// A device that got no slot finds no match here, and the list stays as it is.
IDirect3DDevice8::~IDirect3DDevice8() { std::replace(std::begin(g_devices), std::end(g_devices), this, static_cast<IDirect3DDevice8*>(nullptr)); }

void IDirect3DDevice8::ForgetTexture(const IDirect3DBaseTexture8* texture)
{
    // Stages hold bare pointers that a draw follows, so this has to run before a texture's memory
    // goes. Every stage of every listed device is searched, as one texture may be set in several
    // places. The texture is only compared by address, so the const_cast changes nothing in it.
    for (IDirect3DDevice8* device : g_devices)
        if (device)
            std::replace(device->m_textures.begin(), device->m_textures.end(),
                         const_cast<IDirect3DBaseTexture8*>(texture), static_cast<IDirect3DBaseTexture8*>(nullptr));
}

long IDirect3DDevice8::SetRenderState(uint32_t state, uint32_t value)
{
    // Only the index is checked; the value goes in as it is.
    return Put(m_renderStates, state, value, "render state out of range");
}

long IDirect3DDevice8::GetRenderState(uint32_t state, uint32_t* value) const
{
    return Take(m_renderStates, state, value, "render state out of range");
}

long IDirect3DDevice8::SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value)
{
    if (stage >= kStages)
        return Invalid("texture stage out of range");
    return Put(m_stageStates[stage], type, value, "texture stage state out of range");
}

long IDirect3DDevice8::GetTextureStageState(uint32_t stage, uint32_t type, uint32_t* value) const
{
    if (stage >= kStages)
        return Invalid("texture stage out of range");
    return Take(m_stageStates[stage], type, value, "texture stage state out of range");
}

long IDirect3DDevice8::SetTexture(uint32_t stage, IDirect3DBaseTexture8* texture)
{
    // Null clears the stage. The device does not own the texture and relies on ForgetTexture to
    // take the pointer out when the texture goes.
    return Put(m_textures, stage, texture, "texture stage out of range");
}

long IDirect3DDevice8::GetTexture(uint32_t stage, IDirect3DBaseTexture8** texture) const
{
    return Take(m_textures, stage, texture, "texture stage out of range");
}

long IDirect3DDevice8::SetTransform(uint32_t state, const D3DXMATRIX* matrix)
{
    if (!matrix)
        return Invalid("SetTransform without a matrix");
    switch (state) {
    case D3DTS_WORLD: m_world = *matrix; break;
    case D3DTS_VIEW: m_view = *matrix; break;
    case D3DTS_PROJECTION: m_projection = *matrix; break;
    default: return Invalid("transform kind unknown");
    }
    // Draws use the products and not the single matrices, so code that changes m_world, m_view or
    // m_projection has to call this afterwards.
    _UpdateMatrices();
    return D3D_OK;
}

long IDirect3DDevice8::GetTransform(uint32_t state, D3DXMATRIX* matrix) const
{
    if (!matrix)
        return Invalid("GetTransform without a matrix");
    switch (state) {
    case D3DTS_WORLD: *matrix = m_world; break;
    case D3DTS_VIEW: *matrix = m_view; break;
    case D3DTS_PROJECTION: *matrix = m_projection; break;
    default: return Invalid("transform kind unknown");
    }
    return D3D_OK;
}

void IDirect3DDevice8::_UpdateMatrices()
{
    // A point is a row vector on the left, so the factor written first acts first: world, then
    // view, then projection.
    m_viewProj = m_view * m_projection;
    m_worldViewProj = m_world * m_viewProj;
}

long IDirect3DDevice8::SetLight(uint32_t index, const D3DLIGHT8* light)
{
    if (!light)
        return Invalid("SetLight without a light");
    // Stores a copy without switching the light on; LightEnable does that, before or after.
    return Put(m_lights, index, *light, "light index out of range");
}

long IDirect3DDevice8::GetLight(uint32_t index, D3DLIGHT8* light) const
{
    return Take(m_lights, index, light, "light index out of range");
}

long IDirect3DDevice8::LightEnable(uint32_t index, bool enable)
{
    return Put(m_lightOn, index, enable, "light index out of range");
}

long IDirect3DDevice8::GetLightEnable(uint32_t index, bool* enable) const
{
    return Take(m_lightOn, index, enable, "light index out of range");
}

long IDirect3DDevice8::SetMaterial(const D3DMATERIAL8* material)
{
    if (!material)
        return Invalid("SetMaterial without a material");
    m_material = *material;
    return D3D_OK;
}

long IDirect3DDevice8::GetMaterial(D3DMATERIAL8* material) const
{
    if (!material)
        return Invalid("GetMaterial without a place for it");
    *material = m_material;
    return D3D_OK;
}

long IDirect3DDevice8::CreateVertexBuffer(uint32_t length, uint32_t, uint32_t fvf, D3DPOOL,
                                          std::shared_ptr<IDirect3DVertexBuffer8>* out)
{
    // Usage and pool are not used. The format goes to the buffer, but a draw reads the vertices by
    // the format set with SetVertexShader.
    return MakeBuffer(out, length, fvf);
}

long IDirect3DDevice8::CreateIndexBuffer(uint32_t length, uint32_t, D3DFORMAT format, D3DPOOL,
                                         std::shared_ptr<IDirect3DIndexBuffer8>* out)
{
    if (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32) {
        // Emptied here as well, since this check returns before MakeBuffer can do it.
        if (out)
            out->reset();
        return Invalid("index format unknown");
    }
    return MakeBuffer(out, length, format);
}

long IDirect3DDevice8::SetVertexShader(uint32_t fvf)
{
    // The shader is a plain vertex format here. It is checked only when _Draw uses it, against the
    // stride of that call.
    m_fvf = fvf;
    return D3D_OK;
}

long IDirect3DDevice8::GetVertexShader(uint32_t* fvf) const
{
    if (!fvf)
        return Invalid("GetVertexShader without a place for it");
    *fvf = m_fvf;
    return D3D_OK;
}

long IDirect3DDevice8::SetStreamSource(uint32_t stream, std::shared_ptr<IDirect3DVertexBuffer8> buffer,
                                       uint32_t stride)
{
    if (stream != 0)
        return Invalid("only stream 0 exists");
    // The shared pointer keeps the buffer alive while it is set, even after the program lets go of
    // its own. A null buffer or a stride of 0 is accepted here and refused by the draws that read
    // the stream.
    m_stream = std::move(buffer);
    m_streamStride = stride;
    return D3D_OK;
}

long IDirect3DDevice8::SetIndices(std::shared_ptr<IDirect3DIndexBuffer8> buffer, uint32_t baseVertex)
{
    m_indices = std::move(buffer);
    m_baseVertex = baseVertex;
    return D3D_OK;
}

long IDirect3DDevice8::DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t startVertex, uint32_t primitiveCount)
{
    if (!m_stream || m_streamStride == 0)
        return Invalid("DrawPrimitive without a vertex stream");
    // Whole vertices only: 100 bytes at stride 32 make 3, and starting at 1 leaves 2 for _Draw to
    // hold the primitives against.
    const uint32_t total = m_stream->GetLength() / m_streamStride;
    if (startVertex > total)
        return Invalid("DrawPrimitive starts past the stream");
    const VertexSource vertices{m_stream->GetBytes() + size_t(startVertex) * m_streamStride, m_streamStride,
                                total - startVertex};
    return _Draw(type, primitiveCount, vertices, nullptr);
}

long IDirect3DDevice8::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, uint32_t minIndex, uint32_t vertexCount,
                                            uint32_t startIndex, uint32_t primitiveCount)
{
    if (!m_stream || m_streamStride == 0 || !m_indices)
        return Invalid("DrawIndexedPrimitive without a vertex stream or indices");
    const uint32_t indexBytes = m_indices->GetFormat() == D3DFMT_INDEX32 ? 4 : 2;
    const uint32_t indexTotal = m_indices->GetLength() / indexBytes;
    // The source begins at the base vertex plus minIndex, and _Draw takes minIndex off each index
    // again. With base 100 and minIndex 20 it begins at vertex 120; index 25 becomes place 5,
    // which is vertex 125. The sum is made in 64 bits so that it cannot wrap before the check.
    const uint64_t first = uint64_t(m_baseVertex) + minIndex;
    const uint32_t total = m_stream->GetLength() / m_streamStride;
    if (startIndex > indexTotal || first + vertexCount > total)
        return Invalid("DrawIndexedPrimitive outside its buffers");
    const VertexSource vertices{m_stream->GetBytes() + first * m_streamStride, m_streamStride, vertexCount};
    const IndexSource indices{m_indices->GetBytes() + size_t(startIndex) * indexBytes, m_indices->GetFormat(),
                              indexTotal - startIndex, minIndex};
    return _Draw(type, primitiveCount, vertices, &indices);
}

long IDirect3DDevice8::DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitiveCount, const void* vertices,
                                       uint32_t stride)
{
    if (!vertices || stride == 0)
        return Invalid("DrawPrimitiveUP without vertices");
    // Plain memory carries no length, so the count is worked out from the primitives, and the
    // caller has to supply at least that many vertices. The cap keeps it within 32 bits; _Draw
    // still gets the uncapped primitiveCount and refuses one that is too large.
    const uint64_t count = ElementsFor(type, std::min(primitiveCount, kMaxPrimitives));
    const VertexSource source{static_cast<const uint8_t*>(vertices), stride, uint32_t(count)};
    return _Draw(type, primitiveCount, source, nullptr);
}

long IDirect3DDevice8::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t minIndex, uint32_t vertexCount,
                                              uint32_t primitiveCount, const void* indices, D3DFORMAT indexFormat,
                                              const void* vertices, uint32_t stride)
{
    if (!vertices || !indices || stride == 0)
        return Invalid("DrawIndexedPrimitiveUP without vertices or indices");
    if (indexFormat != D3DFMT_INDEX16 && indexFormat != D3DFMT_INDEX32)
        return Invalid("index format unknown");
    const uint64_t count = ElementsFor(type, std::min(primitiveCount, kMaxPrimitives));
    // The pointer names vertex 0, so the source skips ahead to minIndex, and vertexCount counts
    // from there. The stream and indices set on the device are neither used nor changed.
    const VertexSource source{static_cast<const uint8_t*>(vertices) + size_t(minIndex) * stride, stride, vertexCount};
    const IndexSource indexSource{static_cast<const uint8_t*>(indices), indexFormat, uint32_t(count), minIndex};
    return _Draw(type, primitiveCount, source, &indexSource);
}

long IDirect3DDevice8::GetDeviceCaps(D3DCAPS8* caps) const
{
    if (!caps)
        return Invalid("GetDeviceCaps without a place for them");
    *caps = m_caps;
    return D3D_OK;
}

// The common end of all four draw calls. The checks come before anything is counted, recorded or
// drawn, so a refused call leaves no trace on the screen or in the recorder. A call that passes is
// counted and recorded even when an empty viewport leaves nothing to draw on.
long IDirect3DDevice8::_Draw(D3DPRIMITIVETYPE type, uint32_t primitiveCount, const VertexSource& vertices,
                             const IndexSource* indices)
{
    const uint64_t needed = ElementsFor(type, primitiveCount);
    if (needed == 0 || primitiveCount > kMaxPrimitives)
        return Invalid("primitive type or count out of range");
    const VertexLayout layout = LayoutOf(m_fvf);
    if (!layout.valid || layout.size > vertices.stride)
        return Invalid("vertex format without a position or larger than the stride");
    if (needed > (indices ? indices->count : vertices.count))
        return Invalid("the primitives need more vertices or indices than there are");

    // Elements in drawing order, as places in the vertex source.
    std::vector<uint32_t>& order = m_order;
    // A member, so that its memory serves the next draw too.
    order.resize(static_cast<size_t>(needed));
    for (uint32_t i = 0; i < needed; ++i) {
        if (!indices) {
            order[i] = i;
            continue;
        }
        const uint8_t* at = indices->bytes + size_t(i) * (indices->format == D3DFMT_INDEX32 ? 4 : 2);
        uint32_t value;
        if (indices->format == D3DFMT_INDEX32) {
            value = ReadU32(at);
        } else {
            uint16_t v16;
            std::memcpy(&v16, at, sizeof(v16));
            value = v16;
        }
        // The first test guards the subtraction, which would wrap for an index below the base.
        // After this loop each place in the order lies inside the source, and the vertex lookups
        // below rely on that.
        if (value < indices->base || value - indices->base >= vertices.count)
            return Invalid("an index lies outside the vertex range");
        order[i] = value - indices->base;
    }
    ++m_drawCount;
    // An indexed call transforms its whole vertex range once, however often the indices come back
    // to a vertex; a plain one transforms just what its primitives use.
    const uint32_t used = indices ? vertices.count : uint32_t(needed);
    const bool drawable = _TransformVertices(vertices, used);
    // The first place exists because needed is not 0; its vertex gives the colour recorded for the
    // whole call.
    _Record(type, primitiveCount, drawable ? m_transformed[order[0]].colour : 0, vertices, used);
    if (!drawable)
        return D3D_OK;

    const VLRasterState state = _RasterState();
    const auto& v = m_transformed;
    switch (type) {
    case D3DPT_POINTLIST:
        for (uint32_t i = 0; i < primitiveCount; ++i)
            m_raster.DrawPoint(v[order[i]], state);
        break;
    case D3DPT_LINELIST:
        for (uint32_t i = 0; i < primitiveCount; ++i)
            m_raster.DrawLine(v[order[2 * i]], v[order[2 * i + 1]], state);
        break;
    case D3DPT_LINESTRIP:
        for (uint32_t i = 0; i < primitiveCount; ++i)
            m_raster.DrawLine(v[order[i]], v[order[i + 1]], state);
        break;
    case D3DPT_TRIANGLELIST:
        for (uint32_t i = 0; i < primitiveCount; ++i)
            m_raster.DrawTriangle(v[order[3 * i]], v[order[3 * i + 1]], v[order[3 * i + 2]], state);
        break;
    case D3DPT_TRIANGLESTRIP:
        // Every second triangle of a strip is turned round so that all keep
        // the winding of the first.
        for (uint32_t i = 0; i < primitiveCount; ++i) {
            // Triangle 0 takes the places 0, 1, 2, and triangle 1 takes 2, 1, 3 instead of 1, 2,
            // 3.
            const uint32_t a = i % 2 == 0 ? i : i + 1;
            const uint32_t b = i % 2 == 0 ? i + 1 : i;
            m_raster.DrawTriangle(v[order[a]], v[order[b]], v[order[i + 2]], state);
        }
        break;
    default:
        // Only a fan is left, as unknown types were refused above. Its triangles share the first
        // vertex: 0, 1, 2, then 0, 2, 3.
        for (uint32_t i = 0; i < primitiveCount; ++i)
            m_raster.DrawTriangle(v[order[0]], v[order[i + 1]], v[order[i + 2]], state);
        break;
    }
    return D3D_OK;
}

// Every vertex of the source into clip space with its final colour. False
// when there is nothing to draw on.
bool IDirect3DDevice8::_TransformVertices(const VertexSource& vertices, uint32_t count)
{
    const VertexLayout layout = LayoutOf(m_fvf);
    const D3DVIEWPORT8& viewport = m_raster.GetViewport();
    // This also keeps the divisions by width and height below from dividing by zero.
    if (viewport.Width == 0 || viewport.Height == 0)
        return false;
    m_transformed.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* at = vertices.bytes + size_t(i) * vertices.stride;
        const D3DXVECTOR3 position = ReadVector(at);
        // A format without a colour counts as white, the neutral factor for the lighting and for
        // MODULATE.
        const uint32_t diffuse = layout.diffuse != kNone ? ReadU32(at + layout.diffuse) : kWhite;
        VLClipVertex& out = m_transformed[i];
        if (layout.texture != kNone) {
            out.u = ReadFloat(at + layout.texture);
            out.v = ReadFloat(at + layout.texture + 4);
        }
        if (layout.pretransformed) {
            // Screen pixels with 1 / w: back into the viewport's clip space.
            const D3DVIEWPORT8& vp = m_raster.GetViewport();
            const float rhw = ReadFloat(at + 12);
            // An rhw of 0 or less has no usable inverse, so w is then 1.
            const float w = rhw > 0.0f ? 1.0f / rhw : 1.0f;
            const float depthRange = vp.MaxZ - vp.MinZ;
            // The mapping from clip space to pixels turned round, then multiplied by w so that the
            // later divide by w cancels out. In an 800 by 600 viewport at 0, 0 the pixel 200, 150
            // with rhw 0.5 has w = 2, so x = (0.5 - 1) * 2 = -1 and y = (1 - 0.5) * 2 = 1. The y
            // is flipped because pixels count downwards.
            out.x = ((position.x - float(vp.X)) / float(vp.Width) * 2.0f - 1.0f) * w;
            out.y = (1.0f - (position.y - float(vp.Y)) / float(vp.Height) * 2.0f) * w;
            // A viewport without a depth range gives depth 0 instead of a division by zero.
            out.z = depthRange != 0.0f ? (position.z - vp.MinZ) / depthRange * w : 0.0f;
            out.w = w;
            // Vertices that come in screen pixels are not lit, whatever D3DRS_LIGHTING says.
            out.colour = _StageColour(diffuse);
            continue;
        }
        D3DXVECTOR4 clip;
        D3DXVec3Transform(&clip, &position, &m_worldViewProj);
        out.x = clip.x;
        out.y = clip.y;
        out.z = clip.z;
        out.w = clip.w;
        D3DXVECTOR3 normal;
        const bool hasNormal = layout.normal != kNone;
        if (hasNormal)
            normal = ReadVector(at + layout.normal);
        out.colour = _StageColour(_ShadeVertex(position, hasNormal ? &normal : nullptr, diffuse));
    }
    return true;
}

// With lighting on: the colour times the ambient plus what each enabled
// light casts on the vertex's normal.
uint32_t IDirect3DDevice8::_ShadeVertex(const D3DXVECTOR3& position, const D3DXVECTOR3* normal, uint32_t diffuse) const
{
    if (!m_renderStates[D3DRS_LIGHTING])
        return diffuse;
    D3DXCOLOR light(m_renderStates[D3DRS_AMBIENT]);
    // Without a normal the ambient is the only light.
    if (normal) {
        D3DXVECTOR3 n, at;
        // Lighting happens in world space, where the lights are placed. The normal is turned
        // without the matrix's translation and then brought back to length 1, since a scaling
        // world matrix would otherwise change the brightness.
        D3DXVec3TransformNormal(&n, normal, &m_world);
        D3DXVec3Normalize(&n, &n);
        D3DXVec3TransformCoord(&at, &position, &m_world);
        for (uint32_t i = 0; i < kLights; ++i) {
            if (!m_lightOn[i])
                continue;
            const D3DLIGHT8& l = m_lights[i];
            D3DXVECTOR3 toLight;
            float strength = 1.0f;
            if (l.Type == D3DLIGHT_DIRECTIONAL) {
                // Direction is the way the light travels, while the dot product below needs the
                // way back to it.
                toLight = -D3DXVECTOR3(l.Direction);
            } else {
                toLight = D3DXVECTOR3(l.Position) - at;
                // Measured before the vector is normalised below, as range and attenuation need
                // the real distance.
                const float distance = D3DXVec3Length(&toLight);
                if (l.Range > 0.0f && distance > l.Range)
                    continue;
                const float fall = l.Attenuation0 + l.Attenuation1 * distance + l.Attenuation2 * distance * distance;
                // With all three attenuations 0 the light keeps its full strength instead of
                // dividing by zero. Attenuation1 = 0.1 alone, at distance 20, gives a fall of 2
                // and a strength of 0.5.
                strength = fall > 0.0f ? 1.0f / fall : 1.0f;
            }
            D3DXVec3Normalize(&toLight, &toLight);
            const float facing = D3DXVec3Dot(&n, &toLight);
            // Both vectors have length 1, so this is the cosine of the angle between them: 1 head
            // on, 0.5 at 60 degrees. A light behind the surface gives a negative value, which
            // would take light away if it were added.
            if (facing > 0.0f)
                light = light + Times(l.Diffuse, facing * strength);
        }
    }
    const D3DXCOLOR base(diffuse);
    // Light changes the colour only; the alpha stays the vertex's own.
    const D3DXCOLOR lit(base.r * light.r, base.g * light.g, base.b * light.b, base.a);
    return D3DCOLOR(lit);
}

// Stage 0's colour and alpha operations; a texture reads as opaque white.
uint32_t IDirect3DDevice8::_StageColour(uint32_t diffuse) const
{
    const auto& ss = m_stageStates[0];
    auto argument = [&](uint32_t arg) {
        // The mask drops the bits above the source number. D3DTA_CURRENT takes the default, as
        // stage 0 has no stage before it.
        switch (arg & D3DTA_SELECTMASK) {
        case D3DTA_TFACTOR: return m_renderStates[D3DRS_TEXTUREFACTOR];
        // White leaves the other factor of a MODULATE as it is; whether the real texture takes
        // part is told to the rasteriser by the flags _RasterState sets.
        case D3DTA_TEXTURE: return kWhite;
        case D3DTA_SPECULAR: return 0xff000000u;
        default: return diffuse;
        }
    };
    auto combine = [&](uint32_t op, uint32_t arg1, uint32_t arg2, int shift) {
        // A disabled operation lets the vertex's own channel through.
        if (op == D3DTOP_DISABLE)
            return Channel(diffuse, shift);
        return CombineChannel(op, Channel(argument(arg1), shift), Channel(argument(arg2), shift));
    };
    const uint32_t colourOp = ss[D3DTSS_COLOROP];
    // Alpha and colour have separate operations. With the constructor's states a diffuse of
    // 0x80ff4020 becomes 0xffff4020: MODULATE by white keeps the colour, and SELECTARG1 takes the
    // alpha of the texture, here 255.
    uint32_t out = combine(ss[D3DTSS_ALPHAOP], ss[D3DTSS_ALPHAARG1], ss[D3DTSS_ALPHAARG2], 24) << 24;
    for (int shift : {16, 8, 0})
        out |= combine(colourOp, ss[D3DTSS_COLORARG1], ss[D3DTSS_COLORARG2], shift) << shift;
    return out;
}

VLRasterState IDirect3DDevice8::_RasterState() const
{
    VLRasterState state;
    state.zTest = m_renderStates[D3DRS_ZENABLE] != 0;
    state.zFunc = m_renderStates[D3DRS_ZFUNC];
    // Switching the depth test off stops the depth writes too, even with D3DRS_ZWRITEENABLE on.
    state.zWrite = state.zTest && m_renderStates[D3DRS_ZWRITEENABLE] != 0;
    state.blend = m_renderStates[D3DRS_ALPHABLENDENABLE] != 0;
    state.srcBlend = m_renderStates[D3DRS_SRCBLEND];
    state.destBlend = m_renderStates[D3DRS_DESTBLEND];
    state.fillMode = m_renderStates[D3DRS_FILLMODE];
    state.cullMode = m_renderStates[D3DRS_CULLMODE];
    const auto& ss = m_stageStates[0];
    // Tells whether an operation reads the texture: the two SELECTARG operations look at one
    // argument, D3DTOP_DISABLE at none and the others at both.
    auto takesTexture = [](uint32_t op, uint32_t arg1, uint32_t arg2) {
        const bool first = (arg1 & D3DTA_SELECTMASK) == D3DTA_TEXTURE;
        const bool second = (arg2 & D3DTA_SELECTMASK) == D3DTA_TEXTURE;
        switch (op) {
        case D3DTOP_DISABLE: return false;
        case D3DTOP_SELECTARG1: return first;
        case D3DTOP_SELECTARG2: return second;
        default: return first || second;
        }
    };
    state.textureColour = takesTexture(ss[D3DTSS_COLOROP], ss[D3DTSS_COLORARG1], ss[D3DTSS_COLORARG2]);
    state.textureAlpha = takesTexture(ss[D3DTSS_ALPHAOP], ss[D3DTSS_ALPHAARG1], ss[D3DTSS_ALPHAARG2]);
    // A borrowed pointer, set only when an operation reads the texture and its texels are loaded.
    // The texture has to outlive the draw.
    if (m_textures[0] && (state.textureColour || state.textureAlpha) && m_textures[0]->GetTexels().IsLoaded())
        state.texture = &m_textures[0]->GetTexels();
    // An address mode other than clamp leaves the flag false.
    state.clampU = ss[D3DTSS_ADDRESSU] == D3DTADDRESS_CLAMP;
    state.clampV = ss[D3DTSS_ADDRESSV] == D3DTADDRESS_CLAMP;
    return state;
}

void IDirect3DDevice8::_Record(D3DPRIMITIVETYPE type, uint32_t primitiveCount, uint32_t colour,
                               const VertexSource& vertices, uint32_t count)
{
    // Tested before anything is built, so that a disabled recorder costs a draw next to nothing.
    if (!m_recorder.IsEnabled())
        return;
    Vexlor::VLDrawCall call;
    call.kind = Vexlor::VLDrawKind::Primitive;
    call.colour = colour;
    if (m_textures[0])
        call.text = m_textures[0]->GetName();
    // Only these vertices are already in screen pixels; the positions of others would not make a
    // box on the screen.
    if (LayoutOf(m_fvf).pretransformed && count > 0)
        _RecordScreenBox(call, vertices, count);
    Vexlor::VLDraw3D& w = call.world;
    w.primitiveType = type;
    w.primitiveCount = primitiveCount;
    // The states go in as the program set them, so zWrite can be on here while _RasterState keeps
    // writes off because the depth test is off.
    w.zEnable = m_renderStates[D3DRS_ZENABLE];
    w.zWrite = m_renderStates[D3DRS_ZWRITEENABLE];
    w.alphaBlend = m_renderStates[D3DRS_ALPHABLENDENABLE];
    w.srcBlend = m_renderStates[D3DRS_SRCBLEND];
    w.destBlend = m_renderStates[D3DRS_DESTBLEND];
    w.fillMode = m_renderStates[D3DRS_FILLMODE];
    w.cullMode = m_renderStates[D3DRS_CULLMODE];
    w.lighting = m_renderStates[D3DRS_LIGHTING];
    m_recorder.Add(std::move(call));
}

void IDirect3DDevice8::_RecordScreenBox(Vexlor::VLDrawCall& call, const VertexSource& vertices, uint32_t count) const
{
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    for (uint32_t i = 0; i < count; ++i) {
        const D3DXVECTOR3 p = ReadVector(vertices.bytes + size_t(i) * vertices.stride);
        // The first vertex starts the box; starting from 0 would pull the screen's corner into it.
        left = i == 0 ? p.x : std::min(left, p.x);
        top = i == 0 ? p.y : std::min(top, p.y);
        right = i == 0 ? p.x : std::max(right, p.x);
        bottom = i == 0 ? p.y : std::max(bottom, p.y);
        // The first two positions are also kept unrounded and with their depth; for a single line
        // without indices they are its ends.
        if (i < 2) {
            float* corner = i == 0 ? call.world.from : call.world.to;
            corner[0] = p.x;
            corner[1] = p.y;
            corner[2] = p.z;
        }
    }
    // Halves round away from zero: 10.5 gives 11 and -10.5 gives -11.
    call.x1 = int(std::lround(left));
    call.y1 = int(std::lround(top));
    call.x2 = int(std::lround(right));
    call.y2 = int(std::lround(bottom));
}

long IDirect3DDevice8::SetViewport(const D3DVIEWPORT8* viewport)
{
    if (!viewport)
        return Invalid("SetViewport without a viewport");
    // The device keeps no copy of the viewport: GetViewport, Clear and the vertex transform read
    // it back from the rasteriser. One that the rasteriser turns down is not recorded.
    if (!m_raster.SetViewport(*viewport))
        return Invalid("viewport outside the screen");
    if (m_recorder.IsEnabled())
        m_recorder.Add({Vexlor::VLDrawKind::Viewport, int(viewport->X), int(viewport->Y),
                        int(viewport->X + viewport->Width), int(viewport->Y + viewport->Height), 0, ""});
    return D3D_OK;
}

long IDirect3DDevice8::GetViewport(D3DVIEWPORT8* viewport) const
{
    if (!viewport)
        return Invalid("GetViewport without a place for it");
    *viewport = m_raster.GetViewport();
    return D3D_OK;
}

long IDirect3DDevice8::Clear(uint32_t rectCount, const void* rects, uint32_t flags, uint32_t argb, float z,
                             uint32_t)
{
    // Only the whole viewport can be cleared; a count without rectangles, or rectangles without a
    // count, is refused as well.
    if (rectCount != 0 || rects)
        return Invalid("Clear of rectangles inside the viewport");
    m_raster.ClearViewport(flags, argb, z);
    if (m_recorder.IsEnabled()) {
        const D3DVIEWPORT8& vp = m_raster.GetViewport();
        Vexlor::VLDrawCall call(Vexlor::VLDrawKind::Clear, int(vp.X), int(vp.Y), int(vp.X + vp.Width),
                                int(vp.Y + vp.Height), argb, "");
        // A clear has no primitive type or positions, so its flags travel in primitiveType and its
        // depth in from[2]. A reader of the record has to look at the kind first.
        call.world.primitiveType = flags;
        call.world.from[2] = z;
        m_recorder.Add(std::move(call));
    }
    return D3D_OK;
}
