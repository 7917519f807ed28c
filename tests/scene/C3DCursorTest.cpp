/*
 * Checks the circle cursor, the selection cursor and the manager that switches between them. The
 * circle borrows its decal from the scene and returns it, so the tests count the scene's valid
 * decals to see that none is left behind; the selection cursor keeps a decal of its own outside
 * that count. A cursor is bound to a scene by Init first, and the circle then has no decal until
 * SetSize finds a shade record. Position and hide flag act on whatever decal is held at that
 * moment.
 */
#include "support/SceneSamples.h"
#include "support/SceneTestDir.h"

#include "app/CGameApp.h"
#include "base/GameConfig.h"
#include "scene/C3DCursorMgr.h"
#include "scene/CCircle3DCursor.h"
#include "scene/CRCursor.h"
#include "support/SavedValue.h"
#include "tables/CShadeSet.h"
#include "world/CShadeEff.h"

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// A scene without a map, and the sample shade table with its textures and
// the selection cursor's texture in the folder.
class C3DCursorTest : public SceneTestDir {
protected:
    void SetUp() override
    {
        // The base goes first, because the relative paths below are meant for its test folder.
        SceneTestDir::SetUp();
        const fs::path sample = fs::path(GIX_SOURCE_DIR) / "gamedata";
        fs::create_directories("scripts/table");
        fs::create_directories("texture/effect");
        fs::copy_file(sample / "scripts/table/shadeinfo.txt", "scripts/table/shadeinfo.txt");
        for (const char* texture : {"ring.tga", "sel1.tga"})
            fs::copy_file(sample / "texture/effect" / texture, fs::path("texture/effect") / texture);
        m_pShades = std::make_unique<CShadeSet>(0, 100);
        ASSERT_TRUE(m_pShades->LoadRawDataInfo("scripts/table/shadeinfo", false));
        m_pScene = scenetest::MakeScene(scenetest::MakeDesc("", 0, 0, 0, 0));
    }
    void TearDown() override
    {
        // The reverse of SetUp: the scene, whose decals were made from the table's records, goes
        // before the table.
        m_pScene.reset();
        m_pShades.reset();
        SceneTestDir::TearDown();
    }

    int ShadesInUse() const
    {
        // IsValid adds 0 or 1 for each slot, so free slots in the scene's list do not count.
        int count = 0;
        for (int i = 0; i < m_pScene->GetShadeCnt(); ++i)
            count += m_pScene->GetShadeEff(i)->IsValid();
        return count;
    }

    // As a member it is set before SetUp runs, so LoadRawDataInfo reads the copied text table
    // rather than a binary one.
    testsupport::SavedValue<bool> m_textTables{g_bBinaryTable, false};
    std::unique_ptr<CShadeSet> m_pShades;
    std::unique_ptr<CGameScene> m_pScene;
};

} // namespace

TEST_F(C3DCursorTest, TheCircleTakesRecordSixInItsOwnSizeOrRecordFourSizedToTheArea)
{
    CCircle3DCursor circle;
    circle.Init(m_pScene.get());
    // Size 0 means a point: the decal keeps the size its record gives, here 1.5.
    circle.SetSize(0);
    CShadeEff* point = circle.GetShade();
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->GetScene(), m_pScene.get());
    EXPECT_FLOAT_EQ(point->GetSize(), 1.5f) << "record 6's own size";
    EXPECT_TRUE(point->IsValid());
    EXPECT_TRUE(point->IsUpSea());
    EXPECT_EQ(point->GetTypeID(), 0);

    // Any change of size swaps the decal. The area size is a hundredth of the argument, so 300
    // gives 3.0.
    circle.SetSize(300);
    CShadeEff* area = circle.GetShade();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area, point) << "the old decal went back to the scene and is the first free one again";
    EXPECT_FLOAT_EQ(area->GetSize(), 3.0f);
    EXPECT_FLOAT_EQ(GetShadeInfo(CCircle3DCursor::kAreaShade)->fSize, 1.0f) << "the record is untouched";
    EXPECT_EQ(ShadesInUse(), 1);

    const D3DXVECTOR3 at(4.0f, 5.0f, 0.0f);
    circle.SetPos(at);
    EXPECT_EQ(area->GetPos().x, 4.0f);
    circle.Clear();
    EXPECT_EQ(circle.GetShade(), nullptr);
    EXPECT_EQ(ShadesInUse(), 0);
}

TEST_F(C3DCursorTest, ARepeatedSizeOnlyBringsTheHideFlagInStep)
{
    CCircle3DCursor circle;
    circle.Init(m_pScene.get());
    // There is no decal yet, so the circle can only remember the flag, and the decal made next
    // does not take it over.
    circle.SetIsShow(false);
    circle.SetSize(300);
    ASSERT_NE(circle.GetShade(), nullptr);
    EXPECT_FALSE(circle.GetShade()->IsHide()) << "a new decal starts shown";

    CShadeEff* shade = circle.GetShade();
    // The repeated size keeps the decal but applies the remembered flag, which hides it.
    circle.SetSize(300);
    EXPECT_EQ(circle.GetShade(), shade) << "no new decal for the same size";
    EXPECT_TRUE(shade->IsHide());
    circle.SetIsShow(true);
    EXPECT_FALSE(shade->IsHide());
    EXPECT_EQ(ShadesInUse(), 1);
}

TEST_F(C3DCursorTest, WithoutARecordTheCircleHasNoDecal)
{
    // Dropping the table makes the record lookup fail; SetSize then leaves the circle empty, and
    // SetPos and SetIsShow must cope with a null decal.
    m_pShades.reset();
    CCircle3DCursor circle;
    circle.Init(m_pScene.get());
    circle.SetSize(300);
    EXPECT_EQ(circle.GetShade(), nullptr);
    circle.SetPos(D3DXVECTOR3(1.0f, 1.0f, 0.0f));
    circle.SetIsShow(false);
    EXPECT_EQ(ShadesInUse(), 0);
}

TEST_F(C3DCursorTest, TheSelectionCursorOwnsABlueDecalPlayedOnlyForFlagZero)
{
    CRCursor cursor;
    cursor.Init(m_pScene.get());
    CShadeEff* decal = cursor.GetShade();
    ASSERT_NE(decal, nullptr);
    EXPECT_TRUE(decal->IsCreated());
    EXPECT_EQ(decal->GetTextureName(), "sel1.tga");
    EXPECT_EQ(decal->GetScene(), m_pScene.get());
    EXPECT_TRUE(decal->IsValid());
    EXPECT_EQ(decal->GetSrcBlend(), uint32_t(D3DBLEND_SRCALPHA));
    EXPECT_EQ(decal->GetDestBlend(), uint32_t(D3DBLEND_INVSRCCOLOR));
    EXPECT_EQ(decal->GetColor(), 0xFF0000FFu);
    EXPECT_FLOAT_EQ(decal->GetFrameTime(), 0.03f);
    EXPECT_FLOAT_EQ(decal->GetTexFrameTime(), 0.03f);
    EXPECT_EQ(ShadesInUse(), 0) << "not one of the scene's decals";

    cursor.SetPos(D3DXVECTOR3(7.0f, 8.0f, 1.0f));
    EXPECT_EQ(decal->GetPos().x, 0.0f) << "the point is only stored";
    // Flag 1 neither moves nor starts the decal; flag 0 below does both, using the point stored by
    // SetPos.
    cursor.PlayEffect(1);
    EXPECT_EQ(decal->GetAnimation(), 0);
    EXPECT_EQ(decal->GetPos().x, 0.0f);
    cursor.PlayEffect(0);
    EXPECT_EQ(decal->GetAnimation(), 1);
    EXPECT_EQ(decal->GetPos().y, 8.0f);
    cursor.Clear();
    EXPECT_EQ(cursor.GetShade(), nullptr);
}

TEST_F(C3DCursorTest, SelectAndSetPosFollowTheCurrentCursorAndTheOnFlag)
{
    C3DCursorMgr mgr;
    mgr.Create();
    mgr.Init(m_pScene.get());
    CursorObj* selection = mgr.GetCursor();
    ASSERT_NE(dynamic_cast<CRCursor*>(selection), nullptr);
    // 2 and -1 name no cursor and leave the current one in place; 0 is the selection cursor, which
    // is already current.
    for (int index : {2, -1, 0}) {
        mgr.Select(index);
        EXPECT_EQ(mgr.GetCursor(), selection) << index;
    }

    mgr.Select(1);
    auto* circle = dynamic_cast<CCircle3DCursor*>(mgr.GetCursor());
    ASSERT_NE(circle, nullptr);
    // Without a size the circle would have no decal to check for position and hiding.
    circle->SetSize(200);
    ASSERT_NE(circle->GetShade(), nullptr);
    EXPECT_FALSE(circle->GetShade()->IsHide());

    const D3DXVECTOR3 target(3.0f, 2.0f, 0.0f);
    mgr.SetPos(target);
    EXPECT_EQ(circle->GetShade()->GetPos().x, 0.0f) << "the cursors are off";
    mgr.SetIsShow(true);
    // The cursors are on now, so only the x of -1 can be what keeps the decal where it was.
    mgr.SetPos(D3DXVECTOR3(-1.0f, 2.0f, 0.0f));
    EXPECT_EQ(circle->GetShade()->GetPos().x, 0.0f) << "x = -1 is no point";
    mgr.SetPos(target);
    EXPECT_EQ(circle->GetShade()->GetPos().x, 3.0f);

    mgr.Select(0);
    EXPECT_TRUE(circle->GetShade()->IsHide()) << "the circle hides when the selection cursor is chosen";
    // Destroy also returns the circle's decal to the scene, so it has to come while the scene
    // still exists.
    mgr.Destroy();
    EXPECT_EQ(mgr.GetCursor(), nullptr);
    EXPECT_EQ(ShadesInUse(), 0);
}

TEST_F(C3DCursorTest, EachSceneBindsTheCursorsAndItsClearGivesTheCircleBack)
{
    CGameApp app;
    // Declared after app, so it goes out of scope first and g_pGameApp does not outlast the local
    // object it points to.
    testsupport::SavedValue<CGameApp*> savedApp(g_pGameApp, &app);
    C3DCursorMgr* mgr = app.GetCursor3D();
    mgr->Create();
    mgr->Select(1);
    auto* circle = static_cast<CCircle3DCursor*>(mgr->GetCursor());
    auto other = scenetest::MakeScene(scenetest::MakeDesc("", 0, 0, 0, 0));

    for (CGameScene* scene : {m_pScene.get(), other.get()}) {
        // Nothing here calls the manager's Init: the scene's own _Init binds the cursors, which is
        // why SetSize finds a scene to take its decal from.
        ASSERT_TRUE(scene->_Init());
        circle->SetSize(300);
        ASSERT_NE(circle->GetShade(), nullptr);
        EXPECT_EQ(circle->GetShade()->GetScene(), scene) << "the decal comes from the current scene";
        // Kept because the circle lets go of its decal in _Clear, after which GetShade returns
        // null.
        CShadeEff* shade = circle->GetShade();
        ASSERT_TRUE(scene->_Clear());
        EXPECT_FALSE(shade->IsValid());
        EXPECT_EQ(circle->GetShade(), nullptr);
    }
    mgr->Destroy();
}
