#pragma once
// Converts text between encodings through iconv. The game's text is GBK;
// it is read as GB18030, its superset, which also knows the few two-byte
// codes (the euro sign A2 E3 among them) that the plain GBK tables lack, so
// every converter of the program reads a given text the same way.
#include <iconv.h>
#include <string>
#include <string_view>

namespace platform {

inline constexpr const char* kGameTextEncoding = "GB18030";

class TextConverter {
public:
    // Logs on channel "platform" when iconv cannot convert between the two.
    TextConverter(const char* to, const char* from);
    ~TextConverter();
    TextConverter(const TextConverter&) = delete;
    TextConverter& operator=(const TextConverter&) = delete;

    // The whole input converted: a byte that starts no character (or a cut
    // one at the end) becomes `replacement` and the rest goes on. The input
    // as it stands when the converter could not be opened.
    std::string Run(std::string_view in, std::string_view replacement);

private:
    iconv_t m_codec;
};

} // namespace platform
