#include "tools/SampleWorld.h"

#include "engine/VLMap.h"
#include "support/SampleGateWorld.h"
#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

TEST(SampleWorld, TheGeneratorMakesGamedataMapsAgainByteForByte)
{
    const fs::path folder = "sample_maps";
    fs::remove_all(folder);
    fs::create_directories(folder);
    ASSERT_TRUE(gixtools::WriteSampleMaps(folder.string()));
    const fs::path shipped = fs::path(GIX_SOURCE_DIR) / "gamedata/map";
    for (const char* name : {"harbor", "reef", "testsea"}) {
        SCOPED_TRACE(name);
        const std::string made = testsupport::ReadFile(folder / (std::string(name) + ".map"));
        ASSERT_FALSE(made.empty());
        EXPECT_TRUE(made == testsupport::ReadFile(shipped / (std::string(name) + ".map")))
            << "run scripts/make-sample-maps.sh after changing the generator";
        const std::string objects = testsupport::ReadFile(folder / (std::string(name) + ".obj"));
        ASSERT_FALSE(objects.empty());
        EXPECT_TRUE(objects == testsupport::ReadFile(shipped / (std::string(name) + ".obj")));
    }
    EXPECT_FALSE(gixtools::WriteSampleMaps("no/such/folder"));
}

namespace {

bool LoadShippedMap(Vexlor::VLMap& map, const std::string& name)
{
    return map.Load((std::string(GIX_SOURCE_DIR) + "/gamedata/map/" + name + ".map").c_str(), 0);
}

// Whether the half-metre cell under the point (centimetres) is blocked.
bool BlockedAt(const Vexlor::VLMap& map, int x, int y) { return map.IsGridBlock(x / 50, y / 50); }

} // namespace

// The map table starts players on these points; they must stand on land.
TEST(SampleWorld, StartPointsOfTheMapTableLieOnLand)
{
    const struct {
        const char* name;
        int x, y;
    } kStarts[] = {{"harbor", 220, 180}, {"reef", 100, 100}};
    for (const auto& s : kStarts) {
        SCOPED_TRACE(s.name);
        Vexlor::VLMap map;
        ASSERT_TRUE(LoadShippedMap(map, s.name));
        ASSERT_NE(map.GetTile(s.x, s.y), nullptr);
        EXPECT_TRUE(map.GetTile(s.x, s.y)->IsLand());
        EXPECT_FALSE(map.IsGridBlock(2 * s.x, 2 * s.y));
    }
}

// The boxes of the harbour's palms and rock are buildings: the ground under
// them is blocked, so nobody walks into them or onto their roofs; the
// lamps, which the town does not draw, block nothing.
TEST(SampleWorld, TheHarboursBuildingsStandOnBlockedGround)
{
    Vexlor::VLMap map;
    ASSERT_TRUE(LoadShippedMap(map, "harbor"));
    const struct {
        const char* where;
        int x, y;
        bool blocked;
    } kPoints[] = {{"the palm beside the start", 21700, 17900, true},
                   {"inside its north-west corner", 21560, 17760, true},
                   {"a step west of it", 21520, 17900, false},
                   {"a step north of it", 21700, 17720, false},
                   {"the rock, turned 30 degrees", 20600, 17400, true},
                   {"south of the rock, outside its box unturned, inside it turned", 20644, 17564, true},
                   {"the lamp by the booth", 22300, 18300, false}};
    for (const auto& p : kPoints) {
        SCOPED_TRACE(p.where);
        EXPECT_EQ(BlockedAt(map, p.x, p.y), p.blocked);
    }
}

// Everyone and everything of the sample world ashore stands where the
// player can walk up to it.
TEST(SampleWorld, WhatStandsAshoreInTheSampleWorldStandsOnFreeGround)
{
    Vexlor::VLMap map;
    ASSERT_TRUE(LoadShippedMap(map, "harbor"));
    const gixgate::GateMap& world = testsupport::SampleWorldFacts().map;
    EXPECT_FALSE(BlockedAt(map, world.x, world.y)) << "the start";
    EXPECT_FALSE(BlockedAt(map, world.shoreX, world.shoreY)) << "the shore";
    for (const gixgate::GateActor& actor : world.others) {
        if (actor.shipParts.empty()) {
            EXPECT_FALSE(BlockedAt(map, actor.x, actor.y)) << actor.name;
        }
    }
    for (const gixgate::GateGroundItem& item : world.groundItems)
        EXPECT_FALSE(BlockedAt(map, item.x, item.y)) << "ground item " << item.worldId;
}
