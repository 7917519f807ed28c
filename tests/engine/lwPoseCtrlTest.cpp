/*
 * These tests drive a pose controller one FrameMove at a time and compare the events it reports,
 * in order, with expected text. The fixture adds two poses and registers Record, which turns each
 * callback into a string such as "key 0.1" in a shared log; Step empties that log, advances once
 * and returns what arrived. A play call only sets the pose up, and its begin event comes with the
 * next step. The last test uses bare controllers to check which pose records are refused.
 */
#include "support/LogCapture.h"

#include "engine/lwPoseCtrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace enginetest;
using namespace Vexlor;

namespace {

// Pose 0: frames 10..20 with keys at 10, 13 and 16; pose 1: 30..32 without keys.
const lwPoseInfo kPoses[2] = {{10, 20, {10, 13, 16, 0}, 3}, {30, 32, {0, 0, 0, 0}, 0}};

// Handed to the controller as the callback's data pointer, so it must stay in place as long as
// steps are made.
struct EventLog {
    std::vector<std::string> events;
    // Needed only when playOnEnd is set, for the call back into the controller.
    lwPoseCtrl* ctrl = nullptr;
    // Plays this pose (once) when pose 0 ends.
    int playOnEnd = -1;
};

void Record(uint32_t kind, uint32_t pose, uint32_t key, void* data)
{
    auto* log = static_cast<EventLog*>(data);
    // Indexed directly by the event kind, so the kinds must be 0, 1 and 2 in this order.
    const char* names[] = {"begin", "end", "key"};
    std::string event = std::string(names[kind]) + " " + std::to_string(pose);
    if (kind == POSE_EVENT_KEY)
        event += "." + std::to_string(key);
    // Stored before the nested PlayPose, so the end event stays ahead of anything that call might
    // report.
    log->events.push_back(event);
    if (kind == POSE_EVENT_END && pose == 0 && log->playOnEnd >= 0)
        log->ctrl->PlayPose(uint32_t(log->playOnEnd), PLAY_ONCE, 0.0f, 1.0f);
}

class PoseClock : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(ctrl.InsertPose(kPoses, 2), LW_RET_OK);
        log.ctrl = &ctrl;
        ctrl.SetKeyFrameProc(Record, &log);
    }
    // The events of one step.
    std::vector<std::string> Step()
    {
        // Clearing comes before the move, so an event raised between two steps would be lost here;
        // a test that cares about those reads log.events itself.
        log.events.clear();
        ctrl.FrameMove();
        return log.events;
    }

    lwPoseCtrl ctrl;
    EventLog log;
};

using Events = std::vector<std::string>;

TEST_F(PoseClock, BeginsAtTheFirstStepReportsEachKeyOnceAndEndsAtTheEndFrame)
{
    ASSERT_EQ(ctrl.PlayPose(0, PLAY_ONCE, 0.0f, 1.0f), LW_RET_OK);
    EXPECT_TRUE(log.events.empty()) << "nothing inside the play call";
    // The first step reports the key on the start frame 10 and then stands at 11; the third goes
    // from 12 to 13 and meets key 1.
    EXPECT_EQ(Step(), (Events{"begin 0", "key 0.0"}));
    EXPECT_FLOAT_EQ(ctrl.GetCurFrame(), 11.0f);
    EXPECT_EQ(Step(), Events{});
    EXPECT_EQ(Step(), (Events{"key 0.1"}));
    // Five steps lead from 13 to 18 and pass the key at 16. The next one reaches 19 without an
    // event, and the tenth reaches the end frame 20.
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_EQ(Step(), Events{});
    EXPECT_EQ(Step(), (Events{"end 0"}));
    EXPECT_FLOAT_EQ(ctrl.GetCurFrame(), 20.0f);
    EXPECT_FALSE(ctrl.IsPlaying());
    EXPECT_EQ(Step(), Events{}) << "the last frame holds";
    EXPECT_FLOAT_EQ(ctrl.GetCurFrame(), 20.0f);
}

TEST_F(PoseClock, SeveralKeysInOneStepComeInOrder)
{
    ctrl.PlayPose(0, PLAY_ONCE, 0.0f, 3.0f);
    // The step from 10 to 13 includes both ends. The next, from 13 to 16, reports only key 2, so a
    // key on the frame where a step stopped is not repeated.
    EXPECT_EQ(Step(), (Events{"begin 0", "key 0.0", "key 0.1"}));
    EXPECT_EQ(Step(), (Events{"key 0.2"}));
}

TEST_F(PoseClock, AHundredfoldVelocityEndsThePoseInOneStep)
{
    ctrl.PlayPose(0, PLAY_ONCE, 0.0f, 100.0f);
    // The step would land on 110 but stops at the end frame 20, with every key on the way reported
    // before the end.
    EXPECT_EQ(Step(), (Events{"begin 0", "key 0.0", "key 0.1", "key 0.2", "end 0"}));
}

TEST_F(PoseClock, LoopingTypesEndAndBeginAgainAtEachWrap)
{
    // The second round asks for the pose that is already playing under the other type and still
    // expects a fresh begin.
    for (uint32_t type : {PLAY_LOOP, PLAY_LOOP_SMOOTH}) {
        ctrl.PlayPose(1, type, 0.0f, 1.0f);
        EXPECT_EQ(Step(), (Events{"begin 1"}));
        // Reaching 32 wraps to 30 within the same step, so pose 1 ends and begins again every
        // second step.
        EXPECT_EQ(Step(), (Events{"end 1", "begin 1"}));
        EXPECT_FLOAT_EQ(ctrl.GetCurFrame(), 30.0f);
        EXPECT_EQ(Step(), Events{});
        EXPECT_EQ(Step(), (Events{"end 1", "begin 1"}));
        EXPECT_TRUE(ctrl.IsPlaying());
    }
}

TEST_F(PoseClock, TypeFiveKeepsTheFrameWhenTheSamePoseIsAskedAgain)
{
    ctrl.PlayPose(0, PLAY_LOOP_SMOOTH, 0.0f, 1.0f);
    Step();
    Step();
    ctrl.PlayPose(0, PLAY_LOOP_SMOOTH, 0.0f, 2.0f);
    EXPECT_FLOAT_EQ(ctrl.GetCurFrame(), 12.0f);
    // The frame stays at 12 while the new velocity takes effect: the step goes from 12 to 14 and
    // passes the key at 13.
    EXPECT_EQ(Step(), (Events{"key 0.1"})) << "no new begin";
    ctrl.PlayPose(0, PLAY_LOOP, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(ctrl.GetCurFrame(), 10.0f) << "type 2 starts again";
}

TEST_F(PoseClock, ACallbackThatPlaysAnotherPoseLetsTheStepFinish)
{
    log.playOnEnd = 1;
    ctrl.PlayPose(0, PLAY_ONCE, 0.0f, 100.0f);
    EXPECT_EQ(Step(), (Events{"begin 0", "key 0.0", "key 0.1", "key 0.2", "end 0"}));
    // The callback has already switched the pose during the step, yet its begin event waits for
    // the next one.
    EXPECT_EQ(ctrl.GetCurPose(), 1u);
    EXPECT_EQ(Step(), (Events{"begin 1"}));
}

TEST_F(PoseClock, TheVelocityOnlyInfoKeepsThePose)
{
    ctrl.PlayPose(0, PLAY_LOOP, 0.0f, 1.0f);
    lwPlayPoseInfo info;
    info.bit_mask = PPI_MASK_VELOCITY;
    info.velocity = 3.0f;
    // Without its own mask bit this field must be ignored.
    info.pose = 1;
    EXPECT_EQ(ctrl.PlayPoseInfo(info), LW_RET_OK);
    EXPECT_EQ(ctrl.GetCurPose(), 0u);
    EXPECT_FLOAT_EQ(ctrl.GetVelocity(), 3.0f);
}

TEST(PoseRecords, BadRecordsAreRefusedAsAWhole)
{
    LogCapture log;
    // In order: a start after the end, five keys where a record holds four, and a key at 11 beyond
    // the end frame 10.
    const lwPoseInfo bad[] = {
        {20, 10, {}, 0},
        {0, 10, {1, 2, 3, 4}, 5},
        {0, 10, {11, 0, 0, 0}, 1},
    };
    for (const lwPoseInfo& record : bad) {
        lwPoseCtrl ctrl;
        // The good record comes first, so a count of 0 afterwards shows that it was not kept
        // either.
        const lwPoseInfo pair[2] = {kPoses[0], record};
        EXPECT_EQ(ctrl.InsertPose(pair, 2), LW_RET_BAD_POSE);
        EXPECT_EQ(ctrl.GetPoseNum(), 0);
    }
    EXPECT_TRUE(log.Contains("no pose is added"));
    lwPoseCtrl ctrl;
    EXPECT_EQ(ctrl.InsertPose(nullptr, 1), LW_RET_FAILED);
    EXPECT_EQ(ctrl.PlayPose(0, PLAY_ONCE, 0.0f, 1.0f), LW_RET_FAILED);
    EXPECT_EQ(ctrl.GetPoseInfo(0), nullptr);
    ASSERT_EQ(ctrl.InsertPose(kPoses, 2), LW_RET_OK);
    // A second insert appends: the copy of the first record becomes pose 2, which ends at frame
    // 20.
    ASSERT_EQ(ctrl.InsertPose(kPoses, 1), LW_RET_OK);
    EXPECT_EQ(ctrl.GetPoseNum(), 3);
    EXPECT_EQ(ctrl.GetPoseInfo(2)->end, 20u);
}

} // namespace
