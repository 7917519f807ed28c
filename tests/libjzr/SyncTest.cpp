/*
 * Checks the mutex and its guard, the semaphore, the atomic integer and the reference count, alone
 * and between threads. Where blocking matters, a helper thread sets a flag once it has got
 * through, and the test polls that flag with a time limit.
 */
#include "jzr/RObject.h"
#include "jzr/Sync.h"

#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using jzr::Semaphore;

namespace {

// True when another thread can take the mutex right now (it gives it back at once).
bool OtherThreadCanLock(jzr::Mutex& mutex)
{
    std::atomic<bool> locked{false};
    // The try needs a thread of its own: the mutex is reentrant, so a caller that still held it
    // would get in again.
    std::thread other([&] {
        mutex.lock();
        locked = true;
        mutex.unlock();
    });
    const bool ok = testsupport::WaitFor([&] { return locked.load(); }, std::chrono::milliseconds(2000));
    other.join();
    return ok;
}

} // namespace

TEST(Mutex, IsReentrantForItsHolderAndBlocksOthers)
{
    jzr::Mutex mutex;
    mutex.lock();
    mutex.lock();
    std::atomic<bool> locked{false};
    std::thread other([&] {
        mutex.lock();
        locked = true;
        mutex.unlock();
    });
    // Two entries need two exits: after this one the holder is still in once, and the other thread
    // must stay blocked.
    mutex.unlock();
    EXPECT_FALSE(testsupport::WaitFor([&] { return locked.load(); }, std::chrono::milliseconds(30)));
    mutex.unlock();
    EXPECT_TRUE(testsupport::WaitFor([&] { return locked.load(); }));
    other.join();
}

TEST(MutexGuard, LeavesExactlyAsOftenAsItEntered)
{
    jzr::Mutex mutex;
    {
        // The guard's count runs 1, 2, 1, 0, stays 0 at the surplus unlock, and is 1 again at the
        // end, so its destructor has one exit to make.
        jzr::MutexGuard guard(mutex);
        guard.lock();
        guard.unlock();
        guard.unlock();
        guard.unlock(); // nothing left to leave
        guard.lock();
    }
    EXPECT_TRUE(OtherThreadCanLock(mutex));
}

TEST(Semaphore, SecondCreateFailsAndKeepsTheFirst)
{
    Semaphore s;
    EXPECT_TRUE(s.Create(1, 1));
    // These counts would be valid for a new semaphore; the call fails because one exists already.
    // The single successful wait below shows that the first count of 1 was kept.
    EXPECT_FALSE(s.Create(0, 5));
    EXPECT_EQ(s.TryWait(), Semaphore::kWaitObject0);
    EXPECT_EQ(s.TryWait(), Semaphore::kWaitTimeout);
    EXPECT_TRUE(s.Release(1));
    EXPECT_FALSE(s.Release(1)); // the first maximum of 1 still holds
}

TEST(Semaphore, ReleaseBeyondTheMaximumFailsAndChangesNothing)
{
    Semaphore s;
    s.Create(1, 3);
    // 1 + 3 would pass the maximum of 3, so nothing is added, not even the 2 that would fit. The
    // release of 2 then fills it exactly, which the three waits confirm.
    EXPECT_FALSE(s.Release(3));
    EXPECT_TRUE(s.Release(2));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(s.TryWait(), Semaphore::kWaitObject0);
    EXPECT_EQ(s.TryWait(), Semaphore::kWaitTimeout);
}

TEST(Semaphore, InvalidCountsCreateNothing)
{
    const struct { int32_t initial, maximum; } kCases[] = {{0, 0}, {-1, 3}, {4, 3}};
    for (const auto& c : kCases) {
        Semaphore s;
        // Create returns true although no semaphore comes of it, so IsValid is what tells. Waiting
        // then fails instead of timing out.
        EXPECT_TRUE(s.Create(c.initial, c.maximum));
        EXPECT_FALSE(s.IsValid());
        EXPECT_EQ(s.TryWait(), Semaphore::kWaitFailed);
        EXPECT_FALSE(s.Release(1));
    }
}

TEST(Semaphore, TimedWaitTimesOutAndAReleaseWakesAWaiter)
{
    Semaphore s;
    s.Create(0, 1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(s.Wait(30), Semaphore::kWaitTimeout);
    // Five milliseconds less than the wait, as slack for coarse timing.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(25));

    std::atomic<uint32_t> result{12345};
    std::thread waiter([&] { result = s.WaitForever(); });
    // It does not matter whether the waiter is already waiting: a release that comes first leaves
    // a count of 1 for it to take.
    EXPECT_TRUE(s.Release(1));
    waiter.join();
    EXPECT_EQ(result.load(), Semaphore::kWaitObject0);
}

TEST(InterLockedLong, EachOperationReturnsTheValueItsNameSays)
{
    jzr::InterLockedLong v(3);
    // Exchange and ExchangeAdd return the old value, the others the new one. The value goes from 3
    // to 5, stays 5 at Set, then becomes 7, 8 and 7.
    EXPECT_EQ(v.Exchange(5), 3);
    EXPECT_EQ(v.Set(5), 5);
    EXPECT_EQ(v.ExchangeAdd(2), 5);
    EXPECT_EQ(v.Increment(), 8);
    EXPECT_EQ(v.Decrement(), 7);
}

TEST(InterLockedLong, OnlyOneOfManyThreadsClaimsAFreeFlag)
{
    jzr::InterLockedLong flag(0);
    std::atomic<int> claims{0};
    std::vector<std::thread> threads;
    // Claim succeeds only for the thread that turns the flag from 0 to 1, and nobody sets it back.
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] { claims += flag.Claim() ? 1 : 0; });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(claims.load(), 1);
    EXPECT_EQ(flag.Get(), 1);
}

namespace {

// Counts its last releases instead of destroying itself, so it can live on the stack and be
// released again after reaching zero.
class CountedObject : public jzr::RefCount {
public:
    explicit CountedObject(int& released) : m_released(released) {}

protected:
    void OnLastRelease() override { ++m_released; }

private:
    int& m_released;
};

} // namespace

TEST(RefCount, LastReleaseRunsOnceAndFurtherReleasesDoNothing)
{
    int released = 0;
    CountedObject object(released);
    // The creator holds the first reference without calling AddRef.
    EXPECT_EQ(object.GetCount(), 1);
    EXPECT_EQ(object.AddRef(), 2);
    EXPECT_EQ(object.Release(), 1);
    EXPECT_EQ(object.Release(), 0);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(object.Release(), 0);
    EXPECT_EQ(released, 1);
}

TEST(RefCount, ConcurrentHoldersReleaseExactlyOnce)
{
    int released = 0;
    CountedObject object(released);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            for (int n = 0; n < 10000; ++n) {
                object.AddRef();
                object.Release();
            }
        });
    for (auto& t : threads)
        t.join();
    // The creator's reference keeps the count at 1 or more throughout the 40000 pairs, so only the
    // Release below may be the last. A lost update would make it come too early or not at all.
    EXPECT_EQ(released, 0);
    object.Release();
    EXPECT_EQ(released, 1);
}
