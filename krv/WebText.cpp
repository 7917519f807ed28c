#include "krv/WebText.h"

namespace krv {
namespace {

// Nine digits always fit an int.
constexpr size_t kMaxNumberDigits = 9;

} // namespace

bool SplitServiceAddress(const std::string& text, uint16_t defaultPort, std::string& host, uint16_t& port)
{
    const size_t colon = text.find(':');
    const std::string name = text.substr(0, colon);
    if (name.empty())
        return false;
    uint32_t number = defaultPort;
    if (colon != std::string::npos) {
        const std::string digits = text.substr(colon + 1);
        if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        number = static_cast<uint32_t>(std::stoul(digits));
        if (number == 0 || number > 65535)
            return false;
    }
    host = name;
    port = static_cast<uint16_t>(number);
    return true;
}

std::string PercentEncode(const std::string& text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.' || byte == '~';
        if (plain) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 15]);
        }
    }
    return out;
}

bool ReadWholeNumber(std::string_view text, int& value)
{
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    if (text.empty() || text.size() > kMaxNumberDigits)
        return false;
    int read = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        read = read * 10 + (c - '0');
    }
    value = negative ? -read : read;
    return true;
}

} // namespace krv
