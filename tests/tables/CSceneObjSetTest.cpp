/*
 * Writes small tab-separated tables into a test directory, loads them through the scene-object,
 * effect and shade sets, and checks the records the global getters return. A fake texture provider
 * serves the loads, so picture paths can be compared with the IDs handed out. The provider, its
 * name map and the message table are shared state: the fixture resets the first two before each
 * test, and message texts must be parsed before the records that show them are constructed.
 */
#include "TableTestDir.h"

#include "base/StringSet.h"

#include "tables/CMagicSet.h"
#include "tables/CSceneObjSet.h"
#include "tables/CShadeSet.h"

#include <map>
#include <string>

namespace {

// Hands out texture IDs as the engine's texture set would: one per new name.
std::map<std::string, int> g_textures;
// emplace leaves an existing entry alone, so a name seeded by a test keeps its ID. New names count
// up from 100, as the size is taken before the insertion.
int FakeTextureId(const char* name) { return g_textures.emplace(name, 100 + static_cast<int>(g_textures.size())).first->second; }

class CSceneObjSetTest : public TableTestDir {
protected:
    void SetUp() override
    {
        TableTestDir::SetUp();
        g_textures.clear();
        SetTextureIdProvider(&FakeTextureId);
    }
    void TearDown() override
    {
        // The provider is global and would otherwise stay set after the test.
        SetTextureIdProvider(nullptr);
        TableTestDir::TearDown();
    }

    // One scene-object row of 13 columns with the given type and lists.
    static std::string ObjRow(int id, int type, const char* listA, const char* listB)
    {
        // The last seven cells hold their own column index, so a field read from a neighbouring
        // column shows a wrong number.
        return std::to_string(id) + "\tmodel.lgo\tName\t" + std::to_string(type) + "\t" + listA + "\t" + listB +
               "\t6\t7\t8\t9\t10\t11\t12\n";
    }
};

} // namespace

TEST_F(CSceneObjSetTest, ListsAreReadAsTheTypeAsks)
{
    // The type decides how the two list cells are split. For type 0 the first part of list A is a
    // count: 2,5,7,0.3 gives parts 5 and 7 and a minimum of 0.3, 9,1,2 has two parts left and
    // gives 2, and -4,1 gives 0.
    WriteFile("o.txt", ObjRow(1, 3, "255,128,0", "800,1.5,-1") + ObjRow(2, 0, "2,5,7,0.3", "0") +
                           ObjRow(3, 0, "0", "0") + ObjRow(4, 0, "9,1,2", "0") + ObjRow(5, 4, "1,2,3", "0") +
                           ObjRow(6, 6, "a_very_long_sound", "1200") + ObjRow(7, 0, "-4,1", "0"));
    CSceneObjSet set(0, 10);
    ASSERT_TRUE(set.LoadRawDataInfo("o", false));

    const CSceneObjInfo* light = GetSceneObjInfo(1);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->btPointColor[0], 255);
    EXPECT_EQ(light->btPointColor[1], 128);
    EXPECT_EQ(light->btPointColor[2], 0);
    EXPECT_EQ(light->nRange, 800);
    EXPECT_FLOAT_EQ(light->fLightValue, 1.5f);
    EXPECT_EQ(light->nAnimCtrlID, -1);
    EXPECT_EQ(light->nColumn6, 6);
    EXPECT_EQ(light->bMainLight, 7);
    EXPECT_EQ(light->nLightMode, 8);
    EXPECT_EQ(light->nStype, 9);
    EXPECT_EQ(light->nFlag, 10);
    EXPECT_EQ(light->bAreaAmbient, 11);
    EXPECT_EQ(light->bTint, 12);

    const CSceneObjInfo* fading = GetSceneObjInfo(2);
    ASSERT_EQ(fading->nFadeObjNum, 2);
    EXPECT_EQ(fading->nFadeObjSeq[0], 5);
    EXPECT_EQ(fading->nFadeObjSeq[1], 7);
    EXPECT_FLOAT_EQ(fading->fFadeMin, 0.3f);
    EXPECT_EQ(GetSceneObjInfo(3)->nFadeObjNum, 0);
    EXPECT_EQ(GetSceneObjInfo(3)->fFadeMin, 0.0f);
    EXPECT_EQ(GetSceneObjInfo(4)->nFadeObjNum, 2) << "the count is clamped to the parts the cell holds";
    EXPECT_EQ(GetSceneObjInfo(7)->nFadeObjNum, 0);

    EXPECT_EQ(GetSceneObjInfo(5)->btEnvColor[2], 3);
    // The field keeps 11 characters, and the log line checked below carries the cut text.
    EXPECT_STREQ(GetSceneObjInfo(6)->szEnvSound, "a_very_long");
    EXPECT_EQ(GetSceneObjInfo(6)->nEnvSoundDis, 1200);
    EXPECT_NE(ReadLog("sceneobj").find("Read Enviroment Sound [a_very_long]"), std::string::npos);
    EXPECT_NE(ReadLog("sceneobj").find(
                  "Read SceneObjInfo Model = [model.lgo], Name = [Name], Type = 3, nStype = 9, nFlag = 10"),
              std::string::npos);
}

TEST_F(CSceneObjSetTest, PicturesAreRegisteredFromEitherForm)
{
    WriteFile("o.txt", ObjRow(1, 0, "0", "0"));
    WriteFile("m.txt", "1\tfire.par\tFire\tfirepic\t0\t0\t-1\t-1\t0\t0\t0\t0\n");
    {
        CSceneObjSet objects(0, 10);
        ASSERT_TRUE(objects.LoadRawDataInfo("o", false));
        CMagicSet effects(0, 10);
        ASSERT_TRUE(effects.LoadRawDataInfo("m", false));
        EXPECT_EQ(GetSceneObjInfo(1)->nPhotoTexID, g_textures.at("texture/photo/sceneobj/Name.bmp"));
        EXPECT_EQ(GetMagicInfo(1)->nPhotoTexID, g_textures.at("texture/photo/firepic.bmp"));
    }
    g_textures.clear();
    // The fake's own IDs start at 100, so 42 after the binary load shows that the ID is looked up
    // by name again and not taken from the file.
    g_textures["texture/photo/firepic.bmp"] = 42;
    CMagicSet effects(0, 10);
    ASSERT_TRUE(effects.LoadRawDataInfo("m", true));
    EXPECT_EQ(GetMagicInfo(1)->nPhotoTexID, 42);
}

TEST_F(CSceneObjSetTest, EffectPartListKeepsALoneValueBelowMinusOneWithoutParts)
{
    // A lone value below -1 counts as no parts but is still stored: -2 gives count 0 and first
    // value -2, while -2,-3 is an ordinary list of two. Nine parts are cut to eight.
    const struct {
        const char* cell;
        int count;
        int first;
    } kCases[] = {{"-2", 0, -2}, {"-1", 1, -1}, {"3,4", 2, 3}, {"1,2,3,4,5,6,7,8,9", 8, 1}, {"-2,-3", 2, -2}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.cell);
        WriteFile("m.txt", std::string("1\tfx.par\tFx\tpic\t2\t3\t") + c.cell + "\t-1\t8\t9.5\t10\t11.5\n");
        CMagicSet set(0, 10);
        ASSERT_TRUE(set.LoadRawDataInfo("m", false));
        const CMagicInfo* fx = GetMagicInfo(1);
        EXPECT_EQ(fx->nDummyNum, c.count);
        EXPECT_EQ(fx->nDummy[0], c.first);
        EXPECT_EQ(fx->nModelKind, 2);
        EXPECT_EQ(fx->nModelParam, 3);
        EXPECT_EQ(fx->nDepthSwitch, -1);
        EXPECT_EQ(fx->nColumn8, 8);
        EXPECT_FLOAT_EQ(fx->fColumn9, 9.5f);
        EXPECT_EQ(fx->nSceneObjID, 10);
        EXPECT_FLOAT_EQ(fx->fColumn11, 11.5f);
    }
    EXPECT_NE(ReadLog("magic").find("Read Magic Info Name = [Fx]"), std::string::npos);
}

TEST_F(CSceneObjSetTest, ShadeRowFillsItsTenNumbersInColumnOrder)
{
    // The size is in column 3 and the numbers 1 to 10 follow in columns 4 to 13, so nAlphaMode 5
    // comes from column 8.
    WriteFile("s.txt", "1\tring.tga\tRing\t12\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\n");
    CShadeSet set(0, 10);
    ASSERT_TRUE(set.LoadRawDataInfo("s", false));
    const CShadeInfo* shade = GetShadeInfo(1);
    ASSERT_NE(shade, nullptr);
    EXPECT_FLOAT_EQ(shade->fSize, 12.0f) << "stored as written; the user clamps it";
    EXPECT_EQ(shade->nFlag, 1);
    EXPECT_EQ(shade->nAlphaMode, 5);
    EXPECT_EQ(shade->nAlpha, 9);
    EXPECT_EQ(shade->nNodeValue, 10);
    EXPECT_EQ(shade->nReserved, 0);
    EXPECT_NE(ReadLog("shade").find("Read shade Info Name = [Ring]"), std::string::npos);
}

TEST_F(CSceneObjSetTest, RecordsWithoutOwnNamesShowTheirMessageTableTexts)
{
    // The default constructors below read these entries, so they must be parsed first. The effect
    // texts are cut to 15 characters.
    for (const char* line : {"[351]\t\"Some object\"", "[59]\t\"A very long effect name\"", "[60]\t\"Shade\""})
        ASSERT_EQ(g_StringSet.ParseLine(line), StringSet::LineKind::kEntry);
    EXPECT_STREQ(CSceneObjInfo().szDisplayName, "Some object");
    EXPECT_STREQ(CMagicInfo().szDisplayName, "A very long eff");
    EXPECT_STREQ(CMagicInfo().szPhotoName, "A very long eff");
    EXPECT_EQ(CMagicInfo().nDummy[CMagicInfo::kMaxDummies - 1], -1);
    EXPECT_STREQ(CShadeInfo().szDisplayName, "Shade");
}
