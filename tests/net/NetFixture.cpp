/*
 * Puts the process-wide config, string table and application pointer into a known state around
 * each test and gives it a fresh network interface. The waiting helpers poll with a deadline,
 * because connects and closes finish outside the calling test. FullListener holds a port whose
 * next connect stays pending until AcceptFiller makes room. The last functions turn gate messages
 * into received packets and the log back into command ids.
 */
#include "NetFixture.h"

#include "base/StringSet.h"
#include "platform/WinMsg.h"

#include "support/GateLink.h"
#include "support/JzrTestSupport.h"
#include "support/TextLines.h"
#include "support/WaitFor.h"

#include <cstdio>
#include <fstream>
#include <sstream>

void NetFixture::SetUp()
{
    DrainAppMessages();
    g_Config.SetDefaults();
    g_StringSet.LoadTxt((GIX_SOURCE_DIR + "/gamedata/scripts/table/StringSet.txt").c_str());
    SetLogging(true);
    g_pGameApp = &m_app;
    RemakeNet();
}

void NetFixture::TearDown()
{
    // The interface goes before the drain below, so a message posted while it closes is not left
    // for the next test.
    m_net.reset();
    g_pGameApp = nullptr;
    DrainAppMessages();
}

void DrainAppMessages()
{
    platform::MSG msg;
    while (platform::PeekMessage(&msg, nullptr, platform::WM_USER, 0xFFFF, platform::PM_REMOVE)) {
    }
}

void NetFixture::SetLogging(bool on)
{
    LGInfo logging{};
    logging.bEnableAll = on;
    m_app.Vexlor::VLGameApp::LG_Config(logging);
}

void NetFixture::RemakeNet()
{
    // Assigning alone would build the new interface while the old one still lived; the reset keeps
    // the two from overlapping.
    m_net.reset();
    m_net = std::make_unique<NetIF>();
}

bool NetFixture::ConnectTo(const gixgate::Gate& gate, uint32_t timeOutMs)
{
    return Net().GetConnection().Connect("127.0.0.1", gate.Port(), timeOutMs);
}

bool NetFixture::WaitForState(int state)
{
    // The challenge reaches the state through the packet queue.
    return testsupport::PumpLinkUntil(Net(), [&] { return Net().GetConnectState() == state; });
}

std::optional<platform::MSG> NetFixture::WaitForAppMessage(uint32_t message)
{
    platform::MSG msg;
    if (!testsupport::WaitFor([&] { return platform::PeekMessage(&msg, nullptr, message, message, platform::PM_REMOVE); }))
        return std::nullopt;
    return msg;
}

FullListener::FullListener()
{
    sockaddr_in address;
    m_listener = jzrtest::ListenOnLoopback(0, address);
    m_port = ntohs(address.sin_port);
    m_filler = ::socket(AF_INET, SOCK_STREAM, 0);
    m_filled = ::connect(m_filler, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
}

FullListener::~FullListener()
{
    if (m_accepted >= 0)
        ::close(m_accepted);
    ::close(m_filler);
    ::close(m_listener);
}

void FullListener::AcceptFiller()
{
    // A further call would take another connection, or block when none is queued.
    if (m_accepted < 0)
        m_accepted = ::accept(m_listener, nullptr, nullptr);
}

bool FullListener::HasWaitingConnect() const
{
    char remote[32];
    // The table prints the address as a little-endian hex word and the port as four hex digits, so
    // port 8080 is sought as "0100007F:1F90". The filler has the same peer, but its state is 01
    // (established), not 02.
    std::snprintf(remote, sizeof(remote), "0100007F:%04X", m_port);
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, peer, state;
        fields >> slot >> local >> peer >> state;
        if (peer == remote && state == "02")
            return true;
    }
    return false;
}

RPacket ReceivedPacket(NetIF& net, const gixgate::GateMessage& message)
{
    return jzrtest::ReaderOf(net, message.Frame());
}

std::vector<int> LoggedCommands()
{
    std::vector<int> commands;
    for (const std::string& line : testsupport::Lines(testsupport::ReadLog("fromgateserver"))) {
        // The id is the number right after the first ']', so "[x] 15" gives 15. Lines without a
        // bracket are skipped.
        const size_t end = line.find(']');
        if (end != std::string::npos)
            commands.push_back(std::stoi(line.substr(end + 1)));
    }
    return commands;
}
