/*
 * Reads the replies to UDP queries when a socket message arrives. OnMessage finds the query by its
 * socket, ReadReply takes one datagram and stores its numbers in the query and its group, and the
 * callback hears of each accepted reply. Groups own their queries, while m_Sockets holds plain
 * pointers to them, so a query leaves that map before its socket is closed.
 */
#include "net/CUdpQueryMgr.h"

#include "base/LG.h"
#include "base/Utils.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr uint32_t kEventMask = 0xFFFF;

bool SameAddress(const sockaddr_in& a, const sockaddr_in& b)
{
    return a.sin_addr.s_addr == b.sin_addr.s_addr && a.sin_port == b.sin_port;
}

} // namespace

CUdpSocket::~CUdpSocket() { CUdpSocket::Close(); }

void CUdpSocket::Close()
{
    if (m_Socket != -1)
        ::close(m_Socket);
    m_Socket = -1;
}

bool CUdpSocket::Read(char* buffer, size_t size)
{
    // recvfrom overwrites the length, so it is set again for each read.
    m_SenderLength = sizeof(m_Sender);
    ssize_t got = -1;
    do {
        // With MSG_DONTWAIT a message without a waiting datagram fails at once instead of
        // blocking; only an interrupted call is repeated.
        got = ::recvfrom(m_Socket, buffer, size, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&m_Sender),
                         &m_SenderLength);
    } while (got < 0 && errno == EINTR);
    return got >= 0;
}

CUdpQuery::CUdpQuery(int socket, const sockaddr_in& server, CUdpGroup& group)
    : m_Socket(socket), m_Server(server), m_Group(group)
{
}

void CUdpQuery::Close()
{
    if (!m_Socket.IsOpen())
        return;
    // Must come before the socket is closed, because the map entry is found by the handle.
    CUdpQueryMgr::Instance().Unregister(*this);
    m_Socket.Close();
}

bool CUdpQuery::ReadReply()
{
    if (!m_Socket.IsOpen())
        return false;
    // One byte more than the longest reply keeps every reply a C text.
    char text[kMaxReply + 1] = {};
    if (!m_Socket.Read(text, kMaxReply))
        return false;
    // Checked before parsing, so a stranger's datagram changes no number.
    if (!SameAddress(m_Socket.GetSender(), m_Server)) {
        LG("net_error", "udp query: a datagram from another address than the query's server; dropped\n");
        return false;
    }
    // A reply has up to three numbers split by commas: the query's own, then the group's two. A
    // reply of "7" leaves the group's numbers as they were.
    m_nNumber = Str2Int(text);
    const char* comma = std::strchr(text, ',');
    if (comma) {
        m_Group.m_nFirst = Str2Int(comma + 1);
        comma = std::strchr(comma + 1, ',');
        if (comma)
            m_Group.m_nSecond = Str2Int(comma + 1);
    }
    return true;
}

CUdpGroup& CUdpRegion::AddGroup() { return *m_Groups.emplace_back(std::make_unique<CUdpGroup>()); }

CUdpQueryMgr& CUdpQueryMgr::Instance()
{
    static CUdpQueryMgr manager;
    return manager;
}

bool CUdpQueryMgr::OnMessage(uint32_t message, platform::WPARAM wparam, platform::LPARAM lparam)
{
    if (message != kMessageId)
        return false;
    // The event is in the low 16 bits. Other events are still reported as handled, since the
    // message id is ours.
    if ((static_cast<uint32_t>(lparam) & kEventMask) != kEventRead)
        return true;
    const auto found = m_Sockets.find(static_cast<int>(wparam));
    // Where WPARAM is wider than int, the cast could turn a large value into another socket's
    // number; comparing back rejects it.
    if (found == m_Sockets.end() || static_cast<platform::WPARAM>(found->first) != wparam)
        return true;
    CUdpQuery& query = *found->second;
    if (query.ReadReply() && m_Callback)
        m_Callback(query);
    return true;
}

void CUdpQueryMgr::Clear()
{
    // Emptied first, so the Unregister inside each Close finds nothing to erase. The closed
    // queries stay in their groups.
    m_Sockets.clear();
    for (const auto& region : m_Regions)
        for (const auto& group : region->m_Groups)
            for (const auto& query : group->m_Queries)
                query->Close();
}

void CUdpQueryMgr::Unregister(CUdpQuery& query)
{
    const auto found = m_Sockets.find(query.GetSocket().GetHandle());
    // The pointer is compared too, because a reused socket number may by now belong to another
    // query.
    if (found != m_Sockets.end() && found->second == &query)
        m_Sockets.erase(found);
}

CUdpRegion& CUdpQueryMgr::AddRegion() { return *m_Regions.emplace_back(std::make_unique<CUdpRegion>()); }

CUdpQuery& CUdpQueryMgr::AddQuery(CUdpGroup& group, int socket, const sockaddr_in& server)
{
    // Each query is its own heap object, so the pointer in the map stays good when m_Queries
    // grows.
    CUdpQuery& query = *group.m_Queries.emplace_back(std::make_unique<CUdpQuery>(socket, server, group));
    m_Sockets[socket] = &query;
    return query;
}
