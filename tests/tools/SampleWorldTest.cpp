#include "tools/SampleWorld.h"

#include "engine/VLMap.h"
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
        ASSERT_TRUE(map.Load((std::string(GIX_SOURCE_DIR) + "/gamedata/map/" + s.name + ".map").c_str(), 0));
        ASSERT_NE(map.GetTile(s.x, s.y), nullptr);
        EXPECT_TRUE(map.GetTile(s.x, s.y)->IsLand());
        EXPECT_FALSE(map.IsGridBlock(2 * s.x, 2 * s.y));
    }
}
