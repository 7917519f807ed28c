/*
 * Packs small folders made on the spot, reads the packs back and compares bytes, tile cells and
 * textures with what went in. A writer object calls Pack; mostly a second object then opens the
 * result with Open, LoadMiniMap or Attach, so that nothing held by the writer can hide a fault in
 * the file. The helpers U32 and Name spell the header by hand, independent of the class under
 * test. Paths are relative to the fixture's working folder, which must exist before a test body
 * runs. The later tests feed in failing, cut, altered and invented packs and expect a refusal or
 * bounded reads.
 */
#include "base/CPackFile.h"

#include "support/DamagedCopies.h"
#include "support/Pictures.h"
#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <tuple>

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::ScopedWorkDir;
using testsupport::WriteFile;

namespace {

// Lowest byte first, whatever the byte order of the machine: 58 gives 3A 00 00 00.
std::string U32(uint32_t v)
{
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
}

// One length byte, then the characters without a terminator, so a name can hold at most 255 bytes.
std::string Name(const std::string& name) { return static_cast<char>(name.size()) + name; }

// The two-tile folder "m" and the pack it gives.
std::string MakeTwoTileExample()
{
    WriteFile("m/sm_0_0.bmp", std::string(10, 'a'));
    WriteFile("m/sm_1_0.bmp", std::string(20, 'b'));
    // The first offset is the header's size: 2 bytes for the root name, 8 for the two counts, and
    // twice 19 for an entry (11 for the name, 8 for offset and size), together 48. The second tile
    // follows ten bytes later, at 58.
    return Name("m") + U32(2) + U32(0) + Name("sm_0_0.bmp") + U32(48) + U32(10) + Name("sm_1_0.bmp") + U32(58) +
        U32(20) + std::string(10, 'a') + std::string(20, 'b');
}

// Names directly inside the folder, subfolders included. The set makes the comparison independent
// of the order in which the directory is walked, which is unspecified.
std::set<std::string> FilesIn(const std::string& dir)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

std::string Text(std::span<const uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }

// Column first, then row.
std::string Tile(int x, int y) { return "sm_" + std::to_string(x) + "_" + std::to_string(y) + ".bmp"; }

} // namespace

class CPackFileTest : public ::testing::Test {
protected:
    // Built anew for each test, so files left by one test can't reach the next.
    ScopedWorkDir m_dir;
};

TEST_F(CPackFileTest, WritesTheTwoTileExampleByteForByte)
{
    const std::string expected = MakeTwoTileExample();
    CPackFile pack;
    ASSERT_TRUE(pack.Pack("m", "out.pk", "*.bmp"));
    EXPECT_EQ(ReadFile("out.pk"), expected);
    EXPECT_EQ(pack.GetRoot().files.at(1).offset, 58u) << "the tree keeps the absolute offsets";
    EXPECT_EQ(pack.GetPattern(), "*.bmp");
    EXPECT_EQ(FilesIn("."), (std::set<std::string>{"m", "out.pk"})) << "no temporary file is left";
    EXPECT_EQ(FilesIn("m"), (std::set<std::string>{"sm_0_0.bmp", "sm_1_0.bmp"}));
}

TEST_F(CPackFileTest, ListsFoldersSortedWithoutCaseAndKeepsEmptyMatchingFolders)
{
    // Plain byte order would put B.bmp before a.bmp; the expected header has a.bmp first.
    WriteFile("src/B.bmp", "bb");
    WriteFile("src/a.bmp", "a");
    WriteFile("src/c.txt", "not packed");
    // A folder is matched by its own name: empty.bmp is kept though nothing is in it, while other
    // is dropped together with its matching x.bmp.
    fs::create_directories("src/empty.bmp");
    WriteFile("src/other/x.bmp", "folder name does not match");
    WriteFile("src/sub.bmp/d.bmp", "dd");
    // A link to nothing is listed by the directory but can't be opened; it gets an entry of size
    // 0.
    fs::create_symlink("missing-target", "src/gone.bmp");
    CPackFile pack;
    // The upper-case pattern must still match the lower-case names.
    ASSERT_TRUE(pack.Pack("src", "src.pk", "*.BMP"));

    // The counts are 3 files and 2 folders. Folder names carry the whole path with backslashes,
    // file names stand alone. The offsets are 0 for now, since the header's size is only known
    // once it is built.
    const std::string expected = Name("src") + U32(3) + U32(2) + Name("a.bmp") + U32(0) + U32(1) + Name("B.bmp") +
        U32(0) + U32(2) + Name("gone.bmp") + U32(0) + U32(0) + Name("src\\empty.bmp") + U32(0) + U32(0) +
        Name("src\\sub.bmp") + U32(1) + U32(0) + Name("d.bmp") + U32(0) + U32(2) + "abbdd";
    std::string bytes = expected;
    // Patch in the absolute offsets: the header is everything before "abbdd".
    const uint32_t header = static_cast<uint32_t>(expected.size() - 5);
    // Searches with the length byte in front, so the tail of a longer name can't match, then
    // overwrites the four offset bytes right behind the name.
    const auto patch = [&](const std::string& name, uint32_t offset) {
        const size_t at = bytes.find(Name(name)) + 1 + name.size();
        bytes.replace(at, 4, U32(header + offset));
    };
    patch("a.bmp", 0);
    patch("B.bmp", 1);
    // Both offsets are 3: a takes byte 0, B bytes 1 and 2, and gone.bmp has no bytes, so d.bmp
    // starts at the same place.
    patch("gone.bmp", 3);
    patch("d.bmp", 3);
    EXPECT_EQ(ReadFile("src.pk"), bytes) << "an unreadable file is packed empty";

    CPackFile reader;
    ASSERT_TRUE(reader.Open("src.pk"));
    const CPackDir& root = reader.GetRoot();
    ASSERT_EQ(root.dirs.size(), 2u);
    EXPECT_EQ(root.dirs[0].nFileCount, 0u);
    EXPECT_EQ(root.dirs[0].nDirCount, 0u);
    const auto tile = reader.ReadEntry(root.dirs[1].files.at(0));
    ASSERT_TRUE(tile);
    EXPECT_EQ(Text(*tile), "dd");
}

TEST_F(CPackFileTest, TilesRoundTripThroughTheMinimapPack)
{
    const std::string folder = "texture/minimap/bay";
    // Length and letter both differ from tile to tile, so a mixed-up cell shows: tile (2, 1) is 21
    // times 'F'.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            WriteFile(folder + "/" + Tile(x, y), std::string(16 + x + 3 * y, static_cast<char>('A' + x + 3 * y)));
    // The pattern takes these two into the pack, but they must not get a cell. If the second one
    // counted, the grid would be 2001 columns wide instead of 3.
    WriteFile(folder + "/sm_x_1.bmp", "no numbers");
    WriteFile(folder + "/sm_2000_1.bmp", "beyond the grid");
    CPackFile writer;
    ASSERT_TRUE(writer.Pack("texture\\minimap\\bay", "texture\\minimap\\bay\\bay.pk", "*.bmp"));
    EXPECT_EQ(FilesIn(folder).size(), 9u) << "eight tiles and the pack, no temporary file";

    CPackFile pack;
    // Only the map's name is given; the pack is found as bay.pk in the folder of that name below
    // texture/minimap.
    ASSERT_TRUE(pack.LoadMiniMap("bay"));
    EXPECT_EQ(pack.GetRoot().name, "texture\\minimap\\bay");
    EXPECT_EQ(pack.GetGridWidth(), 3);
    EXPECT_EQ(pack.GetGridHeight(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            SCOPED_TRACE(Tile(x, y));
            const CPackEntry* entry = pack.GetGridEntry(x, y);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->name, Tile(x, y));
            const auto bytes = pack.ReadEntry(*entry);
            ASSERT_TRUE(bytes);
            EXPECT_EQ(Text(*bytes), ReadFile(folder + "/" + Tile(x, y)));
        }
    // The first column and row past the 3 by 2 grid, then a negative column: each gives null
    // instead of a neighbouring cell.
    EXPECT_EQ(pack.GetGridEntry(3, 0), nullptr);
    EXPECT_EQ(pack.GetGridEntry(0, 2), nullptr);
    EXPECT_EQ(pack.GetGridEntry(-1, 0), nullptr);
}

TEST_F(CPackFileTest, MinimapTilesBecomeTexturesThroughTheTextureDescription)
{
    // The highest numbers, 2 and 1, make a grid of 3 by 2 in which (1, 0) has no tile. Tile (1, 1)
    // does have an entry, but its bytes are no picture.
    WriteFile("texture/minimap/cove/sm_0_0.bmp", testsupport::MakeBmp(4, 4, 0x336699));
    WriteFile("texture/minimap/cove/sm_2_1.bmp", testsupport::MakeBmp(8, 8, 0x996633));
    WriteFile("texture/minimap/cove/sm_1_1.bmp", "not a picture");
    CPackFile writer;
    ASSERT_TRUE(writer.Pack("texture\\minimap\\cove", "texture\\minimap\\cove\\cove.pk", "*.bmp"));
    CPackFile pack;
    ASSERT_TRUE(pack.LoadMiniMap("cove"));

    EXPECT_TRUE(pack.HasMiniMapTile(0, 0));
    EXPECT_TRUE(pack.HasMiniMapTile(2, 1));
    EXPECT_FALSE(pack.HasMiniMapTile(1, 0));
    EXPECT_FALSE(pack.HasMiniMapTile(3, 0)) << "past the grid's width";
    EXPECT_FALSE(pack.HasMiniMapTile(0, 2)) << "past its height";

    // Tiles of two sizes one after the other, then the first again.
    for (const auto& [x, y, side] : {std::tuple{2, 1, 8}, std::tuple{0, 0, 4}, std::tuple{2, 1, 8}}) {
        // Going from 8 to 4 and back to 8 shows that the size of one tile doesn't carry over to
        // the next.
        SCOPED_TRACE(x);
        Vexlor::lwTexPtr texture;
        pack.LoadMiniMapTile(&texture, x, y);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->GetName(), Tile(x, y));
        EXPECT_EQ(texture->GetFormat(), D3DFMT_A4R4G4B4);
        EXPECT_EQ(texture->GetTexels().GetWidth(), side);
    }
    Vexlor::lwTexPtr texture;
    // The first two fail when the cell is looked up, the last only when its bytes are decoded.
    for (const auto& [x, y] : {std::pair{1, 0}, std::pair{5, 5}, std::pair{1, 1}}) {
        pack.LoadMiniMapTile(&texture, x, y);
        EXPECT_FALSE(texture) << "an empty cell, a cell outside the grid and a broken picture give none";
    }
}

TEST_F(CPackFileTest, APackTooLargeToHoldIsReadTileByTile)
{
    // Two tiles of this size exceed the limit whether it is even or odd: a limit of 7 gives 4 + 4
    // = 8, a limit of 8 gives 5 + 5 = 10.
    const size_t half = CPackFile::kMaxInMemory / 2 + 1;
    WriteFile("big/sm_0_0.bmp", std::string(half, 'x'));
    WriteFile("big/sm_1_0.bmp", std::string(half, 'y'));
    CPackFile writer;
    ASSERT_TRUE(writer.Pack("big", "big.pk", "*.bmp"));
    CPackFile pack;
    ASSERT_TRUE(pack.Open("big.pk"));
    // After a plain Open the grid is built by this call; the tests that use LoadMiniMap look up
    // cells without it.
    pack.BuildTileGrid();
    for (const auto& [x, fill] : {std::pair{0, 'x'}, std::pair{1, 'y'}}) {
        const auto bytes = pack.ReadEntry(*pack.GetGridEntry(x, 0));
        ASSERT_TRUE(bytes);
        EXPECT_EQ(Text(*bytes), std::string(half, fill));
    }
}

TEST_F(CPackFileTest, ParsesTileNumbersAndRefusesOtherNames)
{
    // Prefix and extension are free, as xy_3_4.png shows, but both numbers must be plain digits
    // and a dot must follow the second. 3000000000 is refused because it doesn't fit an int.
    const struct {
        const char* name;
        bool ok;
        int x, y;
    } kCases[] = {
        {"sm_12_7.bmp", true, 12, 7},   {"sm_0_0.bmp", true, 0, 0},       {"xy_3_4.png", true, 3, 4},
        {"sm_a_1.bmp", false, 0, 0},    {"sm__1.bmp", false, 0, 0},       {"sm_1_2", false, 0, 0},
        {"sm_-1_2.bmp", false, 0, 0},   {"sm_1_-2.bmp", false, 0, 0},     {"sm_3000000000_1.bmp", false, 0, 0},
        {"sm_", false, 0, 0},           {"", false, 0, 0},                {"sm_1 _2.bmp", false, 0, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Start values that no accepted name yields, so a result of 0 must have been written by
        // the call.
        int x = -5;
        int y = -5;
        ASSERT_EQ(CPackFile::ParseTileName(c.name, x, y), c.ok);
        if (c.ok) {
            EXPECT_EQ(x, c.x);
            EXPECT_EQ(y, c.y);
        }
    }
    int x = 0;
    int y = 0;
    EXPECT_FALSE(CPackFile::ParseTileName(nullptr, x, y));
}

TEST_F(CPackFileTest, ARootWithoutFilesGivesOneEmptyCell)
{
    WriteFile("texture/minimap/deep/sub/sm_1_1.bmp", "in a subfolder: not a tile");
    CPackFile writer;
    ASSERT_TRUE(writer.Pack("texture\\minimap\\deep", "texture\\minimap\\deep\\deep.pk", "*"));
    CPackFile pack;
    ASSERT_TRUE(pack.LoadMiniMap("deep"));
    EXPECT_EQ(pack.GetGridWidth(), 1);
    EXPECT_EQ(pack.GetGridHeight(), 1);
    EXPECT_EQ(pack.GetGridEntry(0, 0), nullptr);
}

TEST_F(CPackFileTest, FailuresLeaveNoOutputAndNoTemporaryFile)
{
    // Called only for the folder it writes; the expected bytes aren't needed.
    MakeTwoTileExample();
    CPackFile pack;
    EXPECT_FALSE(pack.Pack("m", "no/such/folder/out.pk", "*.bmp")) << "output folder missing";
    // Pack must not create the missing output folders either.
    EXPECT_FALSE(fs::exists("no"));

    std::string longPath = "m";
    // Each round adds 19 characters. With a limit of 255 the length goes from 248 to 267 and
    // stops, too long for the single length byte of a name.
    while (longPath.size() <= CPackFile::kMaxNameLength)
        longPath += "/nested_folder_name";
    WriteFile(longPath + "/sm_0_0.bmp", "x");
    EXPECT_FALSE(pack.Pack("m", "long.pk", "*")) << "a folder path past 255 bytes";
    EXPECT_FALSE(fs::exists("long.pk"));

    EXPECT_TRUE(pack.Pack("m", "none.pk", "*.png")) << "nothing to pack is no failure";
    EXPECT_FALSE(fs::exists("none.pk"));
    std::set<std::string> left = FilesIn(".");
    // A log folder, if there is one, is not output of Pack; erasing a name that isn't in the set
    // does nothing.
    left.erase("log");
    EXPECT_EQ(left, std::set<std::string>{"m"}) << "only the source folder remains";

    EXPECT_FALSE(pack.Open("missing.pk"));
    EXPECT_FALSE(pack.LoadMiniMap("missing"));
    // Both opens before this failed, so there is no pack to read the entry from.
    EXPECT_FALSE(pack.ReadEntry(CPackEntry{"x", 0, 1}));
}

TEST_F(CPackFileTest, DamagedPacksAreRefusedOrReadSafely)
{
    // One file in the root and one in a subfolder, so the damage also reaches the header of a
    // nested folder.
    WriteFile("d/sm_0_0.bmp", "tile zero");
    WriteFile("d/sub/sm_1_0.bmp", "tile one");
    CPackFile writer;
    ASSERT_TRUE(writer.Pack("d", "d.pk", "*"));
    const std::string valid = ReadFile("d.pk");
    ASSERT_FALSE(valid.empty());

    size_t cutsRefused = 0;
    size_t cuts = 0;
    // Tells whether the damaged pack was accepted. If it was, its entries are read as well,
    // because a header that passes must not point outside the file.
    const auto check = [&](std::string_view bytes) {
        // A stream over the damaged copy itself, so a read past its end shows.
        FILE* stream = ::fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
        CPackFile pack;
        if (!stream || !pack.Attach(stream))
            return false;
        // Run on damaged names too, which may now hold other tile numbers or none.
        pack.BuildTileGrid();
        for (const CPackEntry& e : pack.GetRoot().files)
            EXPECT_TRUE(pack.ReadEntry(e)) << "every entry the header passed lies inside the file";
        // One level is enough, as the valid pack nests no deeper.
        for (const CPackDir& d : pack.GetRoot().dirs)
            for (const CPackEntry& e : d.files)
                EXPECT_TRUE(pack.ReadEntry(e));
        return true;
    };
    testsupport::ForEachCut(valid, [&](std::string_view bytes) {
        ++cuts;
        cutsRefused += !check(bytes);
    });
    // The cuts include the uncut file once, hence one less than their number.
    EXPECT_EQ(cutsRefused, cuts - 1) << "only the whole file passes";
    // The result is dropped on purpose: a flip in a tile's data or name can leave a pack that is
    // still well formed. Only the reads inside check matter.
    testsupport::ForEachFlip(valid, [&](std::string_view bytes) { (void)check(bytes); });
}

TEST_F(CPackFileTest, HostileCountsAndDeepNestingAreRefused)
{
    // In the offset case the sum 0xfffffff0 + 0x20 wraps to 0x10 in 32 bits, which would seem to
    // lie inside the 20-byte file. The bounds check must therefore not add in 32 bits.
    const struct {
        const char* what;
        std::string bytes;
    } kCases[] = {
        {"huge file count", Name("r") + U32(0xffffffff) + U32(0)},
        {"huge folder count", Name("r") + U32(0) + U32(0x10000000)},
        {"offset past the end", Name("r") + U32(1) + U32(0) + Name("a") + U32(0xfffffff0) + U32(0x20)},
        {"size past the end", Name("r") + U32(1) + U32(0) + Name("a") + U32(0) + U32(1000)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        WriteFile("hostile.pk", c.bytes);
        CPackFile pack;
        EXPECT_FALSE(pack.Open("hostile.pk"));
        // A refused pack leaves no open file behind in the object.
        EXPECT_EQ(pack.GetFile(), nullptr);
    }
    std::string nested;
    // Each round is a folder without files and with one subfolder, and the last header closes the
    // chain. The counts are truthful and the file is complete, so only the depth limit can refuse
    // it.
    for (int i = 0; i <= CPackFile::kMaxDepth + 1; ++i)
        nested += Name("n") + U32(0) + U32(1);
    nested += Name("n") + U32(0) + U32(0);
    WriteFile("nested.pk", nested);
    CPackFile pack;
    EXPECT_FALSE(pack.Open("nested.pk"));
}
