/*
 * Makes one plain HTTP GET at a time over a blocking IPv4 socket and takes the answer apart into
 * headers, body and footer. Open only creates the socket and resolves the server; SendRequest
 * connects and sends; Receive is then called until it returns false, each call taking at most one
 * piece into the raw text. That text is parsed once, when the answer is complete or the connection
 * ends, and an answer without Content-Length is taken as chunked. The socket is closed after an
 * answer or a failure, so the next request needs Open again.
 */
#include "net/CHttpRequest.h"

#include "base/LG.h"
#include "base/Utils.h"
#include "platform/SocketSend.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <netdb.h>
#include <string_view>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr size_t kReceivePiece = 8192;
// Appending 8192-byte pieces rarely reallocates within this much.
constexpr size_t kRawReserve = 1048576;
// More hexadecimal digits than this is no chunk size a client can hold.
constexpr size_t kMaxChunkSizeDigits = 15;
constexpr const char* kLogChannel = "net_error";

constexpr const char* kNoError = "HTTP request: no error occured.";
constexpr const char* kNoSocket = "HTTP request error: failed to create socket.";
constexpr const char* kUnknownServer = "HTTP request error: unknown server: ";
constexpr const char* kNoConnect = "HTTP request error: cannot connect to server";
constexpr const char* kLineBreak = "HTTP request error: line break in the request";
constexpr const char* kTooLong = "HTTP request error: the request is too long";
constexpr const char* kNoHeader = "HTTP request error: no header information available";
constexpr const char* kNoChunkedHeader = "HTTP request error: no valid header found (chunked)";
constexpr const char* kNoFooter = "HTTP request error: no valid footer found (chunked)";
constexpr const char* kNoFooterEnd = "HTTP request error: no valid footer found (chunked*)";
constexpr const char* kCorrupted = "HTTP request error: the data part seems to be corrupted (chunked)";

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// The header block of an answer: up to and including the CR LF before the
// blank line, or all of it while the blank line has not come.
std::string_view HeaderBlock(const std::string& raw)
{
    const size_t end = raw.find("\r\n\r\n");
    return std::string_view(raw).substr(0, end == std::string::npos ? std::string::npos : end + 2);
}

// The value of the header line `name` in `block`, matched without letter
// case; the status line is never a header.
bool FindHeader(std::string_view block, std::string_view name, std::string_view& value)
{
    size_t at = block.find("\r\n");
    while (at != std::string_view::npos) {
        at += 2;
        const size_t end = block.find("\r\n", at);
        const std::string_view line = block.substr(at, end == std::string_view::npos ? end : end - at);
        // The colon must follow the name at once, so Content-Length does not match a line that
        // begins Content-Length-Extra. The size test comes first and keeps line[name.size()] in
        // range.
        if (line.size() > name.size() && line[name.size()] == ':' &&
            ::strncasecmp(line.data(), name.data(), name.size()) == 0) {
            value = line.substr(name.size() + 1);
            value.remove_prefix(std::min(value.find_first_not_of(" \t"), value.size()));
            return true;
        }
        at = end;
    }
    return false;
}

bool ReadHex(std::string_view digits, size_t& value)
{
    // Fifteen digits are 60 bits, so the sum below cannot overflow a 64-bit size_t.
    if (digits.empty() || digits.size() > kMaxChunkSizeDigits)
        return false;
    value = 0;
    for (const char c : digits) {
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        // For 1A: 0 * 16 + 1 = 1, then 1 * 16 + 10 = 26.
        value = value * 16 + static_cast<size_t>(digit);
    }
    return true;
}

} // namespace

CHttpRequest::CHttpRequest() = default;

CHttpRequest::~CHttpRequest() { _CloseSocket(); }

void CHttpRequest::Reset()
{
    m_strUserAgent.clear();
    m_RequestHeaders.clear();
}

bool CHttpRequest::Open(const char* host, uint16_t port)
{
    m_bOK = true;
    m_strHost = host;
    _CloseSocket();
    m_Socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_Socket < 0)
        return _Fail(kNoSocket);
    m_Server = sockaddr_in{};
    // A dotted address is taken directly; any other host is looked up by name, which can block.
    // The hints ask for IPv4 alone, so the cast to sockaddr_in below holds.
    if (::inet_pton(AF_INET, host, &m_Server.sin_addr) != 1) {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (::getaddrinfo(host, nullptr, &hints, &found) != 0 || !found)
            return _Fail(kUnknownServer + m_strHost + "\n");
        m_Server.sin_addr = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
        ::freeaddrinfo(found);
    }
    m_Server.sin_family = AF_INET;
    m_Server.sin_port = htons(port);
    return true;
}

bool CHttpRequest::SendRequest(const char* path)
{
    m_bOK = true;
    m_strHeaders.clear();
    m_strBody.clear();
    m_strFooter.clear();
    m_strRaw.clear();
    m_strRaw.reserve(kRawReserve);
    m_strError = kNoError;

    std::string request = "GET /" + std::string(path) + " HTTP/1.1\r\nHost: " + m_strHost;
    // A line break in one of these texts would end its line early and let the rest pass as further
    // headers, so the request is refused before anything is sent.
    bool lineBreak = HasLineBreak(path) || HasLineBreak(m_strHost) || HasLineBreak(m_strUserAgent);
    if (!m_strUserAgent.empty())
        request += "\r\nUser-Agent: " + m_strUserAgent;
    for (const auto& [name, value] : m_RequestHeaders) {
        lineBreak = lineBreak || HasLineBreak(name) || HasLineBreak(value);
        request += "\r\n" + name + ": " + value;
    }
    request += "\r\n\r\n";
    if (lineBreak)
        return _Fail(kLineBreak);
    if (request.size() >= kMaxRequest)
        return _Fail(kTooLong);

    if (m_Socket < 0 || ::connect(m_Socket, reinterpret_cast<const sockaddr*>(&m_Server), sizeof(m_Server)) != 0)
        return _Fail(kNoConnect);
    // A failed send shows as a missing or broken answer in the receive loop.
    static_cast<void>(platform::SendAll(m_Socket, request.data(), request.size()));
    return true;
}

bool CHttpRequest::Receive()
{
    char piece[kReceivePiece];
    // Stays -1 without a socket, so the call goes straight to parsing what has been received.
    ssize_t got = -1;
    if (m_Socket >= 0) {
        // A signal can interrupt recv before any data came; that is no end of the answer, so it is
        // tried again.
        do {
            got = ::recv(m_Socket, piece, sizeof(piece), 0);
        } while (got < 0 && errno == EINTR);
    }
    // An error ends the answer as a close does; nothing of it is kept.
    if (got > 0) {
        m_strRaw.append(piece, static_cast<size_t>(got));
        // A server may keep the connection open after its answer, so the end is found from the
        // text and not only from the close.
        if (!IsComplete())
            return true;
    }
    _CloseSocket();
    m_bOK = ParseResponse();
    return false;
}

std::string CHttpRequest::GetHeaderValue(const char* name) const
{
    std::string_view value;
    return FindHeader(m_strHeaders, name, value) ? std::string(value) : std::string();
}

int CHttpRequest::GetHeaderValueInt(const char* name) const { return Str2Int(GetHeaderValue(name)); }

bool CHttpRequest::IsChunked() const
{
    std::string_view value;
    // Decided by the lack of Content-Length alone, so an empty answer counts as chunked too, and
    // ParseResponse reports it with kNoChunkedHeader.
    return !FindHeader(HeaderBlock(m_strRaw), "Content-Length", value);
}

bool CHttpRequest::IsComplete() const
{
    const size_t headerEnd = m_strRaw.find("\r\n\r\n");
    if (headerEnd == std::string::npos)
        return false;
    size_t at = headerEnd + 4;
    // The max keeps a negative length from becoming a huge size_t.
    if (!IsChunked())
        return m_strRaw.size() - at >= static_cast<size_t>(std::max(GetContentLength(), 0));
    for (;;) {
        // Walks the chunks from the first one. For a chunk of 5, CR LF, hello, CR LF with at =
        // 100, the data begins at 103 and the next chunk at 103 + 5 + 2 = 110.
        const size_t size = GetChunkSize(at, m_strRaw);
        if (size == std::string::npos)
            return false;
        const size_t dataAt = m_strRaw.find("\r\n", at) + 2;
        if (size == 0) {
            // The answer ends with the empty line after the trailers, if any.
            return m_strRaw.compare(dataAt, 2, "\r\n") == 0 ||
                   m_strRaw.find("\r\n\r\n", dataAt) != std::string::npos;
        }
        // The chunk's data and its closing CR LF must both be here; the first test keeps the
        // second subtraction from going below zero.
        if (size > m_strRaw.size() - dataAt || m_strRaw.size() - dataAt - size < 2)
            return false;
        at = dataAt + size + 2;
    }
}

size_t CHttpRequest::GetChunkSize(size_t at, const std::string& text) const
{
    const size_t lineEnd = text.find("\r\n", at);
    if (lineEnd == std::string::npos)
        return std::string::npos;
    // Chunk extensions after ";" are not ours to read.
    const size_t fieldEnd = std::min(text.find(';', at), lineEnd);
    // For 1a;x=1 the field is 1a, which gives 26. A field of blanks becomes empty, as npos + 1 is
    // 0, and ReadHex refuses it.
    std::string_view field = std::string_view(text).substr(at, fieldEnd - at);
    field.remove_prefix(std::min(field.find_first_not_of(" \t"), field.size()));
    field = field.substr(0, field.find_last_not_of(" \t") + 1);
    size_t size = 0;
    return ReadHex(field, size) ? size : std::string::npos;
}

int CHttpRequest::GetContentLength() const
{
    std::string_view value;
    return FindHeader(HeaderBlock(m_strRaw), "Content-Length", value) ? Str2Int(std::string(value)) : 0;
}

bool CHttpRequest::ParseResponse()
{
    const size_t headerEnd = m_strRaw.find("\r\n\r\n");
    if (headerEnd == std::string::npos)
        return _Fail(IsChunked() ? kNoChunkedHeader : kNoHeader);
    const size_t dataAt = headerEnd + 4;
    if (!IsChunked()) {
        m_strHeaders = m_strRaw.substr(0, dataAt);
        m_strBody = m_strRaw.substr(dataAt, static_cast<size_t>(std::max(GetContentLength(), 0)));
        m_strFooter.clear();
        return true;
    }
    m_strHeaders = m_strRaw.substr(0, headerEnd + 2);
    // The size line of the last chunk; the CR LF before it may be the one
    // that ends the header block, when the first chunk is the last.
    const size_t lastChunk = m_strRaw.rfind("\r\n0");
    // The last chunk may not begin before the data. When it comes at once, lastChunk is headerEnd
    // + 2, and 2 more is exactly dataAt.
    if (lastChunk == std::string::npos || lastChunk + 2 < dataAt)
        return _Fail(kNoFooter);
    const size_t lastLineEnd = m_strRaw.find("\r\n", lastChunk + 2);
    if (lastLineEnd == std::string::npos)
        return _Fail(kNoFooterEnd);
    m_strFooter = m_strRaw.substr(lastLineEnd + 2);
    // The last size line stays in the body with its CR LF, since DecodeChunks succeeds only on
    // reaching a size of 0.
    m_strBody = m_strRaw.substr(dataAt, lastLineEnd + 2 - dataAt);
    if (!DecodeChunks())
        return _Fail(kCorrupted);
    return true;
}

bool CHttpRequest::DecodeChunks()
{
    std::string data;
    size_t at = 0;
    size_t size = GetChunkSize(at, m_strBody);
    while (size != std::string::npos) {
        // The body is replaced only here, so a corrupted answer keeps its undecoded text.
        if (size == 0) {
            m_strBody = std::move(data);
            m_bOK = true;
            return true;
        }
        // GetChunkSize has already found this line's CR LF, so the find cannot fail here.
        const size_t dataAt = m_strBody.find("\r\n", at) + 2;
        // A chunk must end where its size says, with its own CR LF.
        if (size > m_strBody.size() - dataAt || m_strBody.compare(dataAt + size, 2, "\r\n") != 0)
            break;
        data.append(m_strBody, dataAt, size);
        at = dataAt + size + 2;
        size = GetChunkSize(at, m_strBody);
    }
    m_bOK = false;
    return false;
}

bool CHttpRequest::_Fail(const std::string& error)
{
    m_strError = error;
    m_bOK = false;
    _CloseSocket();
    // The unknown-server error ends in a line feed; the log takes the text before it, with its
    // length given because a view has no terminator.
    const std::string_view line = std::string_view(error).substr(0, error.find('\n'));
    LG(kLogChannel, "%.*s (server %s)\n", static_cast<int>(line.size()), line.data(), m_strHost.c_str());
    return false;
}

void CHttpRequest::_CloseSocket()
{
    if (m_Socket >= 0)
        ::close(m_Socket);
    // The -1 marks the closed state, so a second call, such as the destructor's, closes nothing.
    m_Socket = -1;
}
