// Adding nodes to a scene and the scene messages of their life.
#include "support/ScopedScreen.h"
#include "support/WorldSamples.h"

#include "app/CCameraCtrl.h"
#include "app/CGameApp.h"
#include "base/GameConfig.h"
#include "base/MessageFormat.h"
#include "engine/VLRender.h"
#include "engine/VLTableSets.h"
#include "scene/C3DCursorMgr.h"
#include "scene/CGameScene.h"
#include "scene/CGameScript.h"
#include "scene/SceneScriptFunctions.h"
#include "support/SavedValue.h"
#include "support/SceneSamples.h"
#include "support/ScopedWorkDir.h"
#include "support/TextLines.h"
#include "tables/CItemRecordSet.h"
#include "tables/CMagicSet.h"
#include "tables/CRawDataSet.h"
#include "tables/CSceneObjSet.h"
#include "tables/CShadeSet.h"
#include "tables/xShipSet.h"
#include "tulua/TuLua.h"
#include "world/CEffectObj.h"
#include "world/CFootprintList.h"
#include "world/CSceneItem.h"
#include "world/CSceneObj.h"
#include "world/CShadeEff.h"
#include "world/CharacterActionTable.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

// The sample deckhand (type 1) as character types 5 and 45 with the fire
// effect (two dummies) bound and shade 1.
std::string DeckhandRecords()
{
    // The path is relative, so the rows come from the table in the current working directory. If
    // the file cannot be opened the loop does not run and the result is an empty string.
    std::ifstream in("scripts/table/Characterinfo.txt");
    std::string line;
    std::string out;
    while (std::getline(in, line)) {
        // The tab belongs to the match: "1\t" at position 0 takes the row with ID 1, while rows
        // such as "10\t" or "12\t" are passed over.
        if (line.rfind("1\t", 0) != 0)
            continue;
        std::vector<std::string> cols;
        // The result is appended to the same table, whose last row may lack a line end. Without
        // this newline the first new row could run on from it.
        out += "\n";
        // Two tabs in a row give an empty string, so empty fields keep their place and the column
        // numbers used below stay right.
        std::stringstream fields(line);
        for (std::string col; std::getline(fields, col, '\t');)
            cols.push_back(col);
        // Columns are counted from 0, so the row needs at least 20 of them. Column 16 binds effect
        // 2, whose two dummies later give two effect nodes, and column 19 binds the shade.
        cols[16] = "2";
        cols[19] = "1";
        // The two rows differ in their ID alone. When types 5 and 45 behave differently in a test,
        // the type number is the cause and not the record.
        for (const char* id : {"5", "45"}) {
            cols[0] = id;
            std::string row;
            for (const std::string& col : cols)
                row += col + "\t";
            out += row + "\n";
        }
    }
    return out;
}

// Gives each test a scene without a map and the tables its nodes are made from. SetUp extends the
// sample files, loads the tables and builds the scene last; TearDown goes the other way, scene
// first. Tests that count free places rely on the small capacities given to MakeDesc.
class SceneNodesTest : public WorldSampleTest {
protected:
    void SetUp() override
    {
        // The base comes first because the lines below append to files under scripts/ and fill
        // m_pChaSet, which the base declares.
        WorldSampleTest::SetUp();
        // Append mode keeps the sample rows. The stream is a temporary, closed at the end of the
        // statement, so the new rows are on disk before the record set reads the file.
        std::ofstream("scripts/table/Characterinfo.txt", std::ios::app) << DeckhandRecords();
        // Types 5 and 45 need action entries as well as records. They must be in the file before
        // LoadChaActionTable reads it on the next line.
        std::ofstream("scripts/txt/CharacterAction.tx", std::ios::app) << "\n5\n\t1\t0\t29\n45\n\t1\t0\t29\n";
        ASSERT_TRUE(LoadChaActionTable());
        std::filesystem::copy(std::filesystem::path(GIX_SOURCE_DIR) / "gamedata/effect", "effect",
                              std::filesystem::copy_options::recursive);
        m_pChaSet = std::make_unique<CChaRecordSet>(0, 1200, 128);
        ASSERT_TRUE(m_pChaSet->LoadRawDataInfo("scripts/table/Characterinfo", false));
        m_pMagics = std::make_unique<CMagicSet>(0, 4000);
        ASSERT_TRUE(m_pMagics->LoadRawDataInfo("scripts/table/sceneffectinfo", false));
        m_pShades = std::make_unique<CShadeSet>(0, 100);
        ASSERT_TRUE(m_pShades->LoadRawDataInfo("scripts/table/shadeinfo", false));
        m_pObjects = std::make_unique<CSceneObjSet>(0, 1000);
        ASSERT_TRUE(m_pObjects->LoadRawDataInfo("scripts/table/sceneobjinfo", false));
        m_pShips = std::make_unique<xShipSet>(0, 120);
        m_pShipParts = std::make_unique<xShipPartSet>(0, 120);
        ASSERT_TRUE(m_pShips->LoadRawDataInfo("scripts/table/shipinfo", false));
        ASSERT_TRUE(m_pShipParts->LoadRawDataInfo("scripts/table/shipiteminfo", false));
        // Room for 3 characters and 4 scene objects. The test of a full scene counts on exactly
        // three character places, and the loop over four playable types has to end each character
        // before the next.
        m_scene = scenetest::MakeScene(scenetest::MakeDesc("", 3, 4, 2, 12));
    }
    void TearDown() override
    {
        // Nodes can point into the tables, as a ship does with its GetShipRecord, so the scene has
        // to end before the record sets do.
        m_scene.reset();
        m_pShipParts.reset();
        m_pShips.reset();
        m_pObjects.reset();
        m_pShades.reset();
        m_pMagics.reset();
        WorldSampleTest::TearDown();
    }

    // Walks the whole effect pool and counts the nodes in use. GetEffectCnt is the size of that
    // walk, not the number of live effects, so tests compare this result before and after a step.
    int ValidEffects() const
    {
        int n = 0;
        for (int i = 0; i < m_scene->GetEffectCnt(); ++i)
            n += m_scene->GetEffect(i)->IsValid() ? 1 : 0;
        return n;
    }

    std::unique_ptr<CMagicSet> m_pMagics;
    std::unique_ptr<CShadeSet> m_pShades;
    std::unique_ptr<CSceneObjSet> m_pObjects;
    std::unique_ptr<xShipSet> m_pShips;
    std::unique_ptr<xShipPartSet> m_pShipParts;
    std::unique_ptr<CGameScene> m_scene;
};

// The sample sloop (type 301) sailing as the sample caravel with a carved
// prow and a sail rig: boat 1, header part 2, engine part 3.
stNetChangeChaPart SloopLook(int16_t boatId = 1)
{
    // The braces zero the whole look, so whatever is not set below is 0.
    stNetChangeChaPart look{};
    look.sTypeID = 301;
    // The values go in by position: type 301, the boat, header 2, then engine 3 in the fifth
    // place. Passing boat 9 gives a look with a known type and an unknown boat.
    const CCharacter::ShipParts parts{301, boatId, 2, 0, 3, 0, 0};
    // The bytes of the first links are read as a ShipParts when the look is a ship's. The copy
    // goes through memcpy because SLink has another type, and ShipParts must fit into the links.
    std::memcpy(&look.SLink[0], &parts, sizeof(parts));
    return look;
}

} // namespace

TEST_F(SceneNodesTest, AddCharacterLoadsTheTypeStartsItAndRestoresTheResourceOption)
{
    Vexlor::VLOptionSet* res = Vexlor::g_Render.GetInterfaceMgr()->GetResourceMgr();
    // Option 1 gets the unusual value 7 before the add. Finding 7 again afterwards shows that
    // loading the character leaves the caller's setting in place and not merely a default.
    res->SetOption(1, 7);
    CCharacter* cha = m_scene->AddCharacter(1);
    ASSERT_NE(cha, nullptr);
    EXPECT_TRUE(cha->IsValid());
    EXPECT_EQ(cha->GetTypeID(), 1);
    EXPECT_EQ(cha->GetChaType(), 1);
    EXPECT_EQ(cha->GetMoveSpeed(), cha->GetDefaultChaInfo()->lMoveSpeed);
    EXPECT_FALSE(cha->IsSelfDraw());
    EXPECT_EQ(res->GetOption(1), 7);
    // The resource manager is reached through the global renderer and outlives this test, so the
    // option is left at 0 for whatever runs next.
    res->SetOption(1, 0);
}

TEST_F(SceneNodesTest, AddCharacterFailuresGiveNullWithTheirLine)
{
    // No record has ID 999. The three adds that follow still succeed, which shows that the refused
    // one used up no place.
    EXPECT_EQ(m_scene->AddCharacter(999), nullptr);
    EXPECT_NE(ReadLogText("error").find("CGameScene::AddCharacter() - GetChaRecordInfo(999) return NULL\n"),
              std::string::npos);
    // Three characters fill the scene built by SetUp, so the fourth add fails for lack of room
    // although type 1 is known.
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(m_scene->AddCharacter(1), nullptr);
    EXPECT_EQ(m_scene->AddCharacter(1), nullptr);
    EXPECT_NE(ReadLogText("error").find(Text(342)), std::string::npos);
}

TEST_F(SceneNodesTest, RecordEffectsAreMadePerDummyWithTheShadeAndEndWithTheCharacter)
{
    CCharacter* plain = m_scene->AddCharacter(5);
    ASSERT_NE(plain, nullptr);
    // The record binds a single effect, but a node is made for each of its dummies: one effect
    // times two dummies gives 2.
    ASSERT_EQ(plain->GetEffectCnt(), 2);
    EXPECT_FALSE(m_scene->GetEffect(plain->GetEffectID(0))->IsHide());
    ASSERT_EQ(plain->GetShadeCnt(), 1);
    EXPECT_TRUE(m_scene->GetShadeEff(plain->GetShadeID(0))->IsValid());

    // The record of type 45 equals that of type 5 apart from the ID, yet its effects start hidden.
    CCharacter* hidden = m_scene->AddCharacter(45);
    ASSERT_NE(hidden, nullptr);
    ASSERT_EQ(hidden->GetEffectCnt(), 2);
    EXPECT_TRUE(m_scene->GetEffect(hidden->GetEffectID(0))->IsHide());
    EXPECT_TRUE(m_scene->GetEffect(hidden->GetEffectID(1))->IsHide());

    // The shade's ID has to be read now, because ending the character unlinks what belongs to it
    // and the list can no longer be asked.
    const int shade = plain->GetShadeID(0);
    const int before = ValidEffects();
    plain->SetValid(false);
    // The other character still holds its two effects. A drop of exactly 2 shows that ending one
    // character leaves another's effects alone.
    EXPECT_EQ(ValidEffects(), before - 2);
    EXPECT_EQ(plain->GetEffectCnt(), 0);
    EXPECT_FALSE(m_scene->GetShadeEff(shade)->IsValid());
    // Of the three places one has not been used yet. Getting this character back therefore shows
    // that the place freed last is handed out first.
    EXPECT_EQ(m_scene->GetFreeCha(), plain) << "the ended character is back on its stack";
}

TEST_F(SceneNodesTest, ThePlayableSampleTypesComeWithTheirRecordEffectAndShadow)
{
    for (int type = 1; type <= 4; ++type) {
        SCOPED_TRACE(type);
        CCharacter* cha = m_scene->AddCharacter(type);
        ASSERT_NE(cha, nullptr);
        ASSERT_EQ(cha->GetShadeCnt(), 1);
        EXPECT_EQ(m_scene->GetShadeEff(cha->GetShadeID(0))->GetTextureName(), "shadow.tga");
        // Type 1 has the shadow but no effect, so tests may add it without changing the effect
        // count. Types 2 to 4 each bring one effect with tag 3.
        if (type == 1) {
            EXPECT_EQ(cha->GetEffectCnt(), 0) << "the deckhand stays plain for the fight tests";
        } else {
            ASSERT_EQ(cha->GetEffectCnt(), 1);
            EXPECT_EQ(m_scene->GetEffect(cha->GetEffectID(0))->GetTag(), 3);
        }
        // The scene has three character places and the loop adds four, so each one must be ended
        // before the next round.
        cha->SetValid(false);
    }
}

TEST_F(SceneNodesTest, AnItemOnTheGroundGetsItsTwoHiddenMarksAndACarriedOneItsRecordEffects)
{
    constexpr int kSword = 1;
    // The second argument tells the cases apart: 0 gives an item on the ground, 1 a carried one.
    CSceneItem* lying = m_scene->AddSceneItem(kSword, 0);
    ASSERT_NE(lying, nullptr);
    ASSERT_EQ(lying->GetShadeCnt(), 2);
    const char* kTextures[] = {"ring.tga", "shadow.tga"};
    // The order of the links is checked too: the ring comes first and the shadow second.
    for (int i = 0; i < 2; ++i) {
        CShadeEff* mark = m_scene->GetShadeEff(lying->GetShadeID(i));
        EXPECT_TRUE(mark->IsValid());
        EXPECT_TRUE(mark->IsHide());
        EXPECT_EQ(mark->GetTextureName(), kTextures[i]) << "sample shades 3 and 5";
    }
    EXPECT_EQ(lying->GetEffectCnt(), 0);

    // The pointer leads into the loaded table, so the edit counts for the next AddSceneItem. The
    // item already lying there keeps its effect count of 0.
    CItemRecord* record = GetItemRecordInfo(kSword);
    record->sEffectNum = 1;
    // The first entry of the list holds the effect's ID, 3 here, which the test finds again as the
    // tag of the new effect node.
    record->sEffectList[0][0] = 3;
    record->sEffectList[0][1] = 0;
    CSceneItem* carried = m_scene->AddSceneItem(kSword, 1);
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->GetShadeCnt(), 0);
    ASSERT_EQ(carried->GetEffectCnt(), 1);
    EXPECT_EQ(m_scene->GetEffect(carried->GetEffectID(0))->GetTag(), 3);
    EXPECT_EQ(m_scene->GetEffect(carried->GetEffectID(0))->GetFollowNode(), carried);
}

TEST_F(SceneNodesTest, AFailedRecordEffectLogsAndStops)
{
    // The old set has to be gone before the new one is built. Assigning directly would construct
    // the second while the first still exists and destroy the first afterwards.
    m_pMagics.reset();
    m_pMagics = std::make_unique<CMagicSet>(0, 4000);
    // Overwrites the table with a single row: effect 2, the one bound to character type 5, now
    // names a model file that does not exist.
    testsupport::WriteFile("scripts/table/sceneffectinfo.txt", "2\tmissing.par\tX\tx\t0\t0\t0,1\t-1\t0\t0\t0\t0\n");
    ASSERT_TRUE(m_pMagics->LoadRawDataInfo("scripts/table/sceneffectinfo", false));
    CCharacter* cha = m_scene->AddCharacter(5);
    ASSERT_NE(cha, nullptr);
    // The failure does not undo the character, which is returned and stays in the scene. Effects
    // are made before the shade, so stopping at the effect leaves both counts at 0.
    EXPECT_EQ(cha->GetEffectCnt(), 0);
    EXPECT_EQ(cha->GetShadeCnt(), 0) << "the message stops at the failed effect";
    EXPECT_NE(ReadLogText("ERROR").find("create cha`s effect fail,ID 2\n"), std::string::npos);
}

TEST_F(SceneNodesTest, SceneObjectsJoinTheirKindListAndASameTypeObjectIsReused)
{
    CSceneObj* palm = m_scene->AddSceneObj(1);
    ASSERT_NE(palm, nullptr);
    // The lists hold object IDs sorted by kind, and palm type 1 belongs to kind 0. Ending the
    // object takes its ID out again.
    EXPECT_EQ(m_scene->GetSceneObjList(0), std::vector<int>{palm->GetID()});
    palm->SetValid(false);
    EXPECT_TRUE(m_scene->GetSceneObjList(0).empty());
    // The ended object is found by its type and handed out again, so the very same pointer comes
    // back and a line in the "recreate" log tells of it.
    EXPECT_EQ(m_scene->AddSceneObj(1), palm);
    EXPECT_NE(ReadLogText("recreate").find("Found Same Type Object [1]\n"), std::string::npos);
    EXPECT_EQ(m_scene->AddSceneObj(77), nullptr);
    EXPECT_NE(ReadLogText("error").find(FormatMessageText(Text(343), 77)), std::string::npos);
}

TEST_F(SceneNodesTest, TheOvermaxWarningsFollowTheLastFrameOnlyWhileCheckOvermaxIsSet)
{
    enginetest::ScopedScreen screen;
    ASSERT_TRUE(screen.IsOpen());
    // A scene of its own with 300 object places, since the usual one has 4. Filling 290 leaves
    // room for the two adds that look for the warnings.
    std::unique_ptr<CGameScene> crowded = scenetest::MakeScene(scenetest::MakeDesc("", 1, 300, 1, 1));
    for (int i = 0; i < 290; ++i)
        ASSERT_NE(crowded->AddSceneObj(1), nullptr);
    // A frame of 9000 draw calls, which the next frame's start counts.
    IDirect3DDevice8* device = Vexlor::g_Render.GetDevice();
    const D3DXVECTOR3 triangle[3] = {{0.0f, 0.0f, 0.0f}, {0.1f, 0.0f, 0.0f}, {0.0f, 0.1f, 0.0f}};
    device->SetVertexShader(D3DFVF_XYZ);
    // The order matters: the first BeginFrame opens a fresh count, the 9000 calls fall into that
    // frame, and the second BeginFrame turns them into the last frame's count.
    Vexlor::g_Render.BeginFrame();
    for (int i = 0; i < 9000; ++i)
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(D3DXVECTOR3)), D3D_OK);
    Vexlor::g_Render.BeginFrame();
    EXPECT_EQ(Vexlor::g_Render.GetLastFrameDrawCount(), 9000u);
    crowded->Render();
    // The object warning depends on what the last Render drew, so the test first makes sure that
    // at least the 290 objects were counted.
    ASSERT_GE(crowded->GetSceneObjDrawCnt(), 290);

    const std::string objects = FormatMessageText(Text(344), 299) + "\n";
    const std::string draws = FormatMessageText(Text(345), 9000) + "\n";
    testsupport::SavedValue<int> saved(g_Config.m_bCheckOvermax);
    // The same add runs with the check off and then on. The log grows from round to round, so the
    // lines are counted before and after: the difference must be 0 in the first round and 1 in the
    // second.
    for (int check : {0, 1}) {
        SCOPED_TRACE(check);
        g_Config.m_bCheckOvermax = check;
        const std::string before = ReadLogText("sceneobj");
        ASSERT_NE(crowded->AddSceneObj(1), nullptr);
        const std::string after = ReadLogText("sceneobj");
        EXPECT_EQ(testsupport::CountOf(after, objects), testsupport::CountOf(before, objects) + size_t(check));
        EXPECT_EQ(testsupport::CountOf(after, draws), testsupport::CountOf(before, draws) + size_t(check));
    }
}

TEST_F(SceneNodesTest, KindListAddsOnceAndReportsAMissingIndex)
{
    // The first value is 1 to add and 0 to remove, the second the kind, the third the object's ID.
    // Repeating the add leaves a single 3 in list 2 and logs an error.
    m_scene->HandleSceneMsg(CGameScene::kMsgKindList, 1, 2, 3);
    m_scene->HandleSceneMsg(CGameScene::kMsgKindList, 1, 2, 3);
    EXPECT_EQ(m_scene->GetSceneObjList(2), std::vector<int>{3});
    EXPECT_NE(ReadLogText("error").find(FormatMessageText(Text(352), 2, 3)), std::string::npos);
    // ID 9 is not in the list. Removing it is reported and leaves the 3 alone, which the next
    // message then removes.
    m_scene->HandleSceneMsg(CGameScene::kMsgKindList, 0, 2, 9);
    EXPECT_NE(ReadLogText("error").find(FormatMessageText(Text(353), 2, 9)), std::string::npos);
    m_scene->HandleSceneMsg(CGameScene::kMsgKindList, 0, 2, 3);
    EXPECT_TRUE(m_scene->GetSceneObjList(2).empty());
    // These numbers, some outside the range of messages, must be accepted without effect. Nothing
    // is checked afterwards; the test asks that the calls return.
    for (int ignored : {5, 6, 8, 9, 14, 0, 16, -1})
        m_scene->HandleSceneMsg(ignored, 0, 0, 0);
}

TEST_F(SceneNodesTest, AnEffectWithALightBringsItsLightObjectAndEndsIt)
{
    CEffectObj* fire = m_scene->AddEffect(2);
    ASSERT_NE(fire, nullptr);
    ASSERT_EQ(fire->GetEffectCnt(), 1);
    // For an effect node the linked effect IDs name scene objects, so the light is looked up with
    // GetSceneObj and not with GetEffect.
    CSceneObj* lamp = m_scene->GetSceneObj(fire->GetEffectID(0));
    EXPECT_TRUE(lamp->IsValid());
    EXPECT_EQ(lamp->GetTypeID(), 3);
    // The link runs both ways: the effect lists the lamp's ID, and the lamp follows the effect by
    // kind and ID. Ending the effect has to undo both sides, leaving the lamp with follow ID -1.
    EXPECT_EQ(lamp->GetFollowKind(), 3);
    EXPECT_EQ(lamp->GetFollowID(), fire->GetID());
    fire->SetValid(false);
    EXPECT_FALSE(lamp->IsValid());
    EXPECT_EQ(lamp->GetFollowID(), -1);
    EXPECT_EQ(fire->GetEffectCnt(), 0);
}

TEST_F(SceneNodesTest, RemoveEffectByTypeEndsEveryListedMatch)
{
    CEffectObj* a = m_scene->AddEffect(1);
    CEffectObj* b = m_scene->AddEffect(1);
    CEffectObj* c = m_scene->AddEffect(3);
    ASSERT_TRUE(a && b && c);
    for (CEffectObj* e : {a, b, c}) {
        // The types are overwritten after creation, so a and b share type 7 and c has type 8,
        // whatever records they were made from.
        e->SetTypeID(e == c ? 8 : 7);
        m_scene->AddListedEffect(e);
    }
    // Tag 4 shows what the second argument does: asking for type 7 with tag 5 matches nothing,
    // while tag 0 matches a as well as b, whatever their tags.
    a->SetTag(4);
    EXPECT_FALSE(m_scene->RemoveEffectByType(9, 0));
    EXPECT_FALSE(m_scene->RemoveEffectByType(7, 5));
    // The two refused calls must leave the list whole. Removing type 7 then takes two of the three
    // entries and c remains.
    EXPECT_EQ(m_scene->GetListedEffectCnt(), 3);
    EXPECT_TRUE(m_scene->RemoveEffectByType(7, 0));
    EXPECT_FALSE(a->IsValid());
    EXPECT_FALSE(b->IsValid());
    EXPECT_TRUE(c->IsValid());
    EXPECT_EQ(m_scene->GetListedEffectCnt(), 1);
}

namespace {

// The script functions against a scene with a character of type 1, as the
// scripts call them.
class SceneScriptTableTest : public SceneNodesTest {
protected:
    void SetUp() override
    {
        SceneNodesTest::SetUp();
        m_cha = m_scene->AddCharacter(1);
        ASSERT_NE(m_cha, nullptr);
        // A known starting place lets a refused CH_SetPos show that it moved nothing.
        m_cha->SetPos(100, 100);
        // Terrain 7 is the one known record, with 200 in its last column, the type the script
        // function returns. Number 8 stays free for the cases without a record.
        testsupport::WriteFile("scripts/table/TerrainTest.txt", "7\tdeep\ttexture\\terrain\\sea.bmp\t0,0,0\t200\n");
        ASSERT_TRUE(m_terrains.Load("scripts/table/TerrainTest"));
    }

    // Handles are unsigned in the objects and int in the script functions, hence the cast here and
    // in Cha.
    int Scene() const { return static_cast<int>(m_scene->GetScriptID()); }
    int Cha() const { return static_cast<int>(m_cha->GetScriptID()); }

    CGameApp m_app;
    // Declared after m_app on purpose: members end in reverse order, so the global pointer is put
    // back before the application object it points to is destroyed.
    testsupport::SavedValue<CGameApp*> m_savedApp{g_pGameApp, &m_app};
    Vexlor::VLTerrainSet m_terrains;
    CCharacter* m_cha = nullptr;
};

} // namespace

TEST_F(SceneScriptTableTest, FunctionsGiveTheirResultAndEffect)
{
    CameraTypeEntry* ship = GetCameraTypeEntry(2);
    // The pointer leads into the shared camera table, so a copy is kept to undo what the
    // CameraRange and CameraShowSize rows write.
    const CameraTypeEntry savedShip = *ship;
    const int deckhandPhoto = GetTextureID("texture/photo/deckhand.bmp");
    struct Case {
        const char* name;
        std::function<int()> call;
        int result;
        std::function<bool()> effect;
    };
    // The rows run in order on one scene and their changes remain. The refused CH_SetPos must
    // stand before the real one, because it expects the character still at x 100.
    const Case cases[] = {
        {"CH_SetPos of a scene", [&] { return CH_SetPos(Scene(), 5, 5); }, -1,
         [&] { return m_cha->GetCurX() == 100; }},
        {"CH_SetPos", [&] { return CH_SetPos(Cha(), 250, 300); }, 1,
         [&] { return m_cha->GetCurX() == 250 && m_cha->GetCurY() == 300; }},
        {"CH_SetYaw", [&] { return CH_SetYaw(Cha(), 90); }, 1, [&] { return m_cha->GetYaw() == 90; }},
        {"CH_PlayPos", [&] { return CH_PlayPos(Cha(), 2, 0); }, 1, [&] { return m_cha->GetCurPose() == 2; }},
        {"CH_PlayPos of no object", [&] { return CH_PlayPos(999999, 2, 0); }, -1, [] { return true; }},
        {"CH_Create of an unknown type", [&] { return CH_Create(Scene(), 999); }, -1, [] { return true; }},
        {"CH_Create of a character handle", [&] { return CH_Create(Cha(), 1); }, -1, [] { return true; }},
        {"SN_SetTerrainShowCenter without a map", [&] { return SN_SetTerrainShowCenter(Scene(), 1, 2); }, -1,
         [] { return true; }},
        {"SN_SetIsShow3DCursor(1)", [] { return SN_SetIsShow3DCursor(1); }, 1,
         [&] { return m_app.GetCursor3D()->IsShow(); }},
        {"SN_SetIsShow3DCursor(2)", [] { return SN_SetIsShow3DCursor(2); }, 1,
         [&] { return !m_app.GetCursor3D()->IsShow(); }},
        {"SN_SetAttackChaColor", [] { return SN_SetAttackChaColor(0x1ff, 0x107, -1); }, 1,
         [] {
             // Each colour keeps its low byte: 0x1ff becomes 0xff, 0x107 becomes 0x07 and -1
             // becomes 0xff. The angle in the next row is likewise cut to 16 bits, from 0x12345 to
             // 0x2345.
             const AttackChaColor& c = GetAttackChaColor();
             return c.r == 0xff && c.g == 0x07 && c.b == 0xff;
         }},
        {"CHA_SetClientAttr", [] { return CHA_SetClientAttr(3, 0x12345, 2.5f, 1.0f); }, 0,
         [] { return GetChaClientAttr(3)->sAngle == 0x2345 && GetChaClientAttr(3)->fDistance == 2.5f; }},
        {"CHA_SetClientAttr of type 450", [] { return CHA_SetClientAttr(450, 1, 1.0f, 1.0f); }, -1,
         [] { return GetChaClientAttr(450) == nullptr; }},
        {"CHA_SetClientAttr of type -1", [] { return CHA_SetClientAttr(-1, 1, 1.0f, 1.0f); }, -1, [] { return true; }},
        {"CameraRangeXY", [] { return CameraRangeXY(2, 11.0f, 44.0f); }, 0,
         [&] { return ship->fXYNear == 11.0f && ship->fXYFar == 44.0f; }},
        {"CameraRangeZ", [] { return CameraRangeZ(2, 3.0f, 9.0f); }, 0,
         [&] { return ship->fZNear == 3.0f && ship->fZFar == 9.0f; }},
        {"CameraRangeFOV", [] { return CameraRangeFOV(2, 30.0f, 45.0f); }, 0,
         [&] { return ship->fFovNear == 30.0f && ship->fFovFar == 45.0f; }},
        {"CameraEnableRotate", [] { return CameraEnableRotate(2, 1); }, 0, [&] { return ship->bEnableRotate == 1; }},
        {"CameraShowSize", [] { return CameraShowSize(2, 40, 41); }, 0,
         [&] { return ship->nShowWidth == 40 && ship->nShowHeight == 41; }},
        {"CameraRangeXY of type 4", [] { return CameraRangeXY(4, 1.0f, 2.0f); }, -1, [] { return true; }},
        {"CameraShowSize of type -1", [] { return CameraShowSize(-1, 1, 2); }, -1, [] { return true; }},
        {"GetChaPhotoTexID", [] { return GetChaPhotoTexID(1); }, deckhandPhoto, [] { return true; }},
        {"GetChaPhotoTexID without a record", [] { return GetChaPhotoTexID(999); }, 0, [] { return true; }},
        {"GetEffectPhotoTexID without a record", [] { return GetEffectPhotoTexID(77); }, 0, [] { return true; }},
        {"GetSceneObjPhotoTexType", [] { return GetSceneObjPhotoTexType(3); }, GetSceneObjInfo(3)->nStype,
         [] { return true; }},
        {"GetSceneObjPhotoTexType without a record", [] { return GetSceneObjPhotoTexType(77); }, -1,
         [] { return true; }},
        {"GetSceneObjPhotoTexID without a record", [] { return GetSceneObjPhotoTexID(77); }, 0, [] { return true; }},
        {"GetTerrainTextureType", [] { return GetTerrainTextureType(7); }, 200, [] { return true; }},
        {"GetTerrainTextureType without a record", [] { return GetTerrainTextureType(8); }, -1, [] { return true; }},
        {"GetTerrainTextureID without a record", [] { return GetTerrainTextureID(8); }, 0, [] { return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The call has to run before its effect is asked for. Both checks are EXPECT, so a failing
        // row does not skip the clean-up after the loop.
        EXPECT_EQ(c.call(), c.result);
        EXPECT_TRUE(c.effect());
    }
    *ship = savedShip;
    // The client attributes and the attack colour are global and would otherwise reach later
    // tests.
    CHA_SetClientAttr(3, 0, 0.0f, 0.0f);
    SN_SetAttackChaColor(100, 100, 100);
}

TEST_F(SceneScriptTableTest, SampleConfScriptsFillTheTablesTheCameraReadsAtItsNextTypeSwitch)
{
    std::array<CameraTypeEntry, kCameraTypes> saved;
    for (int t = 0; t < kCameraTypes; ++t)
        saved[static_cast<size_t>(t)] = *GetCameraTypeEntry(t);
    // The script start wants a table no object holds a handle of.
    m_cha = nullptr;
    // Dropped here instead of in TearDown, whose reset then finds an empty pointer and does
    // nothing. The character belonged to the scene, so its pointer is cleared first.
    m_scene.reset();
    CopySampleScripts();
    ASSERT_TRUE(m_app.GetLuaCaller()->Init());
    EXPECT_EQ(testsupport::ReadFile("lua_err.txt"), "");

    CCameraCtrl camera;
    const D3DXVECTOR3 at(10.0f, 10.0f, 0.0f);
    // The camera takes its numbers from the table when its type is set, so the scripts must have
    // run before this call: distance 26, height 22 and field of view 40 are theirs.
    camera.InitType(kCameraLandRotate, &at);
    EXPECT_EQ(camera.GetXYDistance(), 26.0f);
    EXPECT_EQ(camera.GetZHeight(), 22.0f);
    EXPECT_EQ(camera.GetFov(), 40.0f);
    EXPECT_EQ(GetCameraTypeEntry(kCameraLandRotate)->nShowWidth, 33) << "applied once the scene has its map";
    EXPECT_EQ(GetCameraTypeEntry(kCameraLandRotate)->bEnableRotate, 1);
    EXPECT_EQ(GetCameraTypeEntry(kCameraLand)->bEnableRotate, 0);
    for (int type = 1; type <= 4; ++type) {
        SCOPED_TRACE(type);
        EXPECT_GT(GetChaClientAttr(type)->fDistance, 0.0f);
    }

    // The scripts wrote to global tables, so after the caller ends, the camera entries go back to
    // their saved values and the four client attributes to 0.
    m_app.GetLuaCaller()->Exit();
    for (int t = 0; t < kCameraTypes; ++t)
        *GetCameraTypeEntry(t) = saved[static_cast<size_t>(t)];
    for (int type = 1; type <= 4; ++type)
        CHA_SetClientAttr(type, 0, 0.0f, 0.0f);
}

TEST_F(SceneScriptTableTest, AScriptPlacesACharacterThatTheFrameDrawsThere)
{
    enginetest::ScopedScreen screen;
    ASSERT_TRUE(screen.IsOpen());
    Vexlor::g_Render.SetCurrentView(1, 0);
    Vexlor::g_Render.LookAt(D3DXVECTOR3(2, 2, 12), D3DXVECTOR3(6, 7, 0), 1);
    ASSERT_TRUE(m_scene->_Init());
    TLU_Init();
    // A script can call just what is registered, under the given name and with the listed return
    // and argument types. The four functions are therefore needed before the script is loaded.
    TLU_RegisterFunction("CH_Create", "int", "int,int", 0, CH_Create);
    TLU_RegisterFunction("CH_SetPos", "int", "int,int,int", 0, CH_SetPos);
    TLU_RegisterFunction("CH_SetYaw", "int", "int,int", 0, CH_SetYaw);
    TLU_RegisterFunction("CH_PlayPos", "int", "int,int,int", 0, CH_PlayPos);
    // The scene's handle is written into the script as a number. CH_Create returns the new
    // character's handle, which the script passes on to the other three calls.
    testsupport::WriteFile("place.tlu", "local cha = CH_Create(" + std::to_string(Scene()) +
                                            ", 1)\nCH_SetPos(cha, 600, 700)\nCH_SetYaw(cha, 90)\n"
                                            "CH_PlayPos(cha, 2, 0)\n");
    ASSERT_TRUE(TLU_LoadScript("place.tlu"));

    // The character added in SetUp has place 0, so the one the script creates is found at place 1.
    CCharacter* placed = m_scene->GetCha(1);
    ASSERT_TRUE(placed->IsValid());
    EXPECT_EQ(placed->GetYaw(), 90);
    EXPECT_EQ(placed->GetCurPose(), 2);
    // Ended before drawing, so the models found below cannot come from the character of SetUp.
    m_cha->SetValid(false);
    Vexlor::g_Render.GetRecorder().Enable(true);
    // Clearing just before Render leaves the calls of this one frame in the recorder.
    Vexlor::g_Render.GetRecorder().Clear();
    m_scene->Render();
    int drawnThere = 0;
    for (const Vexlor::VLDrawCall& call : Vexlor::g_Render.GetRecorder().GetCalls())
        if (call.kind == Vexlor::VLDrawKind::Model && std::abs(call.world.from[0] - 6.0f) < 0.01f &&
            std::abs(call.world.from[1] - 7.0f) < 0.01f)
            ++drawnThere;
    Vexlor::g_Render.GetRecorder().Enable(false);
    Vexlor::g_Render.GetRecorder().Clear();
    EXPECT_GT(drawnThere, 0);
}

TEST_F(SceneNodesTest, MovingPosesShowTheMovingTagsAndSwitchTheTrail)
{
    CCharacter* cha = m_scene->AddCharacter(1);
    ASSERT_NE(cha, nullptr);
    m_scene->SetMainCha(cha->GetID());
    CEffectObj* dust = m_scene->AddEffect(1);
    CEffectObj* other = m_scene->AddEffect(3);
    ASSERT_TRUE(dust && other);
    // Tag 453 is one of the moving tags and tag 3 is not, so the same pose must treat the two
    // effects differently.
    dust->SetTag(453);
    other->SetTag(3);
    for (CEffectObj* e : {dust, other}) {
        // Both start hidden and linked to the character, so a change can only come from the pose.
        e->SetHide(true);
        cha->AddEffectID(e->GetID());
    }
    // Pose 5 is a moving one: it shows the dust and turns the footprints on. Pose 1 below reverses
    // both.
    cha->PlayPose(5, 0, -1, 30, false);
    EXPECT_FALSE(dust->IsHide());
    EXPECT_TRUE(other->IsHide()) << "only the four moving tags follow the poses";
    EXPECT_TRUE(m_scene->GetFootprints()->IsEnabled());
    cha->PlayPose(1, 0, -1, 30, false);
    EXPECT_TRUE(dust->IsHide());
    EXPECT_FALSE(m_scene->GetFootprints()->IsEnabled());
}

TEST_F(SceneNodesTest, AFullLinkListEndsTheFurtherEffectAtOnceWithALine)
{
    CCharacter* cha = m_scene->AddCharacter(1);
    ASSERT_NE(cha, nullptr);
    // Fills the list up to its limit. The IDs merely take up places, so the same 0 serves for
    // each.
    for (int i = cha->GetEffectCnt(); i < CSceneNode::kMaxLinkedIDs; ++i)
        cha->AddEffectID(0);
    const int before = ValidEffects();
    // Sends the creation message by hand with type 5, though the character is of type 1. That
    // record asks for effect 2 at two dummies, and neither finds a place in the full list.
    m_scene->HandleSceneMsg(CGameScene::kMsgChaCreated, cha->GetID(), 5, 0);
    EXPECT_EQ(cha->GetEffectCnt(), CSceneNode::kMaxLinkedIDs);
    EXPECT_EQ(ValidEffects(), before) << "both copies ended at once";
    const std::string line = "node " + std::to_string(cha->GetID()) + " links no more effects, effect 2 ended\n";
    // One line for each dummy's effect, so two.
    EXPECT_EQ(testsupport::CountOf(ReadLogText("ERROR"), line), 2u);
}

TEST_F(SceneNodesTest, AShipIsAddedByItsLook)
{
    stNetChangeChaPart look = SloopLook();
    CCharacter* ship = m_scene->AddShip(look);
    ASSERT_NE(ship, nullptr);
    EXPECT_TRUE(ship->IsValid());
    EXPECT_TRUE(ship->IsBoat());
    EXPECT_EQ(ship->GetLook().sTypeID, 301);
    EXPECT_EQ(ship->GetShipRecord(), GetShipInfo(1));
    EXPECT_EQ(ship->GetPartID(0), 1001) << "the caravel's oak hull";
    EXPECT_EQ(ship->GetPartID(4), 4001) << "the sail rig's canvas sail";
    // The boat is still known here and the character type is not; the next call has it the other
    // way round. Both give null, and the unknown boat is logged to "boat_error".
    look.sTypeID = 999;
    EXPECT_EQ(m_scene->AddShip(look), nullptr);
    EXPECT_EQ(m_scene->AddShip(SloopLook(9)), nullptr) << "an unknown boat";
    EXPECT_NE(ReadLogText("boat_error").find(FormatMessageText(Text(20), 9)), std::string::npos);
}

TEST_F(SceneNodesTest, AShipsRecordBringsItsWakeAndItsHiddenSprayWhichShowsWhileMoving)
{
    CCharacter* ship = m_scene->AddShip(SloopLook());
    ASSERT_NE(ship, nullptr);
    ASSERT_EQ(ship->GetEffectCnt(), 2) << "the sample sloop's record binds effects 97 and 98";
    CEffectObj* wake = m_scene->GetEffect(ship->GetEffectID(0));
    CEffectObj* spray = m_scene->GetEffect(ship->GetEffectID(1));
    EXPECT_EQ(wake->GetTag(), 97);
    EXPECT_EQ(spray->GetTag(), 98);
    EXPECT_FALSE(wake->IsHide());
    EXPECT_TRUE(spray->IsHide()) << "the spray waits for the ship to move";
    // Pose 5 moves the ship, which shows the spray and starts it emitting. Pose 1 stops it, and
    // both effects must stay linked nodes for the next time it sails.
    ship->PlayPose(5, 0, -1, 30, false);
    EXPECT_FALSE(spray->IsHide());
    EXPECT_TRUE(spray->IsEmitted());
    ship->PlayPose(1, 0, -1, 30, false);
    EXPECT_TRUE(wake->IsValid());
    EXPECT_TRUE(spray->IsValid()) << "a stopping ship ends the spray's particles, not its node";
}
