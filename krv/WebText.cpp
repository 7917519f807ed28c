/*
 * Splits a service address at its first colon and percent-encodes query values byte by byte; the
 * two functions share no state.
 */
#include "krv/WebText.h"

#include "platform/GbkText.h"

namespace krv {

bool SplitServiceAddress(const std::string& text, uint16_t defaultPort, std::string& host, uint16_t& port)
{
    const size_t colon = text.find(':');
    // Without a colon the count is npos, so the whole text becomes the host.
    const std::string name = text.substr(0, colon);
    if (name.empty())
        return false;
    int64_t number = defaultPort;
    const std::string_view digits = colon == std::string::npos ? "" : std::string_view(text).substr(colon + 1);
    if (colon != std::string::npos && (digits.size() > 5 || !platform::ReadWholeNumber(digits, 1, 65535, number)))
        return false;
    // Written only once both parts are valid, so a refused address leaves the caller's values
    // alone.
    host = name;
    port = static_cast<uint16_t>(number);
    return true;
}

std::string PercentEncode(const std::string& text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Reserves the worst case, in which each byte grows to three characters.
    out.reserve(text.size() * 3);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.' || byte == '~';
        if (plain) {
            out.push_back(c);
        } else {
            out.push_back('%');
            // The high half comes first: byte 0xB5 gives indexes 11 and 5, hence "%B5". The
            // unsigned byte keeps the index from going negative.
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 15]);
        }
    }
    return out;
}

} // namespace krv
