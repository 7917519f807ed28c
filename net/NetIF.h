#pragma once
// The client's one network object (g_pNetIF, made by the application's
// start-up and deleted by its end): a client application of the transport
// library with its RPC manager and packet queue. Keep-alive and ping
// commands are answered on the transport's threads at once; every other
// packet waits in the queue until the main thread takes it (PeekPacket) and
// hands it to the parser of its id (DispatchPacket).
//
// Every request of the game leaves through SendData, the logout through
// SyncRequest; both drop the packet while the link is not up.
#include "jzr/PKQueue.h"
#include "jzr/RpcMgr.h"
#include "jzr/Sync.h"
#include "jzr/TcpCommApp.h"
#include "net/Connection.h"
#include "net/scrambler/PacketScrambler.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

class CProCirculate;

class NetIF : public jzr::TcpClientApp, public jzr::RPCMGR, public jzr::PKQueue {
public:
    static constexpr uint32_t kSocketBufferBytes = 0x10000;
    static constexpr uint32_t kMaxPacketLength = 0x10000;
    static constexpr uint32_t kShutDownWaitMs = 6000;

    NetIF();
    ~NetIF() override;

    bool IsConnected() const { return m_connect.IsConnected(); }
    // Main thread, every frame: the connection state after the time-out check.
    int GetConnectState() { return m_connect.CheckTimeout(); }
    Connection& GetConnection() { return m_connect; }

    // Main thread (and the ping answers on the transport's threads).
    void SendData(WPacket& packet);
    // Main thread: the reply to the packet sent as a call, or a packet
    // without a buffer when refused or after `ms` without a reply.
    RPacket SyncRequest(WPacket& packet, uint32_t ms);

    // Main thread: the queued packets go to DispatchPacket, in order.
    void PeekPacket(uint32_t ms);
    // Main thread: hands the packet to the parser of its id; 1 when one
    // took it, 0 for a packet without a buffer or an id without a parser.
    int DispatchPacket(jzr::DataSocket* datasock, RPacket& packet);
    // Whether DispatchPacket has a parser for the id.
    static bool HasParser(uint16_t cmd);

    // Main thread: the request sender in charge now. A link lost since the
    // last call has put the offline sender in place first.
    CProCirculate* GetCurSender();
    // Main thread: the connect request puts the online sender in place.
    void SetCurSender(std::unique_ptr<CProCirculate> sender);

    // Main thread: the serial of the next action request; it counts from 1
    // for the life of the interface, across reconnects.
    uint32_t TakePacketSerial() { return m_dwPacketSerial++; }

    // The mean of the ping samples taken upward; 1 without a sample.
    uint32_t GetAveragePing();
    void SetLatestPing(uint32_t ms) { m_dwPing[kPingLatest] = ms; }
    uint32_t GetLatestPing() const { return m_dwPing[kPingLatest]; }

    void SetChallenge(const char* challenge);
    const char* GetChallenge() const { return m_szChallenge; }
    bool IsCipherOn() const { return m_scrambler.IsOn(); }
    // Main thread, the challenge's parser: seeds the scrambler's keys.
    void SeedScrambler(const char* challenge) { m_scrambler.Seed(challenge); }
    // Main thread, the login reply's parser: level and login key; the
    // scrambler goes on.
    void SetLoginCipher(int32_t level, const uint8_t (&key)[PacketScrambler::kLoginKeyBytes]);

    // Main thread: the login material. NetIF keeps the account and the
    // password's 32-character digest, never the password. The digest is
    // wiped after any login reply; the challenge only after a successful one
    // and on a disconnect, since a refused login may be tried again on the
    // same link with the same challenge. The login key goes on a disconnect.
    void SetLoginAccount(const char* account, const char* digest);
    const char* GetAccount() const { return m_szAccount; }
    const char* GetLoginDigest() const { return m_szDigest; }
    void WipeLoginDigest();
    void WipeLoginSecrets();
    // Main thread, once a successful login reply has been handled (the
    // scrambler on, or the link given up): the receiver reads on.
    void ReleaseReceiveHold();
    int32_t GetCipherLevel() const { return m_nCipherLevel; }
    const uint8_t* GetLoginKey() const { return m_LoginKey; }

    // The transport's hooks.
    bool OnConnect(jzr::DataSocket* datasock) override;
    void OnDisconnect(jzr::DataSocket* datasock, int32_t reason) override;
    void OnProcessData(jzr::DataSocket* datasock, RPacket& packet) override;
    void ProcessPacket(jzr::DataSocket* datasock, RPacket& packet) override;
    // Sender task: the copy, then the scrambler; when a script step fails
    // the packet is dropped and the connection closes, as the peer could
    // not read the stream on.
    void OnEncrypt(jzr::DataSocket* datasock, char* out, const char* in, uint32_t& length) override;
    // Receiver task: the scrambler back, before the packet is queued.
    void OnDecrypt(jzr::DataSocket* datasock, char* bytes, uint32_t& length) override;

private:
    enum PingFigure { kPingHighest, kPingLatest, kPingLowest };

    // Why a packet cannot leave now; null when it can.
    const char* _WhyNotSendable(jzr::DataSocket*& datasock);
    void _SendPingAnswer(RPacket& ping);
    void _SendEmpty(uint16_t cmd);
    void _CompleteSenderSwap();
    // Main thread: why the link, at its stage of the login road, does not
    // take the server command; null when it does.
    const char* _WhyNotOnThisLink(uint16_t cmd) const;
    // Receiver task. A successful login reply holds the packets behind it
    // until the main thread has turned the scrambler on, as they come
    // scrambled. False when the wait ran out: the link is closed and the
    // packet dropped.
    bool _WaitForLoginCipher(jzr::DataSocket* datasock);
    void _SetReceiveHold(int hold);

    Connection m_connect;
    uint32_t m_dwPing[3] = {};
    uint32_t m_dwPacketSerial = 1;
    uint32_t m_dwPingSamples[4] = {};
    std::unique_ptr<CProCirculate> m_pCurSender;
    // A transport thread marks the loss of the link; the main thread puts
    // the offline sender in place before its next use of the sender.
    std::atomic<bool> m_bSenderLost{false};
    std::atomic<bool> m_bShuttingDown{false};
    jzr::Mutex m_lock;
    char m_szChallenge[100] = {};
    char m_szAccount[100] = {};
    char m_szDigest[33] = {};
    int32_t m_nCipherLevel = 0;
    uint8_t m_LoginKey[PacketScrambler::kLoginKeyBytes] = {};
    PacketScrambler m_scrambler;
    enum ReceiveHold { kHoldNone, kHoldForCipher, kHoldExpired };
    std::mutex m_holdLock;
    std::condition_variable m_holdChanged;
    int m_nReceiveHold = kHoldNone;
};

extern NetIF* g_pNetIF;

// The sender of the current connection; none before the network starts.
CProCirculate* CurSender();
