/*
 * Drives a timer with an interval of 250 through four ticks from two starting points, checking
 * both its answer and the last tick it keeps.
 */
#include "ui/CFrameTimer.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(CFrameTimer, OpensOnlyAfterMoreThanTheIntervalAlsoAcrossTheTickWrap)
{
    const struct {
        const char* name;
        uint32_t last;
    } kStarts[] = {{"from construction", 0}, {"just before the wrap", 0xFFFFFFFFu - 120}};
    // The opening at 251 restarts the count: 500 is only 249 later and stays closed, 502 is 251
    // later.
    const struct {
        uint32_t offset;
        bool open;
    } kTicks[] = {{100, false}, {251, true}, {500, false}, {502, true}};
    for (const auto& start : kStarts) {
        SCOPED_TRACE(start.name);
        CFrameTimer timer(250);
        timer.m_dwLast = start.last;
        uint32_t lastOpen = start.last;
        for (const auto& t : kTicks) {
            // Unsigned addition wraps: from 0xFFFFFFFF - 120, offset 251 gives tick 130.
            const uint32_t tick = start.last + t.offset;
            SCOPED_TRACE(t.offset);
            EXPECT_EQ(timer.IsTimeOut(tick), t.open);
            if (t.open)
                lastOpen = tick;
            EXPECT_EQ(timer.m_dwLast, lastOpen) << "a closed gate changes nothing";
        }
    }
}
