// The forge record of an item, decoded by forge scripts of the test's own
// in the built-in Lua state, the glow it chooses and its intensity, and the
// effect text of a gem item.
#include "app/CGameApp.h"
#include "base/GameConfig.h"
#include "gui/controls/CItemCommand.h"
#include "gui/controls/ItemForgeInfo.h"
#include "scene/GameSDK.h"
#include "support/SavedValue.h"
#include "support/ScopedWorkDir.h"
#include "tables/CItemRecordSet.h"
#include "tables/CItemRefineEffectSet.h"
#include "tables/CItemRefineSet.h"
#include "tables/CStoneSet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace GUI;

namespace {

// Each forge parameter the tests use stands for holes, stones and levels
// (nil: the level call fails). Every call is counted.
constexpr const char* kForgeScript = R"(
calls = 0
function CallCount() return calls end
forge = {
  [101] = {holes = 3, stones = {1, 0, 2}, levels = {2, 0, 3}},
  [102] = {holes = 0, stones = {1, 0, 0}, levels = {}},
  [103] = {holes = 2, stones = {1, 2, 1}, levels = {9, 9, 2}},
}
function Get_HoleNum(p) calls = calls + 1 return forge[p].holes end
for n = 1, 3 do
  _G["Get_Stone_" .. n] = function(p) calls = calls + 1 return forge[p].stones[n] end
  _G["Get_StoneLv_" .. n] = function(p)
    calls = calls + 1
    local level = forge[p].levels[n]
    if level == nil then error("no level") end
    return level
  end
end
function Stone_RedHint(level) return "red " .. level end
function Stone_BlueHint(level) return "blue " .. level end
function Item_Stoneeffect(a, b, c)
  if a == 1 and b == 2 then return 1 end
  return 15
end
)";

// Stone 1 is the gem item 2 of the sample item table; its text function is
// the name of a global function only.
constexpr const char* kStones = "1\tRed gem\t2\t1,2,3\t1\tStone_RedHint\n"
                                "2\tBlue gem\t3002\t4,5,6\t2\tStone_BlueHint\n"
                                "3\tBad gem\t3003\t0\t3\tos.exit(1)\n";

// Runs the forge decoder on a Lua script and a stone table that SetUp writes itself, so the
// expected holes, stones and levels can be read off the constants above, while items, glows and
// glow effects come from the sample tables. GoogleTest builds a new fixture for each test.
class ItemForgeInfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitGameSDK();
        testsupport::WriteFile("scripts/forge.lua", kForgeScript);
        // Loading runs the script, which also sets its call counter back to 0, so Calls() counts
        // from this point.
        ASSERT_TRUE(m_app.GetLuaCaller()->LoadTableScript("scripts/forge.lua"));
        testsupport::WriteFile("table/stones.txt", kStones);
        ASSERT_TRUE(m_stones.LoadRawDataInfo("table/stones", false));
        const std::string tables = testsupport::SampleTables();
        ASSERT_TRUE(m_refine.LoadRawDataInfo((tables + "ItemRefineInfo").c_str(), false));
        ASSERT_TRUE(m_effects.LoadRawDataInfo((tables + "ItemRefineEffectInfo").c_str(), false));
        ASSERT_TRUE(m_items.LoadRawDataInfo((tables + "iteminfo").c_str(), false));
    }

    int Calls()
    {
        // Starts at -1 so that a failed Lua call cannot pass for a count of 0. CallCount does not
        // count itself.
        int calls = -1;
        EXPECT_TRUE(m_app.GetLuaCaller()->CallFunc("CallCount", "-d", &calls));
        return calls;
    }

    testsupport::ScopedWorkDir m_dir;
    // Selects the text form of the tables before SetUp loads them; stones.txt is written as
    // tab-separated text.
    testsupport::SavedValue<bool> m_binary{g_bBinaryTable, false};
    CGameApp m_app;
    // Points the global application at m_app. Members are destroyed in reverse order, so this one
    // goes before the application it refers to.
    testsupport::SavedValue<CGameApp*> m_savedApp{g_pGameApp, &m_app};
    CStoneSet m_stones{0, 10};
    CItemRefineSet m_refine{0, 10};
    CItemRefineEffectSet m_effects{0, 10};
    CItemRecordSet m_items{0, 6000, 128};
};

} // namespace

TEST_F(ItemForgeInfoTest, ParameterZeroIsNoForgeDataAndCallsNoScript)
{
    const stItemForgeInfo& info = GetForgeInfo(0, 1);
    EXPECT_FALSE(info.bValid);
    EXPECT_EQ(info.nHoleNum, 0);
    EXPECT_EQ(info.nStoneNum, 0);
    // Each getter of the script raises the counter, so 0 shows that parameter 0 is answered
    // without entering Lua.
    EXPECT_EQ(Calls(), 0);
}

TEST_F(ItemForgeInfoTest, GemsFillTheNextPositionAndAFailedLevelStillCounts)
{
    // Parameter 101 has stones 1, 0, 2 at levels 2, 0, 3. The empty second place is skipped, so
    // stone 2 moves up to index 1 together with its level, and nLevel is 2 + 3 = 5.
    const stItemForgeInfo& two = GetForgeInfo(101, -1);
    EXPECT_TRUE(two.bValid);
    EXPECT_EQ(two.nHoleNum, 3);
    ASSERT_EQ(two.nStoneNum, 2);
    EXPECT_EQ(two.pStoneInfo[0], GetStoneInfo(1));
    EXPECT_EQ(two.pStoneInfo[1], GetStoneInfo(2)) << "the third place's gem takes position 1";
    EXPECT_EQ(two.pStoneInfo[2], nullptr);
    EXPECT_EQ(two.nStoneLevel[1], 3);
    EXPECT_STREQ(two.szStoneHint[0], "red 2");
    EXPECT_STREQ(two.szStoneHint[1], "blue 3");
    EXPECT_EQ(two.nLevel, 5);
    EXPECT_EQ(two.pRefineInfo, nullptr) << "no item id, no glow";

    // Parameter 102 has no levels, so Get_StoneLv_1 raises an error. The stone is kept with level
    // 0 and an empty hint instead of being dropped.
    const stItemForgeInfo& failed = GetForgeInfo(102, -1);
    EXPECT_EQ(failed.nHoleNum, 0);
    ASSERT_EQ(failed.nStoneNum, 1);
    EXPECT_EQ(failed.nStoneLevel[0], 0);
    EXPECT_STREQ(failed.szStoneHint[0], "");
}

TEST_F(ItemForgeInfoTest, StoneCombinationChoosesTheGlowAndLevelSumsItsStrength)
{
    // The stone types 1, 2 and -1 for the unused place go to Item_Stoneeffect, which answers 1 for
    // a first pair of 1 and 2. That number picks the glow, and a level sum of 5 gives strength 1.
    const stItemForgeInfo& five = GetForgeInfo(101, 1);
    EXPECT_EQ(five.nStoneType[0], 1);
    EXPECT_EQ(five.nStoneType[1], 2);
    EXPECT_EQ(five.nStoneType[2], -1);
    EXPECT_EQ(five.pRefineInfo, GetItemRefineInfo(1));
    EXPECT_EQ(five.pEffectInfo, GetItemRefineEffectInfo(1));
    EXPECT_EQ(five.nEffectLevel, 1);

    // Parameter 103 begins with the same pair, so the glow is the same, but its levels add up to 9
    // + 9 + 2 = 20, which gives strength 3.
    const stItemForgeInfo& twenty = GetForgeInfo(103, 1);
    EXPECT_EQ(twenty.nLevel, 20);
    EXPECT_EQ(twenty.nEffectLevel, 3);

    // An effect number outside 1 to 14 chooses nothing.
    const stItemForgeInfo& none = GetForgeInfo(102, 1);
    EXPECT_EQ(none.pRefineInfo, nullptr);
    EXPECT_EQ(none.nEffectLevel, 0);
}

TEST_F(ItemForgeInfoTest, GlowIntensityClimbsByLevel)
{
    // Levels 0 and 1 share the floor of 80. Levels 2 and 5 lie on a rise of 15 a level (80 + 4 *
    // 15 = 140), but 12 gives 241.25 rather than 245, so the climb is not one straight line. From
    // 13 on the value stays at 1.
    const struct {
        int level;
        float alpha;
    } kCases[] = {{0, 80.0f / 255}, {1, 80.0f / 255},  {2, 95.0f / 255},   {5, 140.0f / 255},
                  {12, 241.25f / 255}, {13, 1.0f}, {100, 1.0f}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.level);
        EXPECT_FLOAT_EQ(GetForgeEffectAlpha(c.level), c.alpha);
    }
}

TEST_F(ItemForgeInfoTest, GemItemsTellTheirStonesTextAtTheChosenLevel)
{
    CItemRecord* gem = GetItemRecordInfo(2);
    ASSERT_TRUE(gem);
    gem->sType = CItemCommand::kGemKind;
    CItemCommand item(gem);
    // The gem's own level, used when the caller passes -1; a level passed explicitly, such as 1,
    // wins over it.
    item.GetData().sEnergy[1] = 4;
    std::string text;
    EXPECT_STREQ(item.GetStoneText(text, 1), "red 1");
    EXPECT_STREQ(item.GetStoneText(text, -1), "red 4");
    // Only the gem kind has a stone text; another kind yields the word "error" even though stone 1
    // still names this item.
    gem->sType = 31;
    EXPECT_STREQ(item.GetStoneText(text, 1), "error");

    // A text function column is only ever a global function's name.
    std::string badText;
    // Stone 3 carries a Lua call expression in that column. It must be refused rather than run,
    // and the output string stays empty.
    EXPECT_FALSE(CallStoneText(*GetStoneInfo(3), 1, badText));
    EXPECT_EQ(badText, "");
}
