#include "net/NetIF.h"

#include "app/CGameApp.h"
#include "base/GameConfig.h"
#include "base/LG.h"
#include "jzr/DataSocket.h"
#include "net/CProCirculate.h"
#include "net/NetCommands.h"
#include "platform/MessageQueue.h"
#include "scene/CGameScene.h"

#include <cstring>
#include <string.h>
#include <chrono>
#include <exception>

NetIF* g_pNetIF = nullptr;

CProCirculate* CurSender()
{
    return g_pNetIF ? g_pNetIF->GetCurSender() : nullptr;
}

namespace {

constexpr int kPingValues = 5;
// The main thread may be loading the selection scene behind a login reply.
constexpr uint32_t kLoginHoldMs = 10000;
constexpr int32_t kReasonHoldExpired = 65533;

// A login reply with code 0, read from the command and its first field.
bool IsLoginSuccess(const char* bytes, uint32_t length)
{
    const auto* b = reinterpret_cast<const uint8_t*>(bytes);
    return length >= 4 && ((b[0] << 8) | b[1]) == CMD_SC_LOGIN && b[2] == 0 && b[3] == 0;
}
constexpr const char* kScriptFolder = "scripts/lua";

ScramblerSettings LoadedScramblerSettings()
{
    ScramblerSettings settings;
    LoadScramblerSettings(GameConfig::kDefaultPath, settings);
    return settings;
}

} // namespace

NetIF::NetIF()
    : jzr::TcpClientApp(this, nullptr, nullptr, true), jzr::RPCMGR(this), jzr::PKQueue(true), m_connect(this),
      m_scrambler(kScriptFolder, LoadedScramblerSettings())
{
    // A packet a script hands on joins the queue, so that its parser runs
    // on the main thread like every other.
    m_scrambler.SetDispatchHook([this](void* socket, void* packet) {
        if (socket != m_connect.GetDataSocket()) {
            LG("dec", "a script handed a packet of another connection; it is dropped\n");
            return;
        }
        AddPacket(static_cast<jzr::DataSocket*>(socket), *static_cast<RPacket*>(packet));
        platform::WakeMessageWait();
    });
    jzr::InitWinsock();
    SetPktSize(0, 2, kMaxPacketLength, 100);
    m_pCurSender = std::make_unique<CProCirculateCC>(this);
    BeginWork(static_cast<uint32_t>(g_Config.m_nSendHeartbeat), 0);
    g_pNetIF = this;
}

NetIF::~NetIF()
{
    g_pNetIF = nullptr;
    m_bShuttingDown.store(true);
    ReleaseReceiveHold();
    m_scrambler.SetOn(false);
    // The transport waits for every blocking connect to return.
    m_connect.AbortPending();
    jzr::TcpClientApp::Disconnect(kShutDownWaitMs);
    Close();
    jzr::CleanupWinsock();
}

const char* NetIF::_WhyNotSendable(jzr::DataSocket*& datasock)
{
    datasock = m_connect.GetDataSocket();
    if (datasock)
        return nullptr;
    if (!CGameApp::GetCurScene())
        return "msgg_pGameApp->GetCurScene() Is NULL, Can't Send Socket Message!\n";
    if (!CGameScene::GetMainCha())
        return "msgg_pGameApp->GetCurScene()->GetMainCha() Is NULL, Can't Send Socket Message!\n";
    return "msgClientSocket Is NULL, Can't Send Socket Message!\n";
}

void NetIF::SendData(WPacket& packet)
{
    if (!IsConnected())
        return;
    jzr::DataSocket* datasock = nullptr;
    if (const char* why = _WhyNotSendable(datasock)) {
        LG("error", "%s", why);
        return;
    }
    if (jzr::TcpCommApp::SendData(datasock, packet) == -1)
        LG("net_error", "msgSendData Error!\n");
}

RPacket NetIF::SyncRequest(WPacket& packet, uint32_t ms)
{
    if (!IsConnected())
        return RPacket();
    jzr::DataSocket* datasock = nullptr;
    if (const char* why = _WhyNotSendable(datasock)) {
        LG("error", "%s", why);
        return RPacket();
    }
    return SyncCall(datasock, packet, ms);
}

void NetIF::PeekPacket(uint32_t ms)
{
    _CompleteSenderSwap();
    jzr::PKQueue::PeekPacket(ms);
}

CProCirculate* NetIF::GetCurSender()
{
    _CompleteSenderSwap();
    return m_pCurSender.get();
}

void NetIF::SetCurSender(std::unique_ptr<CProCirculate> sender)
{
    _CompleteSenderSwap();
    m_pCurSender = std::move(sender);
}

void NetIF::_CompleteSenderSwap()
{
    if (!m_bSenderLost.exchange(false))
        return;
    m_pCurSender = std::make_unique<CProCirculateCC>(this);
    // The lost link's login material goes with it; the main thread owns it.
    WipeLoginSecrets();
    explicit_bzero(m_LoginKey, sizeof(m_LoginKey));
}

uint32_t NetIF::GetAveragePing()
{
    jzr::MutexGuard hold(m_lock);
    uint32_t sum = 0;
    uint32_t count = 0;
    for (uint32_t sample : m_dwPingSamples) {
        if (sample == 0)
            break;
        sum += sample;
        ++count;
    }
    const uint32_t mean = count ? (sum + count - 1) / count : 0;
    return mean ? mean : 1;
}

void NetIF::SetChallenge(const char* challenge)
{
    std::strncpy(m_szChallenge, challenge ? challenge : "", sizeof(m_szChallenge) - 1);
    m_szChallenge[sizeof(m_szChallenge) - 1] = '\0';
}

bool NetIF::OnConnect(jzr::DataSocket* datasock)
{
    LG("connect", "\tOnConnect\n");
    // A link starts plain until its own login reply, whatever the last one
    // left: a reply handled after its link was lost turns the scrambler on
    // again behind the close's switch-off.
    m_scrambler.SetOn(false);
    _SetReceiveHold(kHoldNone);
    datasock->SetSendBufSize(kSocketBufferBytes);
    datasock->SetRecvBufSize(kSocketBufferBytes);
    return true;
}

void NetIF::OnDisconnect(jzr::DataSocket* datasock, int32_t reason)
{
    LG("connect", "\tOnDisconnect, Reason:%d, Tick:%u,recvTime:%u  \n", reason, GetTick(), GetRecvTime(datasock));
    if (!g_pGameApp || m_bShuttingDown.load())
        return;
    // A socket given up by the time-out is no longer the connection's: its
    // close leaves the state as it is and tells nobody.
    if (!m_connect.Reset(datasock))
        return;
    m_scrambler.SetOn(false);
    _SetReceiveHold(kHoldNone);
    g_pGameApp->PostAppMessage(APP_MSG_DISCONNECT, static_cast<platform::WPARAM>(reason), 0);
    m_bSenderLost.store(true);
}

void NetIF::OnProcessData(jzr::DataSocket* datasock, RPacket& received)
{
    // The receive side dropped its bytes (a link given up while held).
    if (received.GetBodyLength() < sizeof(uint16_t))
        return;
    RPacket packet(received);
    const uint16_t cmd = packet.ReadCmd();
    if (cmd != CMD_SC_PING)
        LG("FromGateServer", "%d\n", cmd);
    switch (cmd) {
    case CMD_PC_PING: _SendEmpty(CMD_CP_PING); break;
    case CMD_SC_PING: _SendPingAnswer(packet); break;
    case CMD_SC_CHECK: _SendEmpty(CMD_CS_CHECK); break;
    default:
        // The main loop sleeps between frames until something comes to do.
        AddPacket(datasock, received);
        platform::WakeMessageWait();
        break;
    }
}

void NetIF::_SendPingAnswer(RPacket& ping)
{
    jzr::MutexGuard hold(m_lock);
    WPacket answer = GetWPacket();
    answer.WriteCmd(CMD_CS_PING);
    for (int i = 0; i < kPingValues; ++i)
        answer.WriteLong(ping.ReadLong());
    SendData(answer);
}

void NetIF::_SendEmpty(uint16_t cmd)
{
    WPacket answer = GetWPacket();
    answer.WriteCmd(cmd);
    SendData(answer);
}

// What the link is at on the login road decides what the gate may say: a
// message box at any time; before the challenge (Connection::OnHandshake)
// only the challenge; after it only the login reply, or a new challenge,
// until a login reply has succeeded and switched the scrambler on, which
// every disconnect switches off again. A game packet ahead of its stage
// opens no game window over the login screen and moves to no other scene.
const char* NetIF::_WhyNotOnThisLink(uint16_t cmd) const
{
    if (cmd == CMD_SC_MESSAGE || cmd == CMD_SC_CHALLENGE)
        return nullptr;
    if (!IsConnected())
        return "came before the login challenge";
    if (cmd != CMD_SC_LOGIN && !IsCipherOn())
        return "came before a login succeeded";
    return nullptr;
}

void NetIF::ProcessPacket(jzr::DataSocket* datasock, RPacket& packet)
{
    if (packet.HasBuffer() && HasParser(packet.ReadCmd())) {
        if (const char* why = _WhyNotOnThisLink(packet.ReadCmd())) {
            LG("protocol", "packet %u %s; dropped\n", unsigned{packet.ReadCmd()}, why);
            return;
        }
    }
    // A parser reads on from the command; the command's bytes stay as they are.
    const LG_MsgBoxMute serverData;
    try {
        DispatchPacket(datasock, packet);
    } catch (const std::exception& e) {
        LG("net_error", "packet %u: %s; the next packet goes on\n", unsigned{packet.ReadCmd()}, e.what());
    } catch (...) {
        LG("net_error", "packet %u: unknown exception; the next packet goes on\n", unsigned{packet.ReadCmd()});
    }
}

void NetIF::SetLoginCipher(int32_t level, const uint8_t (&key)[PacketScrambler::kLoginKeyBytes])
{
    m_nCipherLevel = level;
    std::memcpy(m_LoginKey, key, sizeof(m_LoginKey));
    m_scrambler.SetLoginKey(level, key);
}

void NetIF::SetLoginAccount(const char* account, const char* digest)
{
    std::strncpy(m_szAccount, account ? account : "", sizeof(m_szAccount) - 1);
    m_szAccount[sizeof(m_szAccount) - 1] = '\0';
    explicit_bzero(m_szDigest, sizeof(m_szDigest));
    std::strncpy(m_szDigest, digest ? digest : "", sizeof(m_szDigest) - 1);
}

void NetIF::WipeLoginDigest() { explicit_bzero(m_szDigest, sizeof(m_szDigest)); }

void NetIF::WipeLoginSecrets()
{
    WipeLoginDigest();
    explicit_bzero(m_szChallenge, sizeof(m_szChallenge));
}

void NetIF::OnEncrypt(jzr::DataSocket* datasock, char* out, const char* in, uint32_t& length)
{
    jzr::TcpCommApp::OnEncrypt(datasock, out, in, length);
    if (m_scrambler.Encrypt(reinterpret_cast<uint8_t*>(out), length))
        return;
    // A length the transport refuses: it drops the packet and closes the
    // connection.
    LG("dec", "the packet could not be scrambled; the connection closes\n");
    length = 0;
}

void NetIF::OnDecrypt(jzr::DataSocket* datasock, char* bytes, uint32_t& length)
{
    if (!_WaitForLoginCipher(datasock)) {
        length = 0;
        return;
    }
    jzr::TcpCommApp::OnDecrypt(datasock, bytes, length);
    m_scrambler.Decrypt(reinterpret_cast<uint8_t*>(bytes), length);
    if (IsLoginSuccess(bytes, length))
        _SetReceiveHold(kHoldForCipher);
}

bool NetIF::_WaitForLoginCipher(jzr::DataSocket* datasock)
{
    std::unique_lock<std::mutex> hold(m_holdLock);
    if (m_nReceiveHold == kHoldForCipher &&
        !m_holdChanged.wait_for(hold, std::chrono::milliseconds(kLoginHoldMs),
                                [this] { return m_nReceiveHold != kHoldForCipher; })) {
        LG("protocol", "the login reply was not taken within %u ms; the link is closed\n", kLoginHoldMs);
        m_nReceiveHold = kHoldExpired;
        hold.unlock();
        DisconnectSocket(datasock, 0, kReasonHoldExpired);
        return false;
    }
    return m_nReceiveHold != kHoldExpired && !datasock->IsClosing();
}

void NetIF::_SetReceiveHold(int hold)
{
    {
        std::lock_guard<std::mutex> guard(m_holdLock);
        m_nReceiveHold = hold;
    }
    m_holdChanged.notify_all();
}

void NetIF::ReleaseReceiveHold()
{
    std::lock_guard<std::mutex> guard(m_holdLock);
    if (m_nReceiveHold != kHoldForCipher)
        return;
    m_nReceiveHold = kHoldNone;
    m_holdChanged.notify_all();
}
