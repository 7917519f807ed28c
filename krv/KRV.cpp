/*
 * Carries out one blocking HTTP exchange per login and keeps the outcome in a single process-wide
 * record. ipKRV_Init has to store an address first. ipKRV_Login then clears the old texts, builds
 * the request, sends it over a fresh connection, reads until the service closes and passes the raw
 * bytes to the answer parser. The result code decides whether the text becomes the passport or the
 * reply, and failures on this side go through FailLogin.
 */
#include "krv/KRV.h"

#include "krv/LoginAnswer.h"
#include "krv/WebText.h"
#include "platform/LogSink.h"
#include "platform/SocketSend.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <md5.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

constexpr uint16_t kDefaultPort = 8080;
constexpr time_t kSilenceLimitSeconds = 10;
// An answer is a code and one short text; anything longer is not one.
constexpr size_t kMaxAnswerBytes = 16384;
constexpr const char* kLogChannel = "krv";

// The two strings back the pointers that the getters hand out, so a pointer kept by a caller goes
// stale once the next login changes them.
struct Library {
    bool addressRead = false;
    sockaddr_in service{};
    std::string passport;
    std::string reply;
};

Library& TheLibrary()
{
    static Library library;
    return library;
}

// Closes the socket when the exchange ends on any path.
class Connection {
public:
    explicit Connection(const sockaddr_in& service)
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_socket < 0)
            return;
        // Connect, send and receive each give up after the same silence.
        const timeval limit{kSilenceLimitSeconds, 0};
        ::setsockopt(m_socket, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
        ::setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
        if (::connect(m_socket, reinterpret_cast<const sockaddr*>(&service), sizeof(service)) != 0) {
            ::close(m_socket);
            // Marks the socket as gone, so that IsOpen reports the failure and the destructor does
            // not close the same descriptor number a second time.
            m_socket = -1;
        }
    }
    ~Connection()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    // A copy would close the same descriptor twice.
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool IsOpen() const { return m_socket >= 0; }

    bool SendAll(const std::string& bytes) { return platform::SendAll(m_socket, bytes.data(), bytes.size()); }

    // Everything up to the service's close; false on an error, a silence or
    // an answer too long to be one.
    bool ReceiveAll(std::string& bytes)
    {
        char piece[4096];
        for (;;) {
            const ssize_t n = ::recv(m_socket, piece, sizeof(piece), 0);
            // A signal can interrupt recv without harm to the connection, so the read is simply
            // repeated. A timeout also returns -1, but with another errno, and ends the exchange
            // below.
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return false;
            if (n == 0)
                return true;
            bytes.append(piece, static_cast<size_t>(n));
            // Checked after appending, so the text can reach at most 16384 + 4096 = 20480 bytes
            // before it is refused.
            if (bytes.size() > kMaxAnswerBytes)
                return false;
        }
    }

private:
    int m_socket = -1;
};

// Appends straight to the caller's text, so that the local array is the one other place here
// holding the digest, and that is wiped before returning.
void AppendPasswordDigest(const char* password, std::string& out)
{
    char hex[MD5_DIGEST_STRING_LENGTH];
    MD5Data(reinterpret_cast<const uint8_t*>(password), std::strlen(password), hex);
    out += hex;
    explicit_bzero(hex, sizeof(hex));
}

// The request text holds the password's digest: it is wiped before its
// memory goes back.
class WipedText {
public:
    ~WipedText() { explicit_bzero(text.data(), text.size()); }
    std::string text;
};

// Returns the code so that a caller can leave with it in one statement. The passport needs no
// clearing here, because ipKRV_Login empties it before its first possible failure.
int FailLogin(const char* what)
{
    Library& library = TheLibrary();
    platform::LogLine(kLogChannel, "login service: %s; the login fails\n", what);
    library.reply = kKrvNoServiceReply;
    return kKrvNoService;
}

} // namespace

int ipKRV_Init(const char* address)
{
    Library& library = TheLibrary();
    // Dropped before parsing, so a bad new address also disables a good earlier one.
    library.addressRead = false;
    std::string host;
    uint16_t port = 0;
    sockaddr_in service{};
    // The null test must come first, since the split takes a std::string, which cannot be built
    // from null. inet_pton accepts only dotted IPv4 text, so host names are refused and never
    // resolved.
    if (!address || !krv::SplitServiceAddress(address, kDefaultPort, host, port) ||
        ::inet_pton(AF_INET, host.c_str(), &service.sin_addr) != 1) {
        platform::LogLine(kLogChannel, "login service address [%s] is not an IPv4 address with an optional port\n",
                          address ? address : "");
        return -1;
    }
    service.sin_family = AF_INET;
    service.sin_port = htons(port);
    library.service = service;
    library.addressRead = true;
    return 0;
}

int ipKRV_Login(int zone, int version, int product, const char* account, const char* password, const char* extra)
{
    Library& library = TheLibrary();
    library.passport.clear();
    library.reply.clear();
    if (!library.addressRead)
        return FailLogin("no address set");

    // Encoding keeps an '&', a space or a line break in these texts from ending the value or the
    // request line early.
    const std::string accountText = krv::PercentEncode(account ? account : "");
    const std::string extraText = krv::PercentEncode(extra ? extra : "");
    char host[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &library.service.sin_addr, host, sizeof(host));
    WipedText request;
    // Room for everything up front: a growing text would leave copies of
    // the digest behind.
    request.text.reserve(512 + accountText.size() + extraText.size());
    request.text += "GET /krv/login?zone=" + std::to_string(zone) + "&version=" + std::to_string(version) +
                    "&product=" + std::to_string(product) + "&account=" + accountText + "&digest=";
    AppendPasswordDigest(password ? password : "", request.text);
    // "Connection: close" is essential: ReceiveAll takes the close as the end of the answer, and
    // on a connection kept open it would wait for the timeout and fail.
    request.text += "&extra=" + extraText + " HTTP/1.1\r\nHost: " + host + "\r\nConnection: close\r\n\r\n";

    Connection connection(library.service);
    if (!connection.IsOpen())
        return FailLogin("cannot connect");
    std::string answer;
    if (!connection.SendAll(request.text) || !connection.ReceiveAll(answer))
        return FailLogin("the exchange broke off");
    // Filled only by a readable answer, so a service's refusal also reaches the final return, with
    // its own code and its text as the reply.
    int code = 0;
    std::string text;
    if (!krv::ReadLoginAnswer(answer, code, text))
        return FailLogin("unreadable answer");
    (code == kKrvSuccess ? library.passport : library.reply) = text;
    return code;
}

const char* ipKRV_Passport() { return TheLibrary().passport.c_str(); }

const char* ipKRV_Reply() { return TheLibrary().reply.c_str(); }
