#include "TableTestDir.h"

#include "app/GameConfig.h"
#include "app/StringSet.h"
#include "tables/CAreaSet.h"
#include "tables/CChaRecordSet.h"
#include "tables/CChatIconSet.h"
#include "tables/CElfSkillSet.h"
#include "tables/CItemPreSet.h"
#include "tables/CItemRecordSet.h"
#include "tables/CItemRefineEffectSet.h"
#include "tables/CMapSet.h"
#include "tables/CMusicSet.h"
#include "tables/CServerSet.h"
#include "tables/CSkillRecord.h"
#include "tables/CSkillStateRecord.h"
#include "tables/GameTables.h"
#include "tables/ServerGroup.h"
#include "tables/TableBinMode.h"
#include "tables/xShipSet.h"

#include <filesystem>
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
        for (const fs::directory_entry& entry : fs::directory_iterator("scripts/table"))
            if (entry.path().extension() == ".bin")
                fs::remove(entry.path());
        g_StringSet.Load(StringSet::kBinPath, StringSet::kTxtPath);
    }
    void TearDown() override
    {
        ReleaseGameTables();
        SetServerGroup(0);
        TableTestDir::TearDown();
    }

    static std::vector<fs::path> TextTables()
    {
        std::vector<fs::path> tables;
        // The engine's own tables have a text form only.
        const std::string kEngineTables[] = {"TerrainInfo.txt", "ResourceInfo.txt"};
        for (const fs::directory_entry& entry : fs::directory_iterator("scripts/table")) {
            const std::string name = entry.path().filename().string();
            if (entry.path().extension() == ".txt" &&
                std::find(std::begin(kEngineTables), std::end(kEngineTables), name) == std::end(kEngineTables))
                tables.push_back(entry.path());
        }
        return tables;
    }
};

} // namespace

TEST_F(GameTablesTest, TableBinConvertsEveryTextTableThenANormalStartReadsThem)
{
    EXPECT_EQ(RunTableBinMode(), 0);
    EXPECT_FALSE(g_bBinaryTable);
    for (const fs::path& txt : TextTables()) {
        SCOPED_TRACE(txt.string());
        EXPECT_TRUE(fs::exists(fs::path(txt).replace_extension(".bin")));
    }
    EXPECT_EQ(ReadLog("error"), "");
    EXPECT_TRUE(fs::exists(StringSet::kBinPath));
    const std::string boxes = ReadLog("msgbox");
    EXPECT_NE(boxes.find(std::string("[Info] ") + g_StringSet.GetString(193)), std::string::npos);
    EXPECT_STRNE(g_StringSet.GetString(193), "");
    EXPECT_NE(ReadLog("region").find("[Local]，[servers on this machine]"), std::string::npos);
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
    ASSERT_NE(AssembleShipLook(1, 2, 3, shipModels), nullptr) << "the sample tables assemble one ship";
    EXPECT_EQ(shipModels[0], 1001);
    EXPECT_EQ(shipModels[5], 5001);
    ASSERT_NE(CServerSet::I(), nullptr);
    EXPECT_GE(CServerSet::I()->GetRegionServerCnt(0), 1);

    const std::string log = ReadLog("table");
    const size_t binPart = log.rfind("\n", log.find("from bin"));
    ASSERT_NE(binPart, std::string::npos);
    size_t previous = binPart;
    for (const char* set : {"1 CSceneObjSet", "2 CMagicSet", "3 CShadeSet", "4 CEventSoundSet", "5 CMusicSet",
                            "6 CPoseSet", "7 CChaCreateSet", "8 CSkillRecordSet", "9 CMapSet",
                            "10 CChaRecordSet", "11 CItemRecordSet", "12 CEventRecordSet", "13 CAreaSet",
                            "14 CServerSet", "15 CNotifySet", "16 CSkillStateRecordSet", "17 CChatIconSet",
                            "18 CItemTypeSet", "19 CItemPreSet", "20 CForgeRecordSet", "21 xShipSet",
                            "22 xShipPartSet", "23 CHairRecordSet", "27 CItemRefineSet",
                            "28 CItemRefineEffectSet", "29 CStoneSet", "31 CElfSkillSet"}) {
        SCOPED_TRACE(set);
        const size_t at = log.find(std::string("LoadRawDataSets ") + set, previous);
        ASSERT_NE(at, std::string::npos) << "in the load order";
        EXPECT_NE(log.find("from bin: loaded", at), std::string::npos);
        previous = at;
    }
}

TEST_F(GameTablesTest, ConversionCarriesEarlierServersIntoLaterServerTables)
{
    WriteFile("scripts/table/ServerSet.txt", "0\tOnlyFirst\tLocal\t1.1.1.1\t0\t0\t0\t0\n"
                                             "1\tReplaced\tLocal\t1.1.1.1\t0\t0\t0\t0\n");
    WriteFile("scripts/table/ServerSet2.txt", "1\tSecond\tLocal\t2.2.2.2\t0\t0\t0\t0\n");
    WriteFile("scripts/table/ServerSet3.txt", "2\tThird\tTest\t3.3.3.3\t0\t0\t0\t0\n");
    RunTableBinMode();
    ReleaseGameTables();

    g_bBinaryTable = true;
    for (const int group : {1001, 1002, 7}) {
        SCOPED_TRACE(group);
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

TEST_F(GameTablesTest, MissingBinaryTableLeavesItsSetEmptyAndTheRestLoads)
{
    RunTableBinMode();
    ReleaseGameTables();
    fs::remove("scripts/table/chaticons.bin");
    g_bBinaryTable = true;
    EXPECT_FALSE(LoadGameTables());
    ASSERT_NE(CChatIconSet::I(), nullptr);
    EXPECT_EQ(GetChatIconInfo(1), nullptr);
    EXPECT_NE(GetItemPreInfo(1), nullptr);
    EXPECT_NE(ReadLog("error").find("Load Raw Data Info Bin File [scripts/table/chaticons.bin] Failed!"),
              std::string::npos);
}

TEST_F(GameTablesTest, ReleaseKeepsTheSetsThatLiveUntilExit)
{
    EXPECT_EQ(CAreaSet::I(), nullptr);
    LoadGameTables();
    ReleaseGameTables();
    EXPECT_EQ(CMusicSet::I(), nullptr);
    EXPECT_EQ(CServerSet::I(), nullptr);
    EXPECT_EQ(GetMapInfo(1), nullptr);
    ASSERT_NE(CAreaSet::I(), nullptr);
    EXPECT_STREQ(GetAreaInfo(1)->szDataName, "Harbor town");
    ASSERT_NE(CItemRecordSet::I(), nullptr);
    EXPECT_NE(GetItemRecordInfo(1), nullptr);
    EXPECT_NE(GetChaRecordInfo(1), nullptr);
    EXPECT_EQ(xShipSet::I(), nullptr);
    EXPECT_EQ(CElfSkillSet::I(), nullptr);
    EXPECT_NE(GetItemRefineEffectInfo(1), nullptr);
}
