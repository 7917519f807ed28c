#pragma once
// The client's run loop and its helpers: the run task that carries the loop
// on one thread of the communication pool, the per-pass record of the socket
// sets, and the task that finishes a connection's close.
//
// The sets are kept as a poll list, so socket numbers above FD_SETSIZE are
// fine; the loop builds a write and an exception set per pass and waits until
// the next thing falls due (a keep-alive, a time-out, a delayed close, the
// rate pass) or something wakes it: a socket, queued data, a close request,
// a new connection, a stop. Reading is the receiving thread's.
#include "jzr/PreAllocTask.h"
#include "jzr/Task.h"

#include <cstdint>
#include <poll.h>
#include <vector>

namespace jzr {

class DataSocket;
class TcpCommApp;

class RunTask : public Task {
public:
    explicit RunTask(TcpCommApp* app) : m_app(app) {}
    // Runs the application's loop at the highest thread priority.
    int32_t Process() override;
    // A loop that a stopping pool never ran still counts as ended.
    Task* Finish() override;

private:
    TcpCommApp* m_app;
    bool m_ran = false;
};

struct SocketSets {
    struct Entry {
        DataSocket* datasock;
        bool write;
    };

    void Clear();
    // Every connection is in the exception set; write as asked.
    void Add(DataSocket* datasock, bool write);
    bool IsEmpty() const { return entries.empty(); }
    bool IsWritable(size_t i) const;
    bool IsException(size_t i) const;
    // The wait of this pass ends at the latest `ms` from now.
    void DueIn(uint32_t ms);

    std::vector<Entry> entries;
    std::vector<pollfd> fds;
    bool hasWrite = false;
    bool hasException = false;
    int32_t readyCount = 0;
    uint32_t lastRateTick = 0;
    // How long this pass may wait, in milliseconds.
    uint32_t waitMs = 0;
};

// Tells the application once that a connection is gone, then gives the
// connection back to its pool.
class DisconnectTask : public PreAllocTask {
public:
    explicit DisconnectTask(size_t size) : PreAllocTask(size) {}
    void Init(DataSocket* datasock, int32_t reason, TcpCommApp* app);
    int32_t Process() override;
    // Also frees a connection whose task a stopping pool never ran.
    Task* Finish() override;

private:
    DataSocket* m_datasock = nullptr;
    int32_t m_reason = 0;
    TcpCommApp* m_app = nullptr;
};

PreAllocHolder<DisconnectTask>& DisconnectTaskPool();

} // namespace jzr
