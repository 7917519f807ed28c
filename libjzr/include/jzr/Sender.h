#pragma once
// The outgoing side of one connection: a short list of large send chunks,
// filled by any thread through operator<< (each packet goes through the
// application's encryption hook on its way in), and a task that sends them
// in order. A chunk is handed to the task at once when it is more than
// 61.8 % full; a fuller chunk list waits for the select loop's next pass.
// A semaphore bounds the chunks per connection; when they run out the
// application decides, through OnSendBlock, whether to wait or to close. The
// select loop's own thread never waits, neither for room nor for another
// writer: its keep-alive is simply dropped then, as data is waiting to leave
// anyway.
//
// While the loop runs, a packet for an idle connection leaves at once from
// the caller's thread; the report that the queue ran empty then goes to a
// pool thread, never into the caller's SendData.
#include "jzr/CountedTask.h"
#include "jzr/RObject.h"
#include "jzr/Sync.h"
#include "jzr/Task.h"

#include <atomic>
#include <cstdint>

namespace jzr {

class DataSocket;
class TcpCommApp;
class WPacket;

class SendChunk : public PreAllocStru {
public:
    explicit SendChunk(size_t size) : PreAllocStru(size) {}
    void OnGet() override;
    void OnFree() override;

    void Init(DataSocket* datasock, uint32_t size);
    uint32_t GetCapacity() const;
    uint32_t GetRoom() const;

    enum class AppendResult { kAppended, kNoRoom, kHookBrokeThePacket };
    // Copies the packet in, through the encryption hook unless it is raw.
    // A packet that does not fit only closes the chunk for appending.
    AppendResult Append(WPacket& packet);

    RefBuf buffer;
    uint32_t packetCount = 0;
    uint32_t filled = 0;
    DataSocket* datasock = nullptr;
    SendChunk* next = nullptr;
    bool accepting = false;
};

// Tells the application that a connection's queue has run empty. A queued
// report covers every emptying until it runs; the connection closes only
// once its reports have finished.
class SendDoneTask : public CountedTask {
public:
    using CountedTask::CountedTask;
    // `queued`: the task goes to a pool and holds the connection's flag of a
    // queued report until it runs.
    void Init(DataSocket* datasock, bool queued);
    int32_t Process() override;
    Task* Finish() override;

private:
    void _LeaveQueue();

    DataSocket* m_datasock = nullptr;
    bool m_queued = false;
};

class Sender : public Task {
public:
    explicit Sender(DataSocket* datasock) : m_datasock(datasock) {}

    // Queues the whole packet. On return the writer holds no buffer when the
    // packet was queued or dropped.
    Sender& operator<<(WPacket& packet);

    // Sends queued chunks; started only by whoever claimed the sending flag
    // (DataSocket::ClaimSend).
    int32_t Process() override;
    // Gives the sending flag back, and has the loop look at data left
    // behind. The connection owns its sender.
    Task* Finish() override;

    bool HasData() const { return m_send.load() || m_head.load(); }

    void Attach();
    void Reset() { m_p = 0; }
    // Drops every queued chunk.
    void Close();

private:
    bool _TakeNext(bool onlyFull);
    bool _IsDue(const SendChunk* chunk) const;
    bool _ClaimForHandOff();
    bool _ClaimForDirectSend();
    void _SendDirectly();
    void _ReportQueueEmpty();
    SendChunk* _NewChunk(WPacket& packet);
    void _LinkChunk(SendChunk* chunk);
    void _ChunkSent();
    void _LogProcessException();

    Semaphore m_semaphore;
    // Guards the chunk list and m_send; appending to the open last chunk
    // happens under it too.
    Mutex m_chunkLock;
    // Serialises writers (and Close) on one connection, so the encryption
    // hook sees the packets in queue order.
    Mutex m_writersLock;
    std::atomic<SendChunk*> m_send{nullptr};
    std::atomic<SendChunk*> m_head{nullptr};
    std::atomic<SendChunk*> m_tail{nullptr};
    uint32_t m_p = 0;
    // Set while the caller's thread runs the sending itself.
    bool m_direct = false;
    DataSocket* m_datasock;
    TcpCommApp* m_app = nullptr;
};

PreAllocHolder<SendChunk>& SendChunkPool();
PreAllocHolder<SendDoneTask>& SendDoneTaskPool();

} // namespace jzr
