/*
 * Drives a FramePacer through its frame cycle: Tick makes a frame due, IsFrameDue takes that frame
 * once, and EndFrame adds the time since the frame began to the busy time. The busy share of
 * kWindowTicks ticks gives a suggested rate, which takes effect only through ApplyRate. A manual
 * clock makes the measured times exact, while the thread test runs the pacer's own thread.
 */
#include "base/FramePacer.h"

#include "platform/MessageQueue.h"
#include "platform/Tick.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(FramePacer, IntervalFollowsTheRate)
{
    FramePacer pacer;
    // The interval is 1000 / rate in whole milliseconds with the rest dropped: 1000 / 30 gives 33.
    const struct {
        int rate;
        int interval;
    } kCases[] = {{30, 33}, {8, 125}, {1, 1000}, {1000, 1}};
    for (const auto& c : kCases) {
        EXPECT_TRUE(pacer.SetFPS(c.rate));
        EXPECT_EQ(pacer.GetInterval(), c.interval);
    }
    EXPECT_FALSE(pacer.SetFPS(0));
    EXPECT_FALSE(pacer.SetFPS(-5));
    EXPECT_FALSE(pacer.SetFPS(1001));
    EXPECT_EQ(pacer.GetFPS(), 1000) << "refused rates change nothing";
}

TEST(FramePacer, BusyRatioTable)
{
    // The busier the window, the lower the step. The rows from 0.7 to 0.9 leave the rate alone;
    // 0.95 and 0.96 sit on either side of the border between -1 and -2.
    const struct {
        float ratio;
        int step;
    } kCases[] = {{0.1f, 3}, {0.5f, 2}, {0.55f, 2}, {0.6f, 1}, {0.7f, 0}, {0.8f, 0}, {0.9f, 0},
                  {0.92f, -1}, {0.95f, -1}, {0.96f, -2}, {0.98f, -2}, {0.99f, -3}, {3.0f, -3}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.ratio);
        EXPECT_EQ(FramePacer::RateStep(c.ratio), c.step);
    }
    // ClampRate keeps to 8 to 30, a narrower range than the 1 to 1000 that SetFPS takes.
    EXPECT_EQ(FramePacer::ClampRate(31), 30);
    EXPECT_EQ(FramePacer::ClampRate(33), 30);
    EXPECT_EQ(FramePacer::ClampRate(7), 8);
    EXPECT_EQ(FramePacer::ClampRate(-3), 8);
}

TEST(FramePacer, SuggestsFromTheMeasuredWindow)
{
    platform::ScopedManualTick tick(1000);
    FramePacer pacer;
    pacer.SetFPS(20);
    // 60 frames of 33 ms, each 10 ms busy: ratio 0.3, so 3 faster.
    for (int i = 0; i < FramePacer::kWindowTicks; ++i) {
        pacer.Tick();
        ASSERT_TRUE(pacer.IsFrameDue());
        tick.Advance(10);
        pacer.EndFrame();
        tick.Advance(23);
    }
    EXPECT_EQ(pacer.GetSuggestedRate(), 23);
    EXPECT_EQ(pacer.GetFPS(), 20) << "a suggestion waits for ApplyRate";
    pacer.ApplyRate();
    EXPECT_EQ(pacer.GetFPS(), 23);
    EXPECT_EQ(pacer.GetInterval(), 43);

    // A fully busy window slows down by 3.
    for (int i = 0; i < FramePacer::kWindowTicks; ++i) {
        pacer.Tick();
        ASSERT_TRUE(pacer.IsFrameDue());
        // Busy for the whole 43 ms interval, so the ratio is near 1 and 23 drops to 20.
        tick.Advance(43);
        pacer.EndFrame();
    }
    EXPECT_EQ(pacer.GetSuggestedRate(), 20);

    pacer.StopThread();
    EXPECT_EQ(pacer.GetSuggestedRate(), FramePacer::kMaxRate) << "a stopped pacer forgets its run's measurement";
}

TEST(FramePacer, TicksDuringALongFrameStartOneFrame)
{
    platform::ScopedManualTick tick(50);
    FramePacer pacer;
    EXPECT_FALSE(pacer.IsFrameDue());
    pacer.Tick();
    pacer.Tick();
    EXPECT_TRUE(pacer.IsFrameDue());
    EXPECT_EQ(pacer.GetFrameTick(), 50u);
    EXPECT_FALSE(pacer.IsFrameDue());
}

TEST(FramePacer, ThreadTicksWakeTheMessageWaitAndStop)
{
    FramePacer pacer;
    pacer.SetFPS(1000);
    ASSERT_TRUE(pacer.StartThread());
    EXPECT_TRUE(testsupport::WaitFor([&] {
        platform::WaitForMessage(1000);
        return pacer.IsFrameDue();
    }));
    pacer.StopThread();
}

TEST(FramePacer, NoFrameEndIsLostWhileTheWindowEnds)
{
    // One thread ends frames of 1 ms each while another takes the busy time
    // as the pacer thread does at each window end: every millisecond must
    // land in exactly one window.
    platform::ScopedManualTick tick(1000);
    FramePacer pacer;
    pacer.Tick();
    ASSERT_TRUE(pacer.IsFrameDue());
    // The clock now stands 1 ms past the frame's start and EndFrame does not move that start, so
    // each call adds 1 ms.
    tick.Advance(1);
    constexpr uint32_t kFrames = 200000;
    std::atomic<bool> done{false};
    std::thread frames([&] {
        for (uint32_t i = 0; i < kFrames; ++i)
            pacer.EndFrame();
        done = true;
    });
    uint64_t taken = 0;
    while (!done)
        taken += pacer.TakeBusyTime();
    frames.join();
    // Frames can end between the loop's last take and done; without this take their time would be
    // missing from the sum.
    taken += pacer.TakeBusyTime();
    EXPECT_EQ(taken, kFrames);
}
