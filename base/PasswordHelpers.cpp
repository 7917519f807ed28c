/*
 * Enciphers and deciphers buffers with the DES variant, wraps that as base64 for passwords, and
 * scrambles bytes with a repeating key. C3Des::Run does the block work for Encrypt, Decrypt and
 * DesVariantRun, and sets its key anew on each call, so no key has to be prepared beforehand.
 * EncodePassword and DecodePassword each use a local C3Des keyed from the configuration, so both
 * sides need the same key text there.
 */
#include "base/PasswordHelpers.h"

#include "base/Base64.h"
#include "base/GameConfig.h"
#include "base/LG.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr size_t kBufferSize = 1024;

// Each Run overwrites the key schedules in this object, so overlapping calls would mix their keys.
C3Des g_desVariant;

} // namespace

C3Des::~C3Des()
{
    explicit_bzero(&m_key1, sizeof(m_key1));
    explicit_bzero(&m_key2, sizeof(m_key2));
    explicit_bzero(m_keyBuffer, sizeof(m_keyBuffer));
}

void C3Des::_SetKey(const void* key, size_t keyLength)
{
    // Clearing first removes the rest of a longer earlier key and pads a short one: a key of 9
    // bytes gives a second key of one byte and seven zeros.
    std::memset(m_keyBuffer, 0, sizeof(m_keyBuffer));
    std::memcpy(m_keyBuffer, key, std::min(keyLength, kKeyBufferSize));
    m_bTwoKeys = keyLength > 8;
    DesVariantMakeSchedule(m_keyBuffer, m_key1);
    if (m_bTwoKeys)
        DesVariantMakeSchedule(m_keyBuffer + 8, m_key2);
}

bool C3Des::Run(void* out, const void* in, size_t length, const void* key, size_t keyLength, bool encrypt)
{
    if (!out || !in || !key || length == 0) {
        LG("error", "C3Des::Run: null buffer or empty input; nothing done\n");
        return false;
    }
    _SetKey(key, keyLength);
    const DesDirection direction = encrypt ? kDesEncrypt : kDesDecrypt;
    const DesDirection opposite = encrypt ? kDesDecrypt : kDesEncrypt;
    const auto* source = static_cast<const uint8_t*>(in);
    auto* target = static_cast<uint8_t*>(out);
    for (size_t offset = 0; offset < length; offset += 8) {
        // A fresh zeroed block pads the tail: for length 10 the second block holds 2 input bytes
        // and 6 zeros, and 16 bytes are written. Each block is copied in before its result is
        // stored, so out may be the same buffer as in.
        uint8_t block[8] = {};
        std::memcpy(block, source + offset, std::min<size_t>(8, length - offset));
        DesVariantCryptBlock(m_key1, direction, block, block);
        if (m_bTwoKeys) {
            DesVariantCryptBlock(m_key2, opposite, block, block);
            DesVariantCryptBlock(m_key1, direction, block, block);
        }
        std::memcpy(target + offset, block, 8);
    }
    return true;
}

size_t C3Des::Encrypt(void* out, const void* in, size_t length, const void* key, size_t keyLength)
{
    if (!Run(out, in, length, key, keyLength, true))
        return 0;
    return (length + 7) / 8 * 8;
}

bool C3Des::Decrypt(void* out, const void* in, size_t length, const void* key, size_t keyLength)
{
    if (!Run(out, in, length, key, keyLength, false))
        return false;
    static_cast<uint8_t*>(out)[length] = 0;
    return true;
}

bool DesVariantRun(void* out, const void* in, size_t length, const void* key, size_t keyLength, bool encrypt)
{
    return g_desVariant.Run(out, in, length, key, keyLength, encrypt);
}

bool EncodePassword(const char* text, size_t length, std::string& out)
{
    out.clear();
    // At the limit, 760 bytes stay 760 after enciphering and become 1016 base64 characters, which
    // fit the 1024-byte buffer. Raising the limit means checking both buffers again.
    if ((!text && length > 0) || length > kMaxPasswordText) {
        LG("error", "EncodePassword: a text of %zu bytes, at most %zu supported; not encoded\n", length,
           kMaxPasswordText);
        return false;
    }
    if (length == 0)
        return true;
    const char* key = g_Config.m_szPasswordKey;
    uint8_t cipher[kBufferSize];
    C3Des des;
    const size_t cipherLength = des.Encrypt(cipher, text, length, key, std::strlen(key));
    char base64[kBufferSize];
    size_t base64Length = 0;
    if (cipherLength == 0 || Base64Encode(cipher, cipherLength, base64, sizeof(base64), &base64Length) != kBase64Ok)
        return false;
    out.assign(base64, base64Length);
    return true;
}

bool DecodePassword(const char* base64, size_t length, std::string& out)
{
    out.clear();
    uint8_t decoded[kBufferSize];
    size_t count = 0;
    // One byte is held back for the NUL that Decrypt writes at plain[count]. Even a count of 1023,
    // rounded up to 1024 by the last block, stays inside plain.
    if (Base64Decode(base64, length, decoded, kBufferSize - 1, &count) != kBase64Ok) {
        LG("error", "DecodePassword: a text of %zu characters is not base64 of at most %zu bytes; not decoded\n",
           length, kBufferSize - 1);
        return false;
    }
    if (count == 0)
        return true;
    const char* key = g_Config.m_szPasswordKey;
    char plain[kBufferSize];
    C3Des des;
    if (!des.Decrypt(plain, decoded, count, key, std::strlen(key)))
        return false;
    // The zero padding of the last block ends the text here; when the text fills its blocks
    // exactly, count is the bound instead.
    out.assign(plain, strnlen(plain, count));
    explicit_bzero(plain, sizeof(plain));
    return true;
}

bool ByteScramble(uint8_t* buffer, size_t count, const uint8_t* key, size_t keyLength, bool encode)
{
    if ((!buffer && count > 0) || !key || keyLength == 0) {
        LG("error", "ByteScramble: null buffer or empty key; nothing done\n");
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        const uint8_t k = key[i % keyLength];
        // With a key of 4 bytes and k = 6, r is 3: encoding 0x10 gives 0x16 after the XOR and 0xB0
        // after the rotation. Decoding undoes the two steps in reverse order.
        const size_t r = k % keyLength + 1;
        uint8_t b = buffer[i];
        if (encode) {
            b ^= k;
            if (r <= 7)
                b = std::rotl(b, static_cast<int>(r));
        } else {
            if (r <= 7)
                b = std::rotr(b, static_cast<int>(r));
            b ^= k;
        }
        buffer[i] = b;
    }
    return true;
}
