/*
 * Draws small shapes through a Direct3D 8 style device and checks the pixels, the recorded draw
 * calls and the results of loading. The fixture writes a 2 x 2 picture into a work directory and
 * sets stage 0 to texture times vertex colour. A drawing test then hands its calls to Frame as a
 * callback and reads the screen and the recorder once Frame has returned. Tests that need other
 * stage, depth or viewport settings make them inside that callback.
 */
#include "ScreenFixture.h"
#include "support/DeviceSnapshot.h"
#include "support/LogCapture.h"

#include "engine/VLRender.h"
#include "engine/lwTexture.h"
#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace enginetest;
using namespace Vexlor;

namespace {

constexpr uint32_t kRed = 0xffff0000;
constexpr uint32_t kGreen = 0xff00ff00;
constexpr uint32_t kBlue = 0xff0000ff;
constexpr uint32_t kWhite = 0xffffffff;

// A pre-transformed vertex with a colour and one pair of texture coordinates.
struct TexVertex {
    float x, y, z, rhw;
    uint32_t colour;
    float u, v;
};
// The flags describe TexVertex field by field: position with rhw, then the diffuse colour, then
// one coordinate pair. The two have to change together, since the draws pass sizeof(TexVertex) as
// the stride.
constexpr uint32_t kTexFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

class lwTexture : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // Taken before the state writes below, so it holds the device as the test found it.
        m_saved = std::make_unique<DeviceSnapshot>(*m_device);
        m_device->SetRenderState(D3DRS_LIGHTING, 0);
        m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        m_device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        m_device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        m_device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        m_device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        m_device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        // Red, green / blue, white.
        testsupport::WriteFile("four.tga", testsupport::MakeTga(2, 2, {kRed, kGreen, kBlue, kWhite}));
    }
    void TearDown() override
    {
        // The snapshot goes first, while the base fixture is still up, which reverses the order of
        // SetUp.
        m_saved.reset();
        ScreenFixture::TearDown();
    }

    // The square (x, y) to (x + side, y + side) as a fan over the whole texture.
    void Square(float x, float y, float side, uint32_t colour)
    {
        // The corners run round the square from the top left, so the fan's two triangles share
        // vertex 0 and cover it without a gap. With u and v from 0 to 1, each texel of the 2 x 2
        // picture fills a quarter.
        const TexVertex v[4] = {{x, y, 0.5f, 1, colour, 0, 0},
                                {x + side, y, 0.5f, 1, colour, 1, 0},
                                {x + side, y + side, 0.5f, 1, colour, 1, 1},
                                {x, y + side, 0.5f, 1, colour, 0, 1}};
        m_device->SetVertexShader(kTexFvf);
        EXPECT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof(TexVertex)), D3D_OK);
    }
    // Runs draw as part of one application frame. The callback is cleared afterwards because the
    // tests pass lambdas that capture their locals by reference, and those locals are gone when
    // the test ends.
    void Frame(std::function<void()> draw)
    {
        m_app.draw = std::move(draw);
        m_app.Frame(1);
        m_app.draw = nullptr;
    }

    testsupport::ScopedWorkDir m_dir;
    // Read when the fixture object is constructed, which is before SetUp, so the global device has
    // to exist by then.
    IDirect3DDevice8* m_device = g_Render.GetDevice();
    std::unique_ptr<DeviceSnapshot> m_saved;
};

} // namespace

TEST_F(lwTexture, LoadsFromAFileOrAnImageInMemoryAndKeepsNameAndFormat)
{
    lwTexPtr fromFile;
    ASSERT_EQ(lwLoadTex(&fromFile, nullptr, "four.tga", nullptr, D3DFMT_A4R4G4B4), 0);
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->GetName(), "four.tga");
    EXPECT_EQ(fromFile->GetFormat(), D3DFMT_A4R4G4B4);
    // Row 1, column 0 is the third colour written, blue. Its channels are all 00 or ff, which four
    // bits per channel can hold without loss, so the A4R4G4B4 load still compares equal.
    EXPECT_EQ(fromFile->GetTexels().GetRow(1)[0], kBlue);

    const std::string image = testsupport::MakeTga(3, 1, kGreen);
    lwTexInfo info;
    // Points into the buffer of image, which therefore has to stay alive and unchanged until the
    // load is done.
    info.data = reinterpret_cast<const uint8_t*>(image.data());
    info.size = uint32_t(image.size());
    info.name = "sm_1_2.tga";
    lwTexPtr fromMemory;
    ASSERT_EQ(lwLoadTex(&fromMemory, nullptr, &info), 0);
    EXPECT_EQ(fromMemory->GetName(), "sm_1_2.tga");
    EXPECT_EQ(fromMemory->GetTexels().GetWidth(), 3);
}

TEST_F(lwTexture, AMissingOrBrokenPictureGivesNoTextureAndALogLine)
{
    const LogCapture log;
    lwTexPtr texture;
    // This load has to succeed first: only a pointer that already holds a texture can show that
    // the failed load after it clears it.
    ASSERT_EQ(lwLoadTex(&texture, nullptr, "four.tga", nullptr, D3DFMT_A4R4G4B4), 0);
    EXPECT_LT(lwLoadTex(&texture, nullptr, "missing.bmp", nullptr, D3DFMT_A4R4G4B4), 0);
    EXPECT_FALSE(texture) << "a failed load leaves nothing behind";
    EXPECT_TRUE(log.Contains("missing.bmp"));

    const std::string garbage = "not a picture";
    lwTexInfo info;
    info.data = reinterpret_cast<const uint8_t*>(garbage.data());
    info.size = uint32_t(garbage.size());
    info.name = "sm_0_0.bmp";
    EXPECT_LT(lwLoadTex(&texture, nullptr, &info), 0);
    // The size stays at 13, the length of the garbage text, so the null data alone has to be
    // refused.
    info.data = nullptr;
    EXPECT_LT(lwLoadTex(&texture, nullptr, &info), 0);
    // The cast gives the null pointer a type, so the call picks the overload that takes an
    // lwTexInfo.
    EXPECT_LT(lwLoadTex(&texture, nullptr, static_cast<const lwTexInfo*>(nullptr)), 0);
    EXPECT_FALSE(texture);
}

TEST_F(lwTexture, ATexturedSquareShowsItsTexelsTimesTheVertexColourAndIsRecordedWithItsName)
{
    lwTexPtr texture;
    ASSERT_EQ(lwLoadTex(&texture, nullptr, "four.tga", nullptr, D3DFMT_A4R4G4B4), 0);
    Frame([&] {
        m_device->SetRenderState(D3DRS_ZENABLE, 0);
        m_device->SetTexture(0, texture.get());
        // Covers x 100 to 140 and y 60 to 100, so each texel is 20 pixels wide and high. The
        // samples below lie 5 pixels inside the corners, well away from the texel borders.
        Square(100, 60, 40, kWhite);
        Square(200, 60, 40, 0xff808080);
        m_device->SetTexture(0, nullptr);
        Square(100, 150, 40, kGreen);
    });
    EXPECT_EQ(ScreenPixel(105, 65), 0xff0000u);
    EXPECT_EQ(ScreenPixel(135, 65), 0x00ff00u);
    EXPECT_EQ(ScreenPixel(105, 95), 0x0000ffu);
    EXPECT_EQ(ScreenPixel(135, 95), 0xffffffu);
    // The second square spans x 200 to 240, so this point falls in its lower right texel, the
    // white one. White leaves the grey vertex colour as it is, which shows the modulate stage at
    // work.
    EXPECT_EQ(ScreenPixel(235, 95), 0x808080u) << "white texel times grey";
    EXPECT_EQ(ScreenPixel(120, 170), 0x00ff00u) << "untextured: the vertex colour";

    std::vector<VLDrawCall> squares;
    // Other kinds of call may be recorded in the same frame, so only the primitives are kept, in
    // drawing order.
    for (const VLDrawCall& call : g_Render.GetRecorder().GetCalls())
        if (call.kind == VLDrawKind::Primitive)
            squares.push_back(call);
    ASSERT_EQ(squares.size(), 3u);
    EXPECT_EQ(squares[0].text, "four.tga");
    EXPECT_EQ(squares[0].world.primitiveType, uint32_t(D3DPT_TRIANGLEFAN));
    EXPECT_EQ(squares[0].x1, 100);
    EXPECT_EQ(squares[0].y1, 60);
    EXPECT_EQ(squares[0].x2, 140);
    EXPECT_EQ(squares[0].y2, 100);
    EXPECT_EQ(squares[0].world.to[0], 140.0f) << "the second vertex";
    // The third square was drawn after the texture was unbound, so no name goes with it.
    EXPECT_EQ(squares[2].text, "");
}

TEST_F(lwTexture, ClampedAddressingRepeatsTheEdgeAndWrappedRepeatsTheTexture)
{
    lwTexPtr texture;
    ASSERT_EQ(lwLoadTex(&texture, nullptr, "four.tga", nullptr, D3DFMT_A4R4G4B4), 0);
    for (uint32_t address : {D3DTADDRESS_CLAMP, D3DTADDRESS_WRAP}) {
        SCOPED_TRACE(address);
        Frame([&] {
            m_device->SetRenderState(D3DRS_ZENABLE, 0);
            m_device->SetTextureStageState(0, D3DTSS_ADDRESSU, address);
            m_device->SetTexture(0, texture.get());
            // u runs from 0 to 2 across 80 pixels.
            const TexVertex v[4] = {{0, 0, 0.5f, 1, kWhite, 0, 0},
                                    {80, 0, 0.5f, 1, kWhite, 2, 0},
                                    {80, 40, 0.5f, 1, kWhite, 2, 1},
                                    {0, 40, 0.5f, 1, kWhite, 0, 1}};
            m_device->SetVertexShader(kTexFvf);
            m_device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof(TexVertex));
        });
        // The centre of pixel 45 has u = 45.5 / 80 * 2, about 1.14. Clamped, that stays on the
        // right edge, the green texel; wrapped, it becomes 0.14, the red one. Pixel row 5 gives v
        // of about 0.14, the upper row in both cases.
        EXPECT_EQ(ScreenPixel(45, 5), address == D3DTADDRESS_CLAMP ? 0x00ff00u : 0xff0000u);
    }
}

TEST_F(lwTexture, ATextureThatGoesAwayLeavesTheDevice)
{
    auto texture = std::make_unique<IDirect3DTexture8>();
    m_device->SetTexture(0, texture.get());
    // The texture is destroyed while stage 0 still has it bound.
    texture.reset();
    // Starts as a non-null dummy that is never dereferenced, so the null checked below can only
    // have been written by GetTexture.
    IDirect3DBaseTexture8* set = reinterpret_cast<IDirect3DBaseTexture8*>(1);
    m_device->GetTexture(0, &set);
    EXPECT_EQ(set, nullptr);
}

TEST_F(lwTexture, TheViewportConfinesDrawingAndADepthClearTouchesOnlyItsDepths)
{
    D3DVIEWPORT8 outside;
    // 300 + 40 = 340 runs past the right edge of the 320-pixel screen, so the viewport must be
    // refused.
    outside.X = 300;
    outside.Width = 40;
    outside.Height = 10;
    EXPECT_LT(m_device->SetViewport(&outside), 0);

    D3DVIEWPORT8 whole;
    // Kept so that the callback can put the full viewport back after each use of the smaller one.
    m_device->GetViewport(&whole);
    EXPECT_EQ(whole.Width, uint32_t(kWidth));
    D3DVIEWPORT8 part;
    part.X = 100;
    part.Y = 50;
    part.Width = 60;
    part.Height = 40;
    // The order carries the test. The near square leaves depth 0.2 everywhere, the clear raises it
    // to 1.0 inside the part, and the far square at 0.6 then passes only there.
    Frame([&] {
        m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        m_device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
        // A near red square over the screen, then the depth of the part
        // cleared, then a far blue one over the screen.
        const TexVertex nearSquare[4] = {{0, 0, 0.2f, 1, kRed, 0, 0}, {320, 0, 0.2f, 1, kRed, 0, 0},
                                         {320, 240, 0.2f, 1, kRed, 0, 0}, {0, 240, 0.2f, 1, kRed, 0, 0}};
        m_device->SetVertexShader(kTexFvf);
        m_device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, nearSquare, sizeof(TexVertex));
        m_device->SetViewport(&part);
        // With no rectangles given, the clear covers the current viewport, here x 100 to 160 and y
        // 50 to 90. Only the depth flag is set, so the red pixels stay.
        m_device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        m_device->SetViewport(&whole);
        TexVertex farSquare[4];
        for (int i = 0; i < 4; ++i) {
            farSquare[i] = nearSquare[i];
            farSquare[i].z = 0.6f;
            farSquare[i].colour = kBlue;
        }
        m_device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, farSquare, sizeof(TexVertex));
        // A green square across the part's edge, drawn inside the part only.
        m_device->SetRenderState(D3DRS_ZENABLE, 0);
        // The green shape reaches from x 0 to 130 over the full height, but only x 100 to 130 and
        // y 50 to 90 may show.
        m_device->SetViewport(&part);
        const TexVertex across[4] = {{0, 0, 0.1f, 1, kGreen, 0, 0}, {130, 0, 0.1f, 1, kGreen, 0, 0},
                                     {130, 240, 0.1f, 1, kGreen, 0, 0}, {0, 240, 0.1f, 1, kGreen, 0, 0}};
        m_device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, across, sizeof(TexVertex));
        m_device->SetViewport(&whole);
    });
    // x 150 is inside the part but right of the green shape's edge at 130, so the blue square is
    // still visible here.
    EXPECT_EQ(ScreenPixel(150, 60), 0x0000ffu) << "the cleared depths let the far square through";
    EXPECT_EQ(ScreenPixel(50, 60), 0xff0000u) << "outside the part the near square stays";
    EXPECT_EQ(ScreenPixel(105, 60), 0x00ff00u);
    EXPECT_EQ(ScreenPixel(95, 60), 0xff0000u) << "nothing drawn left of the part";
    EXPECT_EQ(ScreenPixel(105, 95), 0xff0000u) << "nor below it";

    int viewports = 0, clears = 0;
    for (const VLDrawCall& call : g_Render.GetRecorder().GetCalls()) {
        if (call.kind == VLDrawKind::Clear) {
            ++clears;
            EXPECT_EQ(call.world.primitiveType, uint32_t(D3DCLEAR_ZBUFFER));
            // The recorded clear carries the bounds of the viewport: left edge 100, bottom edge 50
            // + 40 = 90.
            EXPECT_EQ(call.x1, 100);
            EXPECT_EQ(call.y2, 90);
        }
        viewports += call.kind == VLDrawKind::Viewport;
    }
    EXPECT_EQ(clears, 1);
    // One for each SetViewport in the callback: part, whole, part, whole.
    EXPECT_EQ(viewports, 4);
}

TEST_F(lwTexture, TransformedVerticesMapOntoTheViewport)
{
    D3DVIEWPORT8 whole;
    m_device->GetViewport(&whole);
    D3DVIEWPORT8 part;
    part.X = 200;
    part.Y = 100;
    part.Width = 100;
    part.Height = 100;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    Frame([&] {
        // With all three matrices set to identity, the vertex positions below are already clip
        // space coordinates.
        for (uint32_t t : {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION})
            m_device->SetTransform(t, &identity);
        m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        m_device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
        m_device->SetViewport(&part);
        // Clip space's right half.
        struct {
            float x, y, z;
            uint32_t colour;
        } const v[4] = {{0, 1, 0.5f, kRed}, {1, 1, 0.5f, kRed}, {1, -1, 0.5f, kRed}, {0, -1, 0.5f, kRed}};
        m_device->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
        m_device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof(v[0]));
        m_device->SetViewport(&whole);
    });
    // Clip x from -1 to 1 maps onto 200 to 300, so x = 0 lands on 200 + 100 / 2 = 250. Pixel 260
    // is thus inside the shape and 240 outside. Mapped onto the whole 320-pixel screen instead,
    // the shape would begin at 160 and cover 240.
    EXPECT_EQ(ScreenPixel(260, 150), 0xff0000u);
    EXPECT_EQ(ScreenPixel(240, 150), kBackground & 0xffffff);
    EXPECT_EQ(ScreenPixel(120, 150), kBackground & 0xffffff);
}
