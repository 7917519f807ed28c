// The test gate's web port served on its own thread while the test's thread
// queues answers and reads the passports and requests it keeps.
#include "tools/gate/GateWeb.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* kAccount = "sailor";
const std::map<std::string, std::string> kAccounts = {{kAccount, "helm-42"}};
// The MD5 digest of the account's password "helm-42", in hexadecimal.
constexpr const char* kDigest = "ed8fdd21b46e67c231f962792d1f27c5";

// Sends one request head to the web port and reads the answer until the
// gate closes the connection; empty when no answer comes within ten seconds.
std::string Exchange(uint16_t port, const std::string& head)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    std::string answer;
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::send(socket, head.data(), head.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(head.size())) {
        for (;;) {
            pollfd p{socket, POLLIN, 0};
            char piece[1024];
            if (::poll(&p, 1, 10000) <= 0)
                break;
            const ssize_t n = ::recv(socket, piece, sizeof(piece), 0);
            if (n <= 0)
                break;
            answer.append(piece, static_cast<size_t>(n));
        }
    }
    ::close(socket);
    return answer;
}

std::string Body(const std::string& answer)
{
    const size_t end = answer.find("\r\n\r\n");
    return end == std::string::npos ? "" : answer.substr(end + 4);
}

std::string LoginHead(const std::string& account, const std::string& digest)
{
    return "GET /krv/login?account=" + account + "&digest=" + digest + " HTTP/1.1\r\nHost: gate\r\n\r\n";
}

} // namespace

// A client logs in on a thread of its own while the test's thread asks the
// web port about passports meanwhile.
TEST(GateWebPort, IssuesPassportsWhileTheGateAsksAboutThem)
{
    gixgate::GateWeb web(kAccounts);
    constexpr int kLogins = 3;
    std::vector<std::string> bodies;
    std::atomic<bool> done{false};
    std::thread client([&] {
        for (int i = 0; i < kLogins; ++i)
            bodies.push_back(Body(Exchange(web.Port(), LoginHead(kAccount, kDigest))));
        done.store(true);
    });
    while (!done.load())
        EXPECT_FALSE(web.IsPassport("NOPASSPORT"));
    client.join();

    ASSERT_EQ(bodies.size(), size_t{kLogins});
    for (const std::string& body : bodies) {
        ASSERT_EQ(body.substr(0, 7), "10000\r\n") << body;
        const std::string passport = body.substr(7);
        EXPECT_EQ(passport.size(), 24u);
        EXPECT_TRUE(web.IsPassport(passport));
    }
    EXPECT_EQ(Body(Exchange(web.Port(), LoginHead(kAccount, "00"))), "10002\r\n[Player_Failure]");
    EXPECT_EQ(Body(Exchange(web.Port(), LoginHead("nobody", kDigest))), "10001\r\n[Player_Missing]");
}

TEST(GateWebPort, GivesQueuedAnswersInTurnAndKeepsEveryRequestHead)
{
    gixgate::GateWeb web(kAccounts);
    const std::string canned = "HTTP/1.1 503 Busy\r\nContent-Length: 4\r\n\r\nbusy";
    web.QueueAnswer(canned);

    const std::string first = "GET /ostrel/checklogin2gix.aspx?memberpk=sailor&productfk=1 HTTP/1.1\r\n\r\n";
    const std::string second = "GET /ostrel/checklogin2gix.aspx?memberpk=sailor&productfk=2 HTTP/1.1\r\n\r\n";
    const std::string broken = "POST /krv/login HTTP/1.1\r\n\r\n";
    EXPECT_EQ(Exchange(web.Port(), first), canned);
    EXPECT_EQ(Body(Exchange(web.Port(), second)), "0") << "the queue is spent: the account service answers";
    EXPECT_EQ(Exchange(web.Port(), broken).substr(0, 24), "HTTP/1.1 400 Bad Request");

    EXPECT_EQ(web.Requests(), (std::vector<std::string>{first, second, broken}));
}
