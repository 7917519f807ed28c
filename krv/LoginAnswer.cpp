/*
 * Parses a complete HTTP response held in memory into a result code and a text. The status line is
 * checked first; the body after the first blank line is then read through NextLine, which advances
 * a shared offset. The outputs are written only after every check has passed.
 */
#include "krv/LoginAnswer.h"

#include "platform/GbkText.h"

namespace krv {
namespace {

// The line at `at` without its end (CR LF or LF); `at` moves past the end.
std::string_view NextLine(std::string_view text, size_t& at)
{
    const size_t end = text.find('\n', at);
    std::string_view line = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    at = end == std::string_view::npos ? text.size() : end + 1;
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

bool IsPlainText(std::string_view text)
{
    if (text.size() > kMaxAnswerText)
        return false;
    // The unsigned cast lets GBK bytes from 0x80 up pass; as signed chars they would be negative
    // and count as control characters.
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    return true;
}

} // namespace

bool ReadLoginAnswer(std::string_view raw, int& code, std::string& text)
{
    const size_t headerEnd = raw.find("\r\n\r\n");
    if (headerEnd == std::string_view::npos)
        return false;
    const std::string_view status = raw.substr(0, raw.find("\r\n"));
    const size_t blank = status.find(' ');
    if (status.substr(0, 5) != "HTTP/" || blank == std::string_view::npos)
        return false;
    const std::string_view statusCode = status.substr(blank + 1);
    // "HTTP/1.1 200" passes with or without a reason phrase, while a status such as "2000" does
    // not.
    if (statusCode.substr(0, 3) != "200" || (statusCode.size() > 3 && statusCode[3] != ' '))
        return false;

    const std::string_view body = raw.substr(headerEnd + 4);
    size_t at = 0;
    // A code has at most nine digits.
    int64_t readCode = 0;
    if (!platform::ReadWholeNumber(NextLine(body, at), -999999999, 999999999, readCode))
        return false;
    const std::string_view line = at < body.size() ? NextLine(body, at) : std::string_view{};
    // Bytes left after the second line mean a third one. For "10000\r\nabc\r\n" the offset goes 0,
    // 7, 12 and ends at the size, so it is accepted.
    if (at < body.size() || !IsPlainText(line))
        return false;
    code = static_cast<int>(readCode);
    text.assign(line);
    return true;
}

} // namespace krv
