/*
 * Runs the gate and netlogin words against a gate started by the test, over a real loopback
 * connection. SetUp creates the network object and gives the console its command and echo
 * functions. Submit types a line into the console as a user would, so echo and masking take part,
 * while Command goes straight to the command procedure.
 */
#include "ConsoleFixture.h"

#include "base/LG.h"
#include "base/StringSet.h"
#include "devtools/ConsoleCommand.h"
#include "net/ActionRequests.h"
#include "net/NetCommands.h"
#include "net/NetIF.h"
#include "platform/WinMsg.h"
#include "tools/gate/Gate.h"

#include "support/ScopedWorkDir.h"
#include "support/GateLink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

class ConsoleGateTest : public ConsoleTest {
protected:
    void SetUp() override
    {
        ConsoleTest::SetUp();
        m_pNet = std::make_unique<NetIF>();
        m_app.GetConsole()->SetCmdFN(&ConsoleCommandProc);
        // The console lines checked below are free of the password only through this function.
        m_app.GetConsole()->SetEchoFN(&MaskConsoleLine);
    }
    void TearDown() override
    {
        // Goes before the base TearDown, while the scene and the tables are still there.
        m_pNet.reset();
        ConsoleTest::TearDown();
    }

    bool Connect(const gixgate::Gate& gate)
    {
        // A true from the call is not yet a connection, so the link is pumped until the state says
        // so.
        return CS_Connect("127.0.0.1", gate.Port(), 5000) &&
               testsupport::PumpLinkUntil(*m_pNet,
                                          [this] { return m_pNet->GetConnectState() == Connection::kConnected; });
    }
    // Types the line into the shown console and submits it.
    void Submit(const std::string& line)
    {
        Vexlor::VLConsole& console = *m_app.GetConsole();
        console.Show(true);
        for (char c : line)
            console.OnCharEvent(c, 0);
        console.OnKeyDownEvent(platform::VK_RETURN);
    }
    static std::string AllLogs()
    {
        std::string text;
        // Goes through the whole log folder, because the password could turn up in whichever log
        // is written.
        for (const auto& entry : fs::recursive_directory_iterator(LG_GetDir()))
            if (entry.is_regular_file())
                text += testsupport::ReadFile(entry.path().string());
        return text;
    }

    std::unique_ptr<NetIF> m_pNet;
};

TEST_F(ConsoleGateTest, GateTellsThePeerAddressOnlyWhileConnected)
{
    // Asked once before and once after connecting, which gives the two notices compared below in
    // that order.
    Command("gate");
    gixgate::Gate gate{testsupport::SampleGateOptions()};
    ASSERT_TRUE(Connect(gate));
    Command("gate");
    const auto lines = NoticeLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], Text(124));
    EXPECT_EQ(lines[1], "127.0.0.1");
}

TEST_F(ConsoleGateTest, NetloginSendsTheLoginWithoutThePasswordInALogOrAConsoleLine)
{
    gixgate::Gate gate{testsupport::SampleGateOptions()};
    ASSERT_TRUE(Connect(gate));
    g_Config.m_szMD5Pass[0] = '\0';
    Submit("netlogin sailor Pa55word");
    std::optional<gixgate::GatePacket> packet = gate.WaitForCommand(CMD_CS_LOGIN);
    ASSERT_TRUE(packet);
    // Each String call reads the next text of the packet, so these two checks must stay in the
    // packet's order.
    EXPECT_EQ(packet->String(), "gknjhk") << "the login scene's ticket";
    EXPECT_EQ(packet->String(), "sailor");
    for (const std::string& line : m_app.GetConsole()->GetLines())
        EXPECT_EQ(line.find("Pa55word"), std::string::npos) << line;
    // Empty logs would pass the search below without proving anything.
    EXPECT_FALSE(AllLogs().empty()) << "the run logs at all";
    EXPECT_EQ(AllLogs().find("Pa55word"), std::string::npos);
}

} // namespace
