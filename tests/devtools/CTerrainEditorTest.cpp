/*
 * Exercises the terrain editor's switches, brushes and input handling on a small map and reads the
 * result back from the tiles. A typical test sets the brush fields, aims with PickAt and calls a
 * paint method directly; the tests of mouse and key input call Enable() first and go through the
 * handlers. Brush size and height mode must be set before PickAt, because they decide how the
 * picked point becomes the cursor tile. Tiles keep what earlier strokes in the same test did, so
 * the steps can't be reordered freely.
 */
#include "EditorFixture.h"

#include "engine/VLKeys.h"
#include "engine/VLMap.h"

#include <cmath>
#include <set>
#include <tuple>

using Vexlor::VLTile;
using Vexlor::VLTileData;

TEST_F(EditorTest, SwitchingOnNeedsEditorModeAndSwitchingOffAlwaysTellsSo)
{
    // Outside editor mode a request to switch on is refused without a tip or a change to the map's
    // centre point, while a request to switch off gives its tip even though the editor was off
    // already.
    g_Config.m_bEditor = 0;
    const size_t tips = m_app.GetTips().size();
    m_editor.SetEnable(1);
    EXPECT_FALSE(m_editor.IsEnable());
    EXPECT_EQ(m_app.GetTips().size(), tips) << "no tip outside editor mode";
    EXPECT_FALSE(Map().IsShowCenterPoint());
    m_editor.SetEnable(0);
    ASSERT_EQ(m_app.GetTips().size(), tips + 1);
    EXPECT_STREQ(m_app.GetTips().back().szText, Text(199));

    g_Config.m_bEditor = 1;
    // With scene objects shown, the kind-list pass follows the editor: on when it is switched on,
    // off again with it.
    Scene().SetIsShowSceneObj(1);
    m_editor.SetEnable(1);
    EXPECT_TRUE(m_editor.IsEnable());
    EXPECT_STREQ(m_app.GetTips().back().szText, Text(198));
    EXPECT_TRUE(Map().IsShowCenterPoint());
    EXPECT_EQ(Scene().IsShowTypeLists(), 1);
    // Set by hand to show that switching off also lets go of the hover lock.
    m_editor.m_bHoverLock = 1;
    m_editor.SetEnable(0);
    EXPECT_FALSE(Map().IsShowCenterPoint());
    EXPECT_EQ(Scene().IsShowTypeLists(), 0);
    EXPECT_EQ(m_editor.m_bHoverLock, 0);
}

TEST_F(EditorTest, InitResetsThePanelSettingsButTheSoftColourFlag)
{
    m_editor.m_nBrushSize = 3;
    m_editor.m_nTexture = 4;
    m_editor.m_bSoftColor = true;
    m_editor.m_bGridView = 1;
    m_editor.SetColor(0xff000000);
    // 16 is the highest region and 200 the highest island that the setters take. The values one
    // above are ignored rather than clamped or wrapped, so the earlier index stays.
    m_editor.SetRegion(16);
    m_editor.SetRegion(17);
    m_editor.SetIslandIndex(200);
    m_editor.SetIslandIndex(201);
    EXPECT_EQ(m_editor.m_btRegionIndex, 16);
    EXPECT_EQ(m_editor.m_btIslandIndex, 200);
    m_editor.Init();
    EXPECT_FALSE(m_editor.IsEnable());
    EXPECT_EQ(m_editor.m_nBrushSize, 1);
    EXPECT_EQ(m_editor.m_nTexture, 0);
    EXPECT_EQ(m_editor.m_bGridView, 0);
    EXPECT_EQ(m_editor.GetColor(), CTerrainEditor::kDefaultColor);
    EXPECT_EQ(m_editor.m_btRegionIndex, 0);
    EXPECT_EQ(m_editor.m_btIslandIndex, CTerrainEditor::kNoIsland);
    EXPECT_EQ(m_editor.m_nBrushValue, 60);
    EXPECT_TRUE(m_editor.m_bSoftColor);
}

TEST_F(EditorTest, TheCursorRoundsOnlyForTheBrushesCentredOnAVertex)
{
    const struct {
        int height;
        int brush;
        bool rounds;
    } kCases[] = {{1, 1, true}, {1, 2, false}, {1, 3, true}, {0, 1, false}, {0, 2, true}, {0, 3, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "height " << c.height << " brush " << c.brush);
        // Mode and size go in before PickAt, which works the cursor out from them.
        m_editor.m_bModifyHeight = c.height;
        m_editor.m_nBrushSize = c.brush;
        PickAt(4.7f, 6.2f);
        // 4.7 becomes 5 where the brush rounds and 4 where the fraction is cut off. The y of 6.2
        // gives 6 either way.
        EXPECT_EQ(m_editor.m_nCursorX, c.rounds ? 5 : 4);
        EXPECT_EQ(m_editor.m_nCursorY, 6) << "a fraction of 0.5 or less never rounds up";
    }
}

TEST_F(EditorTest, TheEraserLaysTheBaseTextureOnTheBrushSquare)
{
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            Map().GetTile(x, y)->AddTexLayer(3, 0x5);
    m_editor.m_nBrushSize = 2;
    // Texture 1 is the eraser here: it sets the tile's texture to 0 and empties the layer mask
    // instead of laying a texture of its own.
    m_editor.SetTexture(true, 1);
    PickAt(5.2f, 5.2f);
    m_editor.PaintTexture();
    // Brush 2 covers tiles 4 and 5 on each axis. The loop takes in one more tile all round to
    // catch paint that spills over.
    for (int y = 3; y <= 6; ++y)
        for (int x = 3; x <= 6; ++x) {
            const bool erased = x >= 4 && x <= 5 && y >= 4 && y <= 5;
            EXPECT_EQ(Map().GetTile(x, y)->getTexture(), erased ? 0 : 1) << x << ", " << y;
            EXPECT_EQ(Map().GetTile(x, y)->GetTexLayers()[0].mask, erased ? 0 : 0x5) << x << ", " << y;
        }
}

TEST_F(EditorTest, PaintingLaysFullTilesAndTheirEdgesOnTheNeighbours)
{
    m_editor.SetTexture(true, 7);
    m_editor.m_nBrushSize = 1;
    // Brush 1 doesn't round, so the cursor is tile 5 and the painted vertex is that tile's far
    // corner, (6, 6).
    PickAt(5.2f, 5.2f);
    m_editor.PaintTexture();
    // Brush 1: the four tiles around the vertex (6, 6), one corner each.
    for (int n = 0; n < 4; ++n) {
        const VLTile* tile = Map().GetGroupTile(6, 6, n);
        EXPECT_EQ(tile->GetCornerTexture(n), 7) << n;
        // Tile n of the group touches the vertex with its corner n, so only that bit of the mask
        // may be set.
        EXPECT_EQ(tile->GetTexLayers()[0].mask, 1 << n) << n;
    }

    m_editor.m_nBrushSize = 2;
    PickAt(10.2f, 10.2f);
    m_editor.PaintTexture();
    for (int y = 8; y <= 11; ++y)
        for (int x = 8; x <= 11; ++x) {
            const VLTile* tile = Map().GetTile(x, y);
            // Brush 2 at cursor 10 fills tiles 9 and 10, whose corners run from 9 to 11. That is
            // why the shared test below goes up to 11 and this one to 10.
            const bool full = x >= 9 && x <= 10 && y >= 9 && y <= 10;
            if (full) {
                EXPECT_EQ(tile->getTexture(), 7) << x << ", " << y;
                continue;
            }
            // The ring shows the texture exactly at the corners it shares
            // with the painted square.
            for (int bit = 0; bit < 4; ++bit) {
                // The map position of the tile's corner for this bit. For tile (8, 8) an offset of
                // 0 on both axes gives (9, 9), which the square shares, while an offset of 1 gives
                // 8, which it doesn't.
                const int cx = x + 1 - VLTile::Offset[bit][0];
                const int cy = y + 1 - VLTile::Offset[bit][1];
                const bool shared = cx >= 9 && cx <= 11 && cy >= 9 && cy <= 11;
                EXPECT_EQ(tile->GetCornerTexture(bit), shared ? 7 : 1) << x << ", " << y << " bit " << bit;
            }
        }

    m_editor.m_bEnabledAlpha = 0;
    PickAt(3.2f, 13.2f);
    m_editor.PaintTexture();
    // The brush is still 2 and fills tiles 2 and 3 by 12 and 13, so (1, 12) is a direct neighbour
    // that would get an edge if alpha were on.
    EXPECT_EQ(Map().GetTile(1, 12)->GetTexLayers()[0].mask, 0) << "no edges without alpha";
}

TEST_F(EditorTest, HeightBrushSetsWithBAndAddsOtherwiseAndSparesHighTiles)
{
    Enable();
    m_editor.m_bModifyHeight = 1;
    m_editor.m_nBrushSize = 1;
    PickAt(4.2f, 4.2f);
    HoldLeftButton();
    HoldKeys({Vexlor::DIK_B});
    m_editor.OnMouseMove(1, 0);
    // With B held the height is set outright: the default brush value 60 comes out as 0.6 m.
    EXPECT_FLOAT_EQ(Map().GetTile(3, 3)->getHeight(), 0.6f);
    HoldKeys({});
    m_editor.OnMouseMove(1, 0);
    m_editor.OnMouseMove(1, 0);
    // Without B every move adds 0.022, so two moves reach 0.644, and the one with Ctrl takes it
    // back to 0.622.
    EXPECT_NEAR(Map().GetTile(3, 3)->getHeight(), 0.6f + 2 * 0.022f, 1e-6f);
    HoldKeys({Vexlor::DIK_LCONTROL});
    m_editor.OnMouseMove(1, 0);
    EXPECT_NEAR(Map().GetTile(3, 3)->getHeight(), 0.622f, 1e-6f) << "Ctrl lowers";
    HoldKeys({Vexlor::DIK_LSHIFT});
    m_editor.OnMouseMove(1, 0);
    EXPECT_NEAR(Map().GetTile(3, 3)->getHeight(), 0.622f, 1e-6f) << "Shift holds the brush";

    for (int brush : {2, 3})
        for (bool setMode : {true, false}) {
            SCOPED_TRACE(testing::Message() << "brush " << brush << (setMode ? " set" : " add"));
            // A chequerboard of 8 m and 1 m tiles puts high and low ones under every brush.
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x)
                    Map().GetTile(x, y)->setHeight((x + y) % 2 ? 8.0f : 1.0f);
            m_editor.m_nBrushSize = brush;
            PickAt(8.2f, 8.2f);
            // The second argument chooses the mode: 0.5 is a height to set, while -100 asks for
            // adding.
            m_editor.ModifyHeight(2.2f, setMode ? 0.5f : -100.0f);
            int changed = 0;
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x) {
                    const float h = Map().GetTile(x, y)->getHeight();
                    if ((x + y) % 2)
                        EXPECT_EQ(h, 8.0f) << x << ", " << y;
                    else
                        changed += h != 1.0f;
                }
            // Makes sure the brush touched something; otherwise the check on the high tiles would
            // pass without any painting.
            EXPECT_GT(changed, 0);
        }
}

TEST_F(EditorTest, SmoothingMovesHeightsTowardsTheMiddleAndStopsOnIt)
{
    // All default: nothing.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            Map().GetTile(x, y)->setHeight(float(x));
    // The tiles around (13, 13) are default ones, so they are left alone although their heights
    // differ. The block flag test relies on the same spot.
    m_editor.Smooth(13, 13, 1, 1, 0.04f);
    EXPECT_EQ(Map().GetTile(13, 13)->getHeight(), 13.0f);

    // Heights 0, 1 and 0.98 around (2, 2): the target is 0.5; 0.98 steps
    // down by sin 0.04, and a tile 0.02 below the target lands on it.
    for (int y = 1; y <= 3; ++y)
        for (int x = 1; x <= 3; ++x)
            Map().GetTile(x, y)->setHeight(0.5f);
    Map().GetTile(1, 1)->setHeight(0.0f);
    Map().GetTile(3, 3)->setHeight(1.0f);
    Map().GetTile(2, 1)->setHeight(0.48f);
    Map().GetTile(1, 2)->setHeight(0.98f);
    m_editor.Smooth(2, 2, 1, 1, 0.04f);
    // The target is halfway between the lowest and the highest tile, (0 + 1) / 2, not the average,
    // which would be about 0.55 for these nine heights.
    EXPECT_FLOAT_EQ(m_editor.m_fSmoothTarget, 0.5f);
    EXPECT_EQ(m_editor.m_nSmoothRect[0], 1);
    EXPECT_EQ(m_editor.m_nSmoothRect[3], 3);
    // The gap of 0.02 is smaller than the step of about 0.04, so the tile is put exactly on the
    // target instead of passing it.
    EXPECT_EQ(Map().GetTile(2, 1)->getHeight(), 0.5f);
    EXPECT_FLOAT_EQ(Map().GetTile(1, 2)->getHeight(), 0.98f - std::sin(0.04f));
    EXPECT_FLOAT_EQ(Map().GetTile(1, 1)->getHeight(), std::sin(0.04f));
    EXPECT_EQ(Map().GetTile(4, 4)->getHeight(), 4.0f) << "outside the rectangle";
}

TEST_F(EditorTest, RegionAndIslandPaintFollowTheirIndexes)
{
    m_editor.m_nBrushSize = 2;
    PickAt(6.2f, 6.2f);
    // Region 0 and a cleared island both mean that nothing is chosen, so this first stroke must
    // leave the whole map as it was.
    m_editor.SetRegion(0);
    m_editor.ClearIsland();
    m_editor.PaintTileAttrib();
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            EXPECT_EQ(Map().GetTile(x, y)->getRegionAttr(), VLTile::kLandRegion);
            EXPECT_EQ(Map().GetTile(x, y)->getIsland(), 1);
        }

    // Island 0 is a real choice, unlike the cleared island above: it paints and takes the tile out
    // of its island.
    m_editor.SetIslandIndex(0);
    m_editor.PaintTileAttrib();
    EXPECT_EQ(Map().GetTile(5, 5)->getIsland(), 0) << "island 0 clears";
    EXPECT_EQ(Map().GetTile(6, 6)->getIsland(), 0);
    EXPECT_EQ(Map().GetTile(7, 6)->getIsland(), 1);

    m_editor.SetRegion(5);
    m_editor.SetIslandIndex(9);
    m_editor.PaintTileAttrib();
    EXPECT_TRUE(Map().GetTile(5, 5)->IsRegion(5));
    // With both chosen only the region is painted, so the tile keeps the island 0 of the stroke
    // before.
    EXPECT_EQ(Map().GetTile(5, 5)->getIsland(), 0) << "the region brush goes first";
    m_editor.SetEraseAttrib(true);
    m_editor.PaintTileAttrib();
    EXPECT_FALSE(Map().GetTile(5, 5)->IsRegion(5));
    // Erasing removes only the chosen region. A tile can be in several at once, and its region 1
    // stays.
    EXPECT_TRUE(Map().GetTile(5, 5)->IsRegion(1));
}

TEST_F(EditorTest, BlockFlagsGoToTheHalfMetreCellOfThePickedPoint)
{
    // Both fractions, 0.7 and 0.6, lie in the upper half of tile (12, 5), which is cell 3; the
    // other three cells must stay clear.
    PickAt(12.7f, 5.6f);
    m_editor.SetBlock(1);
    for (int cell = 0; cell < 4; ++cell)
        EXPECT_EQ(Map().GetTile(12, 5)->IsBlock(cell), cell == 3) << cell;
    m_editor.SetBlock(0);
    EXPECT_FALSE(Map().GetTile(12, 5)->IsBlock(3));

    PickAt(13.1f, 13.1f);
    m_editor.SetBlock(1);
    EXPECT_FALSE(Map().GetTile(13, 13)->IsBlock(0)) << "a default tile takes no block";
}

TEST_F(EditorTest, HardColourPaintsTheVertexTilesAndTheSoftOneBlends)
{
    m_editor.SetColor(0xff102030);
    m_editor.m_nBrushSize = 2;
    PickAt(5.2f, 5.2f);
    m_editor.PaintColor();
    std::set<std::pair<int, int>> painted;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (Map().GetTile(x, y)->dwColor == 0xff102030)
                painted.insert({x, y});
    // Brush 2 rounds 5.2 to the vertex (5, 5) and colours the four tiles around it.
    EXPECT_EQ(painted, (std::set<std::pair<int, int>>{{4, 4}, {5, 4}, {4, 5}, {5, 5}}));

    // Soft brush 1 around (10.5, 10): each tile blends from the brush colour
    // by its distance over the radius 1.
    m_editor.SetColor(0xff0000ff);
    m_editor.m_nBrushSize = 1;
    // The distance is taken from the picked point itself, so tiles 10 and 11 both lie 0.5 away in
    // x.
    PickAt(10.5f, 10.0f);
    Map().GetTile(10, 10)->dwColor = 0x81ff0000;
    Map().GetTile(10, 11)->dwColor = 0xff445566;
    m_editor.PaintSoftColor();
    // t = 0.5: alpha 0xff -> 0x81 gives 192; red 0 -> 0xff gives 127.5,
    // rounded to 0x80; blue 0xff -> 0 gives 0x80 as well.
    EXPECT_EQ(Map().GetTile(10, 10)->dwColor, 0xc0800080u);
    // Halfway from blue to white, red and green go from 0 to 127.5 and round to 0x80, while blue
    // stays at 0xff.
    EXPECT_EQ(Map().GetTile(11, 10)->dwColor, 0xff8080ffu) << "0.5 away too, from a white tile";
    // From (10.5, 10) to (10, 11) is about 1.12, more than the radius of 1.
    EXPECT_EQ(Map().GetTile(10, 11)->dwColor, 0xff445566u) << "a radius or more away the tile keeps its colour";
    EXPECT_EQ(Map().GetTile(9, 10)->dwColor, VLTileData::kPlainColour) << "outside the brush square";
}

TEST_F(EditorTest, EveryBrushAtTheMapCornersSkipsWhatIsMissing)
{
    m_editor.SetRegion(3);
    m_editor.m_bEnabledAlpha = 1;
    // The picks lie 0.1 m inside each corner. Where the brush rounds, 15.9 becomes 16, one past
    // the last tile, so part of the square has no tiles under it.
    for (auto [px, py] : {std::pair{0.1f, 0.1f}, {15.9f, 15.9f}, {0.1f, 15.9f}, {15.9f, 0.1f}})
        for (int brush = 1; brush <= 3; ++brush)
            for (int height = 0; height <= 1; ++height) {
                m_editor.m_nBrushSize = brush;
                m_editor.m_bModifyHeight = height;
                PickAt(px, py);
                // Texture 1 takes the erasing path and 5 the painting path with edges on the
                // neighbours; both reach over the border.
                for (int texture : {1, 5}) {
                    m_editor.SetTexture(true, texture);
                    m_editor.PaintTexture();
                }
                m_editor.PaintColor();
                m_editor.PaintSoftColor();
                m_editor.ModifyHeight(2.2f, -100.0f);
                m_editor.ModifyHeight(2.2f, 0.3f);
                m_editor.Smooth(int(px), int(py), brush, brush, 0.04f);
                m_editor.PaintTileAttrib();
                m_editor.SetBlock(1);
            }
    // The strokes in the loop are there to run without a fault. These checks add that the tiles
    // that do exist at the corners were still painted.
    EXPECT_TRUE(Map().GetTile(0, 0)->IsRegion(3));
    EXPECT_TRUE(Map().GetTile(15, 15)->IsRegion(3));
}

TEST_F(EditorTest, ThePressPicksTheFirstBrushThatApplies)
{
    Enable();
    m_editor.SetRegion(2);
    PickAt(3.0f, 3.0f);
    m_editor.m_bSmooth = true;
    // Raised above its neighbours, so that smoothing has a height to bring down and the press can
    // be told apart from one that did nothing.
    Map().GetTile(3, 3)->setHeight(2.0f);
    HoldKeys({Vexlor::DIK_LSHIFT});
    // Smoothing, Shift and a region are all set up at once. Only smoothing may act, and with it
    // off the Shift press comes next in line.
    EXPECT_EQ(m_editor.OnMouseDown(0), 0);
    EXPECT_LT(Map().GetTile(3, 3)->getHeight(), 2.0f) << "smoothing before the block flag";
    EXPECT_FALSE(Map().GetTile(3, 3)->IsBlock(0));
    EXPECT_FALSE(Map().GetTile(3, 3)->IsRegion(2));

    m_editor.m_bSmooth = false;
    m_editor.OnMouseDown(0);
    EXPECT_TRUE(Map().GetTile(3, 3)->IsBlock(0)) << "Shift marks the block";
    EXPECT_FALSE(Map().GetTile(3, 3)->IsRegion(2));
    m_editor.OnMouseDown(1);
    EXPECT_FALSE(Map().GetTile(3, 3)->IsBlock(0)) << "a right press with Shift clears it";

    HoldKeys({});
    m_editor.m_bColorMode = true;
    m_editor.m_bSoftColor = true;
    // Without Shift one press does both the region and the colour. The pick is exactly on (3, 3),
    // at distance 0, so the soft brush leaves its full colour there.
    m_editor.OnMouseDown(0);
    EXPECT_TRUE(Map().GetTile(3, 3)->IsRegion(2));
    EXPECT_EQ(Map().GetTile(3, 3)->dwColor, m_editor.GetColor()) << "then the soft colour";

    m_editor.SetEnable(0);
    m_editor.SetRegion(4);
    m_editor.OnMouseDown(0);
    EXPECT_FALSE(Map().GetTile(3, 3)->IsRegion(4)) << "nothing while off";
}

TEST_F(EditorTest, DraggingPaintsInOrderAndCtrlPicksTheColour)
{
    Enable();
    PickAt(7.2f, 7.2f);
    Map().GetTile(7, 7)->dwColor = 0xff123456;
    m_editor.m_bColorMode = true;
    m_editor.SetRegion(6);
    m_editor.OnMouseMove(1, 1);
    EXPECT_FALSE(Map().GetTile(7, 7)->IsRegion(6)) << "nothing without the left button";

    HoldLeftButton();
    HoldKeys({Vexlor::DIK_LCONTROL});
    // With Ctrl held the drag only copies the colour of the tile under the cursor into the brush.
    m_editor.OnMouseMove(1, 1);
    EXPECT_EQ(m_editor.GetColor(), 0xff123456u);
    EXPECT_FALSE(Map().GetTile(7, 7)->IsRegion(6)) << "the picker does nothing else";

    HoldKeys({});
    m_editor.SetColor(0xff00ff00);
    m_editor.OnMouseMove(1, 1);
    EXPECT_TRUE(Map().GetTile(7, 7)->IsRegion(6));
    EXPECT_EQ(Map().GetTile(7, 7)->dwColor, 0xff00ff00u) << "the hard colour brush";

    m_editor.SetTexture(true, 9);
    // A new colour, so that the tile staying green proves the colour brush was passed over once a
    // texture is chosen.
    m_editor.SetColor(0xffff0000);
    m_editor.OnMouseMove(1, 1);
    // Brush 1 at cursor 7 paints the vertex (8, 8), which tile (8, 8) touches with its corner 3.
    EXPECT_EQ(Map().GetTile(8, 8)->GetCornerTexture(3), 9) << "the texture brush";
    EXPECT_EQ(Map().GetTile(7, 7)->dwColor, 0xff00ff00u) << "and then no colour";
}

TEST_F(EditorTest, KeysFillTheSectionSwitchTheGridAndMarkTheLand)
{
    Enable();
    m_editor.SetTexture(true, 4);
    Map().SetShowCenter(9.5f, 2.5f);
    // F2 fills the 8 x 8 section that holds the show centre: (9.5, 2.5) falls in the one from (8,
    // 0) to (15, 7), so tile (7, 0) keeps the base texture.
    PressKey(Vexlor::DIK_F2);
    EXPECT_EQ(Map().GetTile(8, 0)->getTexture(), 4);
    EXPECT_EQ(Map().GetTile(15, 7)->getTexture(), 4);
    EXPECT_EQ(Map().GetTile(7, 0)->getTexture(), 1);

    PressKey(Vexlor::DIK_F5);
    EXPECT_EQ(m_editor.m_bGridView, 1);
    EXPECT_STREQ(m_app.GetTips().back().szText, Text(208));
    PressKey(Vexlor::DIK_F5);
    EXPECT_EQ(m_editor.m_bGridView, 0);
    EXPECT_STREQ(m_app.GetTips().back().szText, Text(209));

    // Q: land where the tile or one of the others at its low corner stands
    // above -0.3 m.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            Map().GetTile(x, y)->setHeight(x < 6 ? 1.0f : -1.0f);
    // The shown area is 8 x 8 around (6, 6), so it ends well before tile (12, 12), which stays
    // land although it stands at -1 m.
    Map().SetShowSize(8, 8);
    Map().SetShowCenter(6.0f, 6.0f);
    PressKey(Vexlor::DIK_Q);
    EXPECT_STREQ(m_app.GetTips().back().szText, Text(212));
    EXPECT_TRUE(Map().GetTile(5, 4)->IsLand());
    EXPECT_TRUE(Map().GetTile(6, 4)->IsLand()) << "its neighbour at x - 1 is land";
    // Both this tile and its neighbour at x = 6 stand at -1 m, below the limit, so it is no longer
    // land.
    EXPECT_FALSE(Map().GetTile(7, 4)->IsLand());
    EXPECT_TRUE(Map().GetTile(12, 12)->IsLand()) << "outside the shown area nothing changes";

    m_editor.SetEnable(0);
    PressKey(Vexlor::DIK_F5);
    EXPECT_EQ(m_editor.m_bGridView, 0) << "keys only while on";
}
