// The item tooltip on the sample tables and forge scripts: the lines of each
// item kind, which attributes the lines consume, the bonus list, quality,
// prefix and gems on the title, requirements in red and the price by window.
#include "GuiFixture.h"
#include "support/CommandSamples.h"

#include "base/GameConfig.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CItemCommand.h"
#include "gui/controls/ItemAttrInfo.h"
#include "gui/draw/CHintBox.h"
#include "scene/CGameScene.h"
#include "scene/CGameScript.h"
#include "scene/GameSDK.h"
#include "support/SavedValue.h"
#include "support/ScopedWorkDir.h"
#include "tables/CChaRecordSet.h"
#include "tables/CElfSkillSet.h"
#include "tables/CItemPreSet.h"
#include "tables/CItemRecordSet.h"
#include "tables/CItemRefineEffectSet.h"
#include "tables/CItemRefineSet.h"
#include "tables/CSkillRecord.h"
#include "tables/CStoneSet.h"
#include "tables/GameRules.h"
#include "tables/xShipSet.h"
#include "ui/CBoatMgr.h"
#include "ui/CEquipMgr.h"
#include "world/CCharacter.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace GUI;

namespace {

// Sample items.
constexpr int kSword = 1;
constexpr int kApple = 2;
constexpr int kRedGem = 3001;
constexpr int kLicence = 3100;
constexpr int kSprite = 3200;
constexpr int kTreat = 3201;
constexpr int kFireArrowBook = 3300;
constexpr int kCap = 3400;
constexpr int kCharm = 5000;
// Sample ship 1 (Caravel) asks for level 10 and jobs 4, 3, 15 and 16.
constexpr int kCaravel = 1;
// The sample forge script's number: 2 holes, stone 1 at level 2, stone 2 at level 3.
constexpr int32_t kTwoGems = 2012023000;

// Red and bonus are taken from CItemCommand, so the checks follow its constants; the quality
// colours further down are written out as numbers.
constexpr uint32_t kWhite = 0xffffffff;
constexpr uint32_t kRed = CItemCommand::kHintRed;
constexpr uint32_t kBonus = CItemCommand::kHintBonus;

// A copy of one line of the shared hint box, so that a result stays readable after the next Hint
// call fills the box again.
struct ShownLine {
    std::string text;
    uint32_t color;
};

// Builds an expected line from the same text table and formatter as the program, so the tests fix
// the message number and its values, not the wording.
template <typename... Args>
std::string Msg(int id, const Args&... args)
{
    return FormatMessageText(Text(id), args...);
}

// Shows the tooltip of single items and reads the result back from the global hint box. SetUp
// supplies what the tooltip looks up: sample tables, forge and pet scripts, a scene with a main
// character, and that character as the player's human, level 5 with job 1. Tests change the item,
// the human or a table record and call Hint again.
class ItemHintTest : public GuiFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first, because m_app is needed for the scripts below.
        GuiFixture::SetUp();
        m_tables = std::make_unique<SampleTables>();
        const std::string tables = testsupport::SampleTables();
        // An ASSERT inside the lambda leaves only the lambda, so the other tables are still tried;
        // GoogleTest then skips the test body because a fatal failure was recorded.
        const auto load = [&](CRawDataSet& set, const char* name) {
            ASSERT_TRUE(set.LoadRawDataInfo((tables + name).c_str(), false)) << name;
        };
        load(m_tables->items, "iteminfo");
        load(m_tables->skills, "skillinfo");
        load(m_tables->characters, "Characterinfo");
        load(m_tables->ships, "shipinfo");
        load(m_tables->shipParts, "shipiteminfo");
        load(m_tables->prefixes, "itempre");
        load(m_tables->stones, "StoneInfo");
        load(m_tables->elfSkills, "ElfSkillInfo");
        load(m_tables->refines, "ItemRefineInfo");
        load(m_tables->refineEffects, "ItemRefineEffectInfo");
        InitGameSDK();
        ASSERT_TRUE(m_app->GetLuaCaller()->LoadTableScript(
            (std::string(GIX_SOURCE_DIR) + "/gamedata/scripts/lua/table/scripts.lua").c_str()));
        // Human() asks the scene for its main character, so the scene has to exist before the
        // human is registered and given a record.
        m_scene = std::make_unique<cmdtest::MainChaScene>();
        // The managers are globals; boats and learned skills of an earlier test would otherwise
        // change the lines shown here.
        g_stBoatMgr.Reset();
        g_stEquipMgr.ClearLearnedSkills();
        g_stBoatMgr.SetHuman(Human());
        Human()->SetDefaultChaInfo(GetChaRecordInfo(1));
        SetHuman(5, 1);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the human in the scene was given a record of the character
        // table, so the scene goes before the tables, and both go before the application.
        m_scene.reset();
        m_tables.reset();
        GuiFixture::TearDown();
    }

    static CCharacter* Human() { return CGameScene::GetMainCha(); }
    // Attribute 0 is the level and 4 the job; the requirement lines are coloured by these two.
    static void SetHuman(int level, int job)
    {
        Human()->GetChaAttr().Set(0, level);
        Human()->GetChaAttr().Set(4, job);
    }

    // An item of the sample table, held by no control.
    std::unique_ptr<CItemCommand> Item(int id)
    {
        auto item = std::make_unique<CItemCommand>(GetItemRecordInfo(id));
        EXPECT_TRUE(item->GetItemInfo()) << id;
        return item;
    }
    // Replaces the whole attribute list: the pairs are cleared first, then filled from the front,
    // so nothing from an earlier call remains. The list must not be longer than sInstAttr. The
    // edit is made on a copy and handed back through SetData.
    static void SetAttrs(CItemCommand& item, std::initializer_list<std::pair<int16_t, int16_t>> attrs)
    {
        stItemInstance data = item.GetData();
        for (auto& pair : data.sInstAttr)
            pair[0] = pair[1] = 0;
        int n = 0;
        for (const auto& [id, value] : attrs) {
            data.sInstAttr[n][0] = id;
            data.sInstAttr[n][1] = value;
            ++n;
        }
        item.SetData(data);
    }

    // The tooltip as the holding control asks for it.
    static std::vector<ShownLine> Hint(CItemCommand& item)
    {
        // Fills the global hint box, from which the lines are copied below. The position is
        // arbitrary, since only texts and colours are compared.
        item.ReadyForHint(100, 100, nullptr);
        std::vector<ShownLine> lines;
        for (int i = 0; i < GetHintBox().GetLineCount(); ++i)
            lines.push_back({GetHintBox().GetLine(i).text, GetHintBox().GetLine(i).color});
        return lines;
    }
    // Drops the colours so that a test can compare the complete list, which also fixes the order
    // and rules out extra lines.
    static std::vector<std::string> Texts(const std::vector<ShownLine>& lines)
    {
        std::vector<std::string> texts;
        for (const ShownLine& line : lines)
            texts.push_back(line.text);
        return texts;
    }
    // The colour of the line with that text; 0 when there is none.
    static uint32_t ColorOf(const std::vector<ShownLine>& lines, const std::string& text)
    {
        // The first match wins, so a text shown twice reports the colour of its upper line.
        for (const ShownLine& line : lines)
            if (line.text == text)
                return line.color;
        return 0;
    }
    // Rests on ColorOf, so a line whose colour is 0 would count as missing.
    static bool Has(const std::vector<ShownLine>& lines, const std::string& text) { return ColorOf(lines, text) != 0; }

    // The sample tables the tooltip reads, loaded after the application
    // started, so that they are the sets its lookups find.
    struct SampleTables {
        CItemRecordSet items{0, 6000, 128};
        CSkillRecordSet skills{0, 500, 128};
        CChaRecordSet characters{0, 1200, 128};
        xShipSet ships{0, 120};
        xShipPartSet shipParts{0, 120};
        CItemPreSet prefixes{0, 100};
        CStoneSet stones{0, 100};
        CElfSkillSet elfSkills{0, 100};
        CItemRefineSet refines{0, 6000};
        CItemRefineEffectSet refineEffects{0, 5000};
    };

    // Initialised before SetUp runs, so the text form is already chosen when the base fixture
    // starts the application.
    testsupport::SavedValue<bool> m_binary{g_bBinaryTable, false};
    cmdtest::SavedItemManagers m_managers;
    std::unique_ptr<SampleTables> m_tables;
    std::unique_ptr<cmdtest::MainChaScene> m_scene;
};

} // namespace

TEST_F(ItemHintTest, AWeaponShowsItsAttackOnceAndAMissingValueAsMinusOne)
{
    auto sword = Item(kSword);
    // Ids 34 and 35 are the lowest and highest attack. The attack line uses them up, which is why
    // the bonus list must not repeat them, while the record's percentage rates remain there.
    // Durability is stored in fiftieths: 2500 / 50 = 50.
    SetAttrs(*sword, {{34, 120}, {35, 150}});
    sword->GetData().sEndure[0] = sword->GetData().sEndure[1] = 2500;
    const auto lines = Hint(*sword);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].text, "Short Sword");
    EXPECT_EQ(ColorOf(lines, Msg(625, 120, 150)), kWhite);
    EXPECT_FALSE(Has(lines, "Min Attack Bonus:+120"));
    EXPECT_FALSE(Has(lines, "Max Attack Bonus:+150"));
    EXPECT_EQ(ColorOf(lines, "Min Attack Bonus:+5%"), kBonus) << "the record's rates stay in the bonus list";
    EXPECT_EQ(ColorOf(lines, Msg(626, 50, 50)), kWhite) << "durability in fiftieths";

    // An instance pair of 0 overrides the record's maximum of 8.
    SetAttrs(*sword, {{34, 120}, {35, 0}});
    EXPECT_TRUE(Has(Hint(*sword), Msg(625, 120, -1)));
}

TEST_F(ItemHintTest, BonusesArePerMillePercentagesUpToId22AndPlainValuesAbove)
{
    // Up to id 22 the value is divided by 10 and a trailing zero is dropped: 15 shows as 1.5%, 20
    // as 2%. Several ids share one name, such as 5 and 30, and differ only in this form. Id 22 has
    // no name but still gets the percent sign.
    const struct {
        int id;
        int value;
        const char* line;
    } kCases[] = {
        {5, 15, "Spirit Bonus:+1.5%"},   {5, 20, "Spirit Bonus:+2%"},        {5, -15, "Spirit Bonus:-1.5%"},
        {30, 3, "Spirit Bonus:+3"},      {15, 10, "Hit Rate Bonus:+1%"},     {32, 4, "Hit Rate Bonus:+4"},
        {40, 4, "Hit Rate Bonus:+4"},    {7, 30, "Attack Speed Bonus:+3%"},  {22, 10, "Unknown item attribute:+1%"},
        {47, -2, "Physical Resist Bonus:-2"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.line);
        stItemAttrInfo info{};
        info.Set(c.id, c.value);
        // The box is global and AddAttrBonus only appends, so it is cleared to make the line count
        // exact.
        GetHintBox().Clear();
        CItemCommand::AddAttrBonus(c.id, info, kBonus);
        ASSERT_EQ(GetHintBox().GetLineCount(), 1);
        EXPECT_EQ(GetHintBox().GetLine(0).text, c.line);
        EXPECT_EQ(info.Get(c.id), 0) << "a shown attribute is consumed";
    }
    stItemAttrInfo info{};
    // Id 0 is given a value on purpose: it must produce no line, and TakeAttr answers -1 for it
    // although 9 was stored.
    info.Set(0, 9);
    GetHintBox().Clear();
    CItemCommand::AddAttrBonus(0, info, kBonus);
    CItemCommand::AddAttrBonus(48, info, kBonus);
    EXPECT_TRUE(GetHintBox().IsEmpty()) << "only ids 1 to 47 are bonuses";
    EXPECT_EQ(CItemCommand::TakeAttr(0, info), -1);
    // Names reach further than the bonus ids: 51 has one, 52 is the first past the end and gets
    // the fallback.
    EXPECT_STREQ(CItemCommand::GetAttrText(51), "Max Durability");
    EXPECT_STREQ(CItemCommand::GetAttrText(52), "Unknown item attribute");
}

TEST_F(ItemHintTest, RequirementsTheHumanDoesNotMeetAreRed)
{
    auto cap = Item(kCap);
    // The cap asks for level 3 and lists jobs 1 and 2. Level 3 itself is enough, and each
    // requirement is coloured on its own: level 2 turns only the level line red, job 4 only the
    // job line.
    const struct {
        int level;
        int job;
        uint32_t levelColor;
        uint32_t jobColor;
    } kCases[] = {{5, 1, kWhite, kWhite}, {3, 2, kWhite, kWhite}, {2, 1, kRed, kWhite}, {5, 4, kWhite, kRed}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.job));
        SetHuman(c.level, c.job);
        const auto lines = Hint(*cap);
        EXPECT_EQ(ColorOf(lines, Msg(628, 3)), c.levelColor);
        EXPECT_EQ(ColorOf(lines, Msg(679, GetJobName(1))), c.jobColor) << "the first job names the list";
        EXPECT_EQ(ColorOf(lines, Msg(629, 3)), kWhite) << "defence from the record";
    }
    // Changes the table record itself. That stays within this test, because SetUp loads new tables
    // each time.
    GetItemRecordInfo(kCap)->sNeedLv = 0;
    for (const ShownLine& line : Hint(*cap))
        EXPECT_EQ(line.text.find(Msg(628, 0)), std::string::npos) << "a level of 0 shows no line";
}

TEST_F(ItemHintTest, TheSampleExplorersStartingGearNamesHisClassInWhite)
{
    // Every character of the sample accounts is a level 10 Explorer; it
    // starts with the short sword and buys the caravel's licence.
    constexpr int kExplorer = 4;
    SetHuman(10, kExplorer);
    const std::string explorer = Msg(679, GetJobName(kExplorer));
    auto sword = Item(kSword);
    EXPECT_EQ(ColorOf(Hint(*sword), explorer), kWhite);

    // Only the ship type is filled in; it is enough to find the caravel, whose job list supplies
    // the line.
    stItemShipData block{};
    block.sShipType = kCaravel;
    auto licence = Item(kLicence);
    licence->SetExtraData(&block);
    EXPECT_EQ(ColorOf(Hint(*licence), explorer), kWhite);
}

TEST_F(ItemHintTest, TheBodyLineListsTheAllowedTypesInTheHumansColour)
{
    auto charm = Item(kCharm);
    // The line is a label followed by the names of the two allowed types, joined without
    // separators.
    const std::string body = std::string(Text(680)) + Text(681) + Text(682);
    EXPECT_EQ(ColorOf(Hint(*charm), body), kWhite) << "the human is a type 1";
    // Character record 103 is of a type the charm does not list, so the same text turns red.
    Human()->SetDefaultChaInfo(GetChaRecordInfo(103));
    EXPECT_EQ(ColorOf(Hint(*charm), body), kRed);
    Human()->SetDefaultChaInfo(nullptr);
    EXPECT_FALSE(Has(Hint(*charm), body)) << "no character record, no body line";
    Human()->SetDefaultChaInfo(GetChaRecordInfo(1));
    auto cap = Item(kCap);
    for (const ShownLine& line : Hint(*cap))
        EXPECT_EQ(line.text.find(Text(680)), std::string::npos) << "every type allowed: no line";
}

TEST_F(ItemHintTest, TheEnergyMaximumGivesQualityAndPrefixAndGemsFollowThePrefix)
{
    auto cap = Item(kCap);
    // The decimal digits carry the meaning: the thousands are the quality, which picks the colour,
    // and the hundreds and tens are the prefix. 5234 is quality 5 with prefix 23, 9010 is quality
    // 9 with prefix 1. The sign is ignored, so -1234 reads like 1234, and 0 gives no prefix and
    // the grey of quality 0.
    const struct {
        int16_t energyMax;
        const char* title;
        uint32_t color;
    } kCases[] = {{1234, "Sturdy Leather Cap", 0xffffffff},
                  {5234, "Sturdy Leather Cap", 0xffd68aff},
                  {9010, "Fine Leather Cap", 0xffffcc12},
                  {0, "Leather Cap", 0xffc1c1c1},
                  {-1234, "Sturdy Leather Cap", 0xffffffff}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.energyMax);
        cap->GetData().sEnergy[1] = c.energyMax;
        const auto lines = Hint(*cap);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].text, c.title);
        EXPECT_EQ(lines[0].color, c.color);
    }

    cap->GetData().sEnergy[1] = 1234;
    // The title adds the gem levels, 2 + 3 = 5. Below it come the number of holes, each gem with
    // its level, and each gem's effect at that level: red gives 3 a level, so 6 at level 2, and
    // blue gives 2 a level, so 6 at level 3.
    cap->GetData().SetParam(0, kTwoGems);
    const auto lines = Hint(*cap);
    EXPECT_EQ(lines[0].text, "Sturdy Leather Cap +5");
    for (const std::string& gem : {Msg(673, 2), std::string("Lv2 Red gem"), std::string("Lv3 Blue gem"),
                                   std::string("Red gem Lv2: attack +6"), std::string("Blue gem Lv3: defence +6")})
        EXPECT_EQ(ColorOf(lines, gem), kBonus) << gem;
}

TEST_F(ItemHintTest, ALinkedItemReadsItsLinkedRecord)
{
    auto charm = Item(kCharm);
    // Parameter 1 packs the linked item's id into the upper 16 bits and the level shown in the
    // title into the lower 16.
    charm->GetData().SetParam(1, (kCap << 16) | 4);
    auto lines = Hint(*charm);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].text, "Lv4 Spirit Charm");
    EXPECT_EQ(ColorOf(lines, Msg(628, 3)), kWhite) << "the cap's level is the higher";
    EXPECT_EQ(ColorOf(lines, "Defense Bonus:+3"), kBonus) << "the cap's values";
    EXPECT_TRUE(Has(lines, Msg(679, GetJobName(1))));

    // 230 is quality 0 with prefix 23, read by the same digits as on an ordinary item. The prefix
    // stands after the level.
    charm->GetData().sEnergy[1] = 230;
    lines = Hint(*charm);
    EXPECT_EQ(lines[0].text, "Lv4 Sturdy Spirit Charm");

    // No record 4999 exists. The level 4 still comes from the parameter, but the prefix goes
    // although the energy maximum is still 230, and the required level falls back to the charm's
    // own 2.
    charm->GetData().SetParam(1, (4999 << 16) | 4);
    lines = Hint(*charm);
    EXPECT_EQ(lines[0].text, "Lv4 Spirit Charm") << "a missing linked record leaves the values out";
    EXPECT_FALSE(Has(lines, "Defense Bonus:+3"));
    EXPECT_TRUE(Has(lines, Msg(628, 2)));
}

TEST_F(ItemHintTest, TheBagWindowsShowHalfThePrice)
{
    // The name of the form holding the item decides: the sword costs 120 and the first three
    // windows show 120 / 2 = 60, while the trader's window shows the full price.
    const struct {
        const char* form;
        int shown;
    } kCases[] = {{"frmItem", 60}, {"frmPlayertrade", 60}, {"frmNPCstorage", 60}, {"frmNPCtrade", 120}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.form);
        CForm* form = MakeForm(c.form, 0, 0, 200, 200);
        auto* grid = MakeControl<CGoodsGrid>(form, "grdItem", 10, 10, 100, 100, false);
        ASSERT_TRUE(grid->SetContent(2, 2));
        // Created with new because the grid takes the item; Hint then reaches the form through the
        // control that holds it.
        auto* sword = new CItemCommand(GetItemRecordInfo(kSword));
        ASSERT_TRUE(grid->SetItem(0, sword));
        const auto lines = Hint(*sword);
        EXPECT_EQ(ColorOf(lines, Msg(674, std::to_string(c.shown))), kWhite);
    }
    auto licence = Item(kLicence);
    licence->SetExtraData(nullptr);
    EXPECT_FALSE(Has(Hint(*licence), Msg(674, "5,000"))) << "a ship licence ends before the price";
    auto apple = Item(kApple);
    EXPECT_TRUE(Has(Hint(*apple), Msg(674, "5"))) << "no control: the full price";
}

TEST_F(ItemHintTest, AShipLicenceShowsItsBlockOrItsBoatsRoom)
{
    auto licence = Item(kLicence);
    // The number of the boat this licence belongs to. No boat 77 is registered yet, so there is
    // neither a block nor a room to read.
    licence->GetData().SetParam(1, 77);
    EXPECT_EQ(Texts(Hint(*licence)),
              (std::vector<std::string>{"Caravel Licence", GetItemRecordInfo(kLicence)->szDescription}))
        << "no block and no room: name and description";

    // With a block attached, name, level, hull points, cargo and price come from it, while the
    // required level and jobs come from the record of its ship type. The price is halved:
    // 2,000,000 shows as 1,000,000.
    stItemShipData block{};
    std::snprintf(block.szName, sizeof(block.szName), "Wave Runner");
    block.sShipType = kCaravel;
    block.sLevel = 7;
    block.dwHp = 300;
    block.dwMaxHp = 400;
    block.btCargoUsed = 3;
    block.btCargoCells = 12;
    block.dwPrice = 2000000;
    licence->SetExtraData(&block);
    // Level 5 is below the caravel's 10, but job 3 is on its list, so the two lines differ in
    // colour. The job line still names job 4, the first of the list.
    SetHuman(5, 3);
    auto lines = Hint(*licence);
    EXPECT_TRUE(Has(lines, "Wave Runner"));
    EXPECT_EQ(ColorOf(lines, Msg(628, 10)), kRed) << "the caravel asks for level 10";
    EXPECT_EQ(ColorOf(lines, Msg(679, GetJobName(4))), kWhite) << "a listed job other than the first";
    EXPECT_TRUE(Has(lines, Msg(634, 7)));
    EXPECT_TRUE(Has(lines, Msg(636, 300, 400)));
    EXPECT_TRUE(Has(lines, Msg(642, 3, 12)));
    EXPECT_TRUE(Has(lines, Msg(643, "1,000,000")));

    // Without the block the tooltip must find the boat through parameter 1, which matches the
    // world id 77 set below.
    licence->SetExtraData(nullptr);
    CCharacter boat;
    boat.SetName("Sea Hawk");
    boat.SetWorldID(77);
    stNetChangeChaPart look{};
    // The ship parts are laid over the character's equipment links as raw bytes; the second number
    // selects ship 1, whose record the tooltip needs.
    const CCharacter::ShipParts parts{1, kCaravel, 2, 0, 3, 0, 0};
    std::memcpy(&look.SLink[0], &parts, sizeof(parts));
    boat.LoadShip(look);
    ASSERT_EQ(boat.GetShipRecord(), GetShipInfo(kCaravel)) << "the record stands before the models load";
    // Attributes 0, 1, 31 and 49 are the boat's level, hull points, their maximum and its price,
    // which again shows as half: 5000 becomes 2,500.
    boat.GetChaAttr().Set(0, 4);
    boat.GetChaAttr().Set(1, 120);
    boat.GetChaAttr().Set(31, 150);
    boat.GetChaAttr().Set(49, 5000);
    ASSERT_TRUE(g_stBoatMgr.AddBoat(&boat));
    CForm* form = MakeForm("frmCargo", 0, 0, 200, 200);
    auto* cargo = MakeControl<CGoodsGrid>(form, "grdCargo", 10, 10, 100, 100, false);
    // Two rows of three give 6 cells and one is filled, hence the cargo line of 1 of 6.
    ASSERT_TRUE(cargo->SetContent(2, 3));
    ASSERT_TRUE(cargo->SetItem(0, new CItemCommand(GetItemRecordInfo(kApple))));
    g_stBoatMgr.GetShipRoom(0)->SetGoodsGrid(cargo);
    // The reverse of the case above: the level is now enough, but job 1 is not on the caravel's
    // list.
    SetHuman(12, 1);
    lines = Hint(*licence);
    EXPECT_TRUE(Has(lines, "Sea Hawk"));
    EXPECT_EQ(ColorOf(lines, Msg(628, 10)), kWhite);
    EXPECT_EQ(ColorOf(lines, Msg(679, GetJobName(4))), kRed);
    EXPECT_TRUE(Has(lines, Msg(634, 4)));
    EXPECT_TRUE(Has(lines, Msg(636, 120, 150)));
    EXPECT_TRUE(Has(lines, Msg(642, 1, 6)));
    EXPECT_TRUE(Has(lines, Msg(643, "2,500")));
    // The manager was given the address of boat, a local of this test, so it has to let go before
    // boat is destroyed.
    g_stBoatMgr.Reset();
}

TEST_F(ItemHintTest, APetShowsItsLevelStatsBonusesAndTheSkillsItsScriptNames)
{
    auto sprite = Item(kSprite);
    // Ids 26 to 30 are the pet's stats and their sum is its level: 2 + 1 + 3 = 6. They are shown
    // on lines of their own and so vanish from the bonus list, where id 5 remains as 20 / 10 = 2%.
    SetAttrs(*sprite, {{26, 2}, {27, 1}, {30, 3}, {5, 20}});
    sprite->GetData().sEndure[0] = 1000;
    sprite->GetData().sEndure[1] = 2500;
    // Skill 10 at levels 1 and 2, and an empty third place.
    sprite->GetData().SetParam(0, 101102000);
    auto lines = Hint(*sprite);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].text, "Lv6 Sea Sprite");
    EXPECT_TRUE(Has(lines, Msg(657, 2)));
    EXPECT_TRUE(Has(lines, Msg(658, 1)));
    EXPECT_TRUE(Has(lines, Msg(661, 3)));
    EXPECT_FALSE(Has(lines, Msg(659, 0))) << "no line for a stat of 0";
    EXPECT_FALSE(Has(lines, "Strength Bonus:+2")) << "the stats are consumed";
    EXPECT_TRUE(Has(lines, Msg(662, 20, 50)));
    EXPECT_EQ(ColorOf(lines, "Spirit Bonus:+2%"), kBonus);
    EXPECT_EQ(ColorOf(lines, "Swift wind"), kWhite);
    EXPECT_EQ(ColorOf(lines, "Iron skin"), kWhite);
    EXPECT_EQ(lines.back().text, GetItemRecordInfo(kSprite)->szDescription) << "a pet ends before the price";

    // Redefines the global function the tooltip calls. The nil in third position makes the whole
    // call fail, so the two numbers before it are not used either.
    testsupport::WriteFile("broken.lua", "function GetElfSkill() return 10, 1, nil end\n");
    ASSERT_TRUE(m_app->GetLuaCaller()->LoadTableScript("broken.lua"));
    lines = Hint(*sprite);
    EXPECT_FALSE(Has(lines, "Swift wind")) << "a failed call names no skill";
}

TEST_F(ItemHintTest, PetFoodShowsWhatIsLeftToRaiseAndItsLimitInRed)
{
    auto treat = Item(kTreat);
    // Each stat line shows what is left up to 5: id 28 at 1 leaves 4, id 29 at 5 leaves 0, and id
    // 26, which is not set, leaves 5. A stat with nothing left adds the limit text in red. The
    // complete list is compared, so neither a description nor a price may follow.
    SetAttrs(*treat, {{27, 2}, {28, 1}, {29, 5}, {30, 2}});
    treat->GetData().sEnergy[0] = 40;
    const auto lines = Hint(*treat);
    EXPECT_EQ(Texts(lines), (std::vector<std::string>{"Sprite Treat", Msg(664, 3), Msg(665, 5), Msg(666, 4),
                                                      Msg(667, 0), Text(669), Msg(672, 40)}));
    EXPECT_EQ(ColorOf(lines, Text(669)), kRed);

    // SetAttrs clears the earlier values, so the limit text now comes from id 30 alone, which has
    // a message of its own.
    SetAttrs(*treat, {{30, 7}});
    EXPECT_EQ(ColorOf(Hint(*treat), Text(671)), kRed);
}

TEST_F(ItemHintTest, ASkillBookShowsTheSkillsJobsLevelAndTheSkillsItNeeds)
{
    // Fire Arrow: jobs 2 and 12 at level 1, character level 1, Slash at level 1.
    auto book = Item(kFireArrowBook);
    // Every job name is followed by a space, the last one too, so the expected text ends in a
    // space.
    const std::string jobs = std::string(Text(646)) + GetJobName(2) + " " + GetJobName(12) + " ";
    SetHuman(5, 2);
    auto lines = Hint(*book);
    EXPECT_EQ(ColorOf(lines, jobs), kWhite);
    EXPECT_EQ(ColorOf(lines, Msg(648, 1)), kWhite);
    EXPECT_EQ(ColorOf(lines, Msg(649, "Slash", 1)), kRed) << "Slash is not learned";
    EXPECT_FALSE(Has(lines, GetItemRecordInfo(kFireArrowBook)->szDescription));

    // Skill 1 is Slash. Learning it turns the line of the needed skill white, while level 0 and
    // job 1 now fail the two other requirements, so the three colours are shown to be independent.
    g_stEquipMgr.AddLearnedSkill(GetSkillRecordInfo(1));
    SetHuman(0, 1);
    lines = Hint(*book);
    EXPECT_EQ(ColorOf(lines, jobs), kRed);
    EXPECT_EQ(ColorOf(lines, Msg(648, 1)), kRed);
    EXPECT_EQ(ColorOf(lines, Msg(649, "Slash", 1)), kWhite) << "learned at level 1";
}

TEST_F(ItemHintTest, KindsWithLinesOfTheirOwn)
{
    auto gem = Item(kRedGem);
    // The title takes the gem's level from the energy maximum, but the effect line below is still
    // asked for at level 1.
    gem->GetData().sEnergy[1] = 2;
    auto lines = Hint(*gem);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "Lv2 Red Gem");
    EXPECT_EQ(lines[1].text, "Red gem Lv1: attack +3") << "a gem's effect at level 1";

    auto apple = Item(kApple);
    apple->GetData().sNum = 7;
    EXPECT_TRUE(Has(Hint(*apple), Msg(633, 7)));

    // The charge of kind 45 from the energy maximum; never NaN.
    GetItemRecordInfo(kApple)->sType = 45;
    // The expected charges fit 30 - (n - 1) / sqrt(n): 4 gives 30 - 3 / 2 = 28.5 and 100 gives 30
    // - 99 / 10 = 20.1. For 1000 the result would be below zero and is held at 0. Zero and
    // negative maxima, where the root or the division has no usable value, give the full 30.
    const struct {
        int16_t energyMax;
        const char* charge;
    } kCharges[] = {{0, "30.0"}, {-5, "30.0"}, {1, "30.0"}, {4, "28.5"}, {100, "20.1"}, {1000, "0.0"}};
    for (const auto& c : kCharges) {
        SCOPED_TRACE(c.energyMax);
        apple->GetData().sEnergy[1] = c.energyMax;
        // The number passes through the text's own format, so rounding and decimals match the line
        // shown.
        EXPECT_TRUE(Has(Hint(*apple), FormatMessageText(Text(645), std::stod(c.charge))));
    }
}

TEST_F(ItemHintTest, WithoutTheHumanTheTooltipIsEmpty)
{
    // The item and its record are still there; the missing human alone must leave the box without
    // even a title.
    g_stBoatMgr.SetHuman(nullptr);
    auto sword = Item(kSword);
    EXPECT_TRUE(Hint(*sword).empty());
}
