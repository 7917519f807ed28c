/*
 * Tests a packet queue that several threads may fill and one owning thread drains. AddPacket puts
 * a packet in an item from a shared pool; PeekPacket on the owner passes it to ProcessPacket, and
 * the item returns to the pool. AddRequest instead holds its caller until the owner's PeekPacket
 * has run ServeRequest, the serve fails, the queue closes or the time is up. The subclasses here
 * record what reaches the handlers, and the pool's free count, compared before and after, shows
 * whether an item was lost.
 */
#include "jzr/PKQueue.h"

#include "platform/Tick.h"
#include "support/JzrTestSupport.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sched.h>
#include <stdexcept>
#include <thread>
#include <vector>

using jzrtest::Bytes;
using jzrtest::GameApp;
using jzrtest::ReaderOf;

namespace {

// Both counters rise before a possible throw, so a failed call counts too. ServeRequest takes its
// answer from m_app, so a test that sends requests must pass an application; the others can leave
// it null.
class CountingQueue : public jzr::PKQueue {
public:
    explicit CountingQueue(bool polling = false, GameApp* app = nullptr) : PKQueue(polling), m_app(app) {}
    void ProcessPacket(jzr::DataSocket*, RPacket& packet) override
    {
        ++processed;
        if (throwOnce) {
            // Cleared before the throw, so only one call fails and the next packet is handled
            // normally.
            throwOnce = false;
            throw std::runtime_error("handler failed");
        }
        lastCmd = packet.ReadCmd();
    }
    // Answers a request with its command plus one.
    WPacket ServeRequest(jzr::DataSocket*, RPacket& packet) override
    {
        ++served;
        if (throwOnce) {
            throwOnce = false;
            throw std::runtime_error("request failed");
        }
        WPacket answer = m_app->GetWPacket();
        answer.WriteCmd(static_cast<uint16_t>(packet.ReadCmd() + 1));
        return answer;
    }
    std::atomic<int> processed{0};
    std::atomic<int> served{0};
    // Needs no atomic: the handlers run inside PeekPacket, on the same thread that reads this
    // afterwards.
    int lastCmd = -1;
    bool throwOnce = false;

private:
    GameApp* m_app;
};

uint16_t CommandOf(const WPacket& packet)
{
    const auto* p = reinterpret_cast<const uint8_t*>(packet.GetCmdAddr());
    // The command is big-endian on the wire: bytes 00 42 give 0x42.
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

// Sends a request from its own thread and keeps the answer; constructed
// once the request waits in the queue.
struct Requester {
    Requester(CountingQueue& queue, RPacket packet)
        : thread([&queue, packet, this]() mutable {
              answer = queue.AddRequest(nullptr, packet, 60000);
              // Set after the answer is stored; whoever sees done as true can therefore read
              // answer without a lock.
              done = true;
          })
    {
        // Expects a queue that was empty before: the count of 1 is this request. The result is
        // kept for the test to assert, since a constructor cannot return it.
        queued = testsupport::WaitFor([&] { return queue.GetCount() == 1; });
    }
    // Joining here also covers a test that an ASSERT leaves early; destroying a thread that is
    // still joinable would end the process.
    ~Requester() { thread.join(); }
    bool WaitForAnswer()
    {
        return testsupport::WaitFor([&] { return done.load(); });
    }

    WPacket answer;
    std::atomic<bool> done{false};
    bool queued = false;
    // Declared last, so that answer, done and queued are initialized before the thread starts to
    // use them.
    std::thread thread;
};

// Checks at the end of its scope that every queue item is back in its pool.
struct AllItemsReturn {
    // Declare this before the queue and the requester: it is then destroyed after them and counts
    // once they have let go of their items.
    ~AllItemsReturn() { EXPECT_EQ(jzr::PKQueueItemPool().Heap().CountFree(), free); }
    const uint32_t free = jzr::PKQueueItemPool().Heap().CountFree();
};

// A whole packet without payload: length 8, the RPC value 80 00 00 00, then the command.
// Packet(0x1001) ends in 10 01.
Bytes Packet(uint16_t cmd) { return {0x00, 0x08, 0x80, 0, 0, 0, uint8_t(cmd >> 8), uint8_t(cmd)}; }

} // namespace

TEST(PKQueue, PeekWithZeroBudgetHandlesEverythingQueued)
{
    GameApp app;
    CountingQueue queue;
    for (uint16_t cmd = 1; cmd <= 3; ++cmd) {
        RPacket packet = ReaderOf(app, Packet(cmd));
        queue.AddPacket(nullptr, packet);
    }
    EXPECT_EQ(queue.GetCount(), 3);
    queue.PeekPacket(0);
    EXPECT_EQ(queue.processed, 3);
    // The last command being 3 shows that the packets came out in the order they went in.
    EXPECT_EQ(queue.lastCmd, 3);
    EXPECT_EQ(queue.GetCount(), 0);
}

namespace {

// Keeps the command of every packet it handles.
class RecordingQueue : public jzr::PKQueue {
public:
    RecordingQueue() : PKQueue(true) {}
    void ProcessPacket(jzr::DataSocket*, RPacket& packet) override { commands.push_back(packet.ReadCmd()); }
    std::vector<uint16_t> commands;
};

constexpr int kProducers = 4;
// Must stay below 0x1000, because the low 12 bits of a command carry the running number and the
// bits above them the producer.
constexpr uint16_t kPacketsEach = 400;

// Enough free items for every packet the producers queue, so that the
// pool's free count is the same again once all are back.
void PrefillItems() { jzr::PKQueueItemPool().Heap().Prefill(kProducers * kPacketsEach); }

// kProducers threads; producer p queues the commands p * 0x1000 + 1, + 2,
// ... in that order.
struct Producers {
    // The threads use app and queue by reference, so both must outlive them, and Join must be
    // called before this object goes away. The producer number is copied, as the loop variable
    // changes while the threads run.
    Producers(GameApp& app, jzr::PKQueue& queue)
    {
        for (int p = 0; p < kProducers; ++p)
            threads.emplace_back([&app, &queue, p] {
                for (uint16_t i = 1; i <= kPacketsEach; ++i) {
                    RPacket packet = ReaderOf(app, Packet(static_cast<uint16_t>(p * 0x1000 + i)));
                    queue.AddPacket(nullptr, packet);
                }
            });
    }
    void Join()
    {
        for (std::thread& thread : threads)
            thread.join();
    }
    std::vector<std::thread> threads;
};

} // namespace

TEST(PKQueue, PacketsOfSeveralProducersArriveWholeAndEachInItsOrder)
{
    GameApp app;
    PrefillItems();
    AllItemsReturn itemsReturn;
    RecordingQueue queue;
    Producers producers(app, queue);
    // The packets are handled on this thread while the producers still add more, so the vector of
    // commands needs no lock.
    const bool all = testsupport::WaitFor([&] {
        queue.PeekPacket(0);
        return queue.commands.size() == size_t(kProducers) * kPacketsEach;
    });
    // Joined before the assertion, which returns from the test on failure and would otherwise
    // destroy running threads.
    producers.Join();
    ASSERT_TRUE(all) << queue.commands.size() << " packets handled";
    uint16_t last[kProducers] = {};
    for (uint16_t cmd : queue.commands) {
        // Command 0x2005 is number 5 of producer 2. Each number must follow the last one of the
        // same producer, which exposes a lost, doubled or swapped packet; how the producers
        // interleave is left open.
        const int producer = cmd >> 12;
        ASSERT_LT(producer, kProducers);
        EXPECT_EQ(cmd & 0x0FFF, last[producer] + 1) << "producer " << producer;
        last[producer] = cmd & 0x0FFF;
    }
}

// A close that comes while producers queue drops what they queued, before
// and after it, and every item goes back to its pool.
TEST(PKQueue, CloseWhileProducersQueueLosesNoItem)
{
    GameApp app;
    PrefillItems();
    AllItemsReturn itemsReturn;
    RecordingQueue queue;
    Producers producers(app, queue);
    queue.PeekPacket(0);
    queue.Close();
    producers.Join();
    // Whatever the peek before the close handled is counted only after the join, when no producer
    // can add any more; the second peek must not raise it.
    const size_t handled = queue.commands.size();
    queue.PeekPacket(0);
    EXPECT_EQ(queue.commands.size(), handled);
    EXPECT_EQ(queue.GetCount(), 0);
}

TEST(PKQueue, PeekOnAnEmptyQueueWaitsAtMostItsBudget)
{
    CountingQueue queue;
    const auto start = std::chrono::steady_clock::now();
    queue.PeekPacket(20);
    const auto waited = std::chrono::steady_clock::now() - start;
    // The lower bound leaves some slack under the budget of 20, and the upper one is wide enough
    // for a busy machine.
    EXPECT_GE(waited, std::chrono::milliseconds(15));
    EXPECT_LT(waited, std::chrono::milliseconds(2000));
}

TEST(PKQueue, PacketFromAPoolThreadReachesTheOwnerWithinItsBudget)
{
    GameApp app;
    CountingQueue queue;
    std::thread producer([&] {
        RPacket packet = ReaderOf(app, Packet(9));
        queue.AddPacket(nullptr, packet);
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Each peek waits only briefly, so the loop comes back to check the deadline and a lost packet
    // fails the test instead of hanging it.
    while (queue.processed == 0 && std::chrono::steady_clock::now() < deadline)
        queue.PeekPacket(1);
    producer.join();
    EXPECT_EQ(queue.lastCmd, 9);
}

TEST(PKQueue, ClosedQueueDropsPacketsAndGivesItemsBack)
{
    GameApp app;
    const uint32_t freeItems = jzr::PKQueueItemPool().Heap().CountFree();
    CountingQueue queue;
    RPacket packet = ReaderOf(app, Packet(1));
    queue.AddPacket(nullptr, packet);
    queue.AddPacket(nullptr, packet);
    // The same packet queued twice takes two items, one for each call.
    EXPECT_EQ(jzr::PKQueueItemPool().Heap().CountFree(), freeItems - 2);
    queue.Close();
    EXPECT_EQ(jzr::PKQueueItemPool().Heap().CountFree(), freeItems);
    queue.AddPacket(nullptr, packet);
    EXPECT_EQ(queue.GetCount(), 0);
    queue.PeekPacket(10);
    EXPECT_EQ(queue.processed, 0);
    EXPECT_EQ(packet.Get()->GetCount(), 1); // only our own reference is left
}

TEST(PKQueue, PollingQueueNeverWaits)
{
    GameApp app;
    CountingQueue queue(true);
    // A queue built for polling ignores the far deadline: it returns null when empty instead of
    // waiting for a packet.
    EXPECT_EQ(queue.PopItem(platform::GetTickCount() + 60000), nullptr);
    RPacket packet = ReaderOf(app, Packet(4));
    queue.AddPacket(nullptr, packet);
    jzr::PKQueueItem* item = queue.PopItem(platform::GetTickCount() + 60000);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->packet.ReadCmd(), 4);
    // An item popped by hand belongs to the caller, who has to free it; PeekPacket is not involved
    // here.
    item->Free();
}

TEST(PKQueue, HandlerExceptionLeavesPeekButFreesItsPacket)
{
    GameApp app;
    const uint32_t freeItems = jzr::PKQueueItemPool().Heap().CountFree();
    CountingQueue queue;
    queue.throwOnce = true;
    RPacket packet = ReaderOf(app, Packet(1));
    queue.AddPacket(nullptr, packet);
    queue.AddPacket(nullptr, packet);
    EXPECT_THROW(queue.PeekPacket(0), std::runtime_error);
    // One item short, not two: the failed packet's item is already back, while the second packet
    // still waits in the queue.
    EXPECT_EQ(jzr::PKQueueItemPool().Heap().CountFree(), freeItems - 1);
    queue.PeekPacket(0);
    EXPECT_EQ(queue.processed, 2);
    EXPECT_EQ(jzr::PKQueueItemPool().Heap().CountFree(), freeItems);
}

TEST(PKQueue, ARequestWaitsForTheAnswerOfTheOwningThread)
{
    GameApp app;
    AllItemsReturn itemsReturn;
    CountingQueue queue(false, &app);
    Requester requester(queue, ReaderOf(app, Packet(0x41)));
    ASSERT_TRUE(requester.queued);
    // Nothing has peeked yet, so the request must still be blocked.
    EXPECT_FALSE(requester.done);
    queue.PeekPacket(0);
    ASSERT_TRUE(requester.WaitForAnswer());
    ASSERT_TRUE(requester.answer.HasBuffer());
    EXPECT_EQ(CommandOf(requester.answer), 0x42);
    EXPECT_EQ(queue.served, 1);
    // A request goes to ServeRequest alone and never reaches ProcessPacket.
    EXPECT_EQ(queue.processed, 0);
}

TEST(PKQueue, ARequestThatTimesOutIsDroppedUnserved)
{
    GameApp app;
    AllItemsReturn itemsReturn;
    CountingQueue queue(false, &app);
    RPacket packet = ReaderOf(app, Packet(0x41));
    // With no time to wait, AddRequest returns an empty answer on this thread. The peek that
    // follows must discard the abandoned request, since no one is left to take its answer.
    EXPECT_FALSE(queue.AddRequest(nullptr, packet, 0).HasBuffer());
    queue.PeekPacket(0);
    EXPECT_EQ(queue.served, 0);
}

TEST(PKQueue, ClosingOrAFailingServeAnswersTheRequesterEmpty)
{
    GameApp app;
    AllItemsReturn itemsReturn;
    for (bool closing : {true, false}) {
        SCOPED_TRACE(closing ? "closing" : "failing serve");
        CountingQueue queue(false, &app);
        // One pass closes the queue with the request waiting, the other lets the serve throw; in
        // both the requester must wake with an empty answer long before its 60000 run out.
        queue.throwOnce = !closing;
        Requester requester(queue, ReaderOf(app, Packet(0x41)));
        ASSERT_TRUE(requester.queued);
        if (closing)
            queue.Close();
        else
            EXPECT_THROW(queue.PeekPacket(0), std::runtime_error);
        ASSERT_TRUE(requester.WaitForAnswer());
        EXPECT_FALSE(requester.answer.HasBuffer());
    }
    CountingQueue closed(false, &app);
    closed.Close();
    RPacket late = ReaderOf(app, Packet(0x43));
    // Called on the test's own thread, where no one could serve it: a closed queue has to refuse
    // at once.
    EXPECT_FALSE(closed.AddRequest(nullptr, late, 60000).HasBuffer());
}

// Threads started later inherit the processors of the thread that made the queue.
TEST(PKQueue, ConstructionLeavesTheThreadsProcessorsAlone)
{
    cpu_set_t before;
    ASSERT_EQ(::sched_getaffinity(0, sizeof(before), &before), 0);
    {
        CountingQueue queue;
    }
    cpu_set_t after;
    // Read before the old set is restored, so the comparison sees what the queue left behind; the
    // restore keeps later tests unaffected even if the check fails.
    ASSERT_EQ(::sched_getaffinity(0, sizeof(after), &after), 0);
    ::sched_setaffinity(0, sizeof(before), &before);
    EXPECT_TRUE(CPU_EQUAL(&before, &after));
}
