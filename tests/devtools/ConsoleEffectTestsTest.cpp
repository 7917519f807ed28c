/*
 * Plays scene and skill effects through the console's test words and checks which effect nodes run
 * and which log lines are added. The fixture class extends the sample effect table and loads small
 * single and group tables, so that each id range has known hits and gaps. Tests that need skills
 * build records with Skill and hand them to LoadSkills, which passes them through a raw table
 * file. Effects in the scene are counted by PlayingEffects, those on a character or an item by
 * CountEffects.
 */
#include "ConsoleFixture.h"

#include "support/SceneRoad.h"
#include "support/SceneSamples.h"

#include "base/MessageFormat.h"
#include "devtools/ConsoleEffectTests.h"
#include "scene/CGameScene.h"
#include "tables/CGroupParamSet.h"
#include "tables/CSkillRecord.h"
#include "world/CEffectObj.h"

#include "support/TextLines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using testsupport::CountOf;

// 11 is a row that SetUp appends; 132 and 1 are not among those rows and have to be in the
// samples.
constexpr int kMarkedEffect = 11;
constexpr int kCastEffect = 132;
constexpr int kGroundEffect = 1;

// Scene effects beside the samples: 10 plays the splash, 11 a file with the
// marker text, 999 and 3000 the ends of the scene range; a single effect 500
// and an effect group 999 for the skill ranges.
class ConsoleEffectTest : public ConsoleTest {
protected:
    void SetUp() override
    {
        ConsoleTest::SetUp();
        // The copy has the same content, so effects 10 and 11 differ in their file's name and not
        // in what they would play.
        fs::copy_file("effect/splash.par", "effect/splash_del.par");
        // Appending keeps the sample rows. The stream is a temporary and closes at the end of the
        // statement, so the file is complete before it is loaded below.
        std::ofstream("scripts/table/sceneffectinfo.txt", std::ios::app)
            << "10\tsplash.par\tTen\tsplash\t0\t0\t-1\t-1\t0\t0\t0\t0\n"
            << "11\tsplash_del.par\tOld\tsplash\t0\t0\t-1\t-1\t0\t0\t0\t0\n"
            << "999\tmist.par\tLow\tmist\t0\t0\t-1\t-1\t0\t0\t0\t0\n"
            << "3000\tmist.par\tHigh\tmist\t0\t0\t-1\t-1\t0\t0\t0\t0\n";
        // Loaded anew, because a set read before the rows were appended does not know them. The
        // upper bound leaves room for id 3000.
        m_pMagics = std::make_unique<CMagicSet>(0, 4000);
        ASSERT_TRUE(m_pMagics->LoadRawDataInfo("scripts/table/sceneffectinfo", false));
        WriteText("scripts/table/singletest.txt", "500\tspark.par\t0\t0\t1.5\t1.0\n");
        m_pSingles = std::make_unique<CEffParamSet>(0, 1000);
        ASSERT_TRUE(m_pSingles->LoadRawDataInfo("scripts/table/singletest", false));
        WriteText("scripts/table/grouptest.txt", "999\tring\t500\t2\t0\n");
        m_pGroups = std::make_unique<CGroupParamSet>(0, 1000);
        ASSERT_TRUE(m_pGroups->LoadRawDataInfo("scripts/table/grouptest", false));
        m_app.SetIsRun(true);
    }
    void TearDown() override
    {
        m_app.SetIsRun(false);
        // The scene is left here already, because the base TearDown would do it only after the
        // skill and group tables are gone.
        apptest::LeaveScene();
        m_pSkills.reset();
        m_pGroups.reset();
        ConsoleTest::TearDown();
    }

    // Valid effect nodes of the scene showing the effect.
    static int PlayingEffects(int effectId)
    {
        const CGameScene* scene = CGameApp::GetCurScene();
        int count = 0;
        // The count takes in nodes that are not valid, so the tag alone does not prove that an
        // effect plays.
        for (int i = 0; i < scene->GetEffectCnt(); ++i)
            if (const CEffectObj* effect = scene->GetEffect(i); effect->IsValid() && effect->GetTag() == effectId)
                ++count;
        return count;
    }

    // The name carries the id, "skill7" for 7, and the tests count log lines by it.
    static CSkillRecord Skill(int id)
    {
        CSkillRecord skill;
        skill.bExist = 1;
        skill.nID = id;
        skill.sID = static_cast<int16_t>(id);
        std::snprintf(skill.szName, sizeof(skill.szName), "skill%d", id);
        skill.sTargetDummy = -1;
        return skill;
    }

    // The skills as the skill table.
    void LoadSkills(const std::vector<CSkillRecord>& skills)
    {
        // The file starts with the size of one record as a 32-bit number, followed by the records'
        // bytes as they lie in memory. One skill gives 4 + sizeof(CSkillRecord) bytes.
        const uint32_t head = sizeof(CSkillRecord);
        std::string bytes(reinterpret_cast<const char*>(&head), sizeof(head));
        bytes.append(reinterpret_cast<const char*>(skills.data()), skills.size() * sizeof(CSkillRecord));
        WriteText("skilltest.bin", bytes);
        // The true in the load call below asks for the raw form; the text tables in SetUp pass
        // false.
        m_pSkills = std::make_unique<CSkillRecordSet>(0, 100, 128);
        ASSERT_TRUE(m_pSkills->LoadRawDataInfo("skilltest", true));
    }

    std::unique_ptr<CGroupParamSet> m_pGroups;
    std::unique_ptr<CSkillRecordSet> m_pSkills;
};

TEST_F(ConsoleEffectTest, TheCheckLooksUpEachIdRangeInItsOwnTable)
{
    const CSkillRecord skill = Skill(7);
    // 1500 stands for single effect 1500 - 1000 = 500 and 2999 for group 2999 - 2000 = 999, while
    // 999 and 3000 are scene effects under their own ids. The false cases lie next to these or at
    // the start of a range and have no record.
    const struct {
        int effectId;
        bool found;
    } kCases[] = {{1500, true}, {1501, false}, {2999, true}, {2998, false},
                  {3000, true}, {999, true},   {998, false}, {1000, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.effectId);
        // The log grows from case to case, so only the text added after this point is looked at.
        const std::string before = ReadLogText("skillinfoerror");
        CheckSkillEffectFile(&skill, c.effectId);
        const std::string added = ReadLogText("skillinfoerror").substr(before.size());
        EXPECT_EQ(added.empty(), c.found) << added;
        if (!c.found) {
            EXPECT_NE(added.find(std::to_string(c.effectId)), std::string::npos);
        }
    }
    CheckSkillEffectFile(&skill, 0);
    CheckSkillEffectFile(nullptr, 998);
    // Four cases above are not found, with one line each; the two calls just before add none.
    EXPECT_EQ(CountOf(ReadLogText("skillinfoerror"), "skill7"), 4u) << "ids below 1 and no skill log nothing";
}

TEST_F(ConsoleEffectTest, TheFileCheckLogsEachMissingColumnOnceAndMarkedFiles)
{
    CSkillRecord skill = Skill(3);
    skill.sCasterEffect[0] = 8;  // missing
    skill.sCasterEffect[1] = 1;  // found
    skill.sFlyEffect = 8;        // missing again, another column
    skill.sHitEffect = kMarkedEffect;
    LoadSkills({skill});
    // The range from 5 to 4 is empty and skill 3 lies outside it, yet its files are checked: the
    // check goes over the table, not over the range.
    Command("testskilleffect 5 4 1");
    const std::string log = ReadLogText("skillinfoerror");
    // Two lines for the missing 8, one per column, and one for the marked 11. The found effect 1
    // adds none.
    EXPECT_EQ(CountOf(log, "skill3"), 3u) << log;
    EXPECT_EQ(CountOf(log, FormatMessageText(Text(117), 3, "skill3", 8)), 2u);
    EXPECT_EQ(CountOf(log, FormatMessageText(Text(119), 3, "skill3", kMarkedEffect)), 1u);
    EXPECT_EQ(CountEffects(m_pHero), 0) << "a first id above the last plays nothing";
}

TEST_F(ConsoleEffectTest, TestEffectPlaysTheRangeAroundTheMainCharacterAndSwitchesMarkedEffectsOff)
{
    // Shown first, so that the command has something to hide.
    m_app.GetConsole()->Show(true);
    EXPECT_EQ(Command("testeffect 10 10 0"), Text(120));
    EXPECT_FALSE(m_app.GetConsole()->IsVisible());
    EXPECT_EQ(PlayingEffects(10), 1) << "a repeat count of 0 counts as 1";
    const CGameScene* scene = CGameApp::GetCurScene();
    for (int i = 0; i < scene->GetEffectCnt(); ++i) {
        const CEffectObj* effect = scene->GetEffect(i);
        if (!effect->IsValid())
            continue;
        // The hero stands at 550, which is 5.5 in scene units. The effects lie around a point 3 to
        // the left of it, so x may run from -2.5 to 7.5 and y from 0.5 to 10.5.
        EXPECT_NEAR(effect->GetPos().x, 5.5f - 3.0f, 5.0f);
        EXPECT_NEAR(effect->GetPos().y, 5.5f, 5.0f);
    }
    EXPECT_EQ(NoticeLines().back(), FormatMessageText(Text(132), 10, 10, 1));

    Command("testeffect 9 12 2");
    // One node is left from the first command and two repeats are added.
    EXPECT_EQ(PlayingEffects(10), 3);
    EXPECT_EQ(PlayingEffects(kMarkedEffect), 0) << "the marker switches the effect off at once";
}

TEST_F(ConsoleEffectTest, TestEffectWithoutASceneRepliesEmptyAndAPoolThatNeverFreesStillEnds)
{
    apptest::LeaveScene();
    EXPECT_EQ(Command("testeffect 1 3 1"), "");
    apptest::EnterScene(scenetest::MakeScene(scenetest::MakeDesc("console", 4, 1, 1, 0)));
    EXPECT_EQ(Command("testeffect 1 3 1"), Text(120));
    // Ids 1 to 3 with one repeat make three tries, and each is logged and given up instead of
    // waiting for ever.
    EXPECT_EQ(CountOf(ReadLogText("error"), "no effect node came free"), 3u);
}

TEST_F(ConsoleEffectTest, TestSkillEffectPlaysActionItemGroundAndTargetEffectsOfEachSkill)
{
    CSkillRecord noAction = Skill(1);
    noAction.sCasterEffect[0] = 0;
    noAction.sCasterEffect[1] = kCastEffect;
    CSkillRecord cast = Skill(2);
    // The caster and the hit column share id 132, so a count of 2 on the hero shows that both were
    // played on it. The ground effect has an id of its own and is counted in the scene.
    cast.sCasterEffect[0] = kCastEffect;
    cast.sCasterDummy[0] = 1;
    cast.sHitGroundEffect = kGroundEffect;
    cast.sHitEffect = kCastEffect;
    cast.chTargetType = CSkillRecord::kTargetCharacter;
    LoadSkills({noAction, cast});

    Command("testskilleffect 1 1 1");
    EXPECT_EQ(CountEffects(m_pHero, kCastEffect), 0) << "a first action id of 0 ends the action effects";
    Command("testskilleffect 2 2 0");
    EXPECT_EQ(CountEffects(m_pHero, kCastEffect), 2) << "the action effect and the target effect";
    EXPECT_EQ(PlayingEffects(kGroundEffect), 1);
    // The last number is 1 although 0 was typed, as with testeffect.
    EXPECT_EQ(NoticeLines().back(), FormatMessageText(Text(133), 2, 2, 1));
}

} // namespace
