// The drawing workers: every band of a job is done once and Run returns
// after the last; a one-band job stays with the caller; and a job that lasts
// brings every thread in, each one woken by the one before.
#include "engine/VLBandWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using Vexlor::VLBandWorkers;

namespace {

constexpr int kThreads = 4;

} // namespace

TEST(VLBandWorkers, EveryBandIsDoneOnceBeforeRunReturnsJobAfterJob)
{
    VLBandWorkers workers(kThreads);
    for (int bands : {0, 1, 2, 3, 5, 38, 38, 1, 38}) {
        SCOPED_TRACE(bands);
        std::vector<std::atomic<int>> done(size_t(bands + 1));
        auto job = [&](int, int band) { done[size_t(band)].fetch_add(1); };
        for (int run = 0; run < 50; ++run)
            workers.Run(bands, job);
        for (int band = 0; band < bands; ++band)
            EXPECT_EQ(done[size_t(band)].load(), 50) << "band " << band;
        EXPECT_EQ(done[size_t(bands)].load(), 0) << "no band past the last";
    }
}

TEST(VLBandWorkers, AOneBandJobIsTheCallersOwn)
{
    VLBandWorkers workers(kThreads);
    std::set<int> threads;
    auto job = [&](int worker, int) { threads.insert(worker); };
    for (int run = 0; run < 20; ++run)
        workers.Run(1, job);
    EXPECT_EQ(threads, std::set<int>{0});
}

// Each band holds its thread until every thread of the set is in a band (or
// a deadline passes): only a chain of wake-ups that reaches the last thread
// lets them all meet.
TEST(VLBandWorkers, AJobThatLastsBringsEveryThreadIn)
{
    VLBandWorkers workers(kThreads);
    std::atomic<int> inside{0};
    std::set<int> threads;
    std::mutex lock;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto job = [&](int worker, int) {
        {
            std::lock_guard<std::mutex> guard(lock);
            if (!threads.insert(worker).second)
                return;
        }
        inside.fetch_add(1);
        while (inside.load() < kThreads && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    workers.Run(kThreads * 4, job);
    EXPECT_EQ(inside.load(), kThreads);
    EXPECT_EQ(int(threads.size()), kThreads);
}
