/*
 * Checks the camera, the view volume, picking and the drawing of terrain and lines in the 3D
 * world. The fixture aims view 1 at a point on a sloping sample map, and the tests compare three
 * accounts of the same scene: the projection of WorldToScreen, the recorded calls and the pixels
 * on the screen. Changes to the camera or projection are followed by SetCurrentView before results
 * are read. The renderer and the sample map are shared between tests, so tile colours, wireframe,
 * aspect and clip planes are set back after use.
 */
#include "MapSamples.h"
#include "ScreenFixture.h"
#include "support/LogCapture.h"

#include "engine/VLMap.h"
#include "engine/VLRender.h"
#include "platform/Tick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>

using namespace enginetest;
using namespace Vexlor;

namespace {

// Sea (bed at -1 m) for x < 20, then a ramp rising 0.25 m a metre up to
// x = 40, then flat land at 10 m.
float RampHeight(int x) { return 0.25f * float(std::min(x, 40)); }

// Provides the camera, the ramp map and the measure of projection error that the tests below build
// on.
class VLRenderWorld : public ScreenFixture {
protected:
    // The angle is a quarter of pi, 45 degrees, and PixelsOffRay repeats it, so the two must
    // change together. The target lies on the ramp, as 0.25 * 32.4 = 8.1, so the middle of the
    // screen shows the ground at that point.
    void SetUp() override
    {
        ScreenFixture::SetUp();
        g_Render.SetWorldViewFOV(0.785398f);
        Look(D3DXVECTOR3(20, 10, 25), D3DXVECTOR3(32.4f, 32.6f, 8.1f));
    }

    // LookAt stores the camera under view 1 and SetCurrentView then selects that view. A camera
    // stored for a view that is not current leaves the picture as it is.
    static void Look(const D3DXVECTOR3& eye, const D3DXVECTOR3& target)
    {
        g_Render.LookAt(eye, target, 1);
        g_Render.SetCurrentView(1, 0);
    }

    // The map is written and loaded on the first call and then reused, so a tile colour left
    // behind would reach later tests. The shown area is set on each call: 33 tiles around 32 are
    // tiles 16 to 48 both ways.
    static VLMap& Ramp()
    {
        static VLMap map;
        static const bool loaded =
            WriteMapFile("ramp.map", MakeMap(64, 64, [](int x, int) { return x < 20 ? Sea(-1.0f) : Land(RampHeight(x)); })) &&
            map.Load("ramp.map", 0);
        EXPECT_TRUE(loaded);
        map.SetShowSize(33, 33);
        map.SetShowCenter(32.0f, 32.0f);
        return map;
    }

    // How far a point lies from the pick ray through its own pixel, in
    // pixels at the point's distance.
    static double PixelsOffRay(const D3DXVECTOR3& point)
    {
        int sx = 0, sy = 0;
        EXPECT_TRUE(g_Render.WorldToScreen(point.x, point.y, point.z, &sx, &sy));
        D3DXVECTOR3 origin, direction, across;
        g_Render.GetPickRayVector(sx, sy, &origin, &direction);
        const D3DXVECTOR3 toPoint = point - origin;
        // The distance alone would also be small for a point on the ray's line behind its origin,
        // so the point has to lie ahead.
        EXPECT_GT(D3DXVec3Dot(&toPoint, &direction), 0.0f);
        D3DXVec3Cross(&across, &toPoint, &direction);
        const D3DXVECTOR3 fromEye = point - g_Render.GetEye();
        // The view is 2 * tan(22.5 degrees) = 0.828 times as high as the distance. At 100 m on a
        // screen of 240 rows, a pixel covers 82.8 / 240 = 0.345 m.
        const double pixel = D3DXVec3Length(&fromEye) * 2.0 * std::tan(0.785398 / 2) / kHeight;
        return D3DXVec3Length(&across) / D3DXVec3Length(&direction) / pixel;
    }
};

} // namespace

TEST_F(VLRenderWorld, APointPutOnTheScreenLiesOnThatPixelsPickRay)
{
    const D3DXVECTOR3 kPoints[] = {{32.4f, 32.6f, 8.1f}, {25, 30, 0}, {45, 40, 12}, {28, 44, 3}, {38, 24, 5}};
    for (const D3DXVECTOR3& p : kPoints) {
        // Packs both coordinates into one number for the failure message, so the point 25, 30
        // shows as 25030.
        SCOPED_TRACE(p.x * 1000 + p.y);
        // Rounding to whole pixels can be off by half a pixel each way, 0.71 along the diagonal,
        // so 0.75 leaves almost nothing for other errors.
        EXPECT_LT(PixelsOffRay(p), 0.75);
    }
    int sx = 0, sy = 0;
    ASSERT_TRUE(g_Render.WorldToScreen(32.4f, 32.6f, 8.1f, &sx, &sy));
    EXPECT_EQ(sx, kWidth / 2);
    EXPECT_EQ(sy, kHeight / 2);
    EXPECT_FALSE(g_Render.WorldToScreen(10, -5, 30, &sx, &sy)) << "behind the eye";
}

TEST_F(VLRenderWorld, ViewVolumeCornersLieOnTheirPlanesAndBoundWhatIsSeen)
{
    const VLCullInfo& cull = g_Render.GetCullInfo();
    for (int face = 0; face < 6; ++face)
        for (int corner = 0; corner < 8; ++corner) {
            const D3DXVECTOR3 fromEye = cull.corners[corner] - g_Render.GetEye();
            // Rounding errors in float grow with the distance from the eye, so the tolerance grows
            // too: about 0.1 for a corner 1000 m away.
            const float tolerance = 1e-4f * (1.0f + D3DXVec3Length(&fromEye));
            const float distance = D3DXPlaneDotCoord(&cull.planes[face], &cull.corners[corner]);
            const int* onFace = kCullFaceCorners[face];
            // The four corners listed for a face lie on its plane. The others must be on the
            // positive side, which means the planes face inwards.
            if (std::count(onFace, onFace + 4, corner))
                EXPECT_NEAR(distance, 0.0f, tolerance) << "face " << face << " corner " << corner;
            else
                EXPECT_GT(distance, -tolerance) << "face " << face << " corner " << corner;
        }
    // The second point is roughly the target mirrored through the eye, so it lies behind the
    // camera and plane 0 must reject it.
    const D3DXVECTOR3 target(32.4f, 32.6f, 8.1f), behind(8, -12, 42);
    for (const D3DXPLANE& plane : cull.planes)
        EXPECT_GT(D3DXPlaneDotCoord(&plane, &target), 0.0f);
    EXPECT_LT(D3DXPlaneDotCoord(&cull.planes[0], &behind), 0.0f);

    // Bit 0 right, bit 1 top, bit 2 far.
    int sx = 0, sy = 0;
    // Corner 1 has just the right bit, so it is the near lower right corner; corner 6 has top and
    // far, the upper left one at the far end.
    g_Render.WorldToScreen(cull.corners[1].x, cull.corners[1].y, cull.corners[1].z, &sx, &sy);
    EXPECT_NEAR(sx, kWidth, 1);
    EXPECT_NEAR(sy, kHeight, 1);
    g_Render.WorldToScreen(cull.corners[6].x, cull.corners[6].y, cull.corners[6].z, &sx, &sy);
    EXPECT_NEAR(sx, 0, 1);
    EXPECT_NEAR(sy, 0, 1);
    // The far plane's distance is measured straight ahead, so the way to one of its corners must
    // be longer.
    const D3DXVECTOR3 farCorner = cull.corners[4] - g_Render.GetEye();
    EXPECT_GT(D3DXVec3Length(&farCorner), VLRender::kFarPlane);
}

TEST_F(VLRenderWorld, PickingHitsTheSlopeUnderThePixelWithinTheShownArea)
{
    const VLMap& map = Ramp();
    D3DXVECTOR3 hit;
    ASSERT_TRUE(map.GetPickPos(kWidth / 2, kHeight / 2, &hit));
    EXPECT_EQ(int(hit.x), 32);
    EXPECT_EQ(int(hit.y), 32);
    // On the ramp the height follows from x, so this checks that the hit lies on the surface and
    // not merely near it.
    EXPECT_NEAR(hit.z, 0.25f * hit.x, 1e-3f);
    EXPECT_NEAR(hit.x, 32.4f, 0.2f);
    EXPECT_NEAR(hit.y, 32.6f, 0.2f);
    EXPECT_FALSE(map.GetPickPos(kWidth / 2, 0, &hit)) << "the top of the screen looks past the shown area";

    // Water is picked at height 0, over the sea bed; the editor's pick
    // reaches the sea bed itself.
    Look(D3DXVECTOR3(18, 30, 10), D3DXVECTOR3(18, 32, 0));
    ASSERT_TRUE(map.GetPickPos(kWidth / 2, kHeight / 2, &hit));
    EXPECT_NEAR(hit.z, 0.0f, 1e-4f);
    EXPECT_NEAR(hit.y, 32.0f, 0.1f);
    // The ray falls 10 m while y grows by 2. It meets the water at y = 32, and 1 m deeper, on the
    // bed, at 30 + 11 * 0.2 = 32.2.
    ASSERT_TRUE(map.GetPickPosEditor(kWidth / 2, kHeight / 2, &hit));
    EXPECT_NEAR(hit.z, -1.0f, 1e-4f);
    EXPECT_NEAR(hit.y, 32.2f, 0.1f);
}

TEST_F(VLRenderWorld, TileColoursTintTheTerrainAndWireframeLeavesTheInsideEmpty)
{
    VLMap& map = Ramp();
    // Tile 44 lies beyond the ramp's end at x = 40, on level ground 10 m high.
    VLTile& tile = *map.GetTile(44, 30);
    m_app.draw = [&map] { map.Render(); };
    m_app.Frame(1);
    // Gives the colour recorded for that tile in the last frame, or 0 if it was not drawn.
    const auto recorded = [&] {
        for (const VLDrawCall& call : g_Render.GetRecorder().GetCalls())
            if (call.x1 == 44 && call.y1 == 30)
                return call.colour;
        return 0u;
    };
    const uint32_t plain = recorded();
    // The tile colour multiplies the terrain's: red times 0 disappears, while green and blue at
    // full strength stay as they were.
    tile.dwColor = 0xff00ffff;
    m_app.Frame(1);
    const uint32_t tinted = recorded();
    tile.dwColor = VLTileData::kPlainColour;
    EXPECT_EQ(tinted & 0xff0000, 0u) << "no red in the tile colour, none shown";
    EXPECT_EQ(tinted & 0xffff, plain & 0xffff);

    int sx = 0, sy = 0;
    ASSERT_TRUE(g_Render.WorldToScreen(44.5f, 30.5f, RampHeight(44), &sx, &sy));
    map.EnableWireFrame(1);
    m_app.Frame(1);
    // Switched off before the next frame, which then has to show the filled tile again.
    map.EnableWireFrame(0);
    EXPECT_EQ(ScreenPixel(sx, sy), g_Render.GetBackgroundColor() & 0xffffff) << "only the outlines are drawn";
    m_app.Frame(1);
    EXPECT_EQ(ScreenPixel(sx, sy), plain & 0xffffff);
}

TEST_F(VLRenderWorld, TheShownTilesAreDrawnOnceEachLandLitBySlopeAndWaterFlat)
{
    VLMap& map = Ramp();
    // Set for one frame and cleared right after it, as the map is shared.
    map.GetTile(33, 33)->setTempColor(0xff00ff00);
    m_app.draw = [&map] {
        map.EnableNormalLight(0);
        map.Render();
        map.RenderSea();
    };
    m_app.Frame(1);
    map.GetTile(33, 33)->setTempColor(0);

    std::set<std::pair<int, int>> tiles;
    int land = 0;
    uint32_t slope = 0, flat = 0, water = 0, lit = 0;
    for (const VLDrawCall& call : g_Render.GetRecorder().GetCalls()) {
        ASSERT_EQ(call.kind, VLDrawKind::Tile);
        // Render and RenderSea share out the shown area between them, so a tile drawn by both
        // would fail here.
        EXPECT_TRUE(tiles.insert({call.x1, call.y1}).second) << call.x1 << ", " << call.y1;
        land += call.x1 >= 20;
        if (call.x1 == 30 && call.y1 == 30)
            slope = call.colour;
        if (call.x1 == 44 && call.y1 == 30)
            flat = call.colour;
        if (call.x1 == 18 && call.y1 == 30)
            water = call.colour;
        if (call.x1 == 33 && call.y1 == 33)
            lit = call.colour;
    }
    EXPECT_EQ(tiles.size(), 33u * 33u);
    // The set is ordered by x and then y: its first entry has the lowest column, 32 - 16, and its
    // last the highest row, 32 + 16.
    EXPECT_EQ(tiles.begin()->first, 16);
    EXPECT_EQ(tiles.rbegin()->second, 48);
    // Land starts at x = 20, so columns 20 to 48 count, 29 of them with 33 rows each.
    EXPECT_EQ(land, 29 * 33);
    // Grey terrain (no terrain kinds loaded) under the default light.
    EXPECT_GT(slope & 0xff, flat & 0xff) << "the slope faces the light";
    EXPECT_EQ(flat, water) << "flat land and water face the light alike";
    EXPECT_EQ(lit, 0xff008000u) << "the grey terrain tinted by the temporary green alone";

    int sx = 0, sy = 0;
    // The middle of the tile is half a metre up the slope from its corner, which adds 0.25 * 0.5 =
    // 0.125 to the height at x = 33.
    ASSERT_TRUE(g_Render.WorldToScreen(33.5f, 33.5f, RampHeight(33) + 0.125f, &sx, &sy));
    EXPECT_EQ(ScreenPixel(sx, sy), 0x008000u) << "the temporary colour shows";
    ASSERT_TRUE(g_Render.WorldToScreen(30.5f, 30.5f, RampHeight(30) + 0.125f, &sx, &sy));
    EXPECT_EQ(ScreenPixel(sx, sy), slope & 0xffffff);
}

TEST_F(VLRenderWorld, LinesAreDrawnOverTheWorldOnceAndRecorded)
{
    // The line is queued before the frame and drawn by RenderAllLines, which uses up the queue:
    // the second frame makes the same call and records nothing.
    g_Render.AddLine(D3DXVECTOR3(30, 30, 10), D3DXVECTOR3(34, 34, 10), 0xffff0000);
    m_app.draw = [] { g_Render.RenderAllLines(); };
    m_app.Frame(1);
    const auto& calls = g_Render.GetRecorder().GetCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, VLDrawKind::Line3D);
    EXPECT_EQ(calls[0].colour, 0xffff0000u);
    EXPECT_EQ(calls[0].world.from[0], 30.0f);
    EXPECT_EQ(calls[0].world.to[1], 34.0f);
    int sx = 0, sy = 0;
    // This is the middle of the line. Its pixel and the drawn line may differ by one through
    // rounding, so the nine pixels around it are searched.
    ASSERT_TRUE(g_Render.WorldToScreen(32, 32, 10, &sx, &sy));
    int red = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            red += ScreenPixel(sx + dx, sy + dy) == 0xff0000u;
    EXPECT_GT(red, 0);
    m_app.Frame(2);
    EXPECT_TRUE(g_Render.GetRecorder().GetCalls().empty());
}

TEST_F(VLRenderWorld, EachViewKeepsItsCameraAndUnknownViewsAreRefused)
{
    // A copy, so it still holds the first position after the views have changed.
    const D3DXVECTOR3 eye = g_Render.GetEye();
    g_Render.LookAt(D3DXVECTOR3(1, 2, 3), D3DXVECTOR3(4, 5, 6), 3);
    EXPECT_EQ(g_Render.GetEye(), eye) << "view 1 stays current";
    g_Render.SetCurrentView(3, 0);
    EXPECT_EQ(g_Render.GetEye(), D3DXVECTOR3(1, 2, 3));
    g_Render.SetCurrentView(1, 0);
    EXPECT_EQ(g_Render.GetEye(), eye);
    LogCapture log;
    g_Render.SetCurrentView(7, 0);
    // A refused view leaves the current one in place, and the log names the number that was asked
    // for.
    g_Render.LookAt(eye, eye, -1);
    EXPECT_EQ(g_Render.GetCurrentView(), 1);
    EXPECT_TRUE(log.Contains("view 7 does not exist"));
    EXPECT_TRUE(log.Contains("view -1 does not exist"));
}

TEST_F(VLRenderWorld, FramesPerSecondFollowThePlatformTick)
{
    // Time moves only when the test advances it, so the result does not depend on the machine: 25
    // frames 100 ms apart cover 2.5 seconds at 10 frames a second.
    platform::ScopedManualTick tick(50000);
    for (int frame = 0; frame < 25; ++frame) {
        tick.Advance(100);
        m_app.Frame(platform::GetTickCount());
    }
    EXPECT_EQ(g_Render.GetFPS(), 10);
}

TEST_F(VLRenderWorld, AFixedAspectAndClipPlanesShapeTheProjectionFromTheNextView)
{
    int wideX = 0, y = 0;
    // This point lies to the side of the target, almost square to the line of sight, so a change
    // in width moves it clearly.
    const D3DXVECTOR3 side(35.9f, 30.7f, 8.1f);
    ASSERT_TRUE(g_Render.WorldToScreen(side.x, side.y, side.z, &wideX, &y));
    g_Render.SetWorldViewAspect(2.0f);
    // The new aspect shows once the view is set again. On a 4 by 3 screen, 2.0 brings the point to
    // 1.333 / 2, two thirds of its former distance from the middle.
    g_Render.SetCurrentView(1, 0);
    int narrowX = 0;
    ASSERT_TRUE(g_Render.WorldToScreen(side.x, side.y, side.z, &narrowX, &y));
    EXPECT_LT(std::abs(narrowX - kWidth / 2), std::abs(wideX - kWidth / 2)) << "a wider aspect draws narrower";

    g_Render.SetClipPlanes(1.0f, 10.0f);
    g_Render.SetCurrentView(1, 0);
    const D3DXVECTOR3 farCorner = g_Render.GetCullInfo().corners[4] - g_Render.GetEye();
    // With the far plane at 10 m and an aspect of 2 the corner is about 13.6 m away, far less than
    // with the default plane.
    EXPECT_LT(D3DXVec3Length(&farCorner), 20.0f);
    LogCapture log;
    // Planes that coincide and a near plane at 0 are both refused, and the far plane stays at the
    // 10 set before.
    g_Render.SetClipPlanes(5.0f, 5.0f);
    g_Render.SetClipPlanes(0.0f, 100.0f);
    EXPECT_FLOAT_EQ(g_Render.GetFarPlane(), 10.0f);
    EXPECT_TRUE(log.Contains("are no clip planes"));
    // The renderer is shared, so aspect and planes are set back, and the last call puts them into
    // the projection.
    g_Render.SetWorldViewAspect(0.0f);
    g_Render.SetClipPlanes(VLRender::kNearPlane, VLRender::kFarPlane);
    g_Render.SetCurrentView(1, 0);
}

TEST_F(VLRenderWorld, WorldViewMatrixIsTheViewThatAPreviewCameraSetsBack)
{
    const D3DXMATRIX world = g_Render.GetWorldViewMatrix();
    D3DXMATRIX device;
    g_Render.GetDevice()->GetTransform(D3DTS_VIEW, &device);
    // Compared byte by byte: the matrix handed out must be exactly the one the device holds, not a
    // close recalculation.
    EXPECT_EQ(std::memcmp(&world, &device, sizeof(world)), 0);

    Look(D3DXVECTOR3(0, 0, 5), D3DXVECTOR3(1, 1, 0));
    const D3DXMATRIX preview = g_Render.GetWorldViewMatrix();
    EXPECT_NE(std::memcmp(&world, &preview, sizeof(world)), 0);
    // Setting the saved matrix is enough to leave the preview; the eye and target of the first
    // camera are not needed again.
    g_Render.SetTransformView(world);
    const D3DXMATRIX back = g_Render.GetWorldViewMatrix();
    EXPECT_EQ(std::memcmp(&back, &world, sizeof(world)), 0);
}
