#pragma once
// The incoming side of one connection: run by the application's receiving
// thread whenever the socket is readable, it reads into a large pooled buffer,
// cuts complete packets out of it by their length field, drops keep-alive
// packets, runs the decryption hook, offers each packet to the RPC manager
// and hands every other one to OnProcessData. Packets are never copied: each
// handed-on reader points into the receive buffer, which lives while any
// reader refers to it.
#include "jzr/CountedTask.h"
#include "jzr/Packet.h"
#include "jzr/Task.h"

#include <cstdint>

namespace jzr {

class DataSocket;
class TcpCommApp;

class PacketTask : public CountedTask {
public:
    using CountedTask::CountedTask;
    void Init(DataSocket* datasock, const RPacket& packet);
    int32_t Process() override;

private:
    DataSocket* m_datasock = nullptr;
};

class Receiver : public Task {
public:
    explicit Receiver(DataSocket* datasock) : m_datasock(datasock) {}

    // Run only by whoever claimed the receiving flag
    // (DataSocket::ClaimReceive). Reads until the socket has nothing more or
    // the connection is closing; a failed buffer allocation closes the
    // connection with kReasonNoMemory. Returns 0 or the last error.
    int32_t Process() override;
    // Gives the receiving flag back. The connection owns its receiver.
    Task* Finish() override;

    void Attach();
    void Reset() { m_byteCount = 0; }
    // Drops the receive buffer.
    void Close();
    // Free bytes behind the unconsumed ones; 0 without a buffer.
    uint32_t GetRoom() const;

private:
    uint32_t _BufferSize() const;
    int32_t _Receive();
    int32_t _EndOfStreamReason() const;
    void _MoveToFreshBuffer();
    int32_t _CutPackets();
    void _HandOn();
    int32_t _End(int32_t reason);

    uint32_t m_byteCount = 0;
    RPacket m_recv;
    uint32_t m_lengthEnd = 0;
    DataSocket* m_datasock;
    TcpCommApp* m_app = nullptr;
};

PreAllocHolder<PacketTask>& PacketTaskPool();

} // namespace jzr
