#pragma once
// The test gate's web port on 127.0.0.1: the login service that hands out
// login tickets ("passports") for the world's accounts, and the account
// web service. One request per connection, served in turn; the answer
// carries a Content-Length and the gate closes the connection after it.
//
//   GET /krv/login?...&account=A&digest=D...   body "10000\r\n<passport>",
//       "10001\r\n[Player_Missing]" or "10002\r\n[Player_Failure]"
//   GET /ostrel/checklogin2gix.aspx?memberpk=M&productfk=P
//       body "0" for an account of the world, "-3" for any other member
//   anything else: 404 with an empty body
//
// Tests can queue raw answers that the next requests get instead, byte for
// byte, with the connection held open until the client closes it if asked.
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace gixgate {

// A request line's target: the path without its leading slash and the
// query's values, percent-decoded.
struct WebRequest {
    std::string path;
    std::map<std::string, std::string> query;
};

// Reads the head of a GET request ("GET /target HTTP/1.x" up to its blank
// line); false for anything else or a broken escape.
[[nodiscard]] bool ParseWebRequest(const std::string& head, WebRequest& request);

class GateWeb {
public:
    // Account names with their passwords. Throws std::runtime_error when it
    // cannot listen.
    explicit GateWeb(std::map<std::string, std::string> accounts);
    ~GateWeb();
    GateWeb(const GateWeb&) = delete;
    GateWeb& operator=(const GateWeb&) = delete;

    uint16_t Port() const { return m_port; }

    void QueueAnswer(std::string raw, bool holdOpen = false);
    // The heads of the requests received so far (request line and header
    // lines up to the blank line), as they arrived.
    std::vector<std::string> Requests();
    // Whether the login service issued this passport.
    bool IsPassport(const std::string& ticket);

private:
    struct Answer {
        std::string raw;
        bool holdOpen = false;
    };

    void _Serve();
    void _ServeClient(int client);
    bool _ReadHead(int client, std::string& head);
    std::string _AnswerFor(const WebRequest& request);
    std::string _Login(const WebRequest& request);

    std::map<std::string, std::string> m_accounts;
    int m_listener = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    std::deque<Answer> m_answers;
    std::vector<std::string> m_requests;
    std::set<std::string> m_passports;
    std::thread m_server;
};

} // namespace gixgate
