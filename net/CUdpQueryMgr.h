#pragma once
// UDP queries and their replies. Queries are arranged as regions holding
// groups holding queries; each query has its own UDP socket and server. The
// socket layer reports a readable socket through the main window's message
// kMessageId (the socket in wParam, the event in the low half of lParam);
// the window procedure hands every message to OnMessage, and a claimed
// message goes no further. A reply is a short text of up to three decimal
// numbers, "12,1,0": the query's own number, then its group's two.
//
// The program itself registers no query: AddRegion, CUdpRegion::AddGroup
// and AddQuery only enter a query with its socket and server into the tree.
// Main thread only.
#include "platform/WinMsg.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <netinet/in.h>

class CUdpSocket {
public:
    explicit CUdpSocket(int handle) : m_Socket(handle) {}
    virtual ~CUdpSocket();
    CUdpSocket(const CUdpSocket&) = delete;
    CUdpSocket& operator=(const CUdpSocket&) = delete;

    virtual void Close();
    bool IsOpen() const { return m_Socket != -1; }
    int GetHandle() const { return m_Socket; }
    // One waiting datagram of up to `size` bytes, without waiting for one;
    // its sender is kept.
    bool Read(char* buffer, size_t size);
    const sockaddr_in& GetSender() const { return m_Sender; }

private:
    int m_Socket;
    sockaddr_in m_Sender{};
    socklen_t m_SenderLength = 0;
};

class CUdpQuery;

class CUdpGroup {
public:
    // The second and third numbers of the latest reply of any query here.
    int32_t m_nFirst = 0;
    int32_t m_nSecond = 0;
    std::vector<std::unique_ptr<CUdpQuery>> m_Queries;
};

class CUdpRegion {
public:
    CUdpGroup& AddGroup();

    std::vector<std::unique_ptr<CUdpGroup>> m_Groups;
};

class CUdpQuery {
public:
    // The longest reply read; the rest of a longer datagram is dropped.
    static constexpr size_t kMaxReply = 64;

    CUdpQuery(int socket, const sockaddr_in& server, CUdpGroup& group);

    // Unregisters the query and closes its socket.
    void Close();
    // Reads one waiting reply into the query and its group; false when the
    // socket is closed, nothing could be read, or the datagram came from
    // another address than the query's server (it is dropped).
    bool ReadReply();

    int32_t GetNumber() const { return m_nNumber; }
    CUdpSocket& GetSocket() { return m_Socket; }
    CUdpGroup& GetGroup() { return m_Group; }

private:
    int32_t m_nNumber = 0;
    CUdpSocket m_Socket;
    sockaddr_in m_Server;
    CUdpGroup& m_Group;
};

class CUdpQueryMgr {
public:
    static constexpr uint32_t kMessageId = platform::WM_USER + 100;
    // The event of a socket with a datagram to read.
    static constexpr uint32_t kEventRead = 1;

    using Callback = std::function<void(CUdpQuery&)>;

    static CUdpQueryMgr& Instance();

    // True when the message was the manager's: always for kMessageId.
    bool OnMessage(uint32_t message, platform::WPARAM wparam, platform::LPARAM lparam);
    // Closes every query's socket; the tree stays.
    void Clear();
    void Unregister(CUdpQuery& query);
    // Called after each reply that was read.
    void SetCallback(Callback callback) { m_Callback = std::move(callback); }

    CUdpRegion& AddRegion();
    // The query owns `socket` from now on and receives on it.
    CUdpQuery& AddQuery(CUdpGroup& group, int socket, const sockaddr_in& server);

private:
    CUdpQueryMgr() = default;

    Callback m_Callback;
    std::vector<std::unique_ptr<CUdpRegion>> m_Regions;
    std::map<int, CUdpQuery*> m_Sockets;
};
