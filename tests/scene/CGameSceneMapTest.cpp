/*
 * Checks what a scene answers about its ground: blocked cells, tile attributes, heights,
 * visibility and terrain kinds. Each test gets a fresh scene on the written test map "isle" and
 * asks it by position, in centimetres for blocking, in metres for heights and in tile numbers for
 * attributes and kinds. Terrain kinds also need a terrain set in memory, which the last test makes
 * and drops itself.
 */
#include "support/SceneSamples.h"
#include "support/SceneTestDir.h"

#include "engine/VLTableSets.h"
#include "tables/CChaRecordSet.h"
#include "world/CCharacter.h"

using scenetest::MakeDesc;
using scenetest::MakeScene;

namespace {

class SceneMapTest : public SceneTestDir {
protected:
    void SetUp() override
    {
        SceneTestDir::SetUp();
        scenetest::WriteTestMap("isle");
        m_scene = MakeScene(MakeDesc("isle", 1, 0, 0, 0));
        ASSERT_NE(m_scene->GetTerrain(), nullptr);
    }
    void TearDown() override
    {
        // The scene goes before its folder is torn down.
        m_scene.reset();
        SceneTestDir::TearDown();
    }

    std::unique_ptr<CGameScene> m_scene;
};

} // namespace

TEST_F(SceneMapTest, IsBlockByHalfMetreCellThenByTheAreaRuleOfTheCharacter)
{
    CCharacter* cha = m_scene->GetCha(0);
    CChaRecord record;
    cha->SetDefaultChaInfo(&record);
    // The cells are 50 cm wide: x = 149 lies in cell 2, which is blocked, and x = 150 in cell 3,
    // which is free. Away from blocked cells the answer depends on the control type and the sea
    // kind, so (250, 150) stops sea kind 0 but not 1 or 2.
    const struct {
        int ctrlType;
        int8_t seaKind;
        int x;
        int y;
        bool blocked;
    } kCases[] = {
        {1, 0, 0, 0, false},      {1, 0, 120, 120, true},  {1, 0, 149, 100, true},  {1, 0, 150, 100, false},
        {1, 0, 100, 150, false},  {1, 0, 250, 150, true},  {1, 1, 250, 150, false}, {1, 1, 50, 50, true},
        {1, 2, 250, 150, false},  {1, 0, 350, 150, false}, {5, 0, 350, 150, true},  {17, 2, 399, 199, true},
        {5, 0, 50, 50, false},    {1, 0, 450, 150, false}, {1, 1, 450, 150, false},  {1, 0, -60, 0, true},
        {1, 0, 1600, 100, true},  {1, 0, 1599, 1599, false},
    };
    // One character and one record serve all cases; the scene has to read both afresh at every
    // call.
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "ctrl " << c.ctrlType << " sea " << int(c.seaKind) << " at " << c.x
                                        << ", " << c.y);
        cha->SetCtrlType(c.ctrlType);
        record.chSeaKind = c.seaKind;
        EXPECT_EQ(m_scene->IsBlock(cha, c.x, c.y), c.blocked);
    }
    EXPECT_TRUE(m_scene->IsBlock(nullptr, 120, 120)) << "a blocked cell needs no character";
    EXPECT_FALSE(m_scene->IsBlock(nullptr, 250, 150)) << "without a character only the cells count";
}

TEST_F(SceneMapTest, TileAttributesHeightsAndVisibilityComeFromTheMap)
{
    EXPECT_EQ(m_scene->GetTileAttr(0, 0), 0x1);
    EXPECT_EQ(m_scene->GetTileAttr(3, 1), 0x3);
    EXPECT_EQ(m_scene->GetTileAttr(2, 1), 0);
    EXPECT_EQ(m_scene->GetTileAttr(16, 0), 0) << "outside the map";
    EXPECT_FLOAT_EQ(m_scene->GetGridHeight(6.2f, 1.4f), 2.0f);
    EXPECT_FLOAT_EQ(m_scene->GetGridHeight(3.0f, 3.0f), 0.0f);
    EXPECT_TRUE(m_scene->IsPointVisible(1.0f, 1.0f));
    EXPECT_FALSE(m_scene->IsPointVisible(100.0f, 100.0f));
}

TEST_F(SceneMapTest, TerrainKindIsTheRecordOfTheTilesTerrain)
{
    testsupport::WriteFile("TerrainInfo.txt", "0\tsea\tsea.bmp\t0,0,255\t0\n1\tsand\tsand.bmp\t200,200,0\t1\n");
    {
        // The inner block ends the set's life before the last check.
        Vexlor::VLTerrainSet set;
        ASSERT_TRUE(set.Load("TerrainInfo"));
        EXPECT_EQ(m_scene->GetTerrainKind(0, 0), 1);
        EXPECT_EQ(m_scene->GetTerrainKind(6, 1), 1);
        // Tile 5 lies on a terrain number the table does not list, and 0 is the answer, as it is
        // outside the map.
        EXPECT_EQ(m_scene->GetTerrainKind(5, 1), 0) << "no record for the tile's terrain";
        EXPECT_EQ(m_scene->GetTerrainKind(-1, 0), 0);
        EXPECT_EQ(m_scene->GetTerrainKind(16, 3), 0);
    }
    // The set made last is gone: the engine has no terrain set to ask (the
    // game tables' own, kept until the process ends, was made before it).
    EXPECT_EQ(m_scene->GetTerrainKind(0, 0), 0) << "no terrain table";
}
