/*
 * Checks a box drawn through Direct3D 8 by reading back its buffers, the draw calls it makes and
 * the states it leaves on the device. The fixture opens a screen, snapshots the device and turns
 * on a call recorder, so a test creates the box, renders it and then compares the recorded calls.
 * The recorder and the device belong to the global renderer and are shared by the tests, which is
 * why set-up clears the recorder and tear-down switches it off. A box needs both a successful
 * Create and SetIsShow(true) before Render draws.
 */
#include "support/DeviceSnapshot.h"
#include "support/ScopedScreen.h"

#include "engine/VLRender.h"
#include "world/CHelperBox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using Vexlor::g_Render;

namespace {

// The engine's screen open (headless) with the recorder on; the device's
// states are put back afterwards.
class CHelperBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The screen must be open before the device is dereferenced for the snapshot; a fatal
        // failure here leaves m_saved null, which the reset in TearDown accepts.
        ASSERT_TRUE(m_screen.IsOpen());
        m_saved = std::make_unique<enginetest::DeviceSnapshot>(*g_Render.GetDevice());
        g_Render.GetRecorder().Clear();
        g_Render.GetRecorder().Enable(true);
    }
    void TearDown() override
    {
        g_Render.GetRecorder().Enable(false);
        g_Render.GetRecorder().Clear();
        // The snapshot goes while m_screen is still open, because members are destroyed only after
        // TearDown.
        m_saved.reset();
    }

    template <class T>
    static std::vector<T> Contents(const VLDeviceBuffer& buffer)
    {
        // The division drops a tail shorter than one T; 48 bytes read as uint16_t give 24
        // elements. T must be trivially copyable for the memcpy.
        std::vector<T> out(buffer.GetLength() / sizeof(T));
        std::memcpy(out.data(), buffer.GetBytes(), out.size() * sizeof(T));
        return out;
    }

    // Declared first so that it is destroyed last: the box lets go of its buffers before the
    // screen goes.
    enginetest::ScopedScreen m_screen;
    std::unique_ptr<enginetest::DeviceSnapshot> m_saved;
    CHelperBox m_box;
};

} // namespace

TEST_F(CHelperBoxTest, CreateFillsTheCornersTheFacesAndTheEdges)
{
    ASSERT_TRUE(m_box.Create(g_Render.GetDevice(), 0.5f));
    const auto& vb = m_box.GetVertexBuffer();
    ASSERT_TRUE(vb);
    // Eight corners of 16 bytes: three floats and a 32-bit colour, which is what FVF 0x42 (XYZ
    // 0x02 plus DIFFUSE 0x40) describes.
    EXPECT_EQ(vb->GetLength(), 128u);
    EXPECT_EQ(vb->GetFVF(), 0x42u);
    // With 0.5 the box spans -0.5 to 0.5 in x and y but stands on z = 0 and reaches 1, twice the
    // given size.
    const float kCorners[8][3] = {{-0.5f, -0.5f, 1}, {-0.5f, 0.5f, 1}, {0.5f, 0.5f, 1}, {0.5f, -0.5f, 1},
                                  {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
    const auto corners = Contents<CHelperBox::Vertex>(*vb);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(corners[i].x, kCorners[i][0]);
        EXPECT_EQ(corners[i].y, kCorners[i][1]);
        EXPECT_EQ(corners[i].z, kCorners[i][2]);
        EXPECT_EQ(corners[i].colour, 0xffff0000u);
    }
    ASSERT_TRUE(m_box.GetFaceIndices() && m_box.GetLineIndices());
    for (const auto* ib : {m_box.GetFaceIndices().get(), m_box.GetLineIndices().get()}) {
        EXPECT_EQ(ib->GetLength(), 48u);
        EXPECT_EQ(ib->GetFormat(), D3DFMT_INDEX16);
    }
    // Four indices a face, drawn as a fan: 0, 1, 2, 3 gives the triangles 0-1-2 and 0-2-3.
    EXPECT_EQ(Contents<uint16_t>(*m_box.GetFaceIndices()),
              (std::vector<uint16_t>{0, 1, 2, 3, 5, 4, 7, 6, 5, 1, 0, 4, 7, 3, 2, 6, 6, 2, 1, 5, 4, 0, 3, 7}));
    // Pairs of corners: four edges at z = 1, four at z = 0, then the four uprights joining corner
    // n to n + 4.
    EXPECT_EQ(Contents<uint16_t>(*m_box.GetLineIndices()),
              (std::vector<uint16_t>{0, 1, 1, 2, 2, 3, 3, 0, 4, 5, 5, 6, 6, 7, 7, 4, 0, 4, 1, 5, 2, 6, 3, 7}));
}

TEST_F(CHelperBoxTest, ASecondCreateAndReleaseLetGoOfTheBuffers)
{
    ASSERT_TRUE(m_box.Create(g_Render.GetDevice(), 0.5f));
    // Weak pointers watch the buffers without keeping them alive, so they expire only if the box
    // dropped its own references.
    std::weak_ptr<IDirect3DVertexBuffer8> firstVB = m_box.GetVertexBuffer();
    std::weak_ptr<IDirect3DIndexBuffer8> firstFaces = m_box.GetFaceIndices();
    std::weak_ptr<IDirect3DIndexBuffer8> firstLines = m_box.GetLineIndices();
    ASSERT_TRUE(m_box.Create(g_Render.GetDevice(), 0.25f));
    EXPECT_TRUE(firstVB.expired() && firstFaces.expired() && firstLines.expired());
    // Corner 0 lies on the upper face, so its z is twice 0.25.
    EXPECT_EQ(Contents<CHelperBox::Vertex>(*m_box.GetVertexBuffer())[0].z, 0.5f);

    m_box.Release();
    EXPECT_FALSE(m_box.GetVertexBuffer() || m_box.GetFaceIndices() || m_box.GetLineIndices());
    EXPECT_FALSE(m_box.Create(nullptr, 0.5f));
    EXPECT_FALSE(m_box.GetVertexBuffer());
    // The box is shown on purpose, so that the lack of geometry and not the hidden flag is what
    // stops the drawing.
    m_box.SetIsShow(true);
    m_box.Render();
    EXPECT_TRUE(g_Render.GetRecorder().GetCalls().empty()) << "a box without geometry draws nothing";
}

TEST_F(CHelperBoxTest, WireframeFacesComeInTheBoxColourAndEdgesAlwaysWhite)
{
    ASSERT_TRUE(m_box.Create(g_Render.GetDevice(), 0.5f));
    IDirect3DDevice8* device = g_Render.GetDevice();
    // A value Render does not leave behind, so the MODULATE found at the end must have been set by
    // Render itself.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADD);
    m_box.Render();
    EXPECT_TRUE(g_Render.GetRecorder().GetCalls().empty()) << "a hidden box draws nothing";

    m_box.SetIsShow(true);
    m_box.SetIsWireframe(1);
    m_box.SetShowLine(true);
    m_box.SetColor(0xff00ff00);
    m_box.SetScale(2, 2, 2);
    m_box.SetPos(1, 2, 3);
    m_box.Render();

    const auto& calls = g_Render.GetRecorder().GetCalls();
    // Six faces, one call each, and one more call for all the edges.
    ASSERT_EQ(calls.size(), 7u);
    for (int face = 0; face < 6; ++face) {
        SCOPED_TRACE(face);
        EXPECT_EQ(calls[face].world.primitiveType, uint32_t(D3DPT_TRIANGLEFAN));
        EXPECT_EQ(calls[face].world.primitiveCount, 2u);
        EXPECT_EQ(calls[face].world.fillMode, uint32_t(D3DFILL_WIREFRAME));
        EXPECT_EQ(calls[face].world.cullMode, uint32_t(D3DCULL_NONE));
        EXPECT_EQ(calls[face].colour, 0xff00ff00u);
    }
    EXPECT_EQ(calls[6].world.primitiveType, uint32_t(D3DPT_LINELIST));
    // The 24 edge indices make 12 separate lines.
    EXPECT_EQ(calls[6].world.primitiveCount, 12u);
    EXPECT_EQ(calls[6].colour, 0xffffffffu);

    D3DXMATRIX world;
    device->GetTransform(D3DTS_WORLD, &world);
    EXPECT_EQ(world._11, 2.0f);
    // In the reverse order the position would be scaled too, giving 2 here and 6 in _43.
    EXPECT_EQ(world._41, 1.0f) << "the scale applies before the position";
    EXPECT_EQ(world._43, 3.0f);
    // The faces were recorded with wireframe fill and no culling, so these values show that Render
    // sets both states again after drawing.
    uint32_t value = 0;
    device->GetRenderState(D3DRS_FILLMODE, &value);
    EXPECT_EQ(value, uint32_t(D3DFILL_SOLID));
    device->GetRenderState(D3DRS_CULLMODE, &value);
    EXPECT_EQ(value, uint32_t(D3DCULL_CCW));
    const struct { uint32_t type; uint32_t value; } kStage[] = {
        {D3DTSS_COLOROP, D3DTOP_MODULATE}, {D3DTSS_COLORARG1, D3DTA_TEXTURE}, {D3DTSS_COLORARG2, D3DTA_DIFFUSE},
        {D3DTSS_ALPHAOP, D3DTOP_MODULATE}, {D3DTSS_ALPHAARG1, D3DTA_TEXTURE}, {D3DTSS_ALPHAARG2, D3DTA_DIFFUSE}};
    for (const auto& s : kStage) {
        SCOPED_TRACE(s.type);
        device->GetTextureStageState(0, s.type, &value);
        EXPECT_EQ(value, s.value);
    }
}

TEST_F(CHelperBoxTest, FacesAloneDrawSolidWithoutEdges)
{
    ASSERT_TRUE(m_box.Create(g_Render.GetDevice(), 0.5f));
    m_box.SetIsShow(true);
    m_box.Render();
    const auto& calls = g_Render.GetRecorder().GetCalls();
    // A new box has wireframe and edges off, so the seventh call is missing here.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].world.fillMode, uint32_t(D3DFILL_SOLID));
    EXPECT_EQ(calls[0].colour, 0xffffffffu) << "white at construction";
    EXPECT_EQ(calls[0].world.zEnable, 1u);
    EXPECT_EQ(calls[0].world.alphaBlend, 0u);
}
