#pragma once
// The base of the pooled tasks that call an application's hooks: each counts
// as one of the application's tasks from _Begin until its Finish, so that
// the application's Disconnect can wait for it. Finish also drops the packet
// the task carries and gives the task back to its pool, also when a
// stopping pool never ran it.
#include "jzr/Packet.h"
#include "jzr/PreAllocTask.h"

namespace jzr {

class TcpCommApp;

class CountedTask : public PreAllocTask {
public:
    using PreAllocTask::PreAllocTask;

    Task* Finish() override;

protected:
    void _Begin(TcpCommApp* app);

    TcpCommApp* m_app = nullptr;
    RPacket m_packet;
};

} // namespace jzr
