/*
 * Builds the login proof and deciphers the login key, both with triple DES under the first 24
 * characters of the password's digest. The constructor settles the digest once, from the caller,
 * the configuration or the MD5 of the password. SetChallenge must come before
 * GetChallengeResponse, while GetLoginKey needs only the digest.
 */
#include "net/CChallengeLogin.h"

#include "base/Des.h"
#include "base/GameConfig.h"
#include "base/LG.h"
#include "base/Md5Text.h"

#include <algorithm>
#include <cstring>
#include <string.h>

namespace {

constexpr uint8_t kTripleDesKeyBytes = 24;

void WipeText(std::string& text)
{
    // Zeroed before clear(), which would set the size to 0; explicit_bzero is not optimised away
    // though the bytes are not read again.
    explicit_bzero(text.data(), text.size());
    text.clear();
}

} // namespace

CChallengeLogin::CChallengeLogin(const char* account, const char* secret, Secret kind)
    : m_account(account ? account : "")
{
    if (kind == Secret::kDigest) {
        m_digest = secret ? secret : "";
        return;
    }
    m_password = secret ? secret : "";
    // Bounded, as the array may be full with no terminator; only a length of exactly 32 replaces
    // the MD5.
    const size_t configured = strnlen(g_Config.m_szMD5Pass, sizeof(g_Config.m_szMD5Pass));
    if (configured == kDigestLength) {
        m_digest.assign(g_Config.m_szMD5Pass, kDigestLength);
        return;
    }
    char digest[kMd5HexSize] = {};
    GetMD5Hex(m_password.c_str(), digest);
    m_digest = digest;
    explicit_bzero(digest, sizeof(digest));
}

CChallengeLogin::~CChallengeLogin()
{
    WipeText(m_account);
    WipeText(m_password);
    WipeText(m_digest);
    WipeText(m_challenge);
    explicit_bzero(m_loginKey, sizeof(m_loginKey));
}

void CChallengeLogin::SetChallenge(const char* challenge) { m_challenge = challenge ? challenge : ""; }

bool CChallengeLogin::GetChallengeResponse(uint8_t* out, size_t capacity, size_t& length) const
{
    length = 0;
    uint8_t padded[kMaxPaddedChallenge] = {};
    size_t paddedLength = sizeof(padded);
    // The padded length, not the raw one, must fit the caller's buffer: a challenge of 13 bytes
    // needs 16.
    if (m_digest.size() < kTripleDesKeyBytes ||
        !RunPad(kPadZero, m_challenge.data(), m_challenge.size(), padded, paddedLength) || paddedLength > capacity) {
        LG("protocol", "the login proof cannot be made: a challenge of %zu bytes\n", m_challenge.size());
        return false;
    }
    if (!RunDes(kDesEncrypt, kDesEcb, padded, out, paddedLength, m_digest.data(), kTripleDesKeyBytes))
        return false;
    length = paddedLength;
    explicit_bzero(padded, sizeof(padded));
    return true;
}

bool CChallengeLogin::GetLoginKey(const uint8_t* data, size_t dataLength, uint8_t* out, size_t capacity,
                                  size_t& length)
{
    constexpr size_t kMaxLoginData = 96;
    length = 0;
    uint8_t plain[kMaxLoginData] = {};
    // Whole 8-byte blocks up to the 96 bytes of the plain buffer: 16 bytes pass, 20 and 104 are
    // refused.
    if (!data || dataLength == 0 || dataLength % 8 != 0 || dataLength > kMaxLoginData || capacity < kLoginKeyBytes ||
        m_digest.size() < kTripleDesKeyBytes) {
        LG("protocol", "the login data of %zu bytes cannot be deciphered\n", dataLength);
        return false;
    }
    if (!RunDes(kDesDecrypt, kDesEcb, data, plain, dataLength, m_digest.data(), kTripleDesKeyBytes))
        return false;
    std::memcpy(m_loginKey, plain, kLoginKeyBytes);
    std::memcpy(out, plain, kLoginKeyBytes);
    length = kLoginKeyBytes;
    explicit_bzero(plain, sizeof(plain));
    return true;
}
