/*
 * Draws small scenes through the Direct3D 8 style device and checks the pixels, return codes and
 * recorded calls that come out. A scene is handed to the fixture's Frame as a callable, the
 * application runs it during one frame, and the screen is read after that frame has ended. Every
 * test starts from the same state: unlit, identity world matrix, and texture stage 0 passing the
 * vertex colour through. Tests that need another view, light or stage setting change it
 * themselves, and later frames of the same test inherit whatever they leave set. The device is
 * shared through g_Render, so a snapshot taken before the first change is held until TearDown.
 */
#include "ScreenFixture.h"
#include "support/DeviceSnapshot.h"
#include "support/LogCapture.h"

#include "engine/VLDevice.h"
#include "engine/VLRender.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <cstring>
#include <vector>

using namespace enginetest;
using namespace Vexlor;

namespace {

// Colours are packed as 0xAARRGGBB. The screen checks compare only the low 24 bits, so kRed is
// expected back as 0xff0000.
constexpr uint32_t kRed = 0xffff0000;
constexpr uint32_t kBlue = 0xff0000ff;
constexpr uint32_t kGreen = 0xff00ff00;

// A vertex in screen pixels, depth 0..1 and 1 / w.
struct ScreenVertex {
    // The member order is the memory layout the device reads: position, 1 / w, then colour, 20
    // bytes in all. It has to agree with kScreenFvf.
    float x, y, z, rhw;
    uint32_t colour;
};
constexpr uint32_t kScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;

// A vertex already in clip space: the tests set every transform to identity.
struct LitVertex {
    // With D3DFVF_XYZ, NORMAL and DIFFUSE the device expects exactly this order, 28 bytes per
    // vertex, so members cannot be moved or added without changing the format passed at the draw.
    float x, y, z;
    float nx, ny, nz;
    uint32_t colour;
};

// Each channel within one step of the rounding.
void ExpectColourNear(uint32_t got, uint32_t want)
{
    // Shifts 16, 8 and 0 pick red, green and blue. The top byte is skipped, so the wanted value
    // may be written without alpha.
    for (int shift : {16, 8, 0})
        EXPECT_NEAR(int(got >> shift & 0xff), int(want >> shift & 0xff), 1) << std::hex << got << " for " << want;
}

class VLDevice : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // The snapshot has to come after the base SetUp and before the first state change below,
        // or it would already contain this fixture's own settings.
        m_saved = std::make_unique<DeviceSnapshot>(*g_Render.GetDevice());
        // D3DFVF_XYZ vertices would otherwise be shaded from lights and normals, and most scenes
        // here supply neither. The lighting test switches it back on itself.
        m_device->SetRenderState(D3DRS_LIGHTING, 0);
        // Whatever an earlier draw placed, these tests draw in world space.
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        m_device->SetTransform(D3DTS_WORLD, &identity);
        // Stage 0 passes the vertex colour through.
        m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        // SELECTARG1 takes the first argument alone, so neither a bound texture nor the second
        // argument can tint the result.
        m_device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
        m_device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        m_device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    }
    void TearDown() override
    {
        // The snapshot refers to the device, so it is destroyed while the base fixture is still
        // up.
        m_saved.reset();
        ScreenFixture::TearDown();
    }

    // A screen rectangle as a strip of two triangles at depth z.
    void Quad(int x1, int y1, int x2, int y2, float z, uint32_t colour)
    {
        // Strip order is top left, top right, bottom left, bottom right. Two triangles share the
        // middle pair, and a strip of n triangles needs n + 2 vertices, here 4. With 1 / w at 1
        // the coordinates are taken as plain pixels.
        const ScreenVertex v[4] = {{float(x1), float(y1), z, 1, colour},
                                   {float(x2), float(y1), z, 1, colour},
                                   {float(x1), float(y2), z, 1, colour},
                                   {float(x2), float(y2), z, 1, colour}};
        // In Direct3D 8 a vertex format code is passed in place of a shader handle to select the
        // fixed pipeline.
        m_device->SetVertexShader(kScreenFvf);
        EXPECT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(ScreenVertex)), D3D_OK);
    }

    // Runs the callable inside one application frame and then drops it. The lambdas capture the
    // test's locals by reference, so a callable left in m_app.draw could run after those locals
    // are gone.
    void Frame(std::function<void()> draw)
    {
        m_app.draw = std::move(draw);
        m_app.Frame(1);
        m_app.draw = nullptr;
    }

    // Read when the fixture object is constructed, which is before SetUp runs, so it relies on the
    // device object staying the same across the base SetUp.
    IDirect3DDevice8* m_device = g_Render.GetDevice();
    std::unique_ptr<DeviceSnapshot> m_saved;
};

} // namespace

// Red covers 40 to 120 at depth 0.2 and blue covers 80 to 160 at depth 0.6, so they overlap from
// 80 to 120. Pixel (100, 100) tells which one won, while (50, 50) and (150, 150) show that both
// were really drawn.
TEST_F(VLDevice, DepthTestAndDepthWriteDecideWhichOverlapShows)
{
    const struct {
        const char* name;
        bool zEnable;
        bool zWrite;
        bool nearFirst;
        // In the last row red is drawn first but leaves the depth buffer untouched, so blue at 0.6
        // is compared with the cleared depth and covers it. With the depth test off, the draw
        // order alone decides.
        uint32_t shown;
    } kCases[] = {
        {"near first", true, true, true, 0xff0000},
        {"far first", true, true, false, 0xff0000},
        {"no depth test: the later one", false, true, true, 0x0000ff},
        {"near one does not write its depth", true, false, true, 0x0000ff},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Frame([&] {
            m_device->SetRenderState(D3DRS_ZENABLE, c.zEnable);
            m_device->SetRenderState(D3DRS_ZWRITEENABLE, c.zWrite);
            for (int i = 0; i < 2; ++i) {
                // When nearFirst is true, i = 0 gives red and i = 1 gives blue. When it is false
                // the comparison flips and blue comes first.
                if ((i == 0) == c.nearFirst)
                    Quad(40, 40, 120, 120, 0.2f, kRed);
                else
                    Quad(80, 80, 160, 160, 0.6f, kBlue);
            }
        });
        EXPECT_EQ(ScreenPixel(100, 100), c.shown);
        EXPECT_EQ(ScreenPixel(50, 50), 0xff0000u);
        EXPECT_EQ(ScreenPixel(150, 150), 0x0000ffu);
        // A rectangle owns its left edge and not its right one: 39 is background, 119 is still red
        // and 120 is background again. Blue starts at y = 80, so it cannot disturb the row at 50.
        EXPECT_EQ(ScreenPixel(39, 50), kBackground & 0xffffff) << "the rectangle ends at its edge";
        EXPECT_EQ(ScreenPixel(119, 50), 0xff0000u);
        EXPECT_EQ(ScreenPixel(120, 50), kBackground & 0xffffff);
    }
}

TEST_F(VLDevice, BlendingMixesTheColourWithWhatIsBelow)
{
    const struct {
        uint32_t src, dest;
        uint32_t colour;
        // Alpha 0x80 is 128/255, so red gives 255 * 128/255 = 0x80 and the blue below keeps 255 *
        // 127/255 = 0x7f. ONE with ONE adds the two colours to 0xff00ff. ZERO with SRCCOLOR
        // multiplies what is below by the new colour, and blue times blue stays blue.
        uint32_t shown;
    } kCases[] = {
        {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0x80ff0000, 0x80007f},
        {D3DBLEND_ONE, D3DBLEND_ONE, 0xffff0000, 0xff00ff},
        {D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, 0xff0000ff, 0x0000ff},
    };
    for (const auto& c : kCases) {
        // Packs both factors into one number for the failure message; SRCALPHA (5) with
        // INVSRCALPHA (6) reads 506.
        SCOPED_TRACE(c.src * 100 + c.dest);
        Frame([&] {
            Quad(10, 10, 60, 60, 0.5f, kBlue);
            m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
            m_device->SetRenderState(D3DRS_SRCBLEND, c.src);
            m_device->SetRenderState(D3DRS_DESTBLEND, c.dest);
            // Both rectangles lie at depth 0.5. Accepting any depth keeps the result independent
            // of how equal depths compare.
            m_device->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
            Quad(10, 10, 60, 60, 0.5f, c.colour);
            // Render states outlast the frame, so blending has to be off again for the next case
            // to lay down an opaque blue base.
            m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        });
        ExpectColourNear(ScreenPixel(30, 30), c.shown);
    }
}

TEST_F(VLDevice, CullModeDropsOneWindingAndWireframeDrawsOnlyEdges)
{
    // Clockwise on the screen (y down), then the same corners the other way.
    const ScreenVertex clockwise[3] = {{20, 20, 0.5f, 1, kGreen}, {120, 20, 0.5f, 1, kGreen}, {20, 120, 0.5f, 1, kGreen}};
    // Swapping the last two corners reverses the winding and leaves the covered area unchanged, so
    // any difference on screen comes from culling.
    const ScreenVertex counter[3] = {clockwise[0], clockwise[2], clockwise[1]};
    const struct {
        const char* name;
        uint32_t cull;
        uint32_t fill;
        bool clockwiseShows, counterShows, interior;
    } kCases[] = {
        {"counter-clockwise culled", D3DCULL_CCW, D3DFILL_SOLID, true, false, true},
        {"clockwise culled", D3DCULL_CW, D3DFILL_SOLID, false, true, true},
        {"no culling", D3DCULL_NONE, D3DFILL_SOLID, true, true, true},
        {"wireframe", D3DCULL_NONE, D3DFILL_WIREFRAME, true, true, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Both arrays decay to pointers, which lets the address comparison after the frame tell
        // which winding was drawn.
        for (const ScreenVertex* triangle : {clockwise, counter}) {
            Frame([&] {
                m_device->SetRenderState(D3DRS_CULLMODE, c.cull);
                m_device->SetRenderState(D3DRS_FILLMODE, c.fill);
                m_device->SetVertexShader(kScreenFvf);
                m_device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(ScreenVertex));
            });
            const bool shows = triangle == clockwise ? c.clockwiseShows : c.counterShows;
            // The top edge runs along y = 20 from x = 20 to 120, so (40, 20) is lit by solid and
            // wireframe drawing alike. (40, 40) lies inside the slanted side x + y = 140 and away
            // from the edges, so wireframe leaves it empty.
            EXPECT_EQ(ScreenPixel(40, 20) == 0x00ff00u, shows) << "on the top edge";
            EXPECT_EQ(ScreenPixel(40, 40) == 0x00ff00u, shows && c.interior) << "inside";
        }
    }
}

// The helper box's way: eight corners in a vertex buffer, six fans and
// twelve edges from index buffers, coloured by the texture factor.
TEST_F(VLDevice, IndexedBoxFromBuffersDrawsFacesAndEdgesAndIsRecorded)
{
    std::shared_ptr<IDirect3DVertexBuffer8> vertices;
    std::shared_ptr<IDirect3DIndexBuffer8> faces, edges;
    // 128 bytes hold eight corners of 16 bytes, three floats and a colour. The index buffers hold
    // 24 indices of 2 bytes, which is 48.
    ASSERT_EQ(m_device->CreateVertexBuffer(128, D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, D3DFVF_XYZ | D3DFVF_DIFFUSE,
                                           D3DPOOL_DEFAULT, &vertices),
              D3D_OK);
    ASSERT_EQ(m_device->CreateIndexBuffer(48, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &faces), D3D_OK);
    ASSERT_EQ(m_device->CreateIndexBuffer(48, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &edges), D3D_OK);
    struct Corner {
        float x, y, z;
        uint32_t colour;
    };
    // The box spans -0.5 to 0.5 in x and y and 0 to 1 in z, so its centre is (0, 0, 0.5), the
    // point the camera looks at.
    const float a = 0.5f;
    const Corner corners[8] = {{-a, -a, 2 * a, kRed}, {-a, a, 2 * a, kRed}, {a, a, 2 * a, kRed}, {a, -a, 2 * a, kRed},
                               {-a, -a, 0, kRed},     {-a, a, 0, kRed},     {a, a, 0, kRed},     {a, -a, 0, kRed}};
    // Every group of four indices is one face, walked around its rim so that a fan of two
    // triangles fills it. The first group is the face at z = 1 and the second the one at z = 0.
    const uint16_t faceList[24] = {0, 1, 2, 3, 5, 4, 7, 6, 5, 1, 0, 4, 7, 3, 2, 6, 6, 2, 1, 5, 4, 0, 3, 7};
    // Pairs of indices: four edges around z = 1, four around z = 0, then the four that join them.
    const uint16_t edgeList[24] = {0, 1, 1, 2, 2, 3, 3, 0, 4, 5, 5, 6, 6, 7, 7, 4, 0, 4, 1, 5, 2, 6, 3, 7};
    uint8_t* bytes = nullptr;
    ASSERT_EQ(vertices->Lock(0, 0, &bytes, 0), D3D_OK);
    std::memcpy(bytes, corners, sizeof(corners));
    vertices->Unlock();
    ASSERT_EQ(faces->Lock(0, 48, &bytes, 0), D3D_OK);
    std::memcpy(bytes, faceList, sizeof(faceList));
    ASSERT_EQ(edges->Lock(0, 48, &bytes, 0), D3D_OK);
    std::memcpy(bytes, edgeList, sizeof(edgeList));
    // Offset 40 plus 16 bytes ends at 56, beyond the 48 of the buffer. The refused lock must also
    // clear the pointer, which still held the address from the previous lock.
    EXPECT_EQ(edges->Lock(40, 16, &bytes, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(bytes, nullptr);

    const D3DXVECTOR3 eye(3, -4, 3), target(0, 0, 0.5f);
    g_Render.LookAt(eye, target, 1);
    g_Render.SetCurrentView(1, 0);
    Frame([&] {
        m_device->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
        m_device->SetStreamSource(0, vertices, 16);
        m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        // The corners are red on purpose. Stage 0 now takes its colour from the texture factor, so
        // a red face would mean the vertex colour had leaked through.
        m_device->SetRenderState(D3DRS_TEXTUREFACTOR, kGreen);
        m_device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
        m_device->SetIndices(faces, 0);
        // A fan of two triangles reads four indices, so face n starts at index n * 4.
        for (uint32_t face = 0; face < 6; ++face)
            EXPECT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLEFAN, 0, 8, face * 4, 2), D3D_OK);
        m_device->SetRenderState(D3DRS_TEXTUREFACTOR, 0xffffffff);
        m_device->SetIndices(edges, 0);
        EXPECT_EQ(m_device->DrawIndexedPrimitive(D3DPT_LINELIST, 0, 8, 0, 12), D3D_OK);
    });
    int sx = 0, sy = 0;
    // The line from the eye to the centre enters the box through the side y = -0.5 at (0.375,
    // -0.5, 0.8125). That is clear of the edges, so the pixel must show the green face and not a
    // white line.
    ASSERT_TRUE(g_Render.WorldToScreen(0, 0, 0.5f, &sx, &sy));
    EXPECT_EQ(ScreenPixel(sx, sy), 0x00ff00u);
    int white = 0;
    // Counting white over the whole screen avoids depending on the exact pixels a line covers.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            white += ScreenPixel(x, y) == 0xffffffu;
    EXPECT_GT(white, 50) << "the edges are drawn in white";

    const auto& calls = g_Render.GetRecorder().GetCalls();
    // Six face fans and one line list, in the order they were issued, so index 6 is the edge draw.
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[0].kind, VLDrawKind::Primitive);
    EXPECT_EQ(calls[0].world.primitiveType, uint32_t(D3DPT_TRIANGLEFAN));
    EXPECT_EQ(calls[0].world.primitiveCount, 2u);
    EXPECT_EQ(calls[0].world.cullMode, uint32_t(D3DCULL_NONE));
    EXPECT_EQ(calls[0].world.zEnable, 1u);
    // The recorded colour follows the texture factor in force at the draw, not the red of the
    // vertices.
    EXPECT_EQ(calls[0].colour, kGreen);
    EXPECT_EQ(calls[6].world.primitiveType, uint32_t(D3DPT_LINELIST));
    EXPECT_EQ(calls[6].colour, 0xffffffffu);
}

TEST_F(VLDevice, CallsOutsideTheBuffersAreRefusedWithALogLine)
{
    std::shared_ptr<IDirect3DVertexBuffer8> vertices;
    std::shared_ptr<IDirect3DIndexBuffer8> indices;
    // 64 bytes at a stride of 16 make four vertices, and the 12 byte index buffer holds six 16 bit
    // indices. The refused draws below are measured against these sizes.
    ASSERT_EQ(m_device->CreateVertexBuffer(64, 0, D3DFVF_XYZ | D3DFVF_DIFFUSE, D3DPOOL_DEFAULT, &vertices), D3D_OK);
    ASSERT_EQ(m_device->CreateIndexBuffer(12, 0, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &indices), D3D_OK);
    uint8_t* bytes = nullptr;
    ASSERT_EQ(indices->Lock(0, 0, &bytes, 0), D3D_OK);
    // The first triangle stays within the four vertices. The second names vertex 9, which makes a
    // draw of both invalid and a draw of the first alone valid.
    const uint16_t list[6] = {0, 1, 2, 1, 2, 9};
    std::memcpy(bytes, list, sizeof(list));
    m_device->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    m_device->SetStreamSource(0, vertices, 16);
    m_device->SetIndices(indices, 0);
    const ScreenVertex one[3] = {};
    std::shared_ptr<IDirect3DVertexBuffer8> none;

    LogCapture log;
    // Discards the draws counted so far, so the later count covers this test alone.
    m_device->TakeDrawCount();
    // Each row breaks one limit. Starting at index 3 and reading six indices ends at 9 of 6; a
    // vertex range of 2 plus 4 ends at 6 of 4; a strip of three triangles from vertex 1 needs five
    // vertices and also ends at 6. The format in force takes 16 bytes a vertex, so a stride of 8
    // is too short.
    const struct {
        const char* name;
        std::function<long()> call;
    } kCases[] = {
        {"index past the vertices", [&] { return m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2); }},
        {"more indices than there are", [&] { return m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 3, 2); }},
        {"vertex range past the buffer", [&] { return m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 2, 4, 0, 1); }},
        {"more vertices than there are", [&] { return m_device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 1, 3); }},
        {"unknown primitive type", [&] { return m_device->DrawPrimitive(D3DPRIMITIVETYPE(9), 0, 1); }},
        {"stride below the format", [&] { return m_device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, one, 8); }},
        {"render state out of range", [&] { return m_device->SetRenderState(kD3DRenderStateCount, 1); }},
        {"light out of range", [&] { return m_device->LightEnable(IDirect3DDevice8::kLights, true); }},
        {"empty buffer", [&] { return m_device->CreateVertexBuffer(0, 0, 0, D3DPOOL_DEFAULT, &none); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Without clearing, a line logged by an earlier case would satisfy the check for this one.
        log.Lines().clear();
        EXPECT_EQ(c.call(), D3DERR_INVALIDCALL);
        EXPECT_TRUE(log.Contains("device: ")) << c.name;
    }
    // The same buffers and state draw the first triangle successfully, which shows that the
    // refusals came from the arguments.
    EXPECT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 1), D3D_OK);
    EXPECT_EQ(m_device->TakeDrawCount(), 1u) << "only the draw that ran counts";
    EXPECT_EQ(m_device->TakeDrawCount(), 0u) << "taking the count starts it anew";
}

TEST_F(VLDevice, LightingShadesByTheNormalOverTheAmbient)
{
    // Identity transforms: the triangle lies in clip space, facing -z.
    const D3DXMATRIX identity;
    // These calls rely on a default constructed D3DXMATRIX being the identity, so clip space
    // reaches the device unchanged.
    g_Render.SetTransformWorld(identity);
    g_Render.SetTransformView(identity);
    g_Render.SetTransformProj(identity);
    const LitVertex triangle[3] = {
        {-1, 1, 0.5f, 0, 0, -1, 0xff808080}, {1, 1, 0.5f, 0, 0, -1, 0xff808080}, {-1, -1, 0.5f, 0, 0, -1, 0xff808080}};
    D3DLIGHT8 light;
    light.Type = D3DLIGHT_DIRECTIONAL;
    // The light travels along +z and the normals point along -z, so they meet head on and the
    // diffuse term has its full strength.
    light.Direction = D3DXVECTOR3(0, 0, 1);
    light.Diffuse = D3DCOLORVALUE{1, 0.5f, 0, 1};
    // The vertex colour 0x80 acts as the material. Ambient 0x40 alone gives 64 * 128/255 = 32,
    // which is 0x20. The light's 1, 0.5, 0 gives 0x80, 0x40, 0x00, and an ambient of 0x20 then
    // adds 0x10 to every channel, making 0x905010.
    const struct {
        bool lighting, lightOn;
        uint32_t ambient;
        uint32_t shown;
    } kCases[] = {
        {false, true, 0xff000000, 0x808080},
        {true, false, 0xff404040, 0x202020},
        {true, true, 0xff000000, 0x804000},
        {true, true, 0xff202020, 0x905010},
    };
    for (const auto& c : kCases) {
        Frame([&] {
            m_device->SetRenderState(D3DRS_LIGHTING, c.lighting);
            m_device->SetRenderState(D3DRS_AMBIENT, c.ambient);
            m_device->SetLight(0, &light);
            m_device->LightEnable(0, c.lightOn);
            m_device->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE);
            m_device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(LitVertex));
        });
        ExpectColourNear(ScreenPixel(40, 40), c.shown);
    }
}

TEST_F(VLDevice, TrianglesAreCutAtTheNearAndFarPlanes)
{
    const D3DXMATRIX identity;
    g_Render.SetTransformWorld(identity);
    g_Render.SetTransformView(identity);
    g_Render.SetTransformProj(identity);
    struct Vertex {
        float x, y, z;
        uint32_t colour;
    };
    // Depth runs evenly from the left edge to the right and w is 1, so the part with z from 0 to 1
    // survives. From -1 to 1 the cut falls at z = 0, in the middle of the screen; from 0 to 2 it
    // falls at z = 1, again in the middle.
    const struct {
        const char* name;
        float leftZ, rightZ;
        bool leftShows, rightShows;
    } kCases[] = {
        {"the left half lies before the near plane", -1.0f, 1.0f, false, true},
        {"the right half lies past the far plane", 0.0f, 2.0f, true, false},
        {"all of it behind the eye", -3.0f, -1.0f, false, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const Vertex strip[4] = {{-1, 1, c.leftZ, kRed}, {1, 1, c.rightZ, kRed}, {-1, -1, c.leftZ, kRed},
                                 {1, -1, c.rightZ, kRed}};
        Frame([&] {
            m_device->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
            m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(Vertex));
        });
        // A quarter and three quarters of the width lie well away from the cut in the middle, so
        // rounding there cannot change the answer.
        EXPECT_EQ(ScreenPixel(kWidth / 4, kHeight / 2) == 0xff0000u, c.leftShows);
        EXPECT_EQ(ScreenPixel(3 * kWidth / 4, kHeight / 2) == 0xff0000u, c.rightShows);
    }
}

// The counts are matched exactly, so a device that gains or loses stages, textures or lights needs
// this test changed with it.
TEST_F(VLDevice, CapsOfferFourBlendStagesAndFourTexturesWithoutAnisotropy)
{
    D3DCAPS8 caps;
    ASSERT_EQ(m_device->GetDeviceCaps(&caps), D3D_OK);
    EXPECT_EQ(caps.MaxTextureBlendStages, 4u);
    EXPECT_EQ(caps.MaxSimultaneousTextures, 4u);
    EXPECT_EQ(caps.RasterCaps & D3DPRASTERCAPS_ANISOTROPY, 0u);
    EXPECT_EQ(caps.MaxActiveLights, 8u);
}
