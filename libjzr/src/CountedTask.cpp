#include "jzr/CountedTask.h"

#include "jzr/TcpCommApp.h"

namespace jzr {

void CountedTask::_Begin(TcpCommApp* app)
{
    m_app = app;
    app->TaskStarted();
}

// The count goes last: once it is down the application may be gone.
Task* CountedTask::Finish()
{
    TcpCommApp* app = m_app;
    m_packet.Attach(nullptr);
    Free();
    app->TaskEnded();
    return nullptr;
}

} // namespace jzr
