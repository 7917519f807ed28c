/*
 * Works out the response a client should have sent, compares it with the one received and draws a
 * session key on a match. Verify replaces the stored texts, and GetSessionEncKey later enciphers
 * with the key text stored last, so a new Verify, even a refused one, changes the key it uses.
 */
#include "base/CChallengeAuth.h"

#include "base/Des.h"
#include "base/LG.h"
#include "platform/Random.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kPadBufferSize = 200;

void WipeText(std::string& text)
{
    // explicit_bzero is used because an ordinary clear of memory that is not read again may be
    // optimised away; it runs before clear(), while the size is still known.
    explicit_bzero(text.data(), text.size());
    text.clear();
}

// Capped because the length travels in one byte: 256 would otherwise become 0.
uint8_t KeyLengthOf(const std::string& key) { return static_cast<uint8_t>(std::min<size_t>(key.size(), 255)); }

// Compares in a time that does not depend on where the first difference is.
bool SameBytes(const uint8_t* a, const uint8_t* b, size_t length)
{
    uint8_t difference = 0;
    for (size_t i = 0; i < length; ++i)
        difference |= a[i] ^ b[i];
    return difference == 0;
}

} // namespace

CChallengeAuth::CChallengeAuth(const char* keyText) : m_key(keyText ? keyText : "") {}

CChallengeAuth::~CChallengeAuth()
{
    WipeText(m_user);
    WipeText(m_key);
    WipeText(m_challenge);
    explicit_bzero(m_sessionKey, sizeof(m_sessionKey));
}

bool CChallengeAuth::Verify(const char* user, const char* challenge, const void* response, size_t responseLength,
                            const char* keyText)
{
    // Wiped first, since a shorter new text would leave the tail of the old one in the buffer.
    WipeText(m_key);
    m_user = user ? user : "";
    m_challenge = challenge ? challenge : "";
    m_key = keyText ? keyText : "";

    uint8_t padded[kPadBufferSize];
    // Goes in as the room available and comes back as the padded length.
    size_t paddedLength = sizeof(padded);
    if (!RunPad(kPadZero, m_challenge.data(), m_challenge.size(), padded, paddedLength))
        return false;
    uint8_t expected[kPadBufferSize];
    if (!RunDes(kDesEncrypt, kDesEcb, padded, expected, paddedLength, m_key.data(), KeyLengthOf(m_key)))
        return false;
    // A null or short response fails before SameBytes can read beyond it.
    const bool match =
        response && responseLength >= paddedLength && SameBytes(static_cast<const uint8_t*>(response), expected, paddedLength);
    explicit_bzero(expected, sizeof(expected));
    // A matching response is still refused when no random bytes can be had.
    return match && NewSessionKey();
}

bool CChallengeAuth::NewSessionKey()
{
    uint8_t fresh[kSessionKeySize];
    // Drawn into a local buffer, so a failure leaves the current session key unchanged.
    if (!platform::SecureRandom(fresh, sizeof(fresh))) {
        LG("error", "CChallengeAuth: no random bytes for a session key; the proof is refused\n");
        return false;
    }
    // Maps each byte to 1 to 127: 0 becomes 1, 126 becomes 127 and 255 becomes 2, so no byte of
    // the key is zero.
    for (size_t i = 0; i < kSessionKeySize; ++i)
        m_sessionKey[i] = static_cast<uint8_t>(fresh[i] % 127 + 1);
    explicit_bzero(fresh, sizeof(fresh));
    return true;
}

bool CChallengeAuth::GetSessionKey(uint8_t* out, size_t capacity, size_t& outLength) const
{
    if (!out || capacity < kSessionKeySize) {
        LG("error", "CChallengeAuth::GetSessionKey: room for %zu bytes, %zu needed\n", capacity, kSessionKeySize);
        return false;
    }
    std::memcpy(out, m_sessionKey, kSessionKeySize);
    outLength = kSessionKeySize;
    return true;
}

bool CChallengeAuth::GetSessionEncKey(uint8_t* out, size_t capacity, size_t& outLength) const
{
    if (!out || capacity < kEncSessionKeySize) {
        LG("error", "CChallengeAuth::GetSessionEncKey: room for %zu bytes, %zu needed\n", capacity,
           kEncSessionKeySize);
        return false;
    }
    // The six key bytes pad to exactly one 8-byte block, which fills this buffer.
    uint8_t padded[kEncSessionKeySize];
    size_t paddedLength = sizeof(padded);
    if (!RunPad(kPadZero, m_sessionKey, kSessionKeySize, padded, paddedLength) ||
        !RunDes(kDesEncrypt, kDesEcb, padded, out, paddedLength, m_key.data(), KeyLengthOf(m_key)))
        return false;
    explicit_bzero(padded, sizeof(padded));
    outLength = paddedLength;
    return true;
}
