/*
 * Checks how a CGameScene builds its node arrays from a descriptor, hands out free nodes, searches
 * the nodes in use, tracks the main character and tears itself down. The fixture tests get a scene
 * from MakeScene or from CGameApp::CreateScene, then compare getters and the text the scene wrote
 * to its logs. CFreeNodeStack is also tested alone, because the order in which it returns nodes
 * decides which character a scene gives out. Several tests touch process-wide state such as the
 * script handle table, the debug boxes, the render light and g_Config, so set-up order and
 * restoring matter.
 */
#include "support/SceneSamples.h"
#include "support/SceneTestDir.h"

#include "app/CGameApp.h"
#include "base/GameConfig.h"
#include "engine/VLRender.h"
#include "scene/CFreeNodeStack.h"
#include "scene/CGameScene.h"
#include "support/SavedValue.h"
#include "support/TextLines.h"
#include "tables/CSkillRecord.h"
#include "ui/CUIInterface.h"
#include "world/CCharacter.h"
#include "world/CEffectObj.h"
#include "world/CFootprintList.h"
#include "world/CHelperBox.h"
#include "world/CSceneItem.h"
#include "world/CSceneObj.h"
#include "world/CShadeEff.h"

#include <string>

using scenetest::MakeDesc;
using scenetest::MakeScene;

namespace {

using CGameSceneTest = SceneTestDir;

// Counts the map switches every game window is told about.
class MapSwitchCounter : public GUI::CUIInterface {
public:
    // Grows for the whole process, so a test compares it with a value read beforehand instead of
    // with a fixed number.
    int switches = 0;

protected:
    void SwitchMap() override { ++switches; }
};

// The object is built on the first call, so a test has to call this before the map switch it wants
// counted.
MapSwitchCounter& Counter()
{
    // Managers stay in the walkers' list for the whole process.
    static MapSwitchCounter counter;
    return counter;
}

} // namespace

TEST_F(CGameSceneTest, WithoutCapacitiesOrMapTheSceneHasNoNodesAndBlocksEverywhere)
{
    // The four numbers are the capacities for characters, scene objects, items and effects, in
    // that order; the empty name means no map.
    auto scene = MakeScene(MakeDesc("", 0, 0, 0, 0));
    EXPECT_EQ(ReadLogText("scene init"), "Creatememory \ncreate array\nCreateShadeArray\ninit ok\n");
    EXPECT_EQ(ReadLogText("memory"), "Create - Map , Eff: 0, Cha: 0, Obj: 0, Item: 0\n");
    EXPECT_EQ(scene->GetTerrain(), nullptr);
    EXPECT_EQ(scene->GetChaCnt(), 0);
    // With zero capacity even index 0 is out of range, so the getters must reject it just as they
    // reject -1.
    for (int id : {-1, 0, 1}) {
        EXPECT_EQ(scene->GetCha(id), nullptr);
        EXPECT_EQ(scene->GetSceneObj(id), nullptr);
        EXPECT_EQ(scene->GetSceneItem(id), nullptr);
        EXPECT_EQ(scene->GetEffect(id), nullptr);
    }
    EXPECT_EQ(scene->GetShadeCnt(), CGameScene::kShadeCapacity) << "the shade array is always there";
    EXPECT_EQ(scene->SearchByID(0), nullptr);
    EXPECT_EQ(scene->SearchByCommID(0), nullptr);
    EXPECT_EQ(scene->SearchByName(""), nullptr);
    EXPECT_EQ(scene->SearchItemByID(0), nullptr);
    EXPECT_EQ(scene->GetFreeCha(), nullptr);
    EXPECT_EQ(scene->GetFreeSceneItem(), nullptr);
    EXPECT_EQ(scene->GetFreeEffect(), nullptr);
    // 7 is neither 0 nor 1, so any write to the flag by the failed request would show.
    int isNew = 7;
    EXPECT_EQ(scene->GetFreeSceneObj(1, isNew), nullptr);
    EXPECT_EQ(isNew, 7);
    // Without terrain each of these positions counts as blocked, negative and far ones included,
    // while visibility below takes the opposite default and answers true.
    for (int x : {-100, 0, 49, 5000})
        EXPECT_TRUE(scene->IsBlock(nullptr, x, x));
    EXPECT_TRUE(scene->IsPointVisible(3.0f, 4.0f));
    EXPECT_EQ(scene->GetTileAttr(0, 0), 0);
    EXPECT_EQ(scene->GetTerrainKind(0, 0), 0);
    EXPECT_EQ(scene->GetGridHeight(1.0f, 1.0f), 0.0f);
    D3DXVECTOR3 point;
    EXPECT_EQ(scene->GetPickPos(0, 0, &point), 0);
}

TEST_F(CGameSceneTest, ANewSceneMakesTheSharedDebugBoxesAgain)
{
    // Both boxes are emptied and g_PickBox gets settings unlike the expected ones, so the checks
    // pass only if building the scene makes the buffers and resets colour, wireframe and line
    // display.
    g_PickBox.Release();
    g_MarkerBox.Release();
    g_PickBox.SetColor(0xff00ff00);
    g_PickBox.SetIsWireframe(1);
    g_PickBox.SetShowLine(false);
    auto scene = MakeScene(MakeDesc("", 0, 0, 0, 0));
    const struct { CHelperBox* box; float top; } kBoxes[] = {{&g_PickBox, 1.0f}, {&g_MarkerBox, 0.5f}};
    for (const auto& b : kBoxes) {
        ASSERT_TRUE(b.box->GetVertexBuffer() && b.box->GetFaceIndices() && b.box->GetLineIndices());
        // Reads the z of the first vertex straight from the raw buffer, which relies on the buffer
        // starting with a CHelperBox::Vertex.
        EXPECT_EQ(reinterpret_cast<const CHelperBox::Vertex*>(b.box->GetVertexBuffer()->GetBytes())->z, b.top);
    }
    EXPECT_EQ(g_PickBox.GetColor(), 0xffff0000u);
    EXPECT_EQ(g_PickBox.GetIsWireframe(), 0);
    EXPECT_TRUE(g_PickBox.IsShowLine());
}

TEST_F(CGameSceneTest, NodesKnowTheirPoolIndexAndTheScenesBindAllButSceneObjects)
{
    auto scene = MakeScene(MakeDesc("", 2, 2, 2, 2));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(scene->GetCha(i)->GetID(), i);
        EXPECT_EQ(scene->GetCha(i)->GetScene(), scene.get());
        EXPECT_EQ(scene->GetSceneItem(i)->GetScene(), scene.get());
        EXPECT_EQ(scene->GetEffect(i)->GetScene(), scene.get());
        EXPECT_EQ(scene->GetSceneObj(i)->GetID(), i);
        EXPECT_EQ(scene->GetSceneObj(i)->GetScene(), nullptr) << "bound when added";
    }
    // Shade effects do not follow the descriptor's capacities: there are 300 of them, so 299 is
    // the last index and 300 gives null.
    EXPECT_EQ(scene->GetShadeEff(299)->GetID(), 299);
    EXPECT_EQ(scene->GetShadeEff(299)->GetScene(), scene.get());
    EXPECT_EQ(scene->GetShadeEff(300), nullptr);
    EXPECT_EQ(scene->GetCha(2), nullptr);
}

// Nodes are pushed in index order 0, 1, 2 and popped from the top, so requests return 2, 1, 0. The
// fourth request finds the stack empty and no unused node to fall back on, hence one logged pop
// error and null.
TEST_F(CGameSceneTest, FreeCharactersComeFromTheHighestIndexDownThenThePopErrorAndNull)
{
    auto scene = MakeScene(MakeDesc("", 3, 0, 0, 0));
    for (int expected : {2, 1, 0}) {
        CCharacter* cha = scene->GetFreeCha();
        ASSERT_NE(cha, nullptr);
        EXPECT_EQ(cha->GetID(), expected);
        // Marking the node as in use matters for the last request: otherwise the fallback search
        // would find it and return it instead of null.
        cha->SetValid(true);
    }
    EXPECT_EQ(scene->GetFreeCha(), nullptr);
    const std::string log = ReadLogText("class CCharacter");
    EXPECT_NE(log.find(" ReSize(3) Capacity:0 Count:0\n Push ID:0 Capacity:1 Count:1\n"), std::string::npos) << log;
    // The count is logged after the pop, so three pushed nodes leave 2. The capacity of 4 comes
    // from growth during the pushes, since it was still 0 when ReSize was logged.
    EXPECT_NE(log.find(" Pop ID:2 Capacity:4 Count:2\n"), std::string::npos) << log;
    EXPECT_EQ(testsupport::CountOf(log, "#####Pop Error, Capacity:4 Count:0\n"), 1u) << log;
}

TEST_F(CGameSceneTest, AnEmptyStackFallsBackToTheFirstNodeNotInUse)
{
    auto scene = MakeScene(MakeDesc("", 3, 0, 3, 3));
    for (int i = 0; i < 3; ++i) {
        scene->GetFreeCha()->SetValid(true);
        scene->GetFreeSceneItem()->SetValid(true);
        scene->GetFreeEffect()->SetValid(true);
    }
    // Ended characters and effects go back to their stacks by their scene
    // messages; an item that ends while it belongs to no scene sends none.
    scene->GetCha(1)->SetValid(false);
    // Detaching the item keeps it off the free stack when it ends, and it is bound again
    // afterwards. It is then unused but not stacked, a state that only the fallback search can
    // resolve.
    scene->GetSceneItem(0)->SetScene(nullptr);
    scene->GetSceneItem(0)->SetValid(false);
    scene->GetSceneItem(0)->SetScene(scene.get());
    scene->GetEffect(2)->SetValid(false);
    EXPECT_EQ(scene->GetFreeCha(), scene->GetCha(1));
    EXPECT_EQ(scene->GetFreeSceneItem(), scene->GetSceneItem(0));
    EXPECT_EQ(scene->GetFreeEffect(), scene->GetEffect(2));
    // The pop error shows that item 0 came from the search and not from the stack.
    EXPECT_NE(ReadLogText("class CSceneItem").find("#####Pop Error"), std::string::npos);
}

// Shade effects are searched from index 0 upwards, unlike characters, which start at the highest
// index.
TEST_F(CGameSceneTest, ShadeEffectsAreTheFirstNotInUse)
{
    auto scene = MakeScene(MakeDesc("", 0, 0, 0, 0));
    EXPECT_EQ(scene->GetFreeShadeEff(), scene->GetShadeEff(0));
    scene->GetShadeEff(0)->SetValid(true);
    EXPECT_EQ(scene->GetFreeShadeEff(), scene->GetShadeEff(1));
}

TEST_F(CGameSceneTest, AFreeSceneObjectOfTheSameTypeIsPreferredAndKeepsIsNew)
{
    auto scene = MakeScene(MakeDesc("", 0, 4, 0, 0));
    // Object 0 has the wanted type but is in use, object 1 is free with another type, and object 2
    // is free with type 7. A request for 7 therefore passes over 1 and returns 2.
    scene->GetSceneObj(0)->SetTypeID(7);
    scene->GetSceneObj(0)->SetValid(true);
    scene->GetSceneObj(1)->SetTypeID(5);
    scene->GetSceneObj(2)->SetTypeID(7);
    int isNew = 0;
    EXPECT_EQ(scene->GetFreeSceneObj(7, isNew), scene->GetSceneObj(2));
    EXPECT_EQ(isNew, 0) << "is-new untouched";
    isNew = 0;
    // No free object has type 9, so the first free one, index 1, is returned and the flag becomes
    // 1. In the other cases here the flag is not written, so a caller must set it to 0 beforehand.
    EXPECT_EQ(scene->GetFreeSceneObj(9, isNew), scene->GetSceneObj(1));
    EXPECT_EQ(isNew, 1);
    for (int i = 1; i < 4; ++i)
        scene->GetSceneObj(i)->SetValid(true);
    isNew = 0;
    EXPECT_EQ(scene->GetFreeSceneObj(7, isNew), nullptr);
    EXPECT_EQ(isNew, 0);
}

TEST(CFreeNodeStack, APushedBackNodeComesFirstAndStaleOrDuplicateEntriesAreSkipped)
{
    // This test has no fixture, so it sets up the script table itself. The inner block destroys
    // the nodes before ClearTable runs, as nodes hold handles from that table.
    CScript::InitTable();
    {
        CShadeEff nodes[3];
        for (int i = 0; i < 3; ++i)
            nodes[i].SetID(i);
        CFreeNodeStack stack("test stack");
        stack.ReSize(3);
        stack.Push(nullptr);
        EXPECT_EQ(stack.GetCount(), 0) << "null is ignored";
        for (auto& node : nodes)
            stack.Push(&node);

        CSceneNode* taken = stack.Pop();
        EXPECT_EQ(taken, &nodes[2]);
        stack.Push(taken);
        EXPECT_EQ(stack.Pop(), &nodes[2]) << "the node that ended comes back first";

        // The stack now holds 0, 1, 1 from bottom to top. With node 1 in use, the next pop
        // discards both of its entries and returns node 0, leaving nothing for the pop after it.
        stack.Push(&nodes[1]);  // now twice in the stack
        nodes[1].SetValid(true);  // taken by the search meanwhile
        EXPECT_EQ(stack.Pop(), &nodes[0]) << "both entries of the node in use are dropped";
        EXPECT_EQ(stack.Pop(), nullptr);
    }
    CScript::ClearTable();
}

TEST_F(CGameSceneTest, SearchesFindTheFirstValidMatchInIndexOrder)
{
    auto scene = MakeScene(MakeDesc("", 4, 0, 3, 0));
    // World id 11 is shared by indexes 1 and 3, and comm id 101 by 1 and 2, so both searches must
    // settle on index 1. Index 0 is the one not in use, and its name matches index 2.
    const struct {
        uint32_t worldId;
        uint32_t commId;
        const char* name;
        bool valid;
    } kChas[] = {{10, 100, "Lance", false}, {11, 101, "lance", true}, {12, 101, "Lance", true}, {11, 102, "Ann", true}};
    for (int i = 0; i < 4; ++i) {
        CCharacter* cha = scene->GetCha(i);
        cha->SetValid(true);
        cha->SetWorldID(kChas[i].worldId);
        cha->SetCommID(kChas[i].commId);
        cha->SetCommName(kChas[i].name);
        if (!kChas[i].valid)
            cha->SetValid(false);
    }
    // Sets the id again after the character has ended, so that the null below is due to its not
    // being valid, whatever ending it did to the id.
    scene->GetCha(0)->SetWorldID(10);
    EXPECT_EQ(scene->SearchByID(10), nullptr) << "not valid";
    EXPECT_EQ(scene->SearchByID(11), scene->GetCha(1));
    EXPECT_EQ(scene->SearchByCommID(100), nullptr);
    EXPECT_EQ(scene->SearchByCommID(101), scene->GetCha(1));
    EXPECT_EQ(scene->SearchByName("Lance"), scene->GetCha(2)) << "case-sensitive, valid only";
    EXPECT_EQ(scene->SearchByName("lance"), scene->GetCha(1));
    EXPECT_EQ(scene->SearchByName("ANN"), nullptr);
    EXPECT_EQ(scene->SearchByName(nullptr), nullptr);

    scene->GetSceneItem(1)->SetValid(true);
    scene->GetSceneItem(1)->SetWorldID(30);
    scene->GetSceneItem(2)->SetValid(true);
    scene->GetSceneItem(2)->SetWorldID(30);
    EXPECT_EQ(scene->SearchItemByID(30), scene->GetSceneItem(1));
    EXPECT_EQ(scene->SearchItemByID(31), nullptr);
}

TEST_F(CGameSceneTest, SetMainChaTakesACharacterInRangeOnly)
{
    auto scene = MakeScene(MakeDesc("", 2, 0, 0, 0));
    CSkillRecord skill;
    // The ready skill is static and points at a local object here; the successful SetMainCha call
    // below sets it back to null before that object goes away.
    CCharacter::SetReadySkill(&skill);
    scene->GetControlFlag().Clear();
    // With a capacity of 2 these are the nearest indexes outside the range. A refused call must
    // leave the main character, the ready skill and the control flags as they were.
    for (int outside : {-1, 2}) {
        scene->SetMainCha(outside);
        EXPECT_EQ(CGameScene::GetMainCha(), nullptr);
        EXPECT_EQ(CCharacter::GetReadySkill(), &skill);
        EXPECT_FALSE(scene->GetControlFlag().IsAny());
    }
    scene->SetMainCha(1);
    EXPECT_EQ(CGameScene::GetMainCha(), scene->GetCha(1));
    EXPECT_EQ(CCharacter::GetReadySkill(), nullptr);
    EXPECT_TRUE(scene->GetControlFlag().IsSet(CGameScene::kFlagDefaultMouse));
    // The main character is static and outlives the scene, so it must be cleared when the array it
    // points into is destroyed.
    scene.reset();
    EXPECT_EQ(CGameScene::GetMainCha(), nullptr) << "cleared with the arrays";
}

TEST_F(CGameSceneTest, ClearSceneEndsTheArraysAndDeletingTheSceneFreesEveryHandle)
{
    const uint32_t freeBefore = CScript::GetFreeCount();
    auto scene = MakeScene(MakeDesc("", 3, 4, 5, 2));
    const uint32_t handle = scene->GetScriptID();
    EXPECT_EQ(CScript::GetScriptObj(handle), scene.get());
    // One handle for the scene itself plus one per node: 1 + 3 + 4 + 5 + 2 + 300 = 315.
    EXPECT_EQ(CScript::GetFreeCount(), freeBefore - 1 - 3 - 4 - 5 - 2 - 300);

    // Read before clearing, because the item is gone afterwards. C++ destroys array elements from
    // last to first, so item 0 gives up its handle last within its array.
    const uint32_t firstItem = scene->GetSceneItem(0)->GetScriptID();
    EXPECT_TRUE(scene->_ClearScene());
    EXPECT_EQ(CScript::GetLastFree(), firstItem) << "the item array goes last";
    EXPECT_EQ(scene->GetChaCnt(), 0);
    EXPECT_EQ(scene->GetSceneObjCnt(), 0);
    EXPECT_EQ(scene->GetSceneItemCnt(), 0);
    EXPECT_EQ(scene->GetEffectCnt(), 0);
    EXPECT_EQ(scene->GetShadeCnt(), 0);
    EXPECT_EQ(scene->GetCha(0), nullptr);
    EXPECT_EQ(scene->GetFootprints(), nullptr);
    // Only the scene's own handle is still taken; deleting the scene below releases it, and must
    // cope with arrays that are already cleared.
    EXPECT_EQ(CScript::GetFreeCount(), freeBefore - 1);
    EXPECT_NE(ReadLogText("memory").find("\tClear - Map , Eff: 2, Cha: 3, Obj: 4, Item: 5\n"), std::string::npos);

    scene.reset();
    EXPECT_EQ(CScript::GetScriptObj(handle), nullptr);
    EXPECT_EQ(CScript::GetFreeCount(), freeBefore);
}

TEST_F(CGameSceneTest, SwitchesKeepTheirOwnValues)
{
    auto scene = MakeScene(MakeDesc("", 0, 3, 0, 0));
    EXPECT_EQ(scene->IsShowSceneObj(), 1);
    EXPECT_EQ(scene->IsShowTypeLists(), 0);
    EXPECT_EQ(scene->GetObjDrawMode(), 1);
    EXPECT_TRUE(scene->IsDrawTerrain());
    // The setters and getters pair up across their names: SetF8Switch changes what IsShowSceneObj
    // reads, while SetIsShowSceneObj changes what IsShowTypeLists reads.
    scene->SetF8Switch(0);
    scene->SetIsShowSceneObj(1);
    EXPECT_EQ(scene->IsShowSceneObj(), 0) << "the F8 switch";
    EXPECT_EQ(scene->IsShowTypeLists(), 1) << "the kind-lists switch";

    // The helper switch reaches every object in the array, including those not in use, whereas
    // ShowAllSceneObj below unhides only valid ones.
    scene->ShowSceneObjHelper(true);
    EXPECT_TRUE(scene->IsShowHelperMesh());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(scene->GetSceneObj(i)->IsShowHelperMesh());

    for (int i = 0; i < 3; ++i)
        scene->GetSceneObj(i)->SetHide(true);
    scene->GetSceneObj(0)->SetValid(true);
    scene->GetSceneObj(2)->SetValid(true);
    scene->ShowAllSceneObj();
    EXPECT_FALSE(scene->GetSceneObj(0)->IsHide());
    EXPECT_TRUE(scene->GetSceneObj(1)->IsHide()) << "not in use";
    EXPECT_FALSE(scene->GetSceneObj(2)->IsHide());
}

TEST_F(CGameSceneTest, TheFactoryBuildsASceneOnItsMapThatTheSwitchInitialisesAndClears)
{
    scenetest::WriteTestMap("harbour");
    CGameApp app;
    testsupport::SavedValue<CGameApp*> savedApp(g_pGameApp, &app);
    testsupport::SavedValue<GameConfig> savedConfig(g_Config);
    // The direction (0, 3, -4) has length 5, so the light should end up with the normalised (0,
    // 0.6, -0.8).
    g_Config.m_LightDir[0] = 0.0f;
    g_Config.m_LightDir[1] = 3.0f;
    g_Config.m_LightDir[2] = -4.0f;
    g_Config.m_LightColor[0] = 0.25f;
    g_Config.m_LightColor[1] = 0.5f;
    g_Config.m_LightColor[2] = 0.75f;
    // Kept as a copy, since _Init overwrites the renderer's global light and the old values are
    // put back at the end.
    const D3DLIGHT8 savedLight = Vexlor::g_Render.GetDirectLight();
    const int switchesBefore = Counter().switches;

    const SceneDesc desc = MakeDesc("harbour", 3, 4, 5, 2);
    std::unique_ptr<CGameScene> scene(app.CreateScene(&desc));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(CScript::GetScriptObj(scene->GetScriptID()), scene.get());
    EXPECT_EQ(scene->GetSceneDesc().strName, "test scene");
    EXPECT_EQ(scene->GetTerrainName(), "harbour");
    ASSERT_NE(scene->GetTerrain(), nullptr);
    EXPECT_EQ(scene->GetTerrain()->GetWidth(), 16);
    EXPECT_EQ(scene->GetFootprints()->GetMap(), scene->GetTerrain());
    EXPECT_EQ(scene->GetChaCnt(), 3);
    EXPECT_EQ(ReadLogText("memory"), "Create - Map harbour, Eff: 2, Cha: 3, Obj: 4, Item: 5\n");

    ASSERT_TRUE(scene->_Init());
    const D3DLIGHT8& light = Vexlor::g_Render.GetDirectLight();
    EXPECT_FLOAT_EQ(light.Direction.y, 0.6f);
    EXPECT_FLOAT_EQ(light.Direction.z, -0.8f);
    EXPECT_FLOAT_EQ(light.Diffuse.r, 0.25f);
    EXPECT_FLOAT_EQ(light.Diffuse.b, 0.75f);
    // The configuration supplies three colour channels here; alpha is expected to be 1.
    EXPECT_FLOAT_EQ(light.Diffuse.a, 1.0f);
    EXPECT_EQ(Counter().switches, switchesBefore + 1);
    EXPECT_EQ(scene->GetTransparentCapacity(), CGameScene::kTransparentCapacity);
    EXPECT_TRUE(scene->GetControlFlag().IsSet(CGameScene::kFlagAlive));

    ASSERT_TRUE(scene->_Clear());
    // The full text pins the order: construction writes the first four lines, _Init adds the
    // cursor line and its own, and _Clear comes last.
    EXPECT_EQ(ReadLogText("scene init"), "Creatememory harbour\ncreate array\nCreateShadeArray\ninit ok\n"
                                     "3d cursor init\nCGameScene::_Init\nCGameScene::_Clear\n");
    scene.reset();
    Vexlor::g_Render.SetDirectLightDir(savedLight.Direction.x, savedLight.Direction.y, savedLight.Direction.z);
    Vexlor::g_Render.SetDirectLightColor(savedLight.Diffuse.r, savedLight.Diffuse.g, savedLight.Diffuse.b,
                                         savedLight.Diffuse.a);
}

TEST_F(CGameSceneTest, TheFactoryRefusesAMissingDescriptorAndUnknownKinds)
{
    CGameApp app;
    EXPECT_EQ(app.CreateScene(nullptr), nullptr);
    // Apart from its kind this is the plain empty descriptor, so the null results come from the
    // kind and not from the capacities or the map.
    SceneDesc desc = MakeDesc("", 0, 0, 0, 0);
    for (int kind : {-1, 4}) {
        desc.nType = kind;
        EXPECT_EQ(app.CreateScene(&desc), nullptr);
    }
}
