/*
 * Checks how the query manager turns a UDP reply into numbers on a query and its group, which
 * window messages it claims, and what clearing it closes. The fixture tests put real datagrams on
 * the query's loopback socket and call the manager directly, with no window in between. The
 * manager is one instance for the whole process, so a test has to leave it empty and without a
 * callback. The last test sends its notices through the program's window and main loop instead.
 */
#include "app/CGameApp.h"
#include "base/FramePacer.h"
#include "net/CUdpQueryMgr.h"
#include "platform/MessageQueue.h"
#include "support/AppFixture.h"
#include "support/SceneRoad.h"

#include "support/DamagedCopies.h"
#include "support/LoopbackUdp.h"
#include "support/ScopedLogDir.h"
#include "support/ScopedWorkDir.h"

#include <climits>
#include <fcntl.h>
#include <string>

namespace {

using testsupport::SendDatagram;

// A query on its own socket with a server socket that answers it; every
// query the test made is closed when it ends.
class CUdpQueryMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_queryAddress = {};
        // The helper fills in the address it bound. Replies go to m_queryAddress, and
        // m_serverAddress is the sender the query is told to accept.
        const int socket = testsupport::BindLoopbackUdp(m_queryAddress);
        m_server = testsupport::BindLoopbackUdp(m_serverAddress);
        ASSERT_GE(socket, 0);
        ASSERT_GE(m_server, 0);
        m_group = &Manager().AddRegion().AddGroup();
        // The manager takes over the socket: the test closes only m_server, and Clear closes this
        // one.
        m_query = &Manager().AddQuery(*m_group, socket, m_serverAddress);
        Manager().SetCallback([this](CUdpQuery& query) { m_called.push_back(&query); });
    }
    void TearDown() override
    {
        Manager().Clear();
        // The callback captures this fixture while the manager outlives it, so it must not stay
        // registered.
        Manager().SetCallback(nullptr);
        if (m_server >= 0)
            ::close(m_server);
    }

    static CUdpQueryMgr& Manager() { return CUdpQueryMgr::Instance(); }
    platform::WPARAM Socket() const { return static_cast<platform::WPARAM>(m_query->GetSocket().GetHandle()); }
    // Sends the reply and lets the manager take its notice.
    bool Deliver(std::string_view reply, platform::LPARAM event = CUdpQueryMgr::kEventRead)
    {
        // The datagram has to be queued before the notice, because the manager reads inside
        // OnMessage and does not wait for one.
        EXPECT_TRUE(SendDatagram(m_server, m_queryAddress, reply));
        return Manager().OnMessage(CUdpQueryMgr::kMessageId, Socket(), event);
    }

    testsupport::ScopedWorkDir m_workDir;
    testsupport::ScopedLogDir m_logDir;
    sockaddr_in m_queryAddress{};
    sockaddr_in m_serverAddress{};
    int m_server = -1;
    CUdpGroup* m_group = nullptr;
    CUdpQuery* m_query = nullptr;
    // Queries in the order the callback got them, so a test sees both which one was reported and
    // how often.
    std::vector<CUdpQuery*> m_called;
};

} // namespace

TEST_F(CUdpQueryMgrTest, TheNumbersOfAReplyFillTheQueryAndItsGroup)
{
    // A missing field leaves the group's value alone, while an empty one counts as zero: "12,1"
    // keeps the second at 6, but "7x,,9" sets the first to 0. Digits end at the first other
    // character, and a number too large stops at INT_MAX. An empty datagram is still a reply: it
    // sets the number to 0 and calls back.
    const struct {
        const char* reply;
        int32_t number;
        int32_t first;
        int32_t second;
    } kCases[] = {
        {"12,1,0", 12, 1, 0},
        {"12", 12, 5, 6},
        {"12,1", 12, 1, 6},
        {"7x,,9", 7, 0, 9},
        {"", 0, 5, 6},
        {"99999999999,-3,+4", INT_MAX, -3, 4},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.reply);
        // Values other than zero show whether a field was left alone or written as 0.
        m_group->m_nFirst = 5;
        m_group->m_nSecond = 6;
        m_called.clear();
        EXPECT_TRUE(Deliver(c.reply));
        EXPECT_EQ(m_query->GetNumber(), c.number);
        EXPECT_EQ(m_group->m_nFirst, c.first);
        EXPECT_EQ(m_group->m_nSecond, c.second);
        EXPECT_EQ(m_called, std::vector<CUdpQuery*>{m_query});
    }
}

TEST_F(CUdpQueryMgrTest, LongRepliesAreReadUpToTheirLimitAsText)
{
    EXPECT_TRUE(Deliver(std::string(CUdpQuery::kMaxReply, '3')));
    EXPECT_EQ(m_query->GetNumber(), INT_MAX) << "64 digits and no terminator in the datagram";
    // At 202 bytes this is well over the limit. The number before the comma is intact, and the
    // ones still read after it overflow, so the first value stops at INT_MAX.
    EXPECT_TRUE(Deliver("5," + std::string(200, '1')));
    EXPECT_EQ(m_query->GetNumber(), 5);
    EXPECT_EQ(m_group->m_nFirst, INT_MAX);
    // Only the claim is checked, since a damaged digit can give another number.
    testsupport::ForEachDamagedCopy("12,1,0", [&](std::string_view reply) { EXPECT_TRUE(Deliver(reply)); });
}

TEST_F(CUdpQueryMgrTest, TheManagerClaimsItsMessageWhateverItCarries)
{
    const platform::WPARAM unknownSocket = Socket() + 1000;
    EXPECT_FALSE(Manager().OnMessage(CUdpQueryMgr::kMessageId + 1, Socket(), CUdpQueryMgr::kEventRead));
    EXPECT_FALSE(Manager().OnMessage(0, Socket(), CUdpQueryMgr::kEventRead));
    // This datagram stays queued through the next two calls. The number still being 0 after them
    // shows that neither call read it.
    ASSERT_TRUE(SendDatagram(m_server, m_queryAddress, "8,2,3"));
    // Another event, a socket not registered, and an event with an error
    // half are claimed; only the read event reads.
    EXPECT_TRUE(Manager().OnMessage(CUdpQueryMgr::kMessageId, Socket(), 0x20));
    EXPECT_TRUE(Manager().OnMessage(CUdpQueryMgr::kMessageId, unknownSocket, CUdpQueryMgr::kEventRead));
    EXPECT_EQ(m_query->GetNumber(), 0);
    // The event is in the low 16 bits and the error above them, so comparing the whole value with
    // kEventRead would miss this notice.
    EXPECT_TRUE(Manager().OnMessage(CUdpQueryMgr::kMessageId, Socket(), CUdpQueryMgr::kEventRead | (10054 << 16)));
    EXPECT_EQ(m_query->GetNumber(), 8);
    // Nothing waiting: no read, no callback, still claimed.
    m_called.clear();
    EXPECT_TRUE(Manager().OnMessage(CUdpQueryMgr::kMessageId, Socket(), CUdpQueryMgr::kEventRead));
    EXPECT_TRUE(m_called.empty());
}

TEST_F(CUdpQueryMgrTest, ADatagramFromAnotherAddressIsDropped)
{
    sockaddr_in strangerAddress{};
    const int stranger = testsupport::BindLoopbackUdp(strangerAddress);
    ASSERT_GE(stranger, 0);
    // The stranger has a port of its own, so the sender's address differs from m_serverAddress
    // although both are on loopback.
    ASSERT_TRUE(SendDatagram(stranger, m_queryAddress, "66,6,6"));
    ::close(stranger);
    EXPECT_TRUE(Manager().OnMessage(CUdpQueryMgr::kMessageId, Socket(), CUdpQueryMgr::kEventRead));
    EXPECT_EQ(m_query->GetNumber(), 0);
    EXPECT_EQ(m_group->m_nFirst, 0);
    EXPECT_TRUE(m_called.empty());
    EXPECT_NE(testsupport::ReadLog("net_error").find("another address"), std::string::npos);
}

TEST_F(CUdpQueryMgrTest, ClearClosesEverySocketAndForgetsThem)
{
    Manager().Clear();
    // Clearing an empty manager must do no harm, and a query added afterwards must work as before.
    Manager().Clear();
    const int handle = static_cast<int>(Socket());
    CUdpGroup& second = Manager().AddRegion().AddGroup();
    sockaddr_in address{};
    CUdpQuery& other = Manager().AddQuery(second, testsupport::BindLoopbackUdp(address), m_serverAddress);
    const int otherHandle = other.GetSocket().GetHandle();
    EXPECT_FALSE(m_query->GetSocket().IsOpen()) << "the first Clear closed it";
    EXPECT_TRUE(other.GetSocket().IsOpen());

    Manager().Clear();
    EXPECT_FALSE(other.GetSocket().IsOpen());
    // The descriptor number was noted before Clear; fcntl failing on it shows that the system's
    // descriptor is closed, not just the object's flag.
    EXPECT_EQ(::fcntl(otherHandle, F_GETFD), -1);
    EXPECT_FALSE(m_query->ReadReply());
    EXPECT_TRUE(Manager().OnMessage(CUdpQueryMgr::kMessageId, static_cast<platform::WPARAM>(handle),
                                    CUdpQueryMgr::kEventRead));
    EXPECT_TRUE(m_called.empty());
    other.Close();
    EXPECT_FALSE(other.GetSocket().IsOpen());
}

using CUdpQueryWindowTest = AppFixture;

// The running program's window hands the manager its messages: a read
// notice posted to it is taken, another message with the same contents is
// not.
TEST_F(CUdpQueryWindowTest, TheProgramsWindowPassesItsNoticesToTheManager)
{
    sockaddr_in queryAddress{};
    sockaddr_in serverAddress{};
    const int querySocket = testsupport::BindLoopbackUdp(queryAddress);
    const int server = testsupport::BindLoopbackUdp(serverAddress);
    ASSERT_GE(querySocket, 0);
    ASSERT_GE(server, 0);
    CUdpQueryMgr& manager = CUdpQueryMgr::Instance();
    CUdpQuery& query = manager.AddQuery(manager.AddRegion().AddGroup(), querySocket, serverAddress);

    CGameApp app;
    g_pGameApp = &app;
    ASSERT_TRUE(app.Init(nullptr, "Gix", 320, 240, 32, 0));
    auto scene = std::make_unique<CountingScene>();
    // The scene is moved into EnterScene below, so the test keeps a plain pointer to set it up.
    CountingScene* counting = scene.get();
    counting->quitAfter = 3;
    std::vector<int32_t> seen;
    // Frame 1 sees 0, sends the reply and posts the wrong id. Frame 2 still sees 0 and posts the
    // right id, so frame 3 sees 3.
    counting->onFrame = [&] {
        seen.push_back(query.GetNumber());
        const uint32_t message = counting->frames == 1 ? CUdpQueryMgr::kMessageId + 1 : CUdpQueryMgr::kMessageId;
        if (counting->frames == 1) {
            EXPECT_TRUE(SendDatagram(server, queryAddress, "3,4,5"));
        }
        platform::PostMessage(app.GetHWND(), message, static_cast<platform::WPARAM>(querySocket),
                              CUdpQueryMgr::kEventRead);
    };
    apptest::EnterScene(std::move(scene));
    GetFramePacer().SetFPS(200);
    EXPECT_EQ(app.MainLoop(), 0);
    // The pacer is shared, so the faster rate must not stay behind for later tests.
    GetFramePacer().SetFPS(30);
    app.End();
    g_pGameApp = nullptr;
    manager.Clear();
    ::close(server);
    EXPECT_EQ(seen, (std::vector<int32_t>{0, 0, 3}));
}
