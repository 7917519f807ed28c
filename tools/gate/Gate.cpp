#include "tools/gate/Gate.h"

#include "base/CChallengeAuth.h"
#include "base/Md5Text.h"

#include "platform/SocketSend.h"
#include "tools/AcceptClient.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace gixgate {
namespace {

// The gate's own names of the commands it speaks.
constexpr uint16_t kCmdPingAnswer = 15;
constexpr uint16_t kCmdCheckAnswer = 17;
constexpr uint16_t kCmdPing = 515;
constexpr uint16_t kCmdCheck = 537;
constexpr uint16_t kCmdChallenge = 940;
constexpr uint16_t kCmdLogin = 431;
constexpr uint16_t kCmdLoginReply = 931;
constexpr uint16_t kCodeLoginRefused = 1002;
constexpr const char* kNoTicket = "gknjhk";
constexpr uint16_t kCmdGroupPing = 5020;
constexpr uint16_t kCmdGroupPingAnswer = 6020;

constexpr int kPollMs = 10;
constexpr size_t kChallengeLength = 16;
constexpr size_t kKeepAliveLength = 2;
// The RPC value in front of the command: the scrambler never sees it.
constexpr size_t kRpcBytes = 4;

bool IsCall(uint32_t rpc) { return rpc >= 1 && rpc < kRpcPlain; }

uint32_t MsSince(std::chrono::steady_clock::time_point start)
{
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

} // namespace

struct Gate::Session {
    explicit Session(int socket) : fd(socket) {}
    ~Session() { ::close(fd); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const int fd;
    std::mutex sendLock;
    std::atomic<bool> closing{false};
    Bytes pending;
};

Gate::Gate(GateOptions options) : m_options(options)
{
    ScramblerSettings settings;
    LoadScramblerSettings(options.configPath.c_str(), settings);
    m_scrambler = std::make_unique<PacketScrambler>(options.scriptFolder, settings);
    m_listener = gixtools::ListenOnLoopback(options.port, m_port, "gate");
    try {
        m_web = std::make_unique<GateWeb>(options.accounts);
    } catch (...) {
        ::close(m_listener);
        throw;
    }
    m_handlers[kCmdLogin] = [this](GatePacket& packet) { return _AnswerLogin(packet); };
    m_acceptor = std::thread([this] { _Accept(); });
}

std::vector<GateMessage> Gate::_AnswerLogin(GatePacket& packet)
{
    const std::string ticket = packet.String();
    const std::string account = packet.String();
    Bytes proof(packet.Short());
    for (uint8_t& byte : proof)
        byte = packet.Byte();
    const auto found = m_options.accounts.find(account);
    const GateMessage refusal = GateMessage(kCmdLoginReply).Short(kCodeLoginRefused).String("refused");
    if (found == m_options.accounts.end() || (ticket != kNoTicket && !m_web->IsPassport(ticket)))
        return {refusal};
    char digest[kMd5HexSize] = {};
    GetMD5Hex(found->second.c_str(), digest);
    CChallengeAuth auth(digest);
    uint8_t encKey[CChallengeAuth::kEncSessionKeySize] = {};
    size_t length = 0;
    if (!auth.Verify(account.c_str(), Challenge().c_str(), proof.data(), proof.size(), digest) ||
        !auth.GetSessionEncKey(encKey, sizeof(encKey), length))
        return {refusal};
    return {GateMessage(kCmdLoginReply).Short(0).Sequence(encKey, length).Byte(0).Byte(0).Long(0).Long(0)};
}

Gate::~Gate()
{
    m_stop.store(true);
    m_acceptor.join();
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        threads.swap(m_threads);
    }
    for (std::thread& t : threads)
        t.join();
    ::close(m_listener);
}

void Gate::_Accept()
{
    while (!m_stop.load()) {
        const int client = gixtools::AcceptClient(m_listener, kPollMs);
        if (client < 0)
            continue;
        auto session = std::make_shared<Session>(client);
        std::lock_guard<std::mutex> hold(m_lock);
        m_current = session;
        m_expected.clear();
        ++m_sessions;
        m_threads.emplace_back([this, session] { _Serve(session); });
        m_changed.notify_all();
    }
}

void Gate::_Serve(std::shared_ptr<Session> session)
{
    if (m_options.sendChallenge) {
        const std::string challenge = _NewChallenge();
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_challenge = challenge;
        }
        m_scrambler->Seed(challenge.c_str());
        _SendTo(*session, GateMessage(kCmdChallenge).String(challenge).Frame());
    }
    const auto start = std::chrono::steady_clock::now();
    uint32_t lastKeepAlive = 0;
    uint32_t lastSchedule = 0;
    while (!m_stop.load() && !session->closing.load()) {
        pollfd p{session->fd, POLLIN, 0};
        if (::poll(&p, 1, kPollMs) > 0 && !_ReadFrames(*session))
            break;
        const uint32_t now = MsSince(start);
        if (m_options.keepAliveMs && now - lastKeepAlive >= m_options.keepAliveMs) {
            lastKeepAlive = now;
            _SendTo(*session, Bytes{0, kKeepAliveLength});
        }
        if (m_options.scheduleMs && now - lastSchedule >= m_options.scheduleMs) {
            lastSchedule = now;
            _RunSchedule(*session, now);
        }
    }
    m_scrambler->SetOn(false);
    std::lock_guard<std::mutex> hold(m_lock);
    --m_sessions;
    if (m_current == session)
        m_current.reset();
    m_changed.notify_all();
}

bool Gate::_ReadFrames(Session& session)
{
    uint8_t chunk[4096];
    const ssize_t got = ::recv(session.fd, chunk, sizeof(chunk), 0);
    if (got <= 0)
        return got < 0 && (errno == EINTR || errno == EAGAIN);
    session.pending.insert(session.pending.end(), chunk, chunk + got);
    while (session.pending.size() >= 2) {
        const size_t length = (size_t{session.pending[0]} << 8) | session.pending[1];
        if (length < kKeepAliveLength)
            return false;
        if (session.pending.size() < length)
            break;
        Bytes body(session.pending.begin() + 2, session.pending.begin() + static_cast<long>(length));
        session.pending.erase(session.pending.begin(), session.pending.begin() + static_cast<long>(length));
        if (body.size() > kRpcBytes)
            m_scrambler->Decrypt(body.data() + kRpcBytes, static_cast<uint32_t>(body.size() - kRpcBytes));
        if (!body.empty())
            _OnPacket(session, GatePacket(body));
    }
    return true;
}

void Gate::_OnPacket(Session& session, GatePacket packet)
{
    Handler handler;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_current.get() != &session)
            return;
        _CheckAnswer(packet);
        m_received.push_back({packet, false});
        if (auto found = m_handlers.find(packet.Cmd()); found != m_handlers.end())
            handler = found->second;
        m_changed.notify_all();
    }
    if (!handler)
        return;
    const uint32_t rpc = IsCall(packet.Rpc()) ? kRpcPlain | packet.Rpc() : kRpcPlain;
    for (const GateMessage& reply : handler(packet))
        _SendTo(session, reply.Frame(rpc));
}

void Gate::_CheckAnswer(const GatePacket& packet)
{
    const uint16_t cmd = packet.Cmd();
    if (cmd != kCmdPingAnswer && cmd != kCmdCheckAnswer && cmd != kCmdGroupPingAnswer)
        return;
    for (auto it = m_expected.begin(); it != m_expected.end(); ++it) {
        if (it->first != cmd)
            continue;
        GatePacket answer = packet;
        std::vector<uint32_t> values;
        for (size_t i = 0; i < it->second.size(); ++i)
            values.push_back(answer.Long());
        if (answer.Fields().size() != it->second.size() * 4 || values != it->second)
            continue;
        m_expected.erase(it);
        return;
    }
    m_faults.push_back("answer " + std::to_string(cmd) + " matches no question sent");
}

void Gate::_Expect(const GateMessage& message)
{
    const Bytes frame = message.Frame();
    GatePacket sent(Bytes(frame.begin() + 2, frame.end()));
    switch (message.Cmd()) {
    case kCmdPing: {
        std::vector<uint32_t> values;
        for (int i = 0; i < 5; ++i)
            values.push_back(sent.Long());
        m_expected.emplace_back(kCmdPingAnswer, values);
        break;
    }
    case kCmdCheck: m_expected.emplace_back(kCmdCheckAnswer, std::vector<uint32_t>{}); break;
    case kCmdGroupPing: m_expected.emplace_back(kCmdGroupPingAnswer, std::vector<uint32_t>{}); break;
    default: break;
    }
}

void Gate::_RunSchedule(Session& session, uint32_t elapsedMs)
{
    GateMessage message(kCmdPing);
    {
        std::lock_guard<std::mutex> hold(m_lock);
        switch (m_nextScheduled++ % 3) {
        case 0:
            for (uint32_t i = 0; i < 5; ++i)
                message.Long((++m_pingSerial << 8) ^ (elapsedMs + i));
            break;
        case 1: message = GateMessage(kCmdCheck); break;
        default: message = GateMessage(kCmdGroupPing); break;
        }
        if (m_silent.load())
            return;
        _Expect(message);
    }
    _SendTo(session, message.Frame());
}

bool Gate::_SendTo(Session& session, const Bytes& bytes)
{
    if (m_silent.load())
        return false;
    std::lock_guard<std::mutex> hold(session.sendLock);
    Bytes frame = bytes;
    if (frame.size() > kFrameHead &&
        !m_scrambler->Encrypt(frame.data() + kFrameHead, static_cast<uint32_t>(frame.size() - kFrameHead))) {
        session.closing.store(true);
        return false;
    }
    return platform::SendAll(session.fd, frame.data(), frame.size());
}

std::string Gate::_NewChallenge()
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::string challenge;
    for (size_t i = 0; i < kChallengeLength; ++i)
        challenge.push_back(kLetters[device() % (sizeof(kLetters) - 1)]);
    return challenge;
}

template <class Pred>
bool Gate::_WaitFor(std::unique_lock<std::mutex>& hold, Pred pred, int limitMs)
{
    return m_changed.wait_for(hold, std::chrono::milliseconds(limitMs), pred);
}

bool Gate::WaitForSession(int limitMs)
{
    std::unique_lock<std::mutex> hold(m_lock);
    return _WaitFor(hold, [this] { return m_current != nullptr; }, limitMs);
}

bool Gate::WaitForSessionEnd(int limitMs)
{
    std::unique_lock<std::mutex> hold(m_lock);
    return _WaitFor(hold, [this] { return m_sessions.load() == 0; }, limitMs);
}

bool Gate::Send(const GateMessage& message, uint32_t rpc)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_current && !m_silent.load())
            _Expect(message);
    }
    return SendRaw(message.Frame(rpc));
}

bool Gate::SendRaw(const Bytes& bytes)
{
    std::shared_ptr<Session> session;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        session = m_current;
    }
    return session && _SendTo(*session, bytes);
}

std::optional<GatePacket> Gate::WaitForCommand(uint16_t cmd, int limitMs)
{
    std::unique_lock<std::mutex> hold(m_lock);
    Entry* found = nullptr;
    const auto untaken = [&] {
        for (Entry& entry : m_received)
            if (!entry.taken && entry.packet.Cmd() == cmd) {
                found = &entry;
                return true;
            }
        return false;
    };
    if (!_WaitFor(hold, untaken, limitMs))
        return std::nullopt;
    found->taken = true;
    return found->packet;
}

std::vector<GatePacket> Gate::Received()
{
    std::lock_guard<std::mutex> hold(m_lock);
    std::vector<GatePacket> packets;
    for (const Entry& entry : m_received)
        packets.push_back(entry.packet);
    return packets;
}

void Gate::OnCommand(uint16_t cmd, Handler handler)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_handlers[cmd] = std::move(handler);
}

void Gate::CloseSession()
{
    std::shared_ptr<Session> session;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        session = m_current;
    }
    if (!session)
        return;
    session->closing.store(true);
    ::shutdown(session->fd, SHUT_RDWR);
}

void Gate::SetLoginCipher(int32_t level, const uint8_t (&key)[PacketScrambler::kLoginKeyBytes])
{
    m_scrambler->SetLoginKey(level, key);
}

std::string Gate::Challenge()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_challenge;
}

std::vector<std::string> Gate::Faults()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_faults;
}

} // namespace gixgate
