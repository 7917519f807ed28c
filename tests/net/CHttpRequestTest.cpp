/*
 * Runs the HTTP client and the web account check against the fixture's local web gate. A test may
 * queue a raw answer; with none queued the gate replies on its own. Fetch takes a request through
 * open, send and receive and gathers the results for comparison. The gate also records the
 * requests it got, so tests can check the exact bytes sent, or that nothing was sent.
 */
#include "WebFixture.h"

#include "NetFixture.h"
#include "net/CHttpRequest.h"

#include "support/DamagedCopies.h"

#include <string>

namespace {

// What a request gave, copied after its last step. sent and ok are separate because an answer can
// arrive and still be malformed.
struct Outcome {
    bool sent = false;
    bool ok = false;
    std::string error;
    std::string headers;
    std::string body;
    std::string footer;
};

// Open is expected to succeed even for a port nobody listens on; a failed connection shows up in
// SendRequest. Receive is repeated until it returns false, and skipped when nothing was sent. The
// error and texts are read either way, so a refused send still reports its reason.
Outcome Fetch(CHttpRequest& request, const char* host, uint16_t port, const char* path = "page")
{
    Outcome outcome;
    EXPECT_TRUE(request.Open(host, port)) << request.GetError();
    outcome.sent = request.SendRequest(path);
    if (outcome.sent)
        while (request.Receive()) {
        }
    outcome.ok = request.IsOK();
    outcome.error = request.GetError();
    outcome.headers = request.GetHeaders();
    outcome.body = request.GetBody();
    outcome.footer = request.GetFooter();
    return outcome;
}

// Chunk sizes are hexadecimal, and an extension after a semicolon is dropped: 5 gives "hello", 6
// gives " world", and the 0 chunk ends the data, so the body is the 11 bytes "hello world".
constexpr const char* kChunked =
    "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n6;name=value\r\n world\r\n0\r\n\r\n";
// Ten bytes follow a declared length of 5, so only 01234 belongs to the body.
constexpr const char* kSized = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n0123456789";

constexpr const char* kNoError = "HTTP request: no error occured.";
constexpr const char* kNoHeader = "HTTP request error: no header information available";
constexpr const char* kNoChunkedHeader = "HTTP request error: no valid header found (chunked)";
constexpr const char* kNoFooter = "HTTP request error: no valid footer found (chunked)";
constexpr const char* kCorrupted = "HTTP request error: the data part seems to be corrupted (chunked)";
constexpr const char* kLineBreak = "HTTP request error: line break in the request";

using CHttpRequestTest = WebFixture;

} // namespace

// Answers that complete are held open by the gate: the request must end on
// what it read, not on the server's close.
TEST_F(CHttpRequestTest, SplitsAndDecodesEachKindOfAnswer)
{
    // Without a Content-Length the answer is read as chunked, even if no header says so. Chunked
    // headers leave out the blank line, while sized ones keep it. In the corrupted cases ff (255)
    // exceeds the data, zz is not hexadecimal, and 3 ends inside "hello" instead of before a line
    // break; the body then holds the undecoded text through the 0 line.
    const struct {
        const char* raw;
        bool holdOpen;
        bool ok;
        const char* error;
        const char* headers;
        const char* body;
        const char* footer;
    } kCases[] = {
        {kSized, true, true, kNoError, "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n", "01234", ""},
        {kChunked, true, true, kNoError, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n", "hello world", "\r\n"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", true, true, kNoError,
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n", "", "\r\n"},
        // Any status reads the same; the header's name in any letter case.
        {"HTTP/1.1 404 Not Found\r\ncontent-length: 3\r\n\r\nabcdef", true, true, kNoError,
         "HTTP/1.1 404 Not Found\r\ncontent-length: 3\r\n\r\n", "abc", ""},
        {"HTTP/1.1 200 OK\r\nContent-Length: 5", false, false, kNoHeader, "", "", ""},
        {"HTTP/1.1 200 OK\r\nServer: gate", false, false, kNoChunkedHeader, "", "", ""},
        {"HTTP/1.1 200 OK\r\n\r\n5\r\nhello\r\n", false, false, kNoFooter, "HTTP/1.1 200 OK\r\n", "", ""},
        {"HTTP/1.1 200 OK\r\n\r\nff\r\nhello\r\n0\r\n\r\n", false, false, kCorrupted, "HTTP/1.1 200 OK\r\n",
         "ff\r\nhello\r\n0\r\n", "\r\n"},
        {"HTTP/1.1 200 OK\r\n\r\nzz\r\nhello\r\n0\r\n\r\n", false, false, kCorrupted, "HTTP/1.1 200 OK\r\n",
         "zz\r\nhello\r\n0\r\n", "\r\n"},
        {"HTTP/1.1 200 OK\r\n\r\n3\r\nhello\r\n0\r\n\r\n", false, false, kCorrupted, "HTTP/1.1 200 OK\r\n",
         "3\r\nhello\r\n0\r\n", "\r\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.raw);
        Web().QueueAnswer(c.raw, c.holdOpen);
        CHttpRequest request;
        const Outcome got = Fetch(request, "127.0.0.1", WebPort());
        EXPECT_TRUE(got.sent);
        EXPECT_EQ(got.ok, c.ok);
        EXPECT_EQ(got.error, c.error);
        EXPECT_EQ(got.headers, c.headers);
        EXPECT_EQ(got.body, c.body);
        EXPECT_EQ(got.footer, c.footer);
        // The raw data keeps the bytes beyond Content-Length that the body drops.
        EXPECT_EQ(request.GetRawData(), c.raw);
        EXPECT_EQ(request.GetRawLength(), std::string(c.raw).size());
        EXPECT_EQ(request.GetBodyLength(), got.body.size());
        EXPECT_EQ(request.GetHeadersLength(), got.headers.size());
        EXPECT_EQ(request.GetFooterLength(), got.footer.size());
    }
}

TEST_F(CHttpRequestTest, SendsTheRequestLineHostAgentAndHeadersInOrderOfName)
{
    CHttpRequest request;
    request.SetUserAgent("gix");
    // X-b is set first and X-a twice: the headers go out sorted by name, and the second value of
    // X-a replaces the first.
    request.SetHeader("X-b", 2);
    request.SetHeader("X-a", "one");
    request.SetHeader("X-a", "two");
    EXPECT_EQ(request.GetUserAgent(), "gix");
    ASSERT_TRUE(Fetch(request, "127.0.0.1", WebPort(), "a/b?c=d").ok);
    // Reset drops the user agent and the headers, so the second request below carries just its
    // Host line.
    request.Reset();
    ASSERT_TRUE(Fetch(request, "localhost", WebPort()).ok) << "a name is looked up";
    request.SetHeader("X-c", "three");
    request.ClearHeaders();
    ASSERT_TRUE(Fetch(request, "127.0.0.1", WebPort()).ok);

    const std::vector<std::string> heads = Web().Requests();
    ASSERT_EQ(heads.size(), 3u);
    EXPECT_EQ(heads[0], "GET /a/b?c=d HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: gix\r\nX-a: two\r\nX-b: 2\r\n\r\n");
    EXPECT_EQ(heads[1], "GET /page HTTP/1.1\r\nHost: localhost\r\n\r\n");
    EXPECT_EQ(heads[2], "GET /page HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
}

TEST_F(CHttpRequestTest, ReadsHeaderValuesWithoutLetterCase)
{
    Web().QueueAnswer("HTTP/1.1 200 OK\r\nX-Count:  42\r\nContent-Length: 2\r\n\r\nok");
    CHttpRequest request;
    EXPECT_EQ(request.GetHeaderValue("X-Count"), "") << "no answer yet";
    ASSERT_TRUE(Fetch(request, "127.0.0.1", WebPort()).ok);
    EXPECT_EQ(request.GetHeaderValue("x-count"), "42");
    EXPECT_EQ(request.GetHeaderValueInt("X-COUNT"), 42);
    EXPECT_EQ(request.GetHeaderValueInt("Content-Length"), 2);
    EXPECT_EQ(request.GetHeaderValue("X-Missing"), "");
    // A missing header gives 0, so a caller who must tell it from a real 0 has to look at the text
    // from GetHeaderValue.
    EXPECT_EQ(request.GetHeaderValueInt("X-Missing"), 0);
    EXPECT_EQ(request.GetHeaderValue("HTTP/1.1 200 OK"), "") << "the status line is no header";
}

TEST_F(CHttpRequestTest, RefusesLineBreaksAndOversizedRequestsWithoutConnecting)
{
    const std::string fixed = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    // The fixed text is 35 bytes, so a path of kMaxRequest - 36 bytes makes a request of
    // kMaxRequest - 1, the longest accepted. The case with one more p reaches kMaxRequest and is
    // refused.
    const std::string fits(CHttpRequest::kMaxRequest - 1 - fixed.size(), 'p');
    // The path, the user agent and a header value are each checked, and a lone CR or LF counts as
    // much as the pair, since a line break would let a value add header lines of its own.
    const struct {
        std::string path;
        std::string agent;
        std::string header;
        const char* error;
    } kCases[] = {
        {"a\r\nX-Evil: 1", "", "", kLineBreak},
        {"a\nb", "", "", kLineBreak},
        {"page", "gix\r\nX-Evil: 1", "", kLineBreak},
        {"page", "", "one\rtwo", kLineBreak},
        {fits + "p", "", "", "HTTP request error: the request is too long"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.path.substr(0, 20));
        CHttpRequest request;
        request.SetUserAgent(c.agent);
        if (!c.header.empty())
            request.SetHeader("X-Value", c.header);
        const Outcome got = Fetch(request, "127.0.0.1", WebPort(), c.path.c_str());
        EXPECT_FALSE(got.sent);
        EXPECT_FALSE(got.ok);
        EXPECT_EQ(got.error, c.error);
        EXPECT_FALSE(request.Receive()) << "the socket is closed";
    }
    EXPECT_TRUE(Web().Requests().empty());

    CHttpRequest request;
    EXPECT_TRUE(Fetch(request, "127.0.0.1", WebPort(), fits.c_str()).ok) << "one byte less fits";
    ASSERT_EQ(Web().Requests().size(), 1u);
    EXPECT_EQ(Web().Requests()[0].size(), CHttpRequest::kMaxRequest - 1);
}

TEST_F(CHttpRequestTest, AServerThatIsNotThereFailsTheSend)
{
    CHttpRequest request;
    const Outcome got = Fetch(request, "127.0.0.1", ClosedPort());
    EXPECT_FALSE(got.sent);
    EXPECT_FALSE(got.ok);
    EXPECT_EQ(got.error, "HTTP request error: cannot connect to server");
    EXPECT_NE(testsupport::ReadLog("net_error").find("cannot connect to server (server 127.0.0.1)"),
              std::string::npos);
}

// Each damaged answer ends the request with a result, never a crash, a read
// past the data or a wait: the gate closes the connection after it.
TEST_F(CHttpRequestTest, DamagedAnswersEndInAResult)
{
    for (const char* valid : {kChunked, kSized}) {
        testsupport::ForEachDamagedCopy(valid, [&](std::string_view raw) {
            Web().QueueAnswer(std::string(raw));
            CHttpRequest request;
            const Outcome got = Fetch(request, "127.0.0.1", WebPort());
            // A failed ASSERT leaves only the lambda, so it ends the checks of this copy and not
            // the test function itself.
            ASSERT_TRUE(got.sent);
            EXPECT_EQ(request.GetRawData(), raw);
            // Decoding only removes bytes, so the parts together cannot outgrow the raw answer;
            // more would mean text taken twice or from outside the data.
            EXPECT_LE(got.headers.size() + got.body.size() + got.footer.size(), raw.size());
            // Damage can leave an answer that is still well formed, such as another digit in the
            // body, so success is allowed. A failure must carry an error with this prefix; rfind
            // from position 0 matches only at the start.
            if (!got.ok) {
                EXPECT_EQ(got.error.rfind("HTTP request error: ", 0), 0u) << got.error;
            }
        });
    }
}

TEST_F(CHttpRequestTest, ChecksAnAccountAgainstTheWebService)
{
    std::snprintf(g_Config.m_szAccountService, sizeof(g_Config.m_szAccountService), "%s", WebAddress().c_str());
    // Content-Length is taken from the body, so "17" is sent with length 2.
    const auto answer = [](const char* body) {
        return std::string("HTTP/1.1 200 OK\r\nContent-Length: ") + std::to_string(std::strlen(body)) +
               "\r\n\r\n" + body;
    };
    // An empty canned text queues nothing, so the gate decides by the member: kAccount is known,
    // stowaway is not. The service's number is returned unchanged; 0 to -4 have their own
    // messages, and 17 gets the unknown-error text. A body without a number must not read as 0,
    // since 0 means success.
    const struct {
        std::string canned;
        const char* member;
        int result;
        const char* message;
    } kCases[] = {
        {"", kAccount, 0, "Success"},
        {"", "stowaway", -3, "not yet activate game area"},
        {answer("0"), "m", 0, "Success"},
        {answer("-1"), "m", -1, "System error, please try again later"},
        {answer("-2"), "m", -2, "failed to connect to account server, please try again later"},
        {answer("-3"), "m", -3, "not yet activate game area"},
        {answer("-4"), "m", -4, "points not enough please top up value "},
        {answer("17"), "m", 17, "During checking an unknown error occur, please try again later"},
        // An answer without a number is no success.
        {answer(""), "m", -1, "System error, please try again later"},
        {answer("ok"), "m", -1, "System error, please try again later"},
        {"HTTP/1.1 200 OK\r\n\r\n5\r\n", "m", -1, "System error, please try again later"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.canned + c.member);
        if (!c.canned.empty())
            Web().QueueAnswer(c.canned);
        std::string message;
        EXPECT_EQ(CheckWebAccount("gix", c.member, message), c.result);
        EXPECT_EQ(message, c.message);
    }
}

TEST_F(CHttpRequestTest, TheAccountCheckEscapesItsValuesAndReportsAServiceOutOfReach)
{
    std::snprintf(g_Config.m_szAccountService, sizeof(g_Config.m_szAccountService), "%s", WebAddress().c_str());
    std::string message;
    // Escaping turns & into %26, = into %3D and CR LF into %0D%0A. Unescaped, the value would add
    // a second parameter and break the request line. The gate does not know this member, hence -3.
    EXPECT_EQ(CheckWebAccount("gix 2", "a&b=c\r\nX: y", message), -3);
    ASSERT_EQ(Web().Requests().size(), 1u);
    EXPECT_EQ(Web().Requests()[0].substr(0, Web().Requests()[0].find("\r\n")),
              "GET /ostrel/checklogin2gix.aspx?memberpk=a%26b%3Dc%0D%0AX%3A%20y&productfk=gix%202 HTTP/1.1");

    const std::string closed = "127.0.0.1:" + std::to_string(ClosedPort());
    std::snprintf(g_Config.m_szAccountService, sizeof(g_Config.m_szAccountService), "%s", closed.c_str());
    EXPECT_EQ(CheckWebAccount("gix", kAccount, message), 1);
    EXPECT_EQ(message, "Failed to send login request, please try again later");

    // Port 99999 is beyond 65535, the largest port, so the check gives 2 rather than the 1 of a
    // send that found nobody listening.
    std::snprintf(g_Config.m_szAccountService, sizeof(g_Config.m_szAccountService), "%s", "127.0.0.1:99999");
    EXPECT_EQ(CheckWebAccount("gix", kAccount, message), 2);
    EXPECT_EQ(message, "unable to connect to account server, please try again later");
}
