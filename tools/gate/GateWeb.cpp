/*
 * Runs a small HTTP server on a loopback port, in a thread of its own. That thread takes one
 * client at a time: it reads the request head, records it, sends either the oldest queued answer
 * or one worked out from the request, and closes the connection. A login that matches an account
 * yields a random passport, which is kept so that IsPassport can confirm it later. The answer
 * queue, the recorded heads and the passports are shared with the callers' threads under one
 * mutex; the account map needs none, as nothing changes it once the thread runs.
 */
#include "tools/gate/GateWeb.h"

#include "platform/SocketSend.h"
#include "tools/AcceptClient.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <md5.h>
#include <optional>
#include <poll.h>
#include <random>
#include <stdexcept>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

namespace gixgate {
namespace {

// Every wait is kept this short so that the loops around it soon look at m_stop again; the
// destructor's join waits for them.
constexpr int kPollMs = 10;
// A client that sends no whole request head within this is dropped.
constexpr int kHeadLimitMs = 5000;
// Checked before each read of up to 4096 bytes, so a head can still reach 20480 bytes when its
// last piece brings the blank line.
constexpr size_t kMaxHead = 16384;
constexpr size_t kPassportLength = 24;

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Turns each %XX into one byte: "%2F" gives 2 * 16 + 15 = 47, a slash. A plus sign stays a plus
// sign. On a cut-off or non-hex escape it returns false, and out holds only what came before it.
bool PercentDecode(const std::string& text, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        if (i + 2 >= text.size())
            return false;
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0)
            return false;
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return true;
}

std::string HttpAnswer(const char* status, const std::string& body)
{
    return std::string("HTTP/1.1 ") + status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

std::string Md5Hex(const std::string& text)
{
    char hex[MD5_DIGEST_STRING_LENGTH];
    MD5Data(reinterpret_cast<const uint8_t*>(text.data()), text.size(), hex);
    return hex;
}

std::string NewPassport()
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device device;
    std::string passport;
    // sizeof counts the terminating zero too, so one less leaves the 36 letters and digits to draw
    // from.
    for (size_t i = 0; i < kPassportLength; ++i)
        passport.push_back(kLetters[device() % (sizeof(kLetters) - 1)]);
    return passport;
}

} // namespace

bool ParseWebRequest(const std::string& head, WebRequest& request)
{
    const size_t lineEnd = head.find("\r\n");
    if (head.compare(0, 5, "GET /") != 0 || lineEnd == std::string::npos)
        return false;
    const std::string line = head.substr(0, lineEnd);
    const size_t targetEnd = line.find(' ', 4);
    if (targetEnd == std::string::npos || line.compare(targetEnd, 6, " HTTP/") != 0)
        return false;
    const std::string target = line.substr(5, targetEnd - 5);
    const size_t question = target.find('?');
    // Filled apart from the caller's request, which stays untouched when a later escape turns out
    // broken.
    WebRequest read;
    if (!PercentDecode(target.substr(0, question), read.path))
        return false;
    if (question != std::string::npos) {
        const std::string query = target.substr(question + 1);
        size_t at = 0;
        // The query is split before it is decoded, so an escaped & or = stays inside its value.
        // "a=1&b" gives a = "1" and b = "". A pair without a name is skipped, and of a repeated
        // name the last value stays. After the last pair, at is size + 1, which ends the loop.
        while (at <= query.size()) {
            const size_t end = std::min(query.find('&', at), query.size());
            const std::string pair = query.substr(at, end - at);
            const size_t equals = pair.find('=');
            std::string name;
            std::string value;
            if (!PercentDecode(pair.substr(0, equals), name) ||
                (equals != std::string::npos && !PercentDecode(pair.substr(equals + 1), value)))
                return false;
            if (!name.empty())
                read.query[name] = value;
            at = end + 1;
        }
    }
    request = std::move(read);
    return true;
}

GateWeb::GateWeb(std::map<std::string, std::string> accounts) : m_accounts(std::move(accounts))
{
    m_listener = gixtools::ListenOnLoopback(0, m_port, "gate web");
    m_server = std::thread([this] { _Serve(); });
}

GateWeb::~GateWeb()
{
    // The order matters: the thread uses the listener until it has seen the flag and been joined,
    // so the socket is closed last.
    m_stop.store(true);
    m_server.join();
    ::close(m_listener);
}

void GateWeb::QueueAnswer(std::string raw, bool holdOpen)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_answers.push_back({std::move(raw), holdOpen});
}

std::vector<std::string> GateWeb::Requests()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_requests;
}

bool GateWeb::IsPassport(const std::string& ticket)
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_passports.count(ticket) != 0;
}

void GateWeb::_Serve()
{
    while (!m_stop.load()) {
        const int client = gixtools::AcceptClient(m_listener, kPollMs);
        if (client < 0)
            continue;
        _ServeClient(client);
        ::close(client);
    }
}

void GateWeb::_ServeClient(int client)
{
    std::string head;
    if (!_ReadHead(client, head))
        return;
    WebRequest request;
    const bool readable = ParseWebRequest(head, request);
    std::optional<Answer> canned;
    {
        // Held only for this block, because _Login takes the same mutex, which is not recursive.
        // The head is recorded even when it could not be parsed.
        std::lock_guard<std::mutex> hold(m_lock);
        m_requests.push_back(head);
        if (!m_answers.empty()) {
            canned = std::move(m_answers.front());
            m_answers.pop_front();
        }
    }
    // A queued answer wins even over the 400 for an unreadable request, and _AnswerFor does not
    // run then, so such a login issues no passport.
    const Answer answer =
        canned ? *canned : Answer{readable ? _AnswerFor(request) : HttpAnswer("400 Bad Request", ""), false};
    static_cast<void>(platform::SendAll(client, answer.raw.data(), answer.raw.size()));
    // Held open until the client closes it (or the gate stops).
    while (answer.holdOpen && !m_stop.load()) {
        // What the client still sends is read and dropped; a recv of 0 or less means that it
        // closed or failed.
        pollfd p{client, POLLIN, 0};
        char drop[256];
        if (::poll(&p, 1, kPollMs) > 0 && ::recv(client, drop, sizeof(drop), 0) <= 0)
            break;
    }
}

bool GateWeb::_ReadHead(int client, std::string& head)
{
    const auto start = std::chrono::steady_clock::now();
    while (head.find("\r\n\r\n") == std::string::npos) {
        // The time limit runs from the start of the whole head, not from the last piece, so a
        // client sending slowly does not extend it.
        if (m_stop.load() || head.size() > kMaxHead ||
            std::chrono::steady_clock::now() - start > std::chrono::milliseconds(kHeadLimitMs))
            return false;
        pollfd p{client, POLLIN, 0};
        if (::poll(&p, 1, kPollMs) <= 0)
            continue;
        char piece[4096];
        const ssize_t n = ::recv(client, piece, sizeof(piece), 0);
        if (n <= 0)
            return false;
        head.append(piece, static_cast<size_t>(n));
    }
    return true;
}

std::string GateWeb::_AnswerFor(const WebRequest& request)
{
    if (request.path == "krv/login")
        return HttpAnswer("200 OK", _Login(request));
    if (request.path == "ostrel/checklogin2gix.aspx") {
        const auto member = request.query.find("memberpk");
        const bool known = member != request.query.end() && m_accounts.count(member->second) != 0;
        // An unknown or absent member also gets status 200; only the body tells the difference.
        return HttpAnswer("200 OK", known ? "0" : "-3");
    }
    return HttpAnswer("404 Not Found", "");
}

std::string GateWeb::_Login(const WebRequest& request)
{
    const auto account = request.query.find("account");
    const auto digest = request.query.find("digest");
    const auto found = account == request.query.end() ? m_accounts.end() : m_accounts.find(account->second);
    if (found == m_accounts.end())
        return "10001\r\n[Player_Missing]";
    // The client sends the MD5 of the password as hex, in either letter case. A missing digest
    // counts as a wrong password.
    if (digest == request.query.end() || ::strcasecmp(digest->second.c_str(), Md5Hex(found->second).c_str()) != 0)
        return "10002\r\n[Player_Failure]";
    const std::string passport = NewPassport();
    std::lock_guard<std::mutex> hold(m_lock);
    // Stored before the answer goes out, so a client that holds the passport finds it already
    // accepted.
    m_passports.insert(passport);
    return "10000\r\n" + passport;
}

} // namespace gixgate
