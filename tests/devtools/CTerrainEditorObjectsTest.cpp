// Object placement, hover editing and the object height sampling of the
// terrain editor, on the fixture's 16 x 16 map.
#include "EditorFixture.h"

#include "engine/VLKeys.h"
#include "engine/VLMap.h"
#include "engine/VLModelFile.h"
#include "engine/VLSceneObject.h"
#include "tables/CRawDataSet.h"
#include "tables/CSceneObjSet.h"
#include "world/CCharacter.h"
#include "world/CSceneObj.h"

#include "support/TextLines.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A scene-object table of a box (type 1) and a box drawn only by the
// kind-list pass (type 230).
class EditorObjectsTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // Both table rows name this model, so its text is registered before any object of type 1
        // or 230 can be made from it.
        Vexlor::RegisterModelText("box.lmo", "lmo 1\npart 0 1 1 1 0 0 0.5 ff808080\nend\n");
        std::filesystem::create_directories("scripts/table");
        // The temporary stream closes at the end of this statement, so the table is complete on
        // disk before the load below reads it.
        std::ofstream("scripts/table/sceneobjinfo.txt")
            << "1\tbox.lmo\tBox\t0\t0\t0\t0\t0\t0\t1\t0\t0\t0\n230\tbox.lmo\tFar box\t0\t0\t0\t0\t0\t0\t1\t0\t0\t0\n";
        ASSERT_TRUE(m_objects.LoadRawDataInfo("scripts/table/sceneobjinfo", false));
    }
    void TearDown() override
    {
        // Registered model texts outlive a test, so they are dropped here; the sampling tests
        // register more under their own names.
        Vexlor::ClearModelTexts();
        EditorTest::TearDown();
    }

    CSceneObj* Obj(int index) { return Scene().GetSceneObj(index); }
    int Tips() const { return static_cast<int>(m_app.GetTips().size()); }

    // Members are built before SetUp runs, so the table format flag is dealt with before the text
    // table is loaded.
    testsupport::SavedValue<bool> m_textTables{g_bBinaryTable, false};
    CSceneObjSet m_objects{0, 1000};
};

TEST_F(EditorObjectsTest, ChoosingAListedTypeSwitchesTheKindListPassOnWithOneTip)
{
    Enable();
    // Done after Enable, which can switch the kind-list pass on by itself. The choice of type 230
    // then has something to switch on, and the one new tip proves it did.
    Scene().SetIsShowSceneObj(0);
    const int before = Tips();
    m_editor.SelectSceneObj(true, 230);
    EXPECT_EQ(Scene().IsShowTypeLists(), 1);
    EXPECT_EQ(Tips(), before + 1);
    m_editor.SelectSceneObj(true, 230);
    EXPECT_EQ(Tips(), before + 1) << "the pass is on already";
    EXPECT_EQ(m_editor.GetPreviewType(), 230);
    EXPECT_EQ(m_editor.m_nObjKind, CTerrainEditor::kKindSceneObj);
}

TEST_F(EditorObjectsTest, ANewChoiceDropsTheOldPreviewAndFalseForgetsTheType)
{
    Enable();
    m_editor.SelectSceneObj(true, 1);
    // The pointer is fetched while the preview index still leads to it. Dropping the preview only
    // makes the slot invalid, so the object can still be asked afterwards.
    CSceneObj* first = Obj(m_editor.m_nPreviewIndex);
    ASSERT_TRUE(first->IsValid());
    m_editor.SelectSceneObj(false, 1);
    EXPECT_FALSE(first->IsValid());
    EXPECT_EQ(m_editor.GetPreviewType(), 0);
}

TEST_F(EditorObjectsTest, AClickPlacesACopyOnTheTenCentimetreRasterWithThePreviewsTurnAndHeight)
{
    Enable();
    m_editor.SelectSceneObj(true, 1);
    CSceneObj* preview = Obj(m_editor.m_nPreviewIndex);
    preview->SetYaw(30);
    preview->SetHeightOff(12);
    // In centimetres the point is (1023.7, 456.1). Both are cut down to a multiple of ten, giving
    // 1020 and 450; rounding to the nearest would give 460 for y.
    PickAt(10.237f, 4.561f);
    // FrameMove carries the preview to the picked point, and the click then copies it from there,
    // so the order matters.
    m_editor.FrameMove(1000);
    EXPECT_EQ(preview->GetCurX(), 1020);
    EXPECT_EQ(preview->GetCurY(), 450);
    EXPECT_EQ(m_editor.OnMouseDown(0), 1);
    CSceneObj* copy = nullptr;
    // The preview stays valid after the click, so the copy is found as the valid object that isn't
    // the preview.
    for (int i = 0; i < Scene().GetSceneObjCnt(); ++i)
        if (Obj(i)->IsValid() && Obj(i) != preview)
            copy = Obj(i);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetCurX(), 1020);
    EXPECT_EQ(copy->GetCurY(), 450);
    EXPECT_EQ(copy->GetYaw(), 30);
    EXPECT_EQ(copy->GetHeightOff(), 12);
}

TEST_F(EditorObjectsTest, TheWheelTurnsThePreviewFifteenDegreesPerWholeNotch)
{
    Enable();
    m_editor.SelectSceneObj(true, 1);
    CSceneObj* preview = Obj(m_editor.m_nPreviewIndex);
    preview->SetYaw(0);
    // A wheel notch is 120 units, so 360 is three notches and 3 * 15 = 45 degrees. The 100 below
    // is less than one notch and turns nothing.
    EXPECT_TRUE(m_editor.OnMouseWheel(360));
    EXPECT_EQ(preview->GetYaw(), 45);
    m_editor.OnMouseWheel(100);
    EXPECT_EQ(preview->GetYaw(), 45);
}

TEST_F(EditorObjectsTest, HeldKeysMoveTheHoveredObjectBeforeTheCharacter)
{
    CSceneObj* obj = Obj(0);
    CCharacter* cha = Scene().GetCha(0);
    obj->SetHeightOff(0);
    cha->SetHeightOff(0);
    // The hover pointers are set by hand, so no pick is needed, and HandleHeldKeys is called
    // without the editor being switched on.
    m_editor.m_pHoverObj = obj;
    m_editor.m_pHoverCha = cha;
    HoldKeys({Vexlor::DIK_A});
    m_editor.HandleHeldKeys();
    EXPECT_EQ(obj->GetHeightOff(), 1);
    EXPECT_EQ(cha->GetHeightOff(), 0);

    m_editor.m_pHoverObj = nullptr;
    // Two keys held together both act in one call: Z lowers the character by one and N raises the
    // brush value from its default 60.
    HoldKeys({Vexlor::DIK_Z, Vexlor::DIK_N});
    m_editor.HandleHeldKeys();
    EXPECT_EQ(cha->GetHeightOff(), -1) << "the character, once no object is hovered";
    EXPECT_EQ(m_editor.m_nBrushValue, 61);
}

TEST_F(EditorObjectsTest, TheZeroKeyCutsTheObjectsTurnTowardZeroToMultiplesOf45)
{
    CSceneObj* obj = Obj(0);
    m_editor.m_pHoverObj = obj;
    HoldKeys({Vexlor::DIK_0});
    // The turn is cut as an integer division would do it: 100 / 45 is 2, giving 90, and -100 / 45
    // is -2, giving -90 where rounding down would give -135.
    for (const auto& [turn, cut] : {std::pair{100, 90}, std::pair{-100, -90}, std::pair{44, 0}}) {
        SCOPED_TRACE(turn);
        obj->SetYaw(turn);
        m_editor.HandleHeldKeys();
        EXPECT_EQ(obj->GetYaw(), cut);
    }
}

TEST_F(EditorObjectsTest, TheHoverLockKeepsTheObjectWhileTheMouseMovesAway)
{
    Enable();
    CSceneObj* obj = Obj(0);
    m_editor.m_pHoverObj = obj;
    PressKey(Vexlor::DIK_G);
    ASSERT_EQ(m_editor.m_bHoverLock, 1);
    // Without the lock this FrameMove would pick afresh under the mouse and lose the object, as
    // the last step of the test shows.
    m_editor.FrameMove(1000);
    EXPECT_EQ(m_editor.m_pHoverObj, obj);
    HoldKeys({Vexlor::DIK_L});
    m_editor.HandleHeldKeys();
    // The lock doesn't stop editing: L still shifts the locked object, by one step of the
    // ten-centimetre raster.
    EXPECT_EQ(obj->GetCurX(), 10);

    PressKey(Vexlor::DIK_G);
    m_editor.FrameMove(1100);
    EXPECT_EQ(m_editor.m_pHoverObj, nullptr) << "unlocked, the pick under the mouse finds nothing";
}

TEST_F(EditorObjectsTest, HHidesTheHoveredObjectAndUShowsAllAgain)
{
    Enable();
    m_editor.SelectSceneObj(true, 1);
    CSceneObj* obj = Obj(m_editor.m_nPreviewIndex);
    m_editor.m_pHoverObj = obj;
    PressKey(Vexlor::DIK_H);
    EXPECT_TRUE(obj->IsHide());
    PressKey(Vexlor::DIK_U);
    EXPECT_FALSE(obj->IsHide());
    // Delete comes last because it makes the object invalid, which would leave nothing for the
    // hide and show keys to act on.
    PressKey(Vexlor::DIK_DELETE);
    EXPECT_FALSE(obj->IsValid());
}

// ---- sampling ----

// An object whose bounding box has the base from (x, y), w by d metres, and
// whose helper meshes are given as lines of the model file.
class SampleObject {
public:
    // The model is centred on its own origin and then moved by half its size, so that its low
    // corner lands on (x, y). A slab 2.3 wide at x = 10.6 gets its centre at 11.75 and ends at
    // 12.9. Mesh lines are in object space, so their coordinates count from that centre.
    SampleObject(const char* name, float x, float y, float w, float d, const std::string& meshes)
    {
        const std::string text = "lmo 1\npart 0 " + std::to_string(w) + " " + std::to_string(d) +
                                 " 1 0 0 0.5 ff808080\nbbox 0 0 0 0.5 " + std::to_string(w / 2) + " " +
                                 std::to_string(d / 2) + " 0.5\n" + meshes + "end\n";
        Vexlor::RegisterModelText(name, text);
        // An EXPECT, since ASSERT macros return and can't be used in a constructor. Load gives 0
        // on success.
        EXPECT_EQ(m_obj.Load(name, 1), 0);
        D3DXMATRIX at;
        D3DXMatrixTranslation(&at, x + w / 2, y + d / 2, 0.0f);
        m_obj.GetMatrixCtrl()->SetMatrix(at);
    }
    Vexlor::VLSceneObject* operator->() { return &m_obj; }
    Vexlor::VLSceneObject* get() { return &m_obj; }

private:
    Vexlor::VLSceneObject m_obj;
};

// A level square mesh line pair of the kind over the object's space.
std::string Plane(const char* kind, float half, float z)
{
    // The square from -half to half is split along its diagonal into two triangles that share the
    // corners (-half, -half) and (half, half). Tests choose a half larger than the object, so that
    // the cells at the rim of the footprint hit the mesh too.
    const std::string h = std::to_string(half), n = std::to_string(-half), height = std::to_string(z);
    return std::string("mesh ") + kind + " " + n + " " + n + " " + height + " " + h + " " + n + " " + height + " " + h +
           " " + h + " " + height + "\n" + "mesh " + kind + " " + n + " " + n + " " + height + " " + h + " " + h + " " +
           height + " " + n + " " + h + " " + height + "\n";
}

TEST_F(EditorObjectsTest, TheFootprintCoversEveryTileTheBaseReachesAndHeightTxtHasOneLinePerCellRow)
{
    // The base runs from 10.6 to 12.9 in x, touching tiles 10, 11 and 12, and from 20.1 to 21.3 in
    // y, touching 20 and 21. Row 20 lies beyond the 16 x 16 map, so the footprint is not cut to
    // the map.
    SampleObject obj("slab.lmo", 10.6f, 20.1f, 2.3f, 1.2f, Plane("terrain", 5.0f, 1.0f));
    ASSERT_TRUE(m_editor.SampleObjSurface(*obj.get()));
    const CTerrainEditor::Footprint& f = m_editor.GetFootprint();
    EXPECT_EQ(f.x0, 10);
    EXPECT_EQ(f.y0, 20);
    EXPECT_EQ(f.w, 3);
    EXPECT_EQ(f.h, 2);

    // Tiles hold 2 x 2 cells, so 3 x 2 tiles give four rows of six values. Cells outside the base
    // read 1.00 as well, because the mesh reaches 5 m from the centre.
    ASSERT_EQ(m_editor.BuildObjHeight(obj.get()), 1);
    const std::string text = testsupport::ReadFile("height.txt");
    EXPECT_EQ(testsupport::CountOf(text, "\n\n"), 4u) << "each line ends with two line breaks";
    const std::vector<std::string> lines = testsupport::Lines(text);
    std::vector<std::string> values;
    for (const std::string& line : lines)
        if (!line.empty())
            values.push_back(line);
    ASSERT_EQ(values.size(), 4u);
    for (const std::string& line : values)
        EXPECT_EQ(line, " 1.00  1.00  1.00  1.00  1.00  1.00 ");
}

TEST_F(EditorObjectsTest, AnObjectSpanningIntoATileByATenthStillCoversIt)
{
    // The base ends at 2.9 + 1.2 = 4.1, so it touches tiles 2, 3 and 4. A width worked out from
    // 1.2 alone would come to two tiles and miss the last.
    SampleObject obj("thin.lmo", 2.9f, 3.0f, 1.2f, 0.5f, Plane("block", 5.0f, 0.5f));
    ASSERT_EQ(m_editor.BuildObjHeight(obj.get()), 1);
    EXPECT_EQ(m_editor.GetFootprint().w, 3);
    EXPECT_TRUE(Map().GetTile(4, 3)->IsBlock(0));
    EXPECT_FLOAT_EQ(Map().GetTile(4, 3)->getObjHeight(0), 0.5f);
}

TEST_F(EditorObjectsTest, ACornerHitAloneMakesABlockCell)
{
    // A small block triangle around the footprint's first corner (4, 4),
    // which the centre of cell (0, 0) at (4.25, 4.25) misses.
    SampleObject obj("post.lmo", 4.0f, 4.0f, 1.0f, 1.0f, "mesh block -0.6 -0.6 3.5 -0.4 -0.6 3.5 -0.5 -0.4 3.5\n");
    // The object's centre is at (4.5, 4.5), which puts the triangle between 3.9 and 4.1 on both
    // axes: over the corner, but clear of cell (1, 1).
    ASSERT_TRUE(m_editor.SampleObjSurface(*obj.get()));
    EXPECT_EQ(m_editor.GetCellKind(0, 0), CTerrainEditor::kSurfaceBlock);
    EXPECT_FLOAT_EQ(m_editor.GetCellHeight(0, 0), 3.5f);
    EXPECT_EQ(m_editor.GetCellKind(1, 1), CTerrainEditor::kSurfaceNone);
}

TEST_F(EditorObjectsTest, OverlappingObjectsKeepTheHigherSurfaceInEitherOrder)
{
    for (bool lowFirst : {true, false}) {
        SCOPED_TRACE(lowFirst);
        Scene().GetTerrain()->GetTile(5, 5)->setObjHeight(0, 0.0f);
        SampleObject low("low.lmo", 5.0f, 5.0f, 1.0f, 1.0f, Plane("block", 2.0f, 1.0f));
        SampleObject high("high.lmo", 5.0f, 5.0f, 1.0f, 1.0f, Plane("block", 2.0f, 2.0f));
        m_editor.BuildObjHeight(lowFirst ? low.get() : high.get());
        // The second build meets the height that the first one left on the tile, and must replace
        // it only when its own surface is higher.
        m_editor.BuildObjHeight(lowFirst ? high.get() : low.get());
        EXPECT_FLOAT_EQ(Map().GetTile(5, 5)->getObjHeight(3), 2.0f);
    }
}

TEST_F(EditorObjectsTest, ATerrainSurfaceOverALowerBlockClearsTheFlag)
{
    SampleObject wall("wall.lmo", 6.0f, 6.0f, 1.0f, 1.0f, Plane("block", 2.0f, 1.0f));
    SampleObject deck("deck.lmo", 6.0f, 6.0f, 1.0f, 1.0f, Plane("terrain", 2.0f, 1.5f));
    m_editor.BuildObjHeight(wall.get());
    ASSERT_TRUE(Map().GetTile(6, 6)->IsBlock(2));
    // The deck at 1.5 lies above the wall at 1.0, so it takes over the cell's kind along with its
    // height.
    m_editor.BuildObjHeight(deck.get());
    EXPECT_FALSE(Map().GetTile(6, 6)->IsBlock(2));
    EXPECT_FLOAT_EQ(Map().GetTile(6, 6)->getObjHeight(2), 1.5f);
}

TEST_F(EditorObjectsTest, PickObjSurfaceTakesTheTerrainOnlyWhenItLiesHigher)
{
    // The block plane is fixed at 1.0. Terrain at 2.0 wins and gives its own height; terrain at
    // 0.5 loses, and the hit keeps the block's 1.0.
    for (const auto& [terrainZ, kind] : {std::pair{2.0f, CTerrainEditor::kSurfaceTerrain},
                                         std::pair{0.5f, CTerrainEditor::kSurfaceBlock}}) {
        SCOPED_TRACE(terrainZ);
        SampleObject obj("both.lmo", 2.0f, 2.0f, 1.0f, 1.0f, Plane("block", 1.0f, 1.0f) + Plane("terrain", 1.0f, terrainZ));
        D3DXVECTOR3 hit;
        EXPECT_EQ(PickObjSurface(*obj.get(), D3DXVECTOR3(2.5f, 2.5f, 100.0f), &hit), kind);
        EXPECT_FLOAT_EQ(hit.z, kind == CTerrainEditor::kSurfaceTerrain ? terrainZ : 1.0f);
        // The meshes reach only from 1.5 to 3.5 on each axis, so a ray down at (9, 9) meets
        // neither.
        EXPECT_EQ(PickObjSurface(*obj.get(), D3DXVECTOR3(9.0f, 9.0f, 100.0f), &hit), CTerrainEditor::kSurfaceNone);
    }
}

TEST_F(EditorObjectsTest, NothingIsSampledWithoutABoundingBoxOrAnObject)
{
    // The model does have a block mesh, so it is the absent bbox line alone that stops the
    // sampling.
    Vexlor::RegisterModelText("bare.lmo", "lmo 1\npart 0 1 1 1 0 0 0.5 ff808080\nmesh block 0 0 1 1 0 1 0 1 1\nend\n");
    Vexlor::VLSceneObject bare;
    ASSERT_EQ(bare.Load("bare.lmo", 1), 0);
    EXPECT_EQ(m_editor.BuildObjHeight(&bare), 0);
    EXPECT_EQ(m_editor.BuildObjHeight(nullptr), 0);
    // This looks in the working directory, so it holds only if no earlier sampling left a
    // height.txt there.
    EXPECT_FALSE(std::filesystem::exists("height.txt"));
}

} // namespace
