// Skill commands: casting at once, becoming the ready skill, acting on a
// running state, the cooldown clock over the icon, the refusals the player
// reads, copies, the tooltip and the list text.
#include "GuiFixture.h"
#include "support/CommandSamples.h"

#include "base/GameConfig.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "gui/controls/CSkillCommand.h"
#include "gui/draw/CHintBox.h"
#include "scene/CAniClock.h"
#include "scene/CGameScene.h"
#include "support/ChatLines.h"
#include "support/SavedValue.h"
#include "tables/CSkillRecord.h"
#include "ui/CBoatMgr.h"
#include "ui/CEquipMgr.h"
#include "world/AttackStates.h"
#include "world/CCharacter.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace GUI;

namespace {

// Sets up sample skill records, runs CSkillCommand on them and checks what it leaves in shared
// state: the character's current state, the ready skill, the sent actions, the chat lines and the
// tips. A command points at its record, so a test steers it by changing fields of that record
// before a call. Tests that need a player create a MainChaScene first and then call Main(), which
// takes the main character from the scene. Ticks are set by hand, so cooldown ends are exact
// numbers.
constexpr int kSlash = 1;
constexpr int kArrow = 2;
constexpr int kIronSkin = 3;

// The skill bag's entry for the skill: usable, at that level, with that SP
// cost and cooldown.
void SetBag(CSkillRecord* skill, int level, int sp, int coolDown, bool usable = true)
{
    // In this byte block, byte 0 is the usable flag, byte 1 the level, bytes 4 and 5 the SP cost
    // and bytes 12 to 15 the cooldown. The cost is narrowed to 16 bits first, so that memcpy
    // writes just its two bytes.
    uint8_t* bag = skill->GetSkillBagData();
    bag[0] = usable ? 1 : 0;
    bag[1] = static_cast<uint8_t>(level);
    const int16_t cost = static_cast<int16_t>(sp);
    std::memcpy(bag + 4, &cost, sizeof(cost));
    std::memcpy(bag + 12, &coolDown, sizeof(coolDown));
}

class SkillCommandTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        const std::string tables = testsupport::SampleTables();
        m_skills = std::make_unique<CSkillRecordSet>(0, 500, 128);
        ASSERT_TRUE(m_skills->LoadRawDataInfo((tables + "skillinfo").c_str(), false));
        m_slash = GetSkillRecordInfo(kSlash);
        m_arrow = GetSkillRecordInfo(kArrow);
        ASSERT_TRUE(m_slash && m_arrow);
        // Range 0 lets Slash cast at once; a range of 5 later makes the arrow a ready skill
        // instead.
        m_slash->sRange = 0;
        SetBag(m_slash, 3, 10, 2000);
        SetBag(m_arrow, 2, 15, 0);
        g_stEquipMgr.AddLearnedSkill(m_slash);
        g_stEquipMgr.AddLearnedSkill(m_arrow);
        m_sent = &cmdtest::RecordActions();
        ClearChatLines();
        CCharacter::ResetReadySkill();
    }
    void TearDown() override
    {
        // The ready skill and the learned list may still point at records of the table, so both
        // are emptied before the table is released.
        CCharacter::ResetReadySkill();
        g_stEquipMgr.ClearLearnedSkills();
        m_skills.reset();
        GuiFixture::TearDown();
        CGameApp::SetCurTick(m_savedTick);
    }

    static std::vector<std::string> SysInfo() { return testsupport::ChatTexts(); }
    std::vector<std::string> Tips() const
    {
        std::vector<std::string> tips;
        for (const auto& tip : m_app->GetTips())
            tips.push_back(tip.szText);
        return tips;
    }
    // The main character is also the player's human, with SP to spare.
    CCharacter* Main()
    {
        // Each call sets attribute 2 back to 100, above the costs of 10 and 15, so a test that
        // wants low SP must lower it after its last call. A MainChaScene must be alive, as the
        // pointer is used directly.
        CCharacter* main = CGameScene::GetMainCha();
        g_stBoatMgr.SetHuman(main);
        main->GetChaAttr().Set(2, 100);
        return main;
    }

    std::unique_ptr<CSkillRecordSet> m_skills;
    CSkillRecord* m_slash = nullptr;
    CSkillRecord* m_arrow = nullptr;
    std::vector<cmdtest::SentAction>* m_sent = nullptr;
    testsupport::SavedValue<bool> m_binary{g_bBinaryTable, false};
    cmdtest::SavedItemManagers m_managers;
    uint32_t m_savedTick = CGameApp::GetCurTick();
};

} // namespace

TEST_F(SkillCommandTest, AMeleeSkillCastsOnTheOwnCharacterThroughAnAttackState)
{
    cmdtest::MainChaScene scene;
    Main();
    // A skill for the caster itself passes the skill-use check on its own
    // character.
    m_slash->chCol17 = 1;
    CSkillCommand slash(m_slash);
    ASSERT_TRUE(slash.StartCommand());
    const auto* attack = dynamic_cast<const CAttackState*>(Main()->GetActor()->GetCurState());
    ASSERT_TRUE(attack);
    EXPECT_EQ(attack->GetSkill(), m_slash);
    EXPECT_EQ(attack->GetTarget(), Main());
    EXPECT_EQ(attack->GetCommand(), &slash);
    EXPECT_EQ(CSkillCommand::GetCurCommand(), &slash);
    EXPECT_EQ(CCharacter::GetReadySkill(), nullptr);
}

TEST_F(SkillCommandTest, ARangedSkillBecomesTheReadySkillAndDoesNothingElse)
{
    cmdtest::MainChaScene scene;
    Main();
    m_arrow->sRange = 5;
    CSkillCommand arrow(m_arrow);
    ASSERT_TRUE(arrow.StartCommand());
    EXPECT_EQ(CCharacter::GetReadySkill(), m_arrow);
    EXPECT_EQ(CCommandObj::GetReadyCommand(), &arrow);
    EXPECT_EQ(CSkillCommand::GetCurCommand(), &arrow);
    EXPECT_EQ(Main()->GetActor()->GetCurState(), nullptr);
    EXPECT_TRUE(m_sent->empty());
    CCharacter::ResetReadySkill();
    EXPECT_EQ(CSkillCommand::GetCurCommand(), nullptr);

    // Cast on itself from range: at once, yet never cast from the icon.
    m_arrow->chCol17 = 1;
    EXPECT_FALSE(arrow.StartCommand());
    EXPECT_EQ(CCharacter::GetReadySkill(), nullptr);
    EXPECT_EQ(Main()->GetActor()->GetCurState(), nullptr);
}

TEST_F(SkillCommandTest, PassiveSkillsNeverCastAndRunningStatesAskTheServer)
{
    cmdtest::MainChaScene scene;
    Main();
    m_slash->chCol9 = CSkillCommand::kPassive;
    CSkillCommand passive(m_slash);
    EXPECT_TRUE(passive.IsAtOnce());
    EXPECT_FALSE(passive.StartCommand());
    EXPECT_EQ(Main()->GetActor()->GetCurState(), nullptr);

    CSkillCommand state(m_arrow);
    m_arrow->chRunFlag = 1;
    // The state number comes from lCol32. With 0 there is no state to stop, so nothing is sent and
    // the use fails; with 7 one stop action goes out that carries sStateID 7.
    m_arrow->lCol32 = 0;
    EXPECT_FALSE(state.UseCommand());
    EXPECT_TRUE(m_sent->empty());
    m_arrow->lCol32 = 7;
    EXPECT_TRUE(state.UseCommand());
    ASSERT_EQ(m_sent->size(), 1u);
    EXPECT_EQ((*m_sent)[0].cha, Main());
    EXPECT_EQ((*m_sent)[0].kind, kActionStopSkillState);
    EXPECT_EQ((*m_sent)[0].stop.sStateID, 7);
}

TEST_F(SkillCommandTest, CooldownClockDrawsUntilItsEndAndRefusesUseMeanwhile)
{
    CSkillCommand slash(m_slash);
    CGameApp::SetCurTick(10000);
    ASSERT_TRUE(slash.Exec());
    ASSERT_NE(slash.GetAniClock(), nullptr);
    // The end is 10000 + 2000 from the bag + 30 more, so the clock outlasts the skill's own
    // cooldown by 30 ticks.
    EXPECT_EQ(slash.GetEndTick(), 12030u);
    EXPECT_EQ(Tips().back(), "CSkillCommand::Exec[" + std::string(m_slash->szName) + "]");
    {
        cmdtest::MainChaScene scene;
        Main();
        // The cooldown is 1000 ticks old and still running. SP is 100 against a cost of 10, so the
        // single chat line can come from the cooldown alone.
        CGameApp::SetCurTick(11000);
        EXPECT_FALSE(slash.IsAllowUse());
        EXPECT_EQ(SysInfo(), std::vector<std::string>{FormatMessageText(Text(749), m_slash->szName)});
    }
    // Renders the icon at one tick and counts the primitives. The count is 0 once the clock is
    // gone, so the icon adds none of its own and the number stands for the clock.
    const auto clockDrawn = [&](uint32_t tick) {
        Frame([&] {
            CGameApp::SetCurTick(tick);
            slash.Render(40, 50);
        });
        return CallsOf(Vexlor::VLDrawKind::Primitive).size();
    };
    // The end tick itself still belongs to the cooldown. The render at 12031 is the first past it
    // and releases the clock, so the frame after that must be empty.
    EXPECT_GT(clockDrawn(12030), 0u);
    EXPECT_NE(slash.GetAniClock(), nullptr);
    clockDrawn(12031);
    EXPECT_EQ(slash.GetAniClock(), nullptr);
    EXPECT_EQ(clockDrawn(12032), 0u);

    std::unique_ptr<CSkillCommand> clone(slash.Clone());
    EXPECT_EQ(clone->GetSkillRecord(), m_slash);
    EXPECT_EQ(clone->GetAniClock(), nullptr);
    EXPECT_EQ(clone->GetEndTick(), 0u);
}

TEST_F(SkillCommandTest, WithoutAFreeClockTheCooldownIsNotShown)
{
    // Each Exec takes one of the kAniClockCount clocks. The commands stay in the vector and are
    // not rendered, so no clock comes free before the late command asks for one.
    std::vector<std::unique_ptr<CSkillCommand>> busy;
    for (int i = 0; i < CGameScene::kAniClockCount; ++i) {
        busy.push_back(std::make_unique<CSkillCommand>(m_slash));
        ASSERT_TRUE(busy.back()->Exec());
    }
    CSkillCommand late(m_slash);
    EXPECT_FALSE(late.Exec());
    EXPECT_EQ(late.GetAniClock(), nullptr);
    EXPECT_EQ(Tips().back(), "CSkillCommand::Exec[" + std::string(m_slash->szName) + "] Failed");
}

TEST_F(SkillCommandTest, RefusalsTellThePlayerWhy)
{
    cmdtest::MainChaScene scene;
    CSkillCommand slash(m_slash);
    Main()->GetPermission().Reset(CCharacter::kPermitUseSkill);
    EXPECT_FALSE(slash.StartCommand());
    EXPECT_EQ(SysInfo(), std::vector<std::string>{Text(748)});
    EXPECT_EQ(Tips().back(), FormatMessageText(Text(750), m_slash->szName));

    ClearChatLines();
    // The permissions come back first, so the next refusal can stem from SP alone: 5 against a
    // cost of 10. Main() sets 100 before the 5 is written, which makes this order work.
    Main()->GetPermission().SetAll();
    Main()->GetChaAttr().Set(2, 5);
    EXPECT_FALSE(slash.IsAllowUse());
    EXPECT_EQ(SysInfo(), std::vector<std::string>{FormatMessageText(Text(153), m_slash->szName)});

    ClearChatLines();
    // SP is still 5 here, so the run flag alone turns the same refusal into a yes.
    m_slash->chRunFlag = 1;
    EXPECT_TRUE(slash.IsAllowUse()) << "a running state is always allowed";
    EXPECT_TRUE(SysInfo().empty());
}

TEST_F(SkillCommandTest, TooltipColoursTheKindLineForLandAndSea)
{
    cmdtest::MainChaScene scene;
    // Kind 1 splits further: usage 1 with usage2 1 gives text 752, usage 1 with usage2 0 gives
    // 753, and usage 0 gives 754. The line is white where the skill suits the character's present
    // form and red where it does not, so 753 is red on land and white in a boat. Text 0 marks a
    // kind without a line.
    const struct {
        int kind;
        int usage;
        int usage2;
        bool boat;
        int text;
        uint32_t colour;
    } kCases[] = {
        {0, 0, 0, false, 751, 0xffffffff}, {0, 0, 0, true, 751, 0xffff0000},
        {1, 1, 1, true, 752, 0xffff0000},  {1, 1, 0, false, 753, 0xffff0000},
        {1, 1, 0, true, 753, 0xffffffff},  {1, 0, 0, true, 754, 0xffffffff},
        {2, 0, 0, false, 755, 0xffff0000}, {3, 0, 0, true, 756, 0xffffffff},
        {4, 0, 0, false, 0, 0},
    };
    std::strcpy(m_slash->szDescription[0], "A long description that wraps");
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.kind) + (c.boat ? " boat" : " land"));
        m_slash->chKind = static_cast<int8_t>(c.kind);
        m_slash->chCol9 = static_cast<int8_t>(c.usage);
        m_slash->chCol8 = static_cast<int8_t>(c.usage2);
        Main()->SetChaType(c.boat ? 2 : 1);
        CSkillCommand slash(m_slash);
        GetHintBox().Clear();
        slash.AddHint(0, 0);
        const CHintBox& box = GetHintBox();
        const int kindLines = c.text ? 1 : 0;
        // The name, the optional kind line and six more: 8 lines for kinds 0 to 3 and 7 for kind
        // 4.
        ASSERT_EQ(box.GetLineCount(), 1 + kindLines + 6);
        EXPECT_EQ(box.GetLine(0).text, m_slash->szName);
        if (c.text) {
            EXPECT_EQ(box.GetLine(1).text, Text(c.text));
            EXPECT_EQ(box.GetLine(1).color, c.colour);
        }
        EXPECT_EQ(box.GetLine(1 + kindLines).text, Text(757));
        EXPECT_EQ(box.GetLine(2 + kindLines).text, "A long description that\nwraps");
    }
    Main()->SetChaType(1);
}

// The sample table's skills name their own kind: Slash is a land skill
// that is used, Iron Skin a land skill cast on oneself, which its own
// character accepts.
TEST_F(SkillCommandTest, TheSampleSkillsHintTheirKindAndIronSkinCastsOnOneself)
{
    cmdtest::MainChaScene scene;
    Main();
    const struct {
        int id;
        int text;
    } kCases[] = {{kSlash, 752}, {kIronSkin, 751}};
    for (const auto& c : kCases) {
        CSkillRecord* skill = GetSkillRecordInfo(c.id);
        ASSERT_NE(skill, nullptr);
        SCOPED_TRACE(skill->szName);
        CSkillCommand command(skill);
        GetHintBox().Clear();
        command.AddHint(0, 0);
        ASSERT_GT(GetHintBox().GetLineCount(), 1);
        EXPECT_EQ(GetHintBox().GetLine(1).text, Text(c.text));
    }
    CSkillRecord* ironSkin = GetSkillRecordInfo(kIronSkin);
    // SetUp fills the bags of Slash and the arrow alone, so Iron Skin gets its entry here. Its
    // range stays as the table has it.
    SetBag(ironSkin, 1, 5, 0);
    g_stEquipMgr.AddLearnedSkill(ironSkin);
    CSkillCommand command(ironSkin);
    ASSERT_TRUE(command.StartCommand());
    const auto* attack = dynamic_cast<const CAttackState*>(Main()->GetActor()->GetCurState());
    ASSERT_TRUE(attack) << "cast at once";
    EXPECT_EQ(attack->GetTarget(), Main());
}

TEST_F(SkillCommandTest, ListTextShowsSpOnlyForSkillsThatCostIt)
{
    CSkillCommand slash(m_slash);
    // The command reads the record when asked, so the same object gives a new text after the field
    // changes, here losing the SP part.
    m_slash->chCol9 = 1;
    EXPECT_EQ(std::string(slash.GetListText()), std::string(m_slash->szName) + "\nLV:3, SP:10");
    m_slash->chCol9 = 0;
    EXPECT_EQ(std::string(slash.GetListText()), std::string(m_slash->szName) + "\nLV:3");
}
