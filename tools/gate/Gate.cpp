/*
 * Runs a game server on the loopback address: one thread accepts connections and starts a further
 * thread for each, which reads frames, answers packets and sends the timed traffic. Received bytes
 * pass through _ReadFrames, _OnPacket and _Answer, and the replies leave through _SendReplies and
 * _SendUnderLock. Sessions share one scrambler, one table of installed steps and one record of
 * packets, and m_current points at the latest session. m_lock guards the record, the handlers and
 * the login state, while a session's sendLock keeps its outgoing frames in order. Code that needs
 * both takes sendLock first, so sendLock must not be requested while m_lock is held.
 */
#include "tools/gate/Gate.h"
#include "net/NetCommands.h"
#include "tools/gate/GateItems.h"
#include "tools/gate/GateMapWindows.h"
#include "tools/gate/GateOptions.h"
#include "tools/gate/GateNpc.h"
#include "tools/gate/GateShip.h"
#include "tools/gate/GateHud.h"
#include "tools/gate/GateInvite.h"

#include "platform/SocketSend.h"
#include "tools/AcceptClient.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <stdexcept>
#include <utility>
#include <sys/socket.h>
#include <unistd.h>

namespace gixgate {
namespace {

constexpr int kPollMs = 10;
// A refused login's link ends this long after the refusal has left, time
// for the client to read the refusal before it loses the link.
constexpr std::chrono::milliseconds kRefusedLinkEnd(300);
constexpr size_t kChallengeLength = 16;
// A frame's length counts its own two bytes, so 2 is the smallest valid length and means a frame
// without a body.
constexpr size_t kKeepAliveLength = 2;
// The RPC value in front of the command: the scrambler never sees it.
constexpr size_t kRpcBytes = 4;

bool IsCall(uint32_t rpc) { return rpc >= 1 && rpc < kRpcPlain; }

// The 32-bit result wraps after about 49 days; callers subtract two such values as unsigned
// numbers, which stays right across one wrap.
uint32_t MsSince(std::chrono::steady_clock::time_point start)
{
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

std::map<std::string, std::string> Passwords(const std::map<std::string, GateAccount>& accounts)
{
    std::map<std::string, std::string> passwords;
    for (const auto& [name, account] : accounts)
        passwords[name] = account.password;
    return passwords;
}

} // namespace

// Shared by the serving thread, m_current and callers in the middle of a send. The socket is
// closed when the last of them lets go, so its number cannot be reused under a running send.
struct Gate::Session {
    explicit Session(int socket) : fd(socket) {}
    ~Session() { ::close(fd); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const int fd;
    // Held across both scrambling and sending, so that frames reach the wire whole and in the
    // order they were scrambled.
    std::mutex sendLock;
    std::atomic<bool> closing{false};
    // When set, the moment the gate ends the link (a refused login).
    std::atomic<std::chrono::steady_clock::rep> endAt{0};
    // Bytes received but not yet forming a whole frame; only the session's own thread touches
    // them, so they need no lock.
    Bytes pending;
};

Gate::Gate(GateOptions options) : m_options(options)
{
    ScramblerSettings settings;
    LoadScramblerSettings(options.configPath.c_str(), settings);
    m_scrambler = std::make_unique<PacketScrambler>(options.scriptFolder, settings);
    m_listener = gixtools::ListenOnLoopback(options.port, m_port, "gate");
    // A constructor that throws gets no destructor call, so the listening socket has to be closed
    // by hand here.
    try {
        m_web = std::make_unique<GateWeb>(Passwords(options.accounts));
    } catch (...) {
        ::close(m_listener);
        throw;
    }
    _InstallAccountHandlers();
    _InstallMapHandlers();
    _InstallGroupHandlers();
    InstallNpcHandlers(*this);
    InstallShipHandlers(*this);
    _InstallSocialHandlers();
    _InstallChatHandlers();
    _InstallSessionHandlers();
    InstallItemHandlers(*this, m_options.map.x, m_options.map.y);
    InstallMapWindowHandlers(*this);
    InstallInviteHandlers(*this);
    InstallOptionsHandlers(*this);
    _InstallSkillHandlers();
    InstallHudHandlers(*this);
    _InstallGuildHandlers();
    _InstallTradeHandlers();
    // Started last, so that no session is served before the handlers above are installed.
    m_acceptor = std::thread([this] { _Accept(); });
}

Gate::~Gate()
{
    // The acceptor is joined first, since it is what adds to m_threads. The threads are then
    // joined without m_lock, because _Serve takes that lock on its way out and would otherwise
    // never finish.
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
        // A new connection replaces the current one without closing it: the older thread runs on,
        // but _OnPacket drops its packets. The questions and login state of the older session are
        // cleared so that they don't count against the new client.
        m_current = session;
        m_expected.clear();
        m_loggedIn.clear();
        m_loginPending = false;
        m_pendingCipher.reset();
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
            // Stored before it is sent, so that the challenge is already known here when the
            // client's login arrives.
            std::lock_guard<std::mutex> hold(m_lock);
            m_challenge = challenge;
        }
        m_scrambler->Seed(challenge.c_str());
        _SendTo(*session, GateMessage(CMD_SC_CHALLENGE).String(challenge).Frame());
    }
    const auto start = std::chrono::steady_clock::now();
    uint32_t lastKeepAlive = 0;
    uint32_t lastSchedule = 0;
    while (!m_stop.load() && !session->closing.load()) {
        pollfd p{session->fd, POLLIN, 0};
        // A timeout falls through to the timed work below, so that tasks, keep-alives and the stop
        // flag are looked at about every kPollMs even when the client is quiet.
        if (::poll(&p, 1, kPollMs) > 0 && !_ReadFrames(*session))
            break;
        if (_EndIsDue(*session))
            break;
        _RunDueTasks(*session);
        const uint32_t now = MsSince(start);
        if (m_options.keepAliveMs && now - lastKeepAlive >= m_options.keepAliveMs) {
            // Set to the present time rather than moved on by one interval, so a loop that was
            // held up sends one frame and not a burst to catch up.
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
    // Replaced sessions count until their own threads end, so WaitForSessionEnd waits for them
    // too. m_current is cleared only if no newer session has taken its place.
    --m_sessions;
    if (m_current == session)
        m_current.reset();
    m_changed.notify_all();
}

bool Gate::_EndIsDue(const Session& session)
{
    const std::chrono::steady_clock::rep endAt = session.endAt.load();
    return endAt != 0 && std::chrono::steady_clock::now().time_since_epoch().count() >= endAt;
}

bool Gate::_ReadFrames(Session& session)
{
    uint8_t chunk[4096];
    const ssize_t got = ::recv(session.fd, chunk, sizeof(chunk), 0);
    // Zero bytes means the client closed the link, which ends the session; an interrupted or empty
    // read leaves it open.
    if (got <= 0)
        return got < 0 && (errno == EINTR || errno == EAGAIN);
    session.pending.insert(session.pending.end(), chunk, chunk + got);
    while (session.pending.size() >= 2) {
        // The length is big-endian and includes itself: the bytes 1 and 2 give 258, so 256 bytes
        // of body follow. A length of 0 or 1 would put the body's end before its start, hence the
        // refusal below.
        const size_t length = (size_t{session.pending[0]} << 8) | session.pending[1];
        if (length < kKeepAliveLength)
            return false;
        if (session.pending.size() < length)
            break;
        Bytes body(session.pending.begin() + 2, session.pending.begin() + static_cast<long>(length));
        session.pending.erase(session.pending.begin(), session.pending.begin() + static_cast<long>(length));
        // Unscrambled one frame at a time, just before it is handled, so that a login key set
        // while answering one frame already applies to the next frame in the same chunk.
        if (body.size() > kRpcBytes)
            m_scrambler->Decrypt(body.data() + kRpcBytes, static_cast<uint32_t>(body.size() - kRpcBytes));
        if (!body.empty())
            _OnPacket(session, GatePacket(body));
    }
    return true;
}

void Gate::_OnPacket(Session& session, GatePacket packet)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_current.get() != &session)
            return;
        _CheckAnswer(packet);
        if (packet.Cmd() == CMD_CS_LOGIN)
            m_loginPending = true;
        // Recorded before it is answered, so a test's wait for a command can return before the
        // reply has left.
        m_received.push_back({packet, false});
        if (m_received.size() > kRecordedPackets)
            m_received.pop_front();
        m_changed.notify_all();
    }
    _SendReplies(session, packet, _Answer(packet.Cmd(), packet));
}

std::vector<GateMessage> Gate::_Answer(uint16_t cmd, const GatePacket& packet)
{
    // Handlers are copied under the lock and run without it, since they may call gate methods that
    // take m_lock, which is not recursive.
    Handler own;
    std::vector<Step> steps;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (const auto found = m_ownHandlers.find(cmd); found != m_ownHandlers.end())
            own = found->second;
        const GateCommandRow* row = FindGateCommandRow(cmd);
        const auto installed = m_steps.find(cmd);
        if (row && installed != m_steps.end())
            for (const GateStep step : row->steps)
                if (const auto found = installed->second.find(step); found != installed->second.end())
                    steps.push_back(found->second);
    }
    if (own) {
        GatePacket request = packet;
        return own(request);
    }
    GateTurn turn;
    for (const Step& step : steps) {
        // Reading moves a packet's position, so each step gets a fresh copy.
        GatePacket request = packet;
        step(request, turn);
    }
    return turn.replies;
}

// One hold of the send lock for all the replies, so nothing else leaves
// between a login reply and the scrambler's switch behind it.
void Gate::_SendReplies(Session& session, const GatePacket& request, const std::vector<GateMessage>& replies)
{
    // A call with the value 5 is answered with 0x80000005; replies to any other packet carry
    // kRpcPlain alone.
    const uint32_t rpc = IsCall(request.Rpc()) ? kRpcPlain | request.Rpc() : kRpcPlain;
    std::lock_guard<std::mutex> sending(session.sendLock);
    bool refused = false;
    for (const GateMessage& reply : replies) {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            if (!m_silent.load())
                _Expect(reply);
        }
        _SendUnderLock(session, reply.Frame(rpc));
        if (reply.Cmd() != CMD_SC_LOGIN)
            continue;
        // Level and key are taken out once and applied after the login reply was sent, so the
        // reply itself still leaves under the old setting.
        std::optional<std::pair<int32_t, std::vector<uint8_t>>> cipher;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_loginPending = false;
            cipher.swap(m_pendingCipher);
            refused = std::exchange(m_endAfterRefusal, false);
        }
        if (!cipher)
            continue;
        uint8_t key[PacketScrambler::kLoginKeyBytes] = {};
        // Needs a pending key of at least kLoginKeyBytes bytes, as the count comes from the target
        // and not from the source.
        std::copy_n(cipher->second.begin(), sizeof(key), key);
        m_scrambler->SetLoginKey(cipher->first, key);
    }
    if (refused)
        session.endAt.store((std::chrono::steady_clock::now() + kRefusedLinkEnd).time_since_epoch().count());
}

// Called with m_lock held. An answer settles the first waiting question with the same command and
// values, so answers may come out of order. One that matches nothing becomes a fault and leaves
// the questions waiting.
void Gate::_CheckAnswer(const GatePacket& packet)
{
    const uint16_t cmd = packet.Cmd();
    if (cmd != CMD_CS_PING && cmd != CMD_CS_CHECK && cmd != CMD_CP_PING)
        return;
    for (auto it = m_expected.begin(); it != m_expected.end(); ++it) {
        if (it->first != cmd)
            continue;
        GatePacket answer = packet;
        std::vector<uint32_t> values;
        for (size_t i = 0; i < it->second.size(); ++i)
            values.push_back(answer.Long());
        // The size must fit as well: a ping answer needs exactly 20 bytes of fields, and the
        // answers to the two checks need none.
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
    // The values are read back from the built frame, without its two length bytes, so the
    // comparison uses what goes on the wire.
    GatePacket sent(Bytes(frame.begin() + 2, frame.end()));
    switch (message.Cmd()) {
    case CMD_SC_PING: {
        std::vector<uint32_t> values;
        for (int i = 0; i < 5; ++i)
            values.push_back(sent.Long());
        m_expected.emplace_back(CMD_CS_PING, values);
        break;
    }
    case CMD_SC_CHECK: m_expected.emplace_back(CMD_CS_CHECK, std::vector<uint32_t>{}); break;
    case CMD_PC_PING: m_expected.emplace_back(CMD_CP_PING, std::vector<uint32_t>{}); break;
    default: break;
    }
}

void Gate::_RunSchedule(Session& session, uint32_t elapsedMs)
{
    GateMessage message(CMD_SC_PING);
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // The client turns its scrambler on with the login reply: a ping
        // crossing that reply could be read with the wrong key.
        if (m_silent.load() || m_loginPending)
            return;
        // A turn skipped above does not advance the counter, so the same kind is sent at the next
        // interval.
        switch (m_nextScheduled++ % 3) {
        case 0:
            for (uint32_t i = 0; i < 5; ++i)
                message.Long((++m_pingSerial << 8) ^ (elapsedMs + i));
            break;
        case 1: message = GateMessage(CMD_SC_CHECK); break;
        default: message = GateMessage(CMD_PC_PING); break;
        }
        _Expect(message);
    }
    _SendTo(session, message.Frame());
}

void Gate::_RunDueTasks(Session& session)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // A replaced session must not take the tasks, as their messages are meant for the latest
        // client.
        if (m_current.get() != &session)
            return;
    }
    for (const GateTimer::Task& task : m_timer.TakeDue(GateTimer::Clock::now()))
        for (const GateMessage& message : task())
            _SendTo(session, message.Frame());
}

void Gate::After(std::chrono::milliseconds delay, GateTimer::Task task) { m_timer.After(delay, std::move(task)); }

bool Gate::_SendTo(Session& session, const Bytes& bytes)
{
    if (m_silent.load())
        return false;
    std::lock_guard<std::mutex> hold(session.sendLock);
    return _SendUnderLock(session, bytes);
}

// The caller holds sendLock. Scrambling works in place on a copy; if it fails, nothing is sent and
// the session's loop is told to end.
bool Gate::_SendUnderLock(Session& session, const Bytes& bytes)
{
    if (m_silent.load())
        return false;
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
    // The size of kLetters counts its closing zero, so one is taken off to draw from the 62
    // letters and digits.
    for (size_t i = 0; i < kChallengeLength; ++i)
        challenge.push_back(kLetters[device() % (sizeof(kLetters) - 1)]);
    return challenge;
}

// The condition is checked under m_lock and again at each notify of m_changed, so it should depend
// on state whose changes notify. At the deadline its last result is returned.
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
    // True at once when no client has connected yet, since the count starts at 0.
    return _WaitFor(hold, [this] { return m_sessions.load() == 0; }, limitMs);
}

bool Gate::Send(const GateMessage& message, uint32_t rpc)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Noted before the bytes leave, because the session's thread may read the client's answer
        // before this call returns.
        if (m_current && !m_silent.load())
            _Expect(message);
        // Lets the schedule go on when a test sends the login reply itself; the scrambler is not
        // switched here, which SetLoginCipher does.
        if (message.Cmd() == CMD_SC_LOGIN)
            m_loginPending = false;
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
    // Raw bytes also pass through the scrambler beyond the frame head, but no answer is expected
    // for them.
    return session && _SendTo(*session, bytes);
}

std::optional<GatePacket> Gate::WaitForCommand(uint16_t cmd, int limitMs)
{
    std::unique_lock<std::mutex> hold(m_lock);
    Entry* found = nullptr;
    const auto untaken = [&] {
        for (Entry& entry : m_received)
            if (!entry.taken && entry.packet.Cmd() == cmd) {
                // The pointer stays valid because the lock is held from this match until the
                // packet is copied out.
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

void Gate::Serve(uint16_t cmd, GateStep step, Handler handler)
{
    _Install(cmd, step, [handler = std::move(handler)](GatePacket& packet, GateTurn& turn) {
        if (!turn.answered)
            turn.Answer(handler(packet));
    });
}

void Gate::Serve(uint16_t cmd, GateStep step, Step serving)
{
    _Install(cmd, step, [serving = std::move(serving)](GatePacket& packet, GateTurn& turn) {
        if (!turn.answered)
            serving(packet, turn);
    });
}

void Gate::Join(uint16_t cmd, GateStep step, Step joining) { _Install(cmd, step, std::move(joining)); }

void Gate::_Install(uint16_t cmd, GateStep step, Step run)
{
    const GateCommandRow* row = FindGateCommandRow(cmd);
    if (!row || std::find(row->steps.begin(), row->steps.end(), step) == row->steps.end())
        throw std::logic_error(std::string("gate: the command table gives the step ") + GateStepName(step) +
                               " no place in command " + std::to_string(cmd));
    std::lock_guard<std::mutex> hold(m_lock);
    // Installing the same step of a command again replaces the earlier one.
    m_steps[cmd][step] = std::move(run);
}

bool Gate::CheckCommandTable(std::string& error)
{
    std::lock_guard<std::mutex> hold(m_lock);
    for (const GateCommandRow& row : GateCommandTable())
        for (const GateStep step : row.steps)
            if (!m_steps[row.cmd].contains(step)) {
                error = "command " + std::to_string(row.cmd) + " names the step " + GateStepName(step) +
                        ", which no service installed";
                return false;
            }
    return true;
}

void Gate::OnCommand(uint16_t cmd, Handler handler)
{
    std::lock_guard<std::mutex> hold(m_lock);
    // An empty handler gives the command back to the table's row.
    m_ownHandlers[cmd] = std::move(handler);
}

Gate::Handler Gate::CommandHandler(uint16_t cmd)
{
    // Looks the handler up at each call, so a later OnCommand takes effect. A test's own handler
    // must not call this for its own command, or it would call itself without end. The result must
    // not outlive the gate.
    return [this, cmd](GatePacket& packet) { return _Answer(cmd, packet); };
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
    // The shutdown wakes the session's thread from its poll, and that thread does the clean-up;
    // this call does not wait for it.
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

GateTeam Gate::Team()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_team;
}

void Gate::SetTeam(GateTeam team)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_team = std::move(team);
}

} // namespace gixgate
