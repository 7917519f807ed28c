/*
 * Follows a pooled data socket through its life: taken from the pool, attached to a connected
 * descriptor and an application, closed, and returned. The tests share one process-wide pool, so
 * they compare free counts or look for a particular object instead of assuming a fresh pool.
 * Loopback pairs supply the connections.
 */
#include "jzr/DataSocket.h"
#include "jzr/Receiver.h"
#include "jzr/Sender.h"

#include "support/JzrTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>

using jzr::DataSocket;
using jzr::DataSocketPool;
using jzrtest::GameApp;
using jzrtest::LoopbackPair;
using jzrtest::PlainApp;

namespace {

// F_GETFD changes nothing and fails on a closed descriptor, which makes it a harmless probe.
bool IsOpenDescriptor(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

// A pooled data socket bound to the library's end of a loopback pair.
struct AttachedSocket {
    explicit AttachedSocket(jzr::TcpCommApp& app) : datasock(DataSocketPool().Get())
    {
        datasock->Attach(pair.client, "127.0.0.1", pair.port, &app);
    }
    ~AttachedSocket()
    {
        if (datasock)
            datasock->Free();
    }
    // As a member, the pair is built before the constructor body attaches its client end, and it
    // is destroyed after the destructor body has freed the data socket.
    LoopbackPair pair;
    DataSocket* datasock;
};

} // namespace

TEST(DataSocket, AttachReadsAddressesAndBufferSizes)
{
    PlainApp app;
    AttachedSocket s(app);
    EXPECT_EQ(s.datasock->GetApp(), &app);
    EXPECT_STREQ(s.datasock->GetPeerIP(), "127.0.0.1");
    EXPECT_EQ(s.datasock->GetPeerPort(), s.pair.port);
    EXPECT_STREQ(s.datasock->GetLocalIP(), "127.0.0.1");
    EXPECT_NE(s.datasock->GetLocalPort(), 0);
    EXPECT_GT(s.datasock->GetSendBufSize(), 0u);
    EXPECT_GT(s.datasock->GetRecvBufSize(), 0u);
    EXPECT_EQ(s.datasock->GetCallTable(), nullptr); // no RPC manager
}

TEST(DataSocket, ApplicationWithRpcGivesEachConnectionACallTable)
{
    GameApp app;
    AttachedSocket s(app);
    EXPECT_NE(s.datasock->GetCallTable(), nullptr);
}

TEST(DataSocket, BufferSizesRoundToWholeBlocksOfAtLeast4096)
{
    PlainApp app;
    AttachedSocket s(app);
    // Small requests are raised to 4096 and larger ones rounded up: 5000 becomes 5120, which is 5
    // times 1024, while 65536 already fits and stays.
    const struct { uint32_t asked, stored; } kCases[] = {{100, 4096}, {4096, 4096}, {5000, 5120}, {0x10000, 65536}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(s.datasock->SetSendBufSize(c.asked), 0);
        EXPECT_EQ(s.datasock->GetSendBufSize(), c.stored);
        EXPECT_EQ(s.datasock->SetRecvBufSize(c.asked), 0);
        EXPECT_EQ(s.datasock->GetRecvBufSize(), c.stored);
    }
}

TEST(DataSocket, ClosingTwiceClosesTheSocketOnce)
{
    PlainApp app;
    AttachedSocket s(app);
    // Kept aside because GetSocket answers -1 once the socket is closed.
    const int fd = s.datasock->GetSocket();
    ASSERT_TRUE(IsOpenDescriptor(fd));
    s.datasock->Close();
    EXPECT_EQ(s.datasock->GetSocket(), -1);
    EXPECT_FALSE(IsOpenDescriptor(fd));
    s.datasock->Close();
    EXPECT_EQ(s.datasock->GetCallTable(), nullptr);
}

TEST(DataSocket, ReturnsToThePoolClosedAndComesBackClean)
{
    PlainApp app;
    DataSocket* datasock;
    int fd;
    {
        AttachedSocket s(app);
        datasock = s.datasock;
        fd = datasock->GetSocket();
        // Each value is set to the opposite of what a fresh object shows, so the checks after
        // reuse prove that it was reset.
        datasock->m_sinceRate[DataSocket::kRecvBytes].Set(500);
        datasock->m_dispatchFlag.Set(0);
        datasock->m_closing.Set(1);
        ASSERT_TRUE(app.AddSocket(datasock));
        EXPECT_EQ(app.GetSocketCount(), 1u);
    }
    EXPECT_EQ(app.GetSocketCount(), 0u); // closing left the chain
    EXPECT_FALSE(IsOpenDescriptor(fd));

    // The pool hands out its most recently returned object last; take them
    // all until ours comes back.
    std::vector<DataSocket*> taken;
    DataSocket* again = nullptr;
    // The limit ends the search when the object never comes back; the assertion after it then
    // fails.
    for (int i = 0; i < 200 && again != datasock; ++i) {
        taken.push_back(DataSocketPool().Get());
        again = taken.back();
    }
    ASSERT_EQ(again, datasock);
    EXPECT_EQ(again->m_sinceRate[DataSocket::kRecvBytes].Get(), 0);
    EXPECT_EQ(again->m_dispatchFlag.Get(), 1);
    EXPECT_FALSE(again->IsClosing());
    for (DataSocket* d : taken)
        d->Free();
}

TEST(DataSocket, EmptyingTheApplicationsChainReturnsItsConnections)
{
    // Nothing here calls Free. At the end of the block the pair is destroyed first and the
    // application last, and the application must hand the chained socket back for the count to
    // match.
    const uint32_t freeBefore = DataSocketPool().Heap().CountFree();
    {
        PlainApp app;
        LoopbackPair pair;
        DataSocket* datasock = DataSocketPool().Get();
        datasock->Attach(pair.client, "127.0.0.1", pair.port, &app);
        app.AddSocket(datasock);
    }
    EXPECT_EQ(DataSocketPool().Heap().CountFree(), freeBefore);
}
