/*
 * Runs the timers on a tick of the test's own: a ScopedManualTick fixes the time at which a timer
 * is created, and the static FrameMove is then handed later times and fires what is due. The
 * timers' records belong to the whole process and outlive a test, so a test must not count on
 * getting a new one. The fixture keeps each timer it makes and releases it at the end, which stops
 * it from firing into a counter that is gone.
 */
#include "gui/core/CGuiTimer.h"
#include "platform/Tick.h"

#include <gtest/gtest.h>

#include <vector>

using GUI::CGuiTimer;

namespace {

// Counts its firings in the int its user pointer names.
void Count(CGuiTimer* timer) { ++*static_cast<int*>(timer->GetUserPoint()); }

// Timers made by one test, released when it ends (the records stay for reuse).
class CGuiTimerTest : public ::testing::Test {
protected:
    CGuiTimer* Make(uint32_t interval, int* counter)
    {
        CGuiTimer* timer = CGuiTimer::Create(interval, counter ? &Count : nullptr);
        timer->SetUserPoint(counter);
        m_timers.push_back(timer);
        return timer;
    }
    // A timer on a record never used before: released records keep their
    // fired flag, so those handed out first are held until a new one comes.
    CGuiTimer* MakeNew(uint32_t interval)
    {
        // Each pass takes one record and keeps it in use, so the released ones run out and Create
        // has to raise the count.
        for (;;) {
            const int made = CGuiTimer::GetCount();
            CGuiTimer* timer = Make(interval, nullptr);
            if (CGuiTimer::GetCount() > made)
                return timer;
        }
    }
    void TearDown() override
    {
        for (CGuiTimer* timer : m_timers)
            timer->Release();
    }

    std::vector<CGuiTimer*> m_timers;
};

} // namespace

TEST_F(CGuiTimerTest, FiresOnlyWhenMoreThanItsIntervalHasPassed)
{
    platform::ScopedManualTick tick(5000);
    int fired = 0;
    Make(100, &fired);
    const struct {
        uint32_t tick;
        int fired;
    } kSteps[] = {{5100, 0}, {5101, 1}, {5150, 1}, {5201, 1}, {5202, 2}, {9000, 3}, {9050, 3}, {9101, 4}};
    // After a firing the timer counts from that tick: 5201 is only 100 after 5101, so it waits for
    // 5202. The 3798 ticks up to 9000 bring one firing, and the next needs 9101.
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.tick);
        CGuiTimer::FrameMove(step.tick);
        EXPECT_EQ(fired, step.fired) << "late ticks are not caught up";
    }
}

TEST_F(CGuiTimerTest, IntervalZeroNeverFiresAndNoCallbackSetsTheFiredFlag)
{
    platform::ScopedManualTick tick(100);
    int never = 0;
    Make(0, &never);
    CGuiTimer* flagged = MakeNew(50);
    EXPECT_FALSE(flagged->IsFired());
    CGuiTimer::FrameMove(150);
    EXPECT_FALSE(flagged->IsFired()) << "not more than its interval yet";
    CGuiTimer::FrameMove(151);
    EXPECT_TRUE(flagged->IsFired());
    CGuiTimer::FrameMove(100000);
    EXPECT_EQ(never, 0);
}

TEST_F(CGuiTimerTest, KeepsFiringAcrossTheWrapOfTheTick)
{
    platform::ScopedManualTick tick(0xFFFFFFF0u);
    int fired = 0;
    Make(100, &fired);
    // In 32 bits 0x50 - 0xFFFFFFF0 is 96, and 0x60 makes it 112. Going back from 0x60 to 0x10
    // gives 0xFFFFFFB0, which must not pass for a long wait.
    CGuiTimer::FrameMove(0x50);
    EXPECT_EQ(fired, 0) << "96 ms after creation";
    CGuiTimer::FrameMove(0x60);
    EXPECT_EQ(fired, 1);
    CGuiTimer::FrameMove(0x10);
    EXPECT_EQ(fired, 1) << "a tick before the last firing is not later";
}

TEST_F(CGuiTimerTest, AReleasedTimerStopsAndTheLaterReleasedRecordIsReusedFirst)
{
    platform::ScopedManualTick tick(1000);
    int a = 0;
    int b = 0;
    CGuiTimer* first = Make(10, &a);
    CGuiTimer* second = Make(10, &b);
    first->SetUserID(11);
    second->SetUserID(22);
    EXPECT_TRUE(first->Release());
    EXPECT_TRUE(second->Release());
    CGuiTimer::FrameMove(2000);
    EXPECT_EQ(a + b, 0);

    const int count = CGuiTimer::GetCount();
    // Earlier tests may have left records behind, so either of the two can have the higher ID;
    // that one is expected back.
    CGuiTimer* later = first->GetID() > second->GetID() ? first : second;
    CGuiTimer* reused = Make(10, nullptr);
    EXPECT_EQ(reused, later);
    EXPECT_EQ(reused->GetID(), later->GetID());
    EXPECT_EQ(reused->GetUserID(), later == first ? 11 : 22) << "a reused record keeps its user fields";
    EXPECT_FALSE(reused->IsReleased());
    EXPECT_EQ(CGuiTimer::GetCount(), count);
    EXPECT_GT(Make(10, nullptr)->GetID(), 0);
}
