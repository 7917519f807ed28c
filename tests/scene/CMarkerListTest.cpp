/*
 * Checks the marker list from two sides: the markers it keeps and the draw calls it leaves in the
 * render recorder. The fixture opens a world view with the recorder on. The lists draw through one
 * global box, which OnResetDevice builds and OnLostDevice drops, so a test that expects boxes
 * resets the device before it renders.
 */
#include "support/SceneTestDir.h"
#include "support/ScopedScreen.h"

#include "app/CGameApp.h"
#include "engine/VLRender.h"
#include "scene/CMarkerList.h"
#include "support/SavedValue.h"
#include "world/CHelperBox.h"

#include <memory>
#include <string>
#include <vector>

using Vexlor::g_Render;
using Vexlor::VLDrawKind;

namespace {

constexpr uint32_t kGreen = 0xff00ff00;
constexpr uint32_t kRed = 0xffff0000;
constexpr uint32_t kBlack = 0xff000000;

class CMarkerListTest : public SceneTestDir {
protected:
    void SetUp() override
    {
        SceneTestDir::SetUp();
        m_pScreen = std::make_unique<enginetest::ScopedWorldView>(D3DXVECTOR3(0, -10, 10), D3DXVECTOR3(3, 4, 0));
        ASSERT_TRUE(m_pScreen->IsOpen());
        g_Render.GetRecorder().Enable(true);
    }
    void TearDown() override
    {
        g_Render.GetRecorder().Enable(false);
        g_Render.GetRecorder().Clear();
        // The global box gives up its buffer while the view is still open; the view closes after
        // it.
        g_MarkerBox.Release();
        m_pScreen.reset();
        SceneTestDir::TearDown();
    }

    // The recorder holds calls of all kinds; only the text of the labels is kept, in drawing
    // order.
    static std::vector<std::string> Texts()
    {
        std::vector<std::string> out;
        for (const auto& call : g_Render.GetRecorder().GetCalls())
            if (call.kind == VLDrawKind::Text)
                out.push_back(call.text);
        return out;
    }

    std::unique_ptr<enginetest::ScopedWorldView> m_pScreen;
};

} // namespace

TEST_F(CMarkerListTest, AListThatIsOffKeepsAndDrawsNothing)
{
    CMarkerList list;
    EXPECT_FALSE(list.IsShow());
    list.AddMarker(100, 200, kRed, 0.5f);
    EXPECT_TRUE(list.GetMarkers().empty());
    list.Render();
    EXPECT_TRUE(g_Render.GetRecorder().GetCalls().empty());
}

TEST_F(CMarkerListTest, TwelveAdditionsKeepElevenAndDropTheFirst)
{
    CMarkerList list;
    list.SetIsShow(true);
    // The x values run from 0 to 1100 cm and are kept in metres. With the first marker dropped,
    // the front is 100 cm = 1.0 and the back 1100 cm = 11.0.
    for (int i = 0; i < 12; ++i)
        list.AddMarker(i * 100, 50, kGreen, 0.1f);
    ASSERT_EQ(list.GetMarkers().size(), 11u);
    EXPECT_FLOAT_EQ(list.GetMarkers().front().vPos.x, 1.0f);
    EXPECT_FLOAT_EQ(list.GetMarkers().back().vPos.x, 11.0f);
    EXPECT_FLOAT_EQ(list.GetMarkers().back().vPos.y, 0.5f);
    EXPECT_FLOAT_EQ(list.GetMarkers().back().vPos.z, 0.1f) << "no scene: ground 0 plus the offset";
    list.SetMaxCount(2);
    // Eleven markers plus this one make twelve and one is dropped, so the list does not shrink to
    // the new limit of 2 at once.
    list.AddMarker(0, 0, kGreen, 0.1f);
    EXPECT_EQ(list.GetMarkers().size(), 11u) << "one drops per addition";
    list.Clear();
    EXPECT_TRUE(list.GetMarkers().empty());
}

TEST_F(CMarkerListTest, OnlyRedMarkersCarryTheirPositionAsALabel)
{
    CGameApp app;
    testsupport::SavedValue<CGameApp*> savedApp(g_pGameApp, &app);
    CMarkerList list;
    list.SetIsShow(true);
    list.OnResetDevice();
    list.AddMarker(150, 250, kGreen, 0.1f);
    list.AddMarker(380, 420, kRed, 0.5f);
    list.AddMarker(500, 600, kBlack, 0.3f);
    list.Render();
    // 380 and 420 cm are 3.8 and 4.2 m. The label cuts the fraction off; rounding would give
    // "4,4".
    EXPECT_EQ(Texts(), std::vector<std::string>{"3,4"});
    int boxes = 0;
    for (const auto& call : g_Render.GetRecorder().GetCalls())
        boxes += call.kind == VLDrawKind::Primitive;
    EXPECT_GE(boxes, 3) << "every marker draws its box";
    EXPECT_EQ(g_MarkerBox.GetColor(), kBlack) << "the box keeps the last marker's colour";
}

TEST_F(CMarkerListTest, ADeviceResetMakesTheBoxAgainInTheMarkersLook)
{
    CMarkerList list;
    list.OnResetDevice();
    ASSERT_TRUE(g_MarkerBox.GetVertexBuffer());
    list.OnLostDevice();
    EXPECT_FALSE(g_MarkerBox.GetVertexBuffer());
    // Both values are changed on purpose, so that the checks below pass only if the reset sets
    // them again.
    g_MarkerBox.SetColor(0xff123456);
    g_MarkerBox.SetShowLine(false);
    list.OnResetDevice();
    ASSERT_TRUE(g_MarkerBox.GetVertexBuffer());
    EXPECT_EQ(reinterpret_cast<const CHelperBox::Vertex*>(g_MarkerBox.GetVertexBuffer()->GetBytes())->z, 0.5f)
        << "half-size 0.25";
    EXPECT_EQ(g_MarkerBox.GetColor(), 0xff00ffffu);
    EXPECT_TRUE(g_MarkerBox.IsShowLine());
    EXPECT_TRUE(g_MarkerBox.IsShow());
    EXPECT_EQ(g_MarkerBox.GetIsWireframe(), 1);
}
