/*
 * Packs the sample minimap tiles and reads the pack back through CPackFile, then checks that unfit
 * map names are refused, which is read from the "ok" log because the tool returns 0 either way.
 */
#include "support/AppFixture.h"

#include "app/WinMain.h"
#include "base/CPackFile.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string PackText(int id, const char* map) { return FormatMessageText(g_StringSet.GetString(id), map); }

} // namespace

using PackToolTest = AppFixture;

TEST_F(PackToolTest, PacksTheSampleMinimapTiles)
{
    fs::copy(fs::path(GIX_SOURCE_DIR) / "gamedata/texture", "texture", fs::copy_options::recursive);
    ASSERT_EQ(RunPackTool("harbor"), 0);
    EXPECT_NE(ReadLog("ok").find(PackText(188, "harbor")), std::string::npos);

    CPackFile pack;
    ASSERT_TRUE(pack.LoadMiniMap("harbor"));
    // The island's tiles, 3 to 5 both ways.
    EXPECT_EQ(pack.GetGridWidth(), 6);
    EXPECT_EQ(pack.GetGridHeight(), 6);
    // The grid counts from 0, so tiles up to index 5 make it 6 wide, and the places before 3 have
    // no entry.
    EXPECT_EQ(pack.GetGridEntry(2, 5), nullptr);
    const CPackEntry* corner = pack.GetGridEntry(5, 5);
    ASSERT_NE(corner, nullptr);
    const auto bytes = pack.ReadEntry(*corner);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), fs::file_size("texture/minimap/harbor/sm_5_5.bmp"));
    EXPECT_EQ(bytes->front(), 'B');
}

TEST_F(PackToolTest, RefusesMapNamesThatLeaveTheMinimapFolder)
{
    fs::create_directories("texture/minimap");
    fs::create_directories("outside");
    for (const char* map : {"../../outside", "a/b", "..", ""}) {
        SCOPED_TRACE(map);
        ASSERT_EQ(RunPackTool(map), 0);
        EXPECT_NE(ReadLog("ok").find(PackText(189, map)), std::string::npos);
    }
    // From texture/minimap, "../../outside" leads to this folder, which exists beforehand so that
    // a tool following the name would have somewhere to write.
    EXPECT_TRUE(fs::is_empty("outside"));
}
