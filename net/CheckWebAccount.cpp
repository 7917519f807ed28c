/*
 * Asks an account web service over HTTP about a member and a product, and turns the answer into a
 * result code with a message. AskAccountService sends one request and reads the body as a number;
 * CheckWebAccount looks up the text for it. Local failures share the number range with the
 * service's own answers, and the call returns only once the reply has ended or failed.
 */
#include "net/CHttpRequest.h"

#include "base/GameConfig.h"
#include "base/LG.h"
#include "krv/WebText.h"
#include "platform/GbkText.h"

#include <string_view>

namespace {

constexpr uint16_t kAccountServicePort = 8080;
constexpr int kSendFailed = 1;
constexpr int kNoServer = 2;
constexpr int kSystemError = -1;

struct ResultText {
    int result;
    const char* message;
};

constexpr ResultText kResultTexts[] = {
    {0, "Success"},
    {kSendFailed, "Failed to send login request, please try again later"},
    {kNoServer, "unable to connect to account server, please try again later"},
    {kSystemError, "System error, please try again later"},
    {-2, "failed to connect to account server, please try again later"},
    {-3, "not yet activate game area"},
    {-4, "points not enough please top up value "},
};
constexpr const char* kUnknownResult = "During checking an unknown error occur, please try again later";

// The whole body as a decimal number, blanks and line ends around it allowed.
bool ReadResult(std::string_view body, int& result)
{
    // A body of "-3" followed by a line end reads as -3; text beside the number makes the read
    // fail.
    return platform::ReadWholeNumber(platform::TrimBlanks(body), result);
}

int AskAccountService(const char* product, const char* member)
{
    std::string host;
    uint16_t port = 0;
    if (!krv::SplitServiceAddress(g_Config.m_szAccountService, kAccountServicePort, host, port)) {
        LG("net_error", "account service address [%s] does not read as host[:port]; account not checked\n",
           g_Config.m_szAccountService);
        return kNoServer;
    }
    CHttpRequest request;
    if (!request.Open(host.c_str(), port))
        return kNoServer;
    // Encoding keeps a character such as & inside its value: "A&B" becomes "A%26B" and cannot
    // begin another parameter.
    const std::string path = "ostrel/checklogin2gix.aspx?memberpk=" + krv::PercentEncode(member) +
                             "&productfk=" + krv::PercentEncode(product);
    if (!request.SendRequest(path.c_str()))
        return kSendFailed;
    // The loop body is empty because Receive does the work; status and body are read only after it
    // returns false.
    while (request.Receive()) {
    }
    int result = 0;
    // A broken answer or one without a number must not read as a success.
    if (!request.IsOK() || !ReadResult(request.GetBody(), result)) {
        LG("net_error", "account service at %s gave no result number; account check fails\n",
           g_Config.m_szAccountService);
        return kSystemError;
    }
    return result;
}

} // namespace

int CheckWebAccount(const char* product, const char* member, std::string& message)
{
    const int result = AskAccountService(product, member);
    // The fallback is set first and a matching row replaces it. A result of 7 has no row, so it
    // keeps this text and is still returned as 7.
    message = kUnknownResult;
    for (const ResultText& row : kResultTexts)
        if (row.result == result)
            message = row.message;
    return result;
}
