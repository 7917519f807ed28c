#pragma once
// The project's own test peer for the transport library: it accepts one
// connection at a time on 127.0.0.1 with a free port, cuts what it receives
// into packets by their length field, and records them, echoes them, answers
// them by script, or goes silent (stops reading). Tests also make it send any
// bytes (split or coalesced packets, garbage), flood the client and close at
// any point.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace gixtools {

using Bytes = std::vector<uint8_t>;

class LoopbackPeer {
public:
    struct Framing {
        uint32_t offset = 0;
        uint8_t width = 2;
    };

    enum class Mode {
        kRecord, // keep every packet
        kEcho,   // send every packet straight back
        kCount,  // only count packets and bytes (for long runs)
        kSilent, // read nothing, so the client's sends back up
    };

    // Returns the reply to a received packet, or nothing to send.
    using Replier = std::function<Bytes(const Bytes& packet)>;

    LoopbackPeer();
    explicit LoopbackPeer(Framing framing);
    ~LoopbackPeer();
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    uint16_t Port() const { return m_port; }

    void SetMode(Mode mode);
    void SetReplier(Replier replier);

    // Waits, up to the limit, for a client to be connected.
    bool WaitForClient(int limitMs = 5000);
    // Sends raw bytes to the current client; false without one.
    bool Send(const Bytes& bytes);
    // Sends `unit` to the current client over and over, from a thread of its
    // own, until StopFlood or the connection ends; false without a client.
    bool StartFlood(const Bytes& unit);
    void StopFlood();
    // Closes the current connection now (the client reads its end).
    void CloseClient();
    // Resets the current connection now (the client's socket reports a reset).
    void ResetClient();
    // Waits for the client to close its end.
    bool WaitForClientGone(int limitMs = 5000);

    std::vector<Bytes> Received();
    bool WaitForPackets(size_t count, int limitMs = 5000);
    uint64_t CountPackets() const { return m_packets.load(); }
    uint64_t CountBytes() const { return m_bytes.load(); }
    bool WaitForBytes(uint64_t bytes, int limitMs = 5000);

private:
    void _Serve();
    void _ServeClient(int client);
    void _OnPacket(int client, const uint8_t* packet, uint32_t length);
    template <class Pred>
    bool _WaitFor(Pred pred, int limitMs);

    Framing m_framing;
    int m_listener = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<Mode> m_mode{Mode::kRecord};

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    Replier m_replier;
    int m_client = -1;
    bool m_clientGone = false;
    std::vector<Bytes> m_received;
    std::atomic<uint64_t> m_packets{0};
    std::atomic<uint64_t> m_bytes{0};
    std::atomic<bool> m_floodStop{false};
    std::thread m_flood;
    std::thread m_thread;
};

} // namespace gixtools
