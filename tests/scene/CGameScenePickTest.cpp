/*
 * Checks how a scene finds the thing under a pixel and the seat or wall under a ray. The fixture
 * opens a headless view from a fixed eye, and the tests place nodes along the line from that eye
 * to one aim point, so several of them lie behind the same pixel at different distances.
 * Characters go by distance, effects by their order, and seats and walls by the dummies of listed
 * objects.
 */
#include "support/SceneSamples.h"
#include "support/SceneTestDir.h"
#include "support/ScopedScreen.h"

#include "app/CGameApp.h"
#include "devtools/CTerrainEditor.h"
#include "engine/VLRender.h"
#include "support/SavedValue.h"
#include "world/CCharacter.h"
#include "world/CEffectObj.h"
#include "world/CSceneItem.h"
#include "world/CSceneObj.h"


#include <cmath>
#include <optional>
#include <utility>

using Vexlor::g_Render;

namespace {

// The engine's screen open (headless), the world view looking from the
// south-west over the point (8, 8, 0), and model files in the folder.
class ScenePickTest : public SceneTestDir {
protected:
    void SetUp() override
    {
        SceneTestDir::SetUp();
        // The view has to be open before a pixel can be computed or a model loaded.
        m_view.emplace(kEye, D3DXVECTOR3(8, 8, 0));
        ASSERT_TRUE(m_view->IsOpen());
        scenetest::WriteModels();
        m_scene = std::make_unique<scenetest::KindListScene>(scenetest::MakeDesc("", 3, 3, 3, 3));
        ASSERT_TRUE(m_scene->_InitScene());
    }
    void TearDown() override
    {
        // The members would be destroyed in reverse order, the view before the scene. The explicit
        // resets let the scene, with its loaded models, go first.
        m_scene.reset();
        m_view.reset();
        SceneTestDir::TearDown();
    }

    static std::pair<int, int> PixelOf(const D3DXVECTOR3& point)
    {
        int x = -1;
        int y = -1;
        EXPECT_TRUE(g_Render.WorldToScreen(point.x, point.y, point.z, &x, &y));
        return {x, y};
    }
    // The point a fraction of the way from the eye to another.
    static D3DXVECTOR3 Toward(const D3DXVECTOR3& point, float fraction) { return kEye + (point - kEye) * fraction; }

    // A node of the scene placed with its origin at a point (metres).
    static void Place(CSceneNode* node, const D3DXVECTOR3& origin)
    {
        // The scene counts in whole centimetres. Rounding matters: a product such as 0.3 x 100 may
        // come out just under 30, and a plain cast would cut it to 29.
        node->SetHeightOff(static_cast<int>(std::lround(origin.z * 100.0f)));
        node->SetPos(static_cast<int>(std::lround(origin.x * 100.0f)), static_cast<int>(std::lround(origin.y * 100.0f)));
        node->SetValid(true);
    }
    // A walker whose box centre (1 m over its origin) lies at the point.
    CCharacter* AddCha(int poolId, const D3DXVECTOR3& centre)
    {
        CCharacter* cha = m_scene->GetCha(poolId);
        cha->Reset();  // as AddCharacter does: stand on the ground
        EXPECT_EQ(cha->LoadBone("walker.lab"), 0);
        Place(cha, centre - D3DXVECTOR3(0, 0, 1));
        return cha;
    }
    CSceneItem* AddItem(int poolId, const D3DXVECTOR3& centre)
    {
        CSceneItem* item = m_scene->GetSceneItem(poolId);
        EXPECT_EQ(item->Load("coin.lgo", 0), 0);
        Place(item, centre);
        return item;
    }
    CSceneObj* AddObj(int poolId, const char* file, const D3DXVECTOR3& origin)
    {
        CSceneObj* obj = m_scene->GetSceneObj(poolId);
        EXPECT_EQ(obj->Load(file, 1), 0);
        obj->SetScene(m_scene.get());
        Place(obj, origin);
        return obj;
    }

    static inline const D3DXVECTOR3 kEye{2, 2, 10};
    static inline const D3DXVECTOR3 kAim{8, 8, 1};
    std::unique_ptr<scenetest::KindListScene> m_scene;
    std::optional<enginetest::ScopedWorldView> m_view;
};

} // namespace

// The scene is filled step by step, and the same pixel is picked again after each change.
TEST_F(ScenePickTest, TheNearestShownValidCharacterWinsAndEqualDistancesKeepTheLowerIndex)
{
    const auto [x, y] = PixelOf(kAim);
    EXPECT_EQ(m_scene->PickCha(x, y), nullptr);

    CCharacter* far = AddCha(0, kAim);
    // At 0.6 of the way from the eye this character hides the first one. It has the higher pool
    // index, so it can win only by distance.
    CCharacter* near = AddCha(2, Toward(kAim, 0.6f));
    EXPECT_EQ(m_scene->PickCha(x, y), near);
    EXPECT_EQ(m_scene->PickCha(0, 0), nullptr);

    near->SetHide(true);
    EXPECT_EQ(m_scene->PickCha(x, y), far) << "hidden characters are not picked";
    near->SetHide(false);
    near->SetValid(false);
    EXPECT_EQ(m_scene->PickCha(x, y), far) << "nor are characters out of use";

    // Stands exactly where the first character stands, with index 1 against 0.
    CCharacter* twin = AddCha(1, kAim);
    EXPECT_EQ(m_scene->PickCha(x, y), far) << "same distance: the lower index";
    far->SetValid(false);
    EXPECT_EQ(m_scene->PickCha(x, y), twin);
}

TEST_F(ScenePickTest, ItemsHangingOnACharacterAreNotPicked)
{
    const auto [x, y] = PixelOf(kAim);
    CSceneItem* carried = AddItem(0, Toward(kAim, 0.6f));
    // An item attached to a character is passed over although it is nearer; back on the ground it
    // wins again.
    carried->SetAttachChaID(4);
    CSceneItem* lying = AddItem(1, kAim);
    EXPECT_EQ(m_scene->PickSceneItem(x, y), lying);
    carried->SetAttachChaID(CSceneItem::kOnGround);
    EXPECT_EQ(m_scene->PickSceneItem(x, y), carried);
}

TEST_F(ScenePickTest, SceneObjectsArePickedByTheirParts)
{
    const auto [x, y] = PixelOf(kAim);
    EXPECT_EQ(m_scene->PickSceneObj(x, y), nullptr);
    CSceneObj* bench = AddObj(1, "bench.lmo", kAim - D3DXVECTOR3(0, 0, 1.5f));
    EXPECT_EQ(m_scene->PickSceneObj(x, y), bench);
    bench->SetHide(true);
    EXPECT_EQ(m_scene->PickSceneObj(x, y), nullptr);
}

// Of the three effects behind the pixel, the one at 0.5 is nearest but has type 3, the first in
// order is farthest away, and the one at 0.8 lies between them.
TEST_F(ScenePickTest, PickEffectTakesTheFirstEffectOfType0AndShowsOnlyItsBox)
{
    const auto [x, y] = PixelOf(kAim);
    CEffectObj* typed = m_scene->GetEffect(0);
    typed->SetTypeID(3);
    typed->SetShowBox(1);
    Place(typed, Toward(kAim, 0.5f));
    CEffectObj* first = m_scene->GetEffect(1);
    Place(first, kAim);
    CEffectObj* second = m_scene->GetEffect(2);
    Place(second, Toward(kAim, 0.8f));

    EXPECT_EQ(m_scene->PickEffect(x, y), first) << "the first in index order, not the nearest";
    // A pick also clears the boxes of the effects it did not choose, here one that was switched on
    // by hand.
    EXPECT_EQ(typed->IsShowBox(), 0);
    EXPECT_EQ(first->IsShowBox(), 1);

    first->SetValid(false);
    EXPECT_EQ(m_scene->PickEffect(x, y), second);
    EXPECT_EQ(m_scene->PickEffect(0, 0), nullptr);
    // A pick that hits nothing clears the box of the last hit too.
    EXPECT_EQ(second->IsShowBox(), 0);
}

TEST_F(ScenePickTest, UpdateMouseItemFollowsTheRayAndRemembersTheLastHit)
{
    const auto [x, y] = PixelOf(kAim);
    CSceneItem* hit = AddItem(0, kAim);

    EXPECT_EQ(m_scene->UpdateMouseItem(x, y), hit);
    EXPECT_EQ(m_scene->GetMouseItem(), hit);
    // The return value and the remembered item part here: a miss returns null but leaves
    // GetMouseItem() as it was.
    EXPECT_EQ(m_scene->UpdateMouseItem(0, 0), nullptr);
    EXPECT_EQ(m_scene->GetMouseItem(), hit) << "a miss keeps the item under the mouse";
}

TEST_F(ScenePickTest, TheCharacterUnderTheMouseShowsItsHelperWhileTheTerrainEditorIsOn)
{
    CGameApp app;
    // Declared after the application object, so the old pointer is put back before that object is
    // destroyed.
    testsupport::SavedValue<CGameApp*> savedApp(g_pGameApp, &app);
    testsupport::SavedValue<int> savedEnable(g_TerrainEditor.m_bEnable);
    D3DXVECTOR3 origin, direction;
    // UpdateMouseCha() takes its pixel from the application, so the character is placed on the ray
    // of that pixel, 6 m from its start.
    g_Render.GetPickRayVector(app.GetMouseX(), app.GetMouseY(), &origin, &direction);
    CCharacter* cha = AddCha(0, origin + direction * 6.0f);

    g_TerrainEditor.m_bEnable = 1;
    m_scene->UpdateMouseCha();
    EXPECT_EQ(m_scene->GetMouseCha(), cha);
    EXPECT_TRUE(cha->IsShowHelperObject());

    g_TerrainEditor.m_bEnable = 0;
    m_scene->UpdateMouseCha();
    EXPECT_EQ(m_scene->GetMouseCha(), cha);
    EXPECT_FALSE(cha->IsShowHelperObject());

    cha->SetValid(false);
    m_scene->UpdateMouseCha();
    // Unlike the item, the character under the mouse is forgotten on a miss.
    EXPECT_EQ(m_scene->GetMouseCha(), nullptr);
}

TEST_F(ScenePickTest, SeatAndLeanPointsComeFromTheDummiesOfKind1Objects)
{
    // The origin at (8, 6, 0.3) and the expected seat at (8.5, 6, 1.8) put the dummy 0.5 m to the
    // side and 1.5 m up. The height result is the object's own offset in centimetres: 0.3 m gives
    // 30.
    CSceneObj* bench = AddObj(0, "bench.lmo", D3DXVECTOR3(8, 6, 0.3f));
    CSceneObj* wall = AddObj(1, "wall.lmo", D3DXVECTOR3(4, 4, 0));
    AddObj(2, "bench.lmo", D3DXVECTOR3(12, 12, 0));
    // Only objects 0 and 1 join the list. The second bench stays out of it, so a ray straight down
    // on it finds no seat.
    m_scene->AddToKindList(CGameScene::kSeatObjKind, 0);
    m_scene->AddToKindList(CGameScene::kSeatObjKind, 1);
    const D3DXVECTOR3 down(0, 0, -1);

    D3DXVECTOR3 pos;
    int yaw = 0;
    int height = 0;
    D3DXVECTOR3 over(8.5f, 6.5f, 10);
    ASSERT_EQ(m_scene->GetChairPos(&pos, &yaw, &height, &over, &down), 1);
    EXPECT_NEAR(pos.x, 8.5f, 1e-4f);
    EXPECT_NEAR(pos.y, 6.0f, 1e-4f);
    EXPECT_NEAR(pos.z, 1.8f, 1e-4f);
    EXPECT_EQ(yaw, 90);
    EXPECT_EQ(height, 30);
    EXPECT_EQ(m_scene->GetWallPos(&pos, &yaw, &over, &down), 0) << "the bench has no lean point";

    over = D3DXVECTOR3(4, 4, 10);
    ASSERT_EQ(m_scene->GetWallPos(&pos, &yaw, &over, &down), 1);
    EXPECT_NEAR(pos.x, 4.0f, 1e-4f);
    EXPECT_NEAR(pos.y, 5.0f, 1e-4f);
    EXPECT_EQ(yaw, 45);
    EXPECT_EQ(m_scene->GetChairPos(&pos, &yaw, &height, &over, &down), 0);

    over = D3DXVECTOR3(12, 12, 10);
    EXPECT_EQ(m_scene->GetChairPos(&pos, &yaw, &height, &over, &down), 0) << "not in the kind 1 list";
    bench->SetValid(false);
    wall->SetValid(false);
    over = D3DXVECTOR3(8.5f, 6.5f, 10);
    EXPECT_EQ(m_scene->GetChairPos(&pos, &yaw, &height, &over, &down), 0) << "not in use";
    // A missing ray start gives 0, like a ray that hits nothing.
    EXPECT_EQ(m_scene->GetChairPos(&pos, &yaw, &height, nullptr, &down), 0);
}
