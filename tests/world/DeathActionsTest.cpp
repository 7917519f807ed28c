/*
 * Runs the actions that wait for a monster's death: items that appear and fly out, mission
 * notices, and the dying and lying poses. The fixture puts a fang item in the scene, and
 * DropOnDeath wraps an item in a CMonsterItem and hands it to the wolf's actor. Tests then either
 * call Exec or RunDieActions themselves or let a deadly hit start the dying through the normal
 * frames. An action must be queued before the death starts. Results are read from the item's
 * flags, its effect list and the logs.
 */
#include "ActionSamples.h"

#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "scene/CWorldScene.h"
#include "tables/CItemRecordSet.h"
#include "world/CActor.h"
#include "world/CActorDie.h"
#include "world/CCharacter.h"
#include "world/CEffectObj.h"
#include "world/CSceneItem.h"
#include "world/CSynchroManage.h"
#include "world/OtherStates.h"
#include "world/ResultKinds.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

constexpr int kFang = 1;
constexpr int kMist = 3;

// A short sword that the wolf drops at (1800, 1200), with the mist as its
// drop effect.
class DeathActionsTest : public ActionSampleTest {
protected:
    void SetUp() override
    {
        ActionSampleTest::SetUp();
        CItemRecord* fang = GetItemRecordInfo(kFang);
        ASSERT_NE(fang, nullptr);
        // The first element is the effect id. The tests that expect the mist count it by the same
        // id.
        fang->sDropEffect[0] = kMist;
        fang->sDropEffect[1] = -1;
        m_pFang = Drop(501, 1800, 1200);
        ASSERT_NE(m_pFang, nullptr);
    }

    CSceneItem* Drop(uint32_t worldId, int x, int y)
    {
        // Gives null when the scene adds no item, so callers have to check the result before they
        // queue it.
        CSceneItem* item = m_pScene->AddSceneItem(kFang, 0);
        if (!item)
            return nullptr;
        item->SetWorldID(worldId);
        item->SetPos(x, y);
        return item;
    }
    // Handed to the wolf's actor, the item hidden until it runs, as the
    // item-creation handler does for a drop of kind 0.
    void DropOnDeath(CSceneItem* item)
    {
        // The action belongs to the actor after the move below, so its item and source must be set
        // before that.
        auto action = std::make_unique<CMonsterItem>();
        action->SetItem(item);
        action->SetCha(m_pWolf);
        // Hidden by the test and not by the action; the action only makes the item visible again
        // when it runs.
        item->SetHide(true);
        m_pWolf->GetActor()->AddDieAction(std::move(action));
    }
    // The valid effects of the item's effect list with that effect id.
    int ItemEffects(const CSceneItem* item, int effectId) const
    {
        int count = 0;
        for (int i = 0; i < item->GetEffectCnt(); ++i) {
            // The item's list holds ids, not pointers. The node behind an id can be out of use or
            // show something else by now, so it must be found, valid and carry the right tag to
            // count.
            const CEffectObj* effect = m_pScene->GetEffect(item->GetEffectID(i));
            if (effect && effect->IsValid() && effect->GetTag() == effectId)
                ++count;
        }
        return count;
    }
    // Flies the item until it lands; the highest point above its place.
    float FlyToTheEnd(CSceneItem* item)
    {
        float peak = 0.0f;
        // Stops at landing, or after 200 frames of 33 ms, about 6.6 s, if the item does not land.
        for (int frame = 0; frame < 200 && item->IsFlying(); ++frame) {
            Tick(33);
            item->FrameMove(CGameApp::GetCurTick());
            peak = std::max(peak, item->GetMatrixCtrl()->GetPos().z);
        }
        return peak;
    }

    CSceneItem* m_pFang = nullptr;
};

TEST_F(DeathActionsTest, AnItemWithoutSourceShowsAtOnceWithItsDropEffect)
{
    m_pFang->SetHide(true);
    // No character is set on this action, so there is no place to fly from and the item appears
    // where it is.
    CMonsterItem action;
    action.SetItem(m_pFang);
    action.Exec();
    EXPECT_FALSE(m_pFang->IsHide());
    EXPECT_FALSE(m_pFang->IsFlying());
    EXPECT_EQ(ItemEffects(m_pFang, kMist), 1);
}

TEST_F(DeathActionsTest, AKindZeroDropWaitsForTheDeathThenFliesInAnArcToItsPlace)
{
    DropOnDeath(m_pFang);
    // Ordinary frames of a living wolf must not run the queued action.
    Frames(3);
    EXPECT_TRUE(m_pFang->IsHide());
    m_pWolf->GetActor()->RunDieActions();
    EXPECT_FALSE(m_pFang->IsHide());
    ASSERT_TRUE(m_pFang->IsFlying());
    const float peak = FlyToTheEnd(m_pFang);
    EXPECT_FALSE(m_pFang->IsFlying());
    // The lower limit shows that the item really rose and did not slide along the ground; the
    // upper one is the radius of the circle, with a little room for rounding.
    EXPECT_GT(peak, 0.5f);
    EXPECT_LE(peak, 5.0f + 1e-3f) << "on a circle of radius 5 m";
    EXPECT_EQ(m_pFang->GetCurX(), 1800);
    EXPECT_EQ(m_pFang->GetCurY(), 1200);
    EXPECT_EQ(ItemEffects(m_pFang, kMist), 1);
}

// With one effect node left, only the drop that runs first shows its effect.
TEST_F(DeathActionsTest, TwoDropsOfOneMonsterFlyOutInTheOrderTheyCame)
{
    CSceneItem* second = Drop(502, 1900, 1200);
    ASSERT_NE(second, nullptr);
    DropOnDeath(m_pFang);
    DropOnDeath(second);
    // Marks every node but number 0 as used. This has to come after the drops are queued and
    // before they run, so that exactly one effect can still start.
    for (int i = 1; i < m_pScene->GetEffectCnt(); ++i)
        m_pScene->GetEffect(i)->SetValid(true);
    m_pWolf->GetActor()->RunDieActions();
    EXPECT_TRUE(m_pFang->IsFlying());
    EXPECT_TRUE(second->IsFlying());
    EXPECT_EQ(ItemEffects(m_pFang, kMist), 1);
    // Both items fly, but the one node went to the fang, which was queued first. The empty list of
    // the second item is what proves the order.
    EXPECT_EQ(second->GetEffectCnt(), 0) << "no node was left for the later drop";
    // Gives the nodes back, so that none stays marked as used without an effect behind it.
    for (int i = 1; i < m_pScene->GetEffectCnt(); ++i)
        m_pScene->GetEffect(i)->SetValid(false);
}

TEST_F(DeathActionsTest, DropEffectIdZeroPlaysNothingAndAnUnknownOneIsLogged)
{
    const struct {
        int16_t effectId;
        bool logged;
    } kCases[] = {{0, false}, {55, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.effectId);
        // The item was added in SetUp with the mist in its record. The new id counts because the
        // action reads the record when it runs.
        GetItemRecordInfo(kFang)->sDropEffect[0] = c.effectId;
        CMonsterItem action;
        action.SetItem(m_pFang);
        action.Exec();
        EXPECT_EQ(m_pFang->GetEffectCnt(), 0);
        // The whole log is compared: id 0 must write nothing at all, and id 55 this one message
        // and no other.
        EXPECT_EQ(ReadLogText("protocol"), c.logged ? FormatMessageText(Text(1), 55) : "");
    }
}

// Pooled nodes outlive what they showed: the action keeps the world ids it
// was given.
TEST_F(DeathActionsTest, ADropWhoseItemOrSourceWasReusedIsSkippedOrNotFlown)
{
    CSceneItem* reused = Drop(502, 1900, 1200);
    // The item that will be skipped is queued first, which also shows that a skipped action does
    // not stop the one behind it.
    DropOnDeath(reused);
    DropOnDeath(m_pFang);
    // New world ids given after queueing stand for nodes that were taken again. The actions
    // remember 502 for the item and 77 for the wolf, so neither matches any more.
    reused->SetWorldID(777);
    m_pWolf->SetWorldID(78);
    m_pWolf->GetActor()->RunDieActions();
    EXPECT_TRUE(reused->IsHide()) << "the node now stands for another item";
    EXPECT_FALSE(reused->IsFlying());
    EXPECT_FALSE(m_pFang->IsHide());
    // A lost source is treated more mildly than a lost item: the fang still appears at its place,
    // only without the flight.
    EXPECT_FALSE(m_pFang->IsFlying()) << "the monster it would fly from is gone";
    const std::string log = ReadLogText("item");
    EXPECT_NE(log.find("dropped item 502 left the scene before it was shown; skipped\n"), std::string::npos);
    EXPECT_NE(log.find("source 77 of dropped item 501 is gone; shown without flight\n"), std::string::npos);
}

TEST_F(DeathActionsTest, AMissionNoticeNamesItsMonsterOrTheUnknownOne)
{
    const struct {
        uint16_t type;
        std::string name;
    } kCases[] = {{kWolf, "Forest Wolf"}, {999, Text(2)}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.type);
        CMissionTrigger trigger;
        // The notice takes the last value before the second one: 10 and 3 appear in the message in
        // that order, after the monster's name. Type 999 has no name of its own and gets string 2.
        trigger.SetData({2, 3, c.type, 10});
        trigger.Exec();
        ASSERT_FALSE(SysInfo().empty());
        EXPECT_EQ(SysInfo().back(), FormatMessageText(Text(3), c.name.c_str(), 10u, 3u));
    }
}

// A hit of the hero with the death flag: the wolf dies with the sample
// action table's poses, lies for two seconds of frames, and the fang it
// dropped flies out when the dying starts.
TEST_F(DeathActionsTest, AMonsterKilledByAHitDiesLiesAndDropsItsItem)
{
    // The wolf's death effect is the sample mist.
    const testsupport::SavedValue<int16_t> savedDieEffect(m_pWolf->GetDefaultChaInfo()->sDieEffect, 3);
    DropOnDeath(m_pFang);
    // The test neither runs nor deletes the hit. It is filled in completely before the next frame,
    // in which it takes effect.
    auto* hit = new CAttackEffect;
    hit->SetTarget(m_pWolf);
    hit->SetAttacker(m_pHero);
    const stNetAttrItem hp{SChaAttr::kHP, 0, 0};
    hit->GetAttrList().Assign(&hp, 1);
    hit->SetDeath(true);
    Frames(1);
    auto* dying = dynamic_cast<CReadyDieState*>(m_pWolf->GetActor()->GetCurState());
    ASSERT_NE(dying, nullptr);
    EXPECT_EQ(m_pWolf->GetCurPose(), CReadyDieState::kDyingPose);
    EXPECT_TRUE(m_pWolf->GetActor()->GetIsDie());
    EXPECT_TRUE(m_pFang->IsFlying());
    // Two seconds at 30 frames a second.
    EXPECT_EQ(dying->GetFramesToLie(), 60);

    int frames = 0;
    int deathEffects = 0;
    while (frames < 100 && m_pWolf->GetCurPose() != CReadyDieState::kLyingPose) {
        Frames(1);
        ++frames;
        // The largest count of any frame is kept, because the effect may have ended before the
        // lying pose begins. A result of 1 also shows that it was not started twice.
        deathEffects = std::max(deathEffects, CountEffects(m_pWolf, 3));
    }
    ASSERT_EQ(m_pWolf->GetCurPose(), CReadyDieState::kLyingPose);
    EXPECT_EQ(deathEffects, 1) << "the death effect at the key";
    int lying = 0;
    // Counts the frames until the actor has no state left, which must match the 60 announced by
    // the dying state.
    while (lying < 100 && m_pWolf->GetActor()->GetCurState()) {
        Frames(1);
        ++lying;
    }
    EXPECT_EQ(lying, 60);
    EXPECT_EQ(m_pWolf->GetMotionCodes().IsSet(2), true) << "the record's death codes run";
    // The state is over, but the wolf stays dead and keeps lying; it does not fall back to a
    // waiting pose.
    EXPECT_TRUE(m_pWolf->GetActor()->GetIsDie());
    EXPECT_EQ(m_pWolf->GetCurPose(), CReadyDieState::kLyingPose);
}

} // namespace
