/*
 * Plays several running copies as counters of one name within a single process, checking the
 * number or log folder each gets.
 */
#include "support/AppFixture.h"

#include "app/InstanceCounter.h"

#include <gtest/gtest.h>

#include <unistd.h>

TEST(InstanceCounter, CountsRunningCopiesAndRestartsWhenNoneRuns)
{
    // The process id keeps simultaneous test runs from sharing a count.
    const std::string name = "GixCounterTest" + std::to_string(::getpid());
    {
        InstanceCounter first(name);
        ASSERT_TRUE(first.Open());
        EXPECT_EQ(first.GetLogFolder(), "log");
        InstanceCounter second(name);
        ASSERT_TRUE(second.Open());
        EXPECT_EQ(second.GetLogFolder(), "log1");
        second.Close();
        InstanceCounter third(name);
        ASSERT_TRUE(third.Open());
        EXPECT_EQ(third.GetLogFolder(), "log2") << "an ended copy does not lower the count while others run";
    }
    // The block's end destroyed first and third, so numbering restarts at 0.
    InstanceCounter later(name);
    ASSERT_TRUE(later.Open());
    EXPECT_EQ(later.GetInstanceNumber(), 0) << "no copy ran any more";
    later.Close();
    RemoveInstanceCounter(name);
}
