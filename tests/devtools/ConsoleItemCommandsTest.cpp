/*
 * Checks the words that change held items, copy or create characters and play effects or poses.
 * Results are read from the objects themselves: the sword in the hero's hand, the valid characters
 * of the scene and the actor's current state; the logs show what could not be made. The tests of
 * refine, take and copy turn editor mode on first, the others run without it.
 */
#include "ConsoleFixture.h"

#include "base/StringSet.h"
#include "platform/Random.h"
#include "scene/CGameScene.h"
#include "ui/social/ChatChannels.h"
#include "world/AttackStates.h"
#include "world/CActor.h"
#include "world/CEffectObj.h"
#include "world/CSceneItem.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(ConsoleTest, RefineStoresIdAndLevelAndShowsTheEffectOfBaseTimesTenPlusLevel)
{
    g_Config.m_bEditor = 1;
    // Id 1 at level 2 is stored as 1 * 10 + 2 = 12, and the record's base of 13 gives effect 13 *
    // 10 + 2 = 132.
    Command("refine right 1 2 1.5");
    EXPECT_EQ(Sword()->GetRefineValue(), 12);
    EXPECT_EQ(CountEffects(Sword(), 132), 1);
    EXPECT_TRUE(Contains(ReadLogText("refineeffect"), "ID:132, Dummy:3"));

    Command("refine right 2 3 1");
    // The value is stored even though effect 150 * 10 + 3 = 1503 cannot be made.
    EXPECT_EQ(Sword()->GetRefineValue(), 23);
    EXPECT_TRUE(Contains(ReadLogText("ERROR"), "create cha`s effect fail,ID 1503")) << "base 150 at level 3";
    EXPECT_EQ(CountEffects(Sword(), 132), 0) << "the look before is hidden";

    Command("refine right 3 1 1");
    EXPECT_EQ(Sword()->GetRefineValue(), 31);
    EXPECT_EQ(CountEffects(Sword()), 0) << "a record without effects for the type shows only its glow";
}

TEST_F(ConsoleTest, RefineZeroClearsTheGlowAndEffectsButKeepsTheValue)
{
    g_Config.m_bEditor = 1;
    Command("refine right 1 2 1");
    // The glow is put on by hand, so that the check of stage 1 below has something to see switched
    // off.
    ASSERT_EQ(Sword()->ApplyGlow(0, 0), 0);
    Command("refine right 0 5 1");
    // With id 0 the level of 5 is ignored as well, so the value is still that of the first
    // command.
    EXPECT_EQ(Sword()->GetRefineValue(), 12);
    EXPECT_EQ(CountEffects(Sword()), 0);
    EXPECT_FALSE(Sword()->GetPrimitive()->IsStageEnabled(1));
    EXPECT_EQ(Sword()->GetEffectCnt(), 1) << "the list of effects is not emptied";
}

TEST_F(ConsoleTest, RefineWithoutARecordOrForAnotherTypeOnlyLogs)
{
    g_Config.m_bEditor = 1;
    // The fixture's records end at id 3, so the sword keeps the value it started with.
    Command("refine right 9 2 1");
    EXPECT_EQ(Sword()->GetRefineValue(), 0);
    EXPECT_TRUE(Contains(ReadLogText("error"), "9"));
    Command("refine left 1 2 1");
    EXPECT_EQ(CountEffects(m_pHero, 132), 0) << "nothing is held in the left hand";
}

TEST_F(ConsoleTest, TakePutsAnItemInAHandAndAnotherWordChangesNothing)
{
    g_Config.m_bEditor = 1;
    // An item that cannot be made still empties the hand. That makes 9999 a good probe for
    // "middle" below: had that word acted on the right hand, the sword would be gone.
    Command("take right 9999");
    EXPECT_EQ(Sword(), nullptr);
    Command("take right 1");
    ASSERT_NE(Sword(), nullptr);
    CSceneItem* sword = Sword();
    Command("take middle 9999");
    EXPECT_EQ(Sword(), sword);
}

TEST_F(ConsoleTest, ForgeSetsTheForgeValueInEveryMode)
{
    Command("forge right 7");
    EXPECT_EQ(Sword()->GetForgeValue(), 7);
}

TEST_F(ConsoleTest, CopyMakesAtLeastOneCopyNearbyWithTheHandItemsAndRefineLooks)
{
    g_Config.m_bEditor = 1;
    Command("refine right 1 2 1.5");
    // A fixed seed puts the copies at the same places in each run.
    platform::SRand(7);
    const int before = ValidChaCount();
    Command("copy 0");
    ASSERT_EQ(ValidChaCount(), before + 1);
    const CGameScene* scene = CGameApp::GetCurScene();
    CCharacter* copy = nullptr;
    // SetUp adds only the hero, so the one other valid character is the copy.
    for (int i = 0; i < scene->GetChaCnt(); ++i)
        if (CCharacter* cha = scene->GetCha(i); cha && cha->IsValid() && cha != m_pHero)
            copy = cha;
    ASSERT_NE(copy, nullptr);
    // With the hero at 550 the copy may stand from 50 to 1050 on each axis.
    EXPECT_LE(std::abs(copy->GetCurX() - m_pHero->GetCurX()), 500);
    EXPECT_LE(std::abs(copy->GetCurY() - m_pHero->GetCurY()), 500);
    CSceneItem* item = copy->GetSlotItem(CCharacter::kRightHand);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetRefineValue(), 12);
    EXPECT_EQ(CountEffects(item, 132), 1);

    Command("copy 3");
    // One copy from "copy 0" and three from this line.
    EXPECT_EQ(ValidChaCount(), before + 4);
}

TEST_F(ConsoleTest, ChaEffectLoopsOnTheMainCharacterUntilChaClear)
{
    Command("cha_effect 0 1");
    EXPECT_EQ(CountEffects(m_pHero), 0);
    Command("cha_effect 132 1");
    EXPECT_EQ(CountEffects(m_pHero, 132), 1);
    // An id without an effect leaves a log line and does not end the test's flow; the effect 132
    // stays until the clear below.
    Command("cha_effect 77 1");
    EXPECT_TRUE(Contains(ReadLogText("ERROR"), "ID 77"));
    Command("cha_clear");
    EXPECT_EQ(CountEffects(m_pHero), 0);
}

TEST_F(ConsoleTest, PlayposeReadsItsCountOfPosesThenTheSpeedAndHoldsTheCountToTheLine)
{
    // The first number is the count, then come the poses, then the speed. In "playpose 500 3 4"
    // only two numbers follow, so the count is cut to 2 and both are taken as poses, with none
    // left for the speed.
    const struct {
        const char* line;
        const char* poses;
    } kCases[] = {
        {"playpose 2 7 8 1.5", " 7 8"},
        {"playpose 500 3 4", " 3 4"},
        {"playpose 1 5", " 5"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.line);
        // Puts the actor back, so that the state found below was set by this line.
        m_pHero->GetActor()->Reset();
        ClearChatLines();
        Command(c.line);
        auto* state = dynamic_cast<CHitAttackState*>(m_pHero->GetActor()->GetCurState());
        ASSERT_NE(state, nullptr);
        const auto lines = NoticeLines();
        ASSERT_FALSE(lines.empty());
        const std::string& first = lines.front();
        // Only the end of the notice is compared, which keeps the test apart from the wording
        // before the poses.
        EXPECT_EQ(first.substr(first.size() - std::string(c.poses).size()), c.poses);
    }
    m_pHero->GetActor()->Reset();
    Command("playpose 2 7 8 1.5");
    EXPECT_FLOAT_EQ(dynamic_cast<CHitAttackState*>(m_pHero->GetActor()->GetCurState())->GetVelocity(), 1.5f);
}

TEST_F(ConsoleTest, PlayallposeWithATypeThatCannotBeMadeStaysOnTheMainCharacter)
{
    Command("playallpose 999 1000");
    auto* state = dynamic_cast<CAllPoseState*>(m_pHero->GetActor()->GetCurState());
    ASSERT_NE(state, nullptr);
    // No type of the range could be made, so nothing took the hero's place and it stays in view.
    EXPECT_TRUE(m_pHero->IsValid());
    EXPECT_EQ(state->GetChaID(), 1) << "the default range";
}

TEST_F(ConsoleTest, PlayallposeWithARangeHidesTheMainCharacterBehindTheFirstType)
{
    const int before = ValidChaCount();
    Command("playallpose 1 2");
    EXPECT_FALSE(m_pHero->IsValid());
    // The hero drops out of the count and the first type comes in, so the number stays the same.
    EXPECT_EQ(ValidChaCount(), before);
}

TEST_F(ConsoleTest, CreatechaMakesOneCharacterPerTypeOfTheRangeAndTellsTheTime)
{
    const int before = ValidChaCount();
    // The end of the range is not included: 1 to 1 makes nobody, and 1 to 3 below makes types 1
    // and 2.
    EXPECT_EQ(Command("createcha 1 1"), "");
    EXPECT_EQ(ValidChaCount(), before);
    EXPECT_EQ(Command("createcha 1 3"), "");
    EXPECT_EQ(ValidChaCount(), before + 2);
    const auto lines = NoticeLines();
    ASSERT_EQ(lines.size(), 2u);
    // rfind from position 0 can only match at the very start, so this is a test for the prefix.
    EXPECT_EQ(lines[0].rfind("Time:", 0), 0u);
}

} // namespace
