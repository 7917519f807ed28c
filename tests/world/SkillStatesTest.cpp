/*
 * Checks how a character takes on and drops skill states, from a small state table to the effects,
 * permission bits, stall model, opacity and hit effects that follow. SetUp writes the table as
 * text, loads it and puts one wolf in a scene; the tests then hand the wolf complete state lists
 * through Apply. A list replaces the one before it, so a state missing from the new list ends, and
 * an empty list ends them all. The results are read back from the wolf, its state manager and the
 * scene's effects. The last test sets health values instead and follows the HP effect.
 */
#include "support/SceneSamples.h"
#include "support/WorldSamples.h"

#include "scene/CGameScene.h"
#include "support/SavedValue.h"
#include "world/CCharacter.h"
#include "world/CEffectObj.h"
#include "world/CSceneItem.h"
#include "world/CSkillStateMgr.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>


namespace {

constexpr int kWolf = 103;
// Effects of the sample scene-effect table.
constexpr int kStateEffect = 1;
constexpr int kHitEffect = 2;

// One row of the sample state table. A row left at its defaults clears none of the permission bits
// 1 to 8, so each test row changes just the column it is about.
struct StateRow {
    int id;
    // Columns 7..19 that hold 0 (all others 1).
    std::vector<int> forbidden;
    std::string codes = "0";
    int spin = 0;
    int effect = 0;
    int hitEffect = 0;
};

// Builds one tab-separated line of 32 columns. The order of the writes matters: everything starts
// at 0, columns 7 to 19 become 1, and the forbidden ones go back to 0. For {4, {9}} column 9 ends
// as 0 while 7, 8 and 10 to 19 stay 1.
std::string Line(const StateRow& row)
{
    std::map<int, std::string> cols;
    for (int c = 0; c < 32; ++c)
        cols[c] = "0";
    cols[0] = std::to_string(row.id);
    cols[1] = "State" + std::to_string(row.id);
    for (int c = 7; c <= 19; ++c)
        cols[c] = "1";
    for (int c : row.forbidden)
        cols[c] = "0";
    cols[22] = row.codes;
    cols[23] = "-1";
    cols[26] = std::to_string(row.spin);
    cols[27] = std::to_string(row.effect);
    cols[28] = "-1";
    cols[29] = std::to_string(row.hitEffect);
    cols[30] = "3";
    std::string line;
    for (int c = 0; c < 32; ++c)
        line += (c ? "\t" : "") + cols[c];
    return line + "\n";
}

class SkillStatesTest : public WorldSampleTest {
protected:
    void SetUp() override
    {
        // The base comes first and the table text is written before the record set loads it. The
        // scene and the wolf follow, so that the states can be looked up once a test applies them.
        WorldSampleTest::SetUp();
        LoadSampleEffects();
        const StateRow rows[] = {
            {1, {}, "0", 0, kStateEffect, kHitEffect},
            {2, {8}},
            {3, {10}},
            {4, {9}},
            {5, {11}},
            {6, {12}},
            {7, {16}},
            {8, {}, "0", 1},
            {9, {}, "4,6"},
            {99, {}},
        };
        std::string text;
        for (const StateRow& row : rows)
            text += Line(row);
        WriteText("scripts/table/skilleff.txt", text);
        m_pSkillStateSet = std::make_unique<CSkillStateRecordSet>(0, 200, 128);
        ASSERT_TRUE(m_pSkillStateSet->LoadRawDataInfo("scripts/table/skilleff", false));
        m_scene = scenetest::MakeScene(scenetest::MakeDesc("harbor", 8, 0, 8, 8));
        m_pWolf = m_scene->AddCharacter(kWolf);
        ASSERT_NE(m_pWolf, nullptr);
        m_pWolf->SetWorldID(77);
        m_pWolf->SetPos(1000, 1000);
    }
    void TearDown() override
    {
        // The scene goes before the base tears down, since it was built on what the base set up.
        // m_pWolf points into the scene and must not be used after this.
        m_scene.reset();
        WorldSampleTest::TearDown();
    }

    // Passes the whole list of active states as id and level pairs. An empty vector gives a count
    // of 0, which ends every state.
    void Apply(std::vector<stNetSkillStateEntry> states)
    {
        m_pWolf->ApplySkillStates(states.data(), static_cast<int>(states.size()));
    }
    // Counts by tag and skips effects no longer valid, because an ended effect may still have its
    // place in the scene's list.
    int ValidEffects(int effectId) const
    {
        int count = 0;
        for (int i = 0; i < m_scene->GetEffectCnt(); ++i)
            count += m_scene->GetEffect(i)->IsValid() && m_scene->GetEffect(i)->GetTag() == effectId;
        return count;
    }
    const SkillStateEntry& Entry(int id) { return m_pWolf->GetSkillStateMgr()->GetEntry(id); }

    std::unique_ptr<CGameScene> m_scene;
    CCharacter* m_pWolf = nullptr;
};

TEST_F(SkillStatesTest, TheSameListTwiceKeepsOneEffectAndAnEmptyListEndsEverything)
{
    // State 1 carries the effect and state 2 has none, so two active states give one valid effect.
    Apply({{1, 1}, {2, 1}});
    CEffectObj* shown = Entry(1).pEffect;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(ValidEffects(kStateEffect), 1);
    Apply({{1, 3}, {2, 1}});
    EXPECT_EQ(Entry(1).pEffect, shown) << "a state that stays keeps its effect";
    EXPECT_EQ(Entry(1).chLevel, 3) << "and takes the new level";
    EXPECT_EQ(ValidEffects(kStateEffect), 1);
    EXPECT_EQ(m_pWolf->GetSkillStateMgr()->GetActiveCnt(), 2);

    Apply({});
    EXPECT_EQ(m_pWolf->GetSkillStateMgr()->GetActiveCnt(), 0);
    EXPECT_EQ(ValidEffects(kStateEffect), 0);
    EXPECT_EQ(Entry(1).pEffect, nullptr);
    for (int bit = 1; bit <= 9; ++bit)
        EXPECT_TRUE(m_pWolf->GetPermission().IsSet(bit)) << bit;
}

// States 2 to 7 clear bits 1 to 6 through a zero column, and the order is not straight: column 10
// belongs to bit 2 and column 9 to bit 3. State 8 clears bit 7 by its spin, state 9 clears bit 8
// by its motion codes, and state 99 clears bit 9 although its row holds only defaults.
TEST_F(SkillStatesTest, EachForbiddingColumnClearsItsPermissionBit)
{
    const struct {
        int state;
        int bit;
    } cases[] = {{2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {8, 7}, {9, 8}, {99, 9}};
    for (const auto& c : cases) {
        const stNetSkillStateEntry list[] = {{static_cast<uint8_t>(c.state), 1}};
        // Calls the manager directly with the address of the first id byte and a count of pairs.
        // The flags are copied, and each call replaces the state of the case before, so just one
        // bit may be clear.
        const CBitFlag flags = *m_pWolf->GetSkillStateMgr()->Apply(&list[0].chStateID, 1);
        for (int bit = 1; bit <= 9; ++bit)
            EXPECT_EQ(flags.IsSet(bit), bit != c.bit) << "state " << c.state << " bit " << bit;
    }
}

TEST_F(SkillStatesTest, IgnoredPairsAndLevelZeroCountAsAbsent)
{
    Apply({{1, 1}});
    ASSERT_EQ(m_pWolf->GetSkillStateMgr()->GetActiveCnt(), 1);
    // State 1 is listed but at level 0, and none of 200, 50 and 0 has a row in the table, so
    // nothing of this list counts.
    Apply({{1, 0}, {200, 1}, {50, 1}, {0, 1}});
    EXPECT_EQ(m_pWolf->GetSkillStateMgr()->GetActiveCnt(), 0) << "level 0 ends the state; 200, 50 and 0 are no states";
    EXPECT_EQ(ValidEffects(kStateEffect), 0);
}

TEST_F(SkillStatesTest, AStallStateShowsItsModelWhileItLasts)
{
    // The level picks the model: level 2 gives stall model 2 and the file baitan2.lgo.
    Apply({{99, 2}});
    EXPECT_TRUE(m_pWolf->GetPermission().IsClear(CSkillStateMgr::kPermitNoStall));
    EXPECT_EQ(CSkillStateMgr::GetStallModel(), 2);
    CSceneItem* stall = m_pWolf->GetBoothModel();
    ASSERT_NE(stall, nullptr);
    EXPECT_TRUE(stall->IsValid());
    EXPECT_TRUE(stall->IsHeadItem());
    EXPECT_FALSE(stall->IsPickable());
    EXPECT_EQ(stall->GetPrimitive()->GetFile(), "baitan2.lgo");
    EXPECT_EQ(stall->GetCurX(), 1000);

    Apply({});
    // The item is still readable through the old pointer after the state ends; it is only marked
    // not valid, while the character lets go of it.
    EXPECT_FALSE(stall->IsValid());
    EXPECT_EQ(m_pWolf->GetBoothModel(), nullptr);
}

TEST_F(SkillStatesTest, VisibilitySpinAndMotionCodeStatesActOnTheCharacter)
{
    GetChaRecordInfo(kWolf)->bCol41 = true;
    const float full = m_pWolf->GetFullOpacity();
    Apply({{7, 1}, {8, 1}, {9, 1}});
    EXPECT_FLOAT_EQ(m_pWolf->GetOpacity(), full / 2.0f);
    EXPECT_TRUE(m_pWolf->GetIsShowRot());
    EXPECT_TRUE(m_pWolf->GetMotionCodes().IsSet(4));
    EXPECT_TRUE(m_pWolf->GetMotionCodes().IsSet(6));

    // The height offset is set by hand so that the end of the states can be seen to bring it back
    // to 0 without moving the character.
    m_pWolf->SetHeightOff(300);
    Apply({});
    EXPECT_FLOAT_EQ(m_pWolf->GetOpacity(), full);
    EXPECT_FALSE(m_pWolf->GetIsShowRot());
    EXPECT_FALSE(m_pWolf->GetMotionCodes().IsAny());
    EXPECT_EQ(m_pWolf->GetHeightOff(), 0);
    EXPECT_EQ(m_pWolf->GetCurX(), 1000);
}

TEST_F(SkillStatesTest, HitEffectsOfTheActiveStatesPlayWhenTheCharacterIsHit)
{
    Apply({{1, 1}});
    ASSERT_EQ(m_pWolf->GetStateHitEffects().size(), 1u);
    m_pWolf->ApplyPendingStates(90);
    EXPECT_EQ(ValidEffects(kHitEffect), 1);
    Apply({});
    EXPECT_TRUE(m_pWolf->GetStateHitEffects().empty());
}

TEST_F(SkillStatesTest, ClearingEndsTheEffectsWhenTheCharacterLeavesUse)
{
    Apply({{1, 1}});
    ASSERT_EQ(ValidEffects(kStateEffect), 1);
    // Taking the character out of use must end its states as an empty list would, or their effects
    // would stay behind in the scene.
    m_pWolf->SetValid(false);
    EXPECT_EQ(ValidEffects(kStateEffect), 0);
    EXPECT_EQ(m_pWolf->GetSkillStateMgr()->GetActiveCnt(), 0);
}

// With a maximum of 100 the HP value is the percentage. Below 20 the first effect shows, from 20
// to 49 the second, from 50 to 79 the third, and from 80 none. The last case, 10, checks that an
// effect comes back after there was none.
TEST_F(SkillStatesTest, TheHPEffectFollowsTheShareOfTheMaximumHP)
{
    CChaRecord* record = m_pWolf->GetDefaultChaInfo();
    record->bAnyCol39 = true;
    record->lCol39[0] = 1;
    record->lCol39[1] = 2;
    record->lCol39[2] = 3;
    m_pWolf->GetChaAttr().Set(SChaAttr::kMaxHP, 100);
    const struct {
        int hp;
        int effect;
    } cases[] = {{19, 1}, {20, 2}, {49, 2}, {50, 3}, {79, 3}, {80, 0}, {10, 1}};
    for (const auto& c : cases) {
        CEffectObj* before = m_pWolf->GetHPEffect();
        m_pWolf->GetChaAttr().Set(SChaAttr::kHP, c.hp);
        m_pWolf->RefreshHPEffect();
        CEffectObj* shown = m_pWolf->GetHPEffect();
        EXPECT_EQ(shown ? shown->GetTag() : 0, c.effect) << c.hp;
        // When the effect changes or goes away, the earlier one must have ended; within a band the
        // same object may stay.
        if (before && before != shown) {
            EXPECT_FALSE(before->IsValid()) << c.hp;
        }
    }
    EXPECT_EQ(ValidEffects(1), 1) << "one HP effect at a time";
}

} // namespace
