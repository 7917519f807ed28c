/*
 * Wraps one iconv descriptor, opened in the constructor and closed in the destructor, and converts
 * a text in pieces through a small stack buffer.
 */
#include "platform/TextConverter.h"

#include "platform/LogSink.h"

#include <cerrno>

namespace platform {
namespace {

const iconv_t kNoCodec = reinterpret_cast<iconv_t>(-1);

} // namespace

TextConverter::TextConverter(const char* to, const char* from)
    : m_codec(iconv_open(to, from))
{
    if (m_codec == kNoCodec)
        LogLine("platform", "iconv cannot convert %s to %s; texts pass unconverted\n", from, to);
}

TextConverter::~TextConverter()
{
    if (m_codec != kNoCodec)
        iconv_close(m_codec);
}

std::string TextConverter::Run(std::string_view in, std::string_view replacement)
{
    if (m_codec == kNoCodec)
        return std::string(in);
    // Returns the descriptor to its initial state, so that nothing of an earlier Run affects this
    // one.
    iconv(m_codec, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    out.reserve(in.size() * 3 / 2 + 4);
    char* from = const_cast<char*>(in.data());
    size_t fromLeft = in.size();
    char buffer[256];
    while (fromLeft > 0) {
        char* to = buffer;
        size_t toLeft = sizeof(buffer);
        const size_t done = iconv(m_codec, &from, &fromLeft, &to, &toLeft);
        out.append(buffer, size_t(to - buffer));
        // E2BIG only means that the buffer is full: its content is already appended, and iconv has
        // moved from and fromLeft past the converted input.
        if (done != size_t(-1) || errno == E2BIG)
            continue;
        out += replacement;
        ++from;
        --fromLeft;
    }
    return out;
}

} // namespace platform
