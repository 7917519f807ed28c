#pragma once
// A small blocking HTTP/1.1 client for GET requests, answered either with a
// Content-Length or in chunks. One request at a time: Open names the server,
// SendRequest connects and sends, Receive is called until it returns false,
// then the getters hand out copies of the parts of the answer. Every failure
// leaves IsOK false and one of the error texts below in GetError.
//
// The status line is not examined: a 404 is split and decoded like a 200.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include <netinet/in.h>

class CHttpRequest {
public:
    CHttpRequest();
    virtual ~CHttpRequest();
    CHttpRequest(const CHttpRequest&) = delete;
    CHttpRequest& operator=(const CHttpRequest&) = delete;

    // A dotted IPv4 address is used as it stands; any other host is looked
    // up. Makes a new socket; does not connect yet.
    bool Open(const char* host, uint16_t port);
    // `path` is the request target without its leading slash. Refused when
    // a line break is in the path, a request header or the user agent, or
    // when the request would reach kMaxRequest bytes.
    bool SendRequest(const char* path);
    // One receive; true while more is to come. At the end (the server
    // closed, the answer is complete, or the receive failed) the socket is
    // closed and the answer parsed.
    bool Receive();

    bool IsOK() const { return m_bOK; }
    std::string GetError() const { return m_strError; }
    std::string GetHeaders() const { return m_strHeaders; }
    // The value of a response header, whatever the letter case of its name;
    // "" when the header is not there.
    std::string GetHeaderValue(const char* name) const;
    // That value read as a decimal integer; 0 when it is empty.
    int GetHeaderValueInt(const char* name) const;
    std::string GetBody() const { return m_strBody; }
    std::string GetFooter() const { return m_strFooter; }
    std::string GetRawData() const { return m_strRaw; }
    size_t GetHeadersLength() const { return m_strHeaders.size(); }
    size_t GetBodyLength() const { return m_strBody.size(); }
    size_t GetFooterLength() const { return m_strFooter.size(); }
    size_t GetRawLength() const { return m_strRaw.size(); }

    // Used by the next SendRequest.
    void SetUserAgent(const std::string& agent) { m_strUserAgent = agent; }
    std::string GetUserAgent() const { return m_strUserAgent; }
    void SetHeader(const std::string& name, const std::string& value) { m_RequestHeaders[name] = value; }
    void SetHeader(const std::string& name, int value) { m_RequestHeaders[name] = std::to_string(value); }
    void ClearHeaders() { m_RequestHeaders.clear(); }
    void Reset();

    // The largest request is one byte shorter.
    static constexpr size_t kMaxRequest = 8196;

private:
    bool IsChunked() const;
    bool IsComplete() const;
    // The size in the chunk-size line at `at`: npos while that line is not
    // complete, and for a size that is not a hexadecimal number.
    size_t GetChunkSize(size_t at, const std::string& text) const;
    int GetContentLength() const;
    bool ParseResponse();
    bool DecodeChunks();

    bool _Fail(const std::string& error);
    void _CloseSocket();

    std::string m_strBody;
    std::string m_strHeaders;
    std::string m_strFooter;
    std::string m_strRaw;
    std::string m_strError;
    bool m_bOK = true;
    std::string m_strHost;
    std::map<std::string, std::string> m_RequestHeaders;
    std::string m_strUserAgent;
    sockaddr_in m_Server{};
    int m_Socket = -1;
};

// Asks the account web service ("account_service") whether the member may
// play the product. The result is one of the table's numbers; `message`
// gets its fixed text.
int CheckWebAccount(const char* product, const char* member, std::string& message);
