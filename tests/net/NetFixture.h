#pragma once
// A network interface of its own for each test, beside an application
// object that is built but not started (so the interface's window messages
// go to the thread's queue) with logging on in the test's own folder.
// Helpers wait with deadlines and build received packets from the gate's
// message writer.
#include "app/CGameApp.h"
#include "base/GameConfig.h"
#include "base/StringSet.h"
#include "net/NetIF.h"
#include "platform/MessageQueue.h"
#include "tools/gate/Gate.h"

#include "support/JzrTestSupport.h"

#include "support/SavedValue.h"
#include "support/ScopedLogDir.h"
#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class NetFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new interface replaces the fixture's (under a manual tick, say).
    void RemakeNet();
    NetIF& Net() { return *m_net; }
    // The log configuration's switch, which the character log names follow.
    void SetLogging(bool on);

    // Connects to the gate and waits for the state to settle on `state`.
    bool ConnectTo(const gixgate::Gate& gate, uint32_t timeOutMs = 5000);
    bool WaitForState(int state);
    // Takes the next posted window message with that number.
    std::optional<platform::MSG> WaitForAppMessage(uint32_t message);

private:
    testsupport::ScopedWorkDir m_workDir;
    testsupport::ScopedLogDir m_logDir;
    testsupport::SavedValue<GameConfig> m_config{g_Config};
    testsupport::SavedValue<StringSet> m_strings{g_StringSet};
    CGameApp m_app;
    std::unique_ptr<NetIF> m_net;
};

// Drops the application messages still queued (a lost link's notice, say),
// so that a test only sees the messages it caused.
void DrainAppMessages();

using jzrtest::ClosedPort;

// A listener on 127.0.0.1 whose accept queue is full: the next connect to
// it waits until it is aborted.
class FullListener {
public:
    FullListener();
    ~FullListener();
    FullListener(const FullListener&) = delete;
    FullListener& operator=(const FullListener&) = delete;

    uint16_t Port() const { return m_port; }
    bool IsFilled() const { return m_filled; }
    // Whether a connect to it waits for its answer now (the kernel's table
    // of TCP sockets shows it in SYN_SENT).
    bool HasWaitingConnect() const;
    // Takes the connection that fills the queue, so a waiting connect gets
    // through at the kernel's next try.
    void AcceptFiller();

private:
    int m_listener = -1;
    int m_filler = -1;
    int m_accepted = -1;
    uint16_t m_port = 0;
    bool m_filled = false;
};

// A received packet of the client's framing holding the message.
RPacket ReceivedPacket(NetIF& net, const gixgate::GateMessage& message);
// The command ids logged on the channel "FromGateServer" (whose file name
// is in lower case), in order.
std::vector<int> LoggedCommands();
