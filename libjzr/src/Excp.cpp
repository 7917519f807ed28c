/*
 * Supplies the library's exception, which keeps its own copy of the message, and a growing string
 * whose storage comes from the shared text buffer heap. Every change of the string's storage goes
 * through Reserve, which also gives the buffer back when asked for 0 bytes.
 */
#include "jzr/Excp.h"

#include "jzr/Buffers.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace jzr {

excp::excp(const char* text)
{
    const size_t length = text ? std::strlen(text) : 0;
    m_text.reset(new char[length + 1]);
    if (length)
        std::memcpy(m_text.get(), text, length);
    m_text[length] = '\0';
}

// Takes over the source's text instead of allocating, so that the copy can be noexcept.
excp::excp(const excp& other) noexcept : std::exception(other), m_text(std::move(other.m_text)) {}

excp::~excp() = default;

const char* excp::what() const noexcept { return m_text ? m_text.get() : ""; }

dstring::dstring(const char* text)
{
    if (text) {
        Reserve(static_cast<uint32_t>(std::strlen(text)) + 1);
        std::strcpy(static_cast<char*>(m_buffer->GetBuffer()), text);
    }
}

dstring::~dstring() { Reserve(0); }

uint32_t dstring::_Length() const { return m_buffer ? static_cast<uint32_t>(std::strlen(c_str())) : 0; }

// Lengths include the terminator. A block that is already large enough stays, so the string never
// shrinks except to nothing, and the result is the size really held.
uint32_t dstring::Reserve(uint32_t length)
{
    const uint32_t held = m_buffer ? static_cast<uint32_t>(m_buffer->Size()) : 0;
    if (length == 0) {
        if (m_buffer)
            m_buffer->Free();
        m_buffer = nullptr;
        m_fresh = false;
        return 0;
    }
    if (held < length) {
        dstrbuf* fresh = DstrbufHeap().Get(length);
        if (m_buffer) {
            if (!m_fresh)
                std::memcpy(fresh->GetBuffer(), m_buffer->GetBuffer(), _Length() + 1);
            m_buffer->Free();
        }
        m_buffer = fresh;
    }
    m_fresh = false;
    return static_cast<uint32_t>(m_buffer->Size());
}

dstring& dstring::AppendText(const char* text)
{
    // Cleared before Reserve, which would otherwise skip copying the old text into a larger block.
    m_fresh = false;
    if (!text)
        return *this;
    const uint32_t length = _Length();
    const uint32_t extra = static_cast<uint32_t>(std::strlen(text));
    // With "abc" held and "de" added this reserves 6 bytes; the copy then writes 3 bytes at offset
    // 3, terminator included.
    Reserve(length + extra + 1);
    std::memcpy(static_cast<char*>(m_buffer->GetBuffer()) + length, text, extra + 1);
    return *this;
}

dstring& dstring::AppendInt64(int64_t value)
{
    char digits[24];
    std::snprintf(digits, sizeof(digits), "%" PRId64, value);
    return AppendText(digits);
}

const char* dstring::c_str() const { return m_buffer ? static_cast<const char*>(m_buffer->GetBuffer()) : ""; }

} // namespace jzr
