/*
 * Runs the conversion of text tables to binary and the ordinary table load on a copy of the sample
 * tables, then checks the records, the logs and the files left behind. The usual path is
 * RunTableBinMode, ReleaseGameTables, setting g_bBinaryTable and then LoadGameTables, so that the
 * second load reads what the first run wrote. The table sets, the binary flag and the server group
 * are global, and some sets outlive a release. The tests therefore also look in the logs to see
 * which form a table was read from.
 */
#include "TableTestDir.h"

#include <algorithm>

#include "base/GameConfig.h"
#include "base/StringSet.h"
#include "engine/VLTableSets.h"
#include "tables/CAreaSet.h"
#include "tables/CChaCreateSet.h"
#include "tables/CChaRecordSet.h"
#include "tables/CChatIconSet.h"
#include "tables/CEffParamSet.h"
#include "tables/CElfSkillSet.h"
#include "tables/CEventRecordSet.h"
#include "tables/CEventSoundSet.h"
#include "tables/CForgeRecordSet.h"
#include "tables/CGroupParamSet.h"
#include "tables/CHairRecordSet.h"
#include "tables/CItemPreSet.h"
#include "tables/CItemRecordSet.h"
#include "tables/CItemRefineEffectSet.h"
#include "tables/CItemRefineSet.h"
#include "tables/CItemTypeSet.h"
#include "tables/CMagicSet.h"
#include "tables/CMapSet.h"
#include "tables/CMusicSet.h"
#include "tables/CNotifySet.h"
#include "tables/CPoseSet.h"
#include "tables/CSceneObjSet.h"
#include "tables/CServerSet.h"
#include "tables/CShadeSet.h"
#include "tables/CSkillRecord.h"
#include "tables/CSkillStateRecord.h"
#include "tables/CStoneSet.h"
#include "tables/GameTables.h"
#include "tables/ServerGroup.h"
#include "tables/TableBinMode.h"
#include "tables/VLTexSet.h"
#include "tables/xShipSet.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Works on a copy of the project's sample tables.
class GameTablesTest : public TableTestDir {
protected:
    void SetUp() override
    {
        TableTestDir::SetUp();
        fs::copy(fs::path(GIX_SOURCE_DIR) / "gamedata" / "scripts", "scripts", fs::copy_options::recursive);
        // With the copied binary forms gone, a .bin file seen later in a test was written by that
        // test's own conversion.
        for (const fs::directory_entry& entry : fs::directory_iterator("scripts/table"))
            if (entry.path().extension() == ".bin")
                fs::remove(entry.path());
        g_StringSet.Load(StringSet::kBinPath, StringSet::kTxtPath);
    }
    void TearDown() override
    {
        // The sets and the server group are global state, so without this the next test in the
        // process would start with the tables and the group of this one.
        ReleaseGameTables();
        SetServerGroup(0);
        TableTestDir::TearDown();
    }

    // The game tables' text forms; the engine's own two tables, which it
    // reads in text form only, are left out.
    static std::vector<fs::path> TextTables()
    {
        std::vector<fs::path> tables;
        for (const fs::directory_entry& entry : fs::directory_iterator("scripts/table")) {
            const fs::path stem = entry.path().stem();
            if (entry.path().extension() == ".txt" && stem != "TerrainInfo" && stem != "ResourceInfo")
                tables.push_back(entry.path());
        }
        return tables;
    }
};

} // namespace

TEST_F(GameTablesTest, TableBinConvertsEveryTextTableThenANormalStartReadsThem)
{
    EXPECT_EQ(RunTableBinMode(), 0);
    // The conversion works from the text forms and leaves the flag false, so a test that wants the
    // binary forms has to set it before its own load.
    EXPECT_FALSE(g_bBinaryTable);
    for (const fs::path& txt : TextTables()) {
        SCOPED_TRACE(txt.string());
        EXPECT_TRUE(fs::exists(fs::path(txt).replace_extension(".bin")));
    }
    EXPECT_EQ(ReadLog("error"), "");
    EXPECT_TRUE(fs::exists(StringSet::kBinPath));
    const std::string boxes = ReadLog("msgbox");
    EXPECT_NE(boxes.find(std::string("[Info] ") + g_StringSet.GetString(193)), std::string::npos);
    // If string 193 were empty, the search above would be satisfied by the "[Info] " of some other
    // box.
    EXPECT_STRNE(g_StringSet.GetString(193), "");
    EXPECT_NE(ReadLog("region").find("Reading region [Local], [servers on this machine]"), std::string::npos);
    // Ends the conversion's sets before the second load. Some sets survive a release, so records
    // alone would not prove a binary read; the log check further down does.
    ReleaseGameTables();

    g_bBinaryTable = true;
    ASSERT_TRUE(LoadGameTables());
    EXPECT_STREQ(GetMapInfo(1)->szDataName, "harbor");
    EXPECT_EQ(GetMusicInfo(3)->nType, 1);
    EXPECT_STREQ(GetSkillRecordInfo(1)->szName, "Slash");
    EXPECT_EQ(GetSkillStateRecordInfo(99)->sShowIndex, 2);
    EXPECT_STREQ(GetItemRecordInfo(1)->szName, "Short Sword");
    EXPECT_EQ(GetChaRecordInfo(301)->chType, CChaRecord::kModelShip);
    EXPECT_EQ(ReadLog("iteminfoerror"), "");
    int32_t shipModels[kShipLookSlots];
    // The three numbers choose the parts of one ship, and the call fills shipModels with a model
    // for each look slot. The first slot and slot 5 are compared with the sample rows.
    ASSERT_NE(AssembleShipLook(1, 2, 3, shipModels), nullptr) << "the sample tables assemble one ship";
    EXPECT_EQ(shipModels[0], 1001);
    EXPECT_EQ(shipModels[5], 5001);
    ASSERT_NE(CServerSet::I(), nullptr);
    EXPECT_GE(CServerSet::I()->GetRegionServerCnt(0), 1);

    // Every row of the load order, in order, each with a record of its sample table.
    const struct {
        const char* row;
        // A lambda without captures converts to this plain pointer. Row 30 has a null one, and the
        // loop then checks its log line alone.
        bool (*found)();
    } kRows[] = {
        {"1 CSceneObjSet", [] { return CSceneObjSet::Find(1) != nullptr; }},
        {"2 CMagicSet", [] { return CMagicSet::Find(1) != nullptr; }},
        {"3 CShadeSet", [] { return CShadeSet::Find(1) != nullptr; }},
        {"4 CEventSoundSet", [] { return CEventSoundSet::Find(1) != nullptr; }},
        {"5 CMusicSet", [] { return CMusicSet::Find(1) != nullptr; }},
        {"6 CPoseSet", [] { return CPoseSet::Find(1) != nullptr; }},
        {"7 CChaCreateSet", [] { return CChaCreateSet::Find(1) != nullptr; }},
        {"8 CSkillRecordSet", [] { return CSkillRecordSet::Find(1) != nullptr; }},
        {"9 CMapSet", [] { return CMapSet::Find(1) != nullptr; }},
        {"10 CChaRecordSet", [] { return CChaRecordSet::Find(1) != nullptr; }},
        {"11 CItemRecordSet", [] { return CItemRecordSet::Find(1) != nullptr; }},
        {"12 CEventRecordSet", [] { return CEventRecordSet::Find(1) != nullptr; }},
        {"13 CAreaSet", [] { return CAreaSet::Find(0) != nullptr; }},
        {"14 CServerSet", [] { return CServerSet::Find(0) != nullptr; }},
        {"15 CNotifySet", [] { return CNotifySet::Find(1) != nullptr; }},
        {"16 CSkillStateRecordSet", [] { return CSkillStateRecordSet::Find(1) != nullptr; }},
        {"17 CChatIconSet", [] { return CChatIconSet::Find(1) != nullptr; }},
        {"18 CItemTypeSet", [] { return CItemTypeSet::Find(1) != nullptr; }},
        {"19 CItemPreSet", [] { return CItemPreSet::Find(0) != nullptr; }},
        {"20 CForgeRecordSet", [] { return CForgeRecordSet::Find(1) != nullptr; }},
        {"21 xShipSet", [] { return xShipSet::Find(1) != nullptr; }},
        {"22 xShipPartSet", [] { return xShipPartSet::Find(1) != nullptr; }},
        {"23 CHairRecordSet", [] { return CHairRecordSet::Find(1) != nullptr; }},
        {"24 VLTerrainSet", [] { return Vexlor::VLTerrainSet::I() && Vexlor::VLTerrainSet::I()->GetInfo(0); }},
        {"25 CEff_ParamSet", [] { return GetEffParamInfo(0) != nullptr; }},
        {"26 CGroup_ParamSet", [] { return GetGroupParamInfo(0) != nullptr; }},
        {"27 CItemRefineSet", [] { return CItemRefineSet::Find(1) != nullptr; }},
        {"28 CItemRefineEffectSet", [] { return CItemRefineEffectSet::Find(1) != nullptr; }},
        {"29 CStoneSet", [] { return CStoneSet::Find(1) != nullptr; }},
        {"30 VLResourceSet", nullptr},
        {"31 CElfSkillSet", [] { return GetElfSkillInfo(10, 1) != nullptr; }},
    };
    const std::string log = ReadLog("table");
    // The log holds the conversion's lines as well as those of the binary load. Going back from
    // the first "from bin" to the line break before it starts the search at that whole line, which
    // should be row 1.
    const size_t binPart = log.rfind("\n", log.find("from bin"));
    ASSERT_NE(binPart, std::string::npos);
    size_t previous = binPart;
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.row);
        // Searching onward from the previous hit proves the order, because a set that was loaded
        // too early is not found again. The " [" after the name keeps a longer name with the same
        // beginning from matching.
        const size_t at = log.find(std::string("LoadRawDataSets ") + row.row + " [", previous);
        ASSERT_NE(at, std::string::npos) << "in the load order";
        // The engine reads its own sets from the text form alone.
        const bool engineSet = std::string_view(row.row).find(" VL") != std::string_view::npos;
        const std::string_view loaded = engineSet ? " from txt: loaded\n" : " from bin: loaded\n";
        // Compares what follows the closing bracket up to the line break, so a line that ends in
        // anything but "loaded" fails.
        EXPECT_EQ(log.compare(log.find(']', at) + 1, loaded.size(), loaded), 0);
        if (row.found) {
            EXPECT_TRUE(row.found());
        }
        previous = at;
    }
}

TEST_F(GameTablesTest, ConversionCarriesEarlierServersIntoLaterServerTables)
{
    // Row 1 is in the first two tables with different names, and row 2 is in the third alone.
    // After conversion the second binary table should hold OnlyFirst and Second, and the third
    // those two and Third. Group 7 reads the first table, where row 1 is still Replaced.
    WriteFile("scripts/table/ServerSet.txt", "0\tOnlyFirst\tLocal\t1.1.1.1\t0\t0\t0\t0\n"
                                             "1\tReplaced\tLocal\t1.1.1.1\t0\t0\t0\t0\n");
    WriteFile("scripts/table/ServerSet2.txt", "1\tSecond\tLocal\t2.2.2.2\t0\t0\t0\t0\n");
    WriteFile("scripts/table/ServerSet3.txt", "2\tThird\tTest\t3.3.3.3\t0\t0\t0\t0\n");
    RunTableBinMode();
    ReleaseGameTables();

    g_bBinaryTable = true;
    for (const int group : {1001, 1002, 7}) {
        SCOPED_TRACE(group);
        // The group decides which server table is read, so it has to be set before the load.
        SetServerGroup(group);
        LoadGameTables();
        ASSERT_NE(GetServerInfo(0), nullptr);
        EXPECT_STREQ(GetServerInfo(0)->szDataName, "OnlyFirst");
        EXPECT_STREQ(GetServerInfo(1)->szDataName, group == 7 ? "Replaced" : "Second");
        EXPECT_EQ(GetServerInfo(2) != nullptr, group == 1002);
        EXPECT_NE(ReadLog("table").find("server group " + std::to_string(group) + " reads [" +
                                        GetServerTableName() + "]"),
                  std::string::npos);
        ReleaseGameTables();
    }
}

TEST_F(GameTablesTest, TableBinNamesEachBadTableAndRowEndsWithFailureAndKeepsTheOldBinaryForm)
{
    ASSERT_EQ(RunTableBinMode(), 0);
    ReleaseGameTables();
    const std::string items = ReadFile("scripts/table/iteminfo.txt");
    const std::string oldBinary = ReadFile("scripts/table/iteminfo.bin");
    // Starting the search at size - 2 steps over the file's final line break and finds the one
    // before the last row. The part of that row from its first tab on is then joined to a bad ID,
    // so the ID is the row's one fault.
    const std::string lastRow = items.substr(items.rfind('\n', items.size() - 2) + 1);
    const std::string rowRest = lastRow.substr(lastRow.find('\t'));
    const std::string addedLine =
        "scripts/table/iteminfo.txt line " + std::to_string(std::count(items.begin(), items.end(), '\n') + 1);
    // The faults are an ID that is no number, an ID one past the highest allowed 5999, and a row
    // cut to 4 columns.
    const struct {
        std::string added;
        std::string named;
    } kCases[] = {
        {"abc" + rowRest, addedLine + ": the ID [abc] is not a whole number"},
        {"6000" + rowRest, addedLine + ": the ID 6000 is outside 0..5999"},
        {"5003\tShort row\tgem01\t0\n", addedLine + " (ID [5003]) has 4 columns"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.named);
        // Written from the original text each time, so the faults do not pile up and exactly one
        // failure is expected per case.
        WriteFile("scripts/table/iteminfo.txt", items + c.added);
        // Has to start before the conversion runs, and GetCapturedStderr below ends it, so the two
        // calls must stay paired in each pass.
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunTableBinMode(), kTableBinFailedExitCode);
        const std::string printed = testing::internal::GetCapturedStderr();
        ReleaseGameTables();
        // The failure list is read after the release and must still be there. A size of 1 in every
        // pass also shows that a new run does not add to the failures of the last one.
        ASSERT_EQ(GameTableFailures().size(), 1u);
        EXPECT_NE(GameTableFailures()[0].text.find(c.named), std::string::npos) << GameTableFailures()[0].text;
        EXPECT_FALSE(GameTableFailures()[0].missing);
        EXPECT_NE(printed.find("gix table_bin: " + c.named), std::string::npos) << printed;
        EXPECT_NE(printed.find("1 table(s) not converted"), std::string::npos) << printed;
        EXPECT_EQ(ReadFile("scripts/table/iteminfo.bin"), oldBinary) << "the old binary form stays";
        const std::string done = std::string("[Info] ") + g_StringSet.GetString(193);
        const std::string boxes = ReadLog("msgbox");
        // The box log spans all runs of this test. The first and last place of the text are the
        // same when it occurs once, which is the run before the loop.
        EXPECT_EQ(boxes.find(done), boxes.rfind(done)) << "only the first, whole conversion reports completion";
    }
}

TEST_F(GameTablesTest, MissingBinaryTableLeavesItsSetEmptyAndTheRestLoads)
{
    RunTableBinMode();
    ReleaseGameTables();
    fs::remove("scripts/table/chaticons.bin");
    g_bBinaryTable = true;
    // A missing file makes the whole load report false, yet it does not stop there: the chat icon
    // set exists without records, and the item prefix set, which comes later in the load order,
    // still has its own.
    EXPECT_FALSE(LoadGameTables());
    ASSERT_NE(CChatIconSet::I(), nullptr);
    EXPECT_EQ(GetChatIconInfo(1), nullptr);
    EXPECT_NE(GetItemPreInfo(1), nullptr);
    EXPECT_NE(ReadLog("error").find("Load Raw Data Info Bin File [scripts/table/chaticons.bin] Failed!"),
              std::string::npos);
}

TEST_F(GameTablesTest, ReleaseKeepsTheSetsThatLiveUntilExit)
{
    // Holds only if no earlier test in the same process has loaded the tables, because the area
    // set outlives a release, as shown below.
    EXPECT_EQ(CAreaSet::I(), nullptr);
    LoadGameTables();
    ReleaseGameTables();
    EXPECT_EQ(CMusicSet::I(), nullptr);
    EXPECT_EQ(CServerSet::I(), nullptr);
    EXPECT_EQ(GetMapInfo(1), nullptr);
    // From here on kept sets and released ones are mixed. For the kept ones the records must still
    // be found, not merely the set object, since code that runs after a release may go on using
    // them.
    ASSERT_NE(CAreaSet::I(), nullptr);
    EXPECT_STREQ(GetAreaInfo(1)->szDataName, "Harbour town");
    ASSERT_NE(CItemRecordSet::I(), nullptr);
    EXPECT_NE(GetItemRecordInfo(1), nullptr);
    EXPECT_NE(GetChaRecordInfo(1), nullptr);
    EXPECT_EQ(xShipSet::I(), nullptr);
    EXPECT_EQ(CElfSkillSet::I(), nullptr);
    EXPECT_NE(GetItemRefineEffectInfo(1), nullptr);
}

TEST_F(GameTablesTest, SceneObjectAndEffectPicturesAreNamedInTheTextureSetMadeFirst)
{
    LoadGameTables();
    ASSERT_NE(VLTexSet::I(), nullptr);
    // The IDs are read from the records while this table is built, so the load has to come before
    // it. Scene objects are first in the load order, so the texture set must exist before any
    // table in that order is read.
    const struct {
        const char* file;
        int id;
    } kCases[] = {
        {"texture/photo/sceneobj/Palm.bmp", GetSceneObjInfo(1)->nPhotoTexID},
        {"texture/photo/sceneobj/Lamp.bmp", GetSceneObjInfo(3)->nPhotoTexID},
        {"texture/photo/fire.bmp", GetMagicInfo(2)->nPhotoTexID},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.file);
        EXPECT_GE(c.id, 0);
        // Asking for a file that is already named must give back its existing ID instead of a new
        // one.
        EXPECT_EQ(GetTextureID(c.file), c.id);
        ASSERT_NE(VLTexSet::I()->GetRawDataInfo(c.id), nullptr);
        EXPECT_STREQ(VLTexSet::I()->GetRawDataInfo(c.id)->szDataName, c.file);
    }
    // Two different pictures must not share an ID; a constant result would otherwise pass the
    // check for not being negative.
    EXPECT_NE(GetSceneObjInfo(1)->nPhotoTexID, GetSceneObjInfo(3)->nPhotoTexID);
}
