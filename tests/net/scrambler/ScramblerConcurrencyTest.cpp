/*
 * Runs two scramblers against each other over a pair of in-memory queues and counts the packets
 * that come out changed. Four threads work at once: each end encrypts into one queue and decrypts
 * from the other, while the main thread keeps setting the login key on the client. Both sides
 * compute packet i with PacketOf, so the receiver knows what to expect without sharing data with
 * the sender.
 */
#include "ScramblerTwins.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

using scramblertest::Bytes;
using scramblertest::Pattern;
using scramblertest::ScramblerTwins;

namespace {

// One direction of the link: packets in order, as a socket keeps them.
class Wire {
public:
    void Put(Bytes bytes)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_packets.push_back(std::move(bytes));
        // One waiter is enough to wake, since each Wire has a single receiving thread.
        m_changed.notify_one();
    }
    Bytes Take()
    {
        std::unique_lock<std::mutex> hold(m_lock);
        // The predicate covers spurious wakeups and packets put before the wait began.
        m_changed.wait(hold, [&] { return !m_packets.empty(); });
        Bytes bytes = std::move(m_packets.front());
        m_packets.pop_front();
        return bytes;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<Bytes> m_packets;
};

constexpr int kPackets = 1000;

// Lengths run from 0 to 300: i = 0 gives an empty packet, i = 1 gives 93 bytes.
Bytes PacketOf(int i, uint32_t direction) { return Pattern(static_cast<size_t>(i * 7919 % 301), direction + i); }

} // namespace

// Each end sends on one thread and receives on another, both at once, while
// the main thread feeds the login key again: state B serves all of them.
TEST(ScramblerConcurrency, BothDirectionsAtOnceStayIntact)
{
    ScramblerTwins twins;
    Wire up;
    Wire down;
    int upBroken = 0;
    int downBroken = 0;
    auto sender = [](PacketScrambler& end, Wire& wire, uint32_t direction) {
        for (int i = 0; i < kPackets; ++i) {
            Bytes bytes = PacketOf(i, direction);
            end.Encrypt(bytes.data(), static_cast<uint32_t>(bytes.size()));
            wire.Put(std::move(bytes));
        }
    };
    auto receiver = [](PacketScrambler& end, Wire& wire, uint32_t direction, int& broken) {
        for (int i = 0; i < kPackets; ++i) {
            Bytes bytes = wire.Take();
            end.Decrypt(bytes.data(), static_cast<uint32_t>(bytes.size()));
            broken += bytes != PacketOf(i, direction);
        }
    };
    std::thread threads[] = {
        std::thread(sender, std::ref(*twins.client), std::ref(up), 1u),
        std::thread(receiver, std::ref(*twins.gate), std::ref(up), 1u, std::ref(upBroken)),
        std::thread(sender, std::ref(*twins.gate), std::ref(down), 2u),
        std::thread(receiver, std::ref(*twins.client), std::ref(down), 2u, std::ref(downBroken)),
    };
    for (int i = 0; i < 20; ++i)
        twins.client->SetLoginKey(1, scramblertest::kLoginKey);
    // The joins must come before the counters are read, because the receivers write them as plain
    // ints.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(upBroken, 0);
    EXPECT_EQ(downBroken, 0);
}
