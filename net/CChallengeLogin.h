#pragma once
// The client's side of the login challenge: the proof that it knows the
// password (the challenge, zero-padded to whole blocks, enciphered with
// triple DES under the password's digest) and the deciphering of the login
// key that a successful login reply carries. The digest is the upper-case
// MD5 text of the password, or the configuration's "md5pass" when that is
// exactly 32 characters long.
//
// A short-lived object of the login request and of the reply's parser: it
// wipes account, password, digest and key when it ends. Main thread.
#include <cstddef>
#include <cstdint>
#include <string>

class CChallengeLogin {
public:
    static constexpr size_t kDigestLength = 32;
    static constexpr size_t kLoginKeyBytes = 6;
    // The padded challenge must fit in this many bytes.
    static constexpr size_t kMaxPaddedChallenge = 200;

    // What the second argument holds: the typed password, or the digest
    // kept since the login request (the password is not kept; the
    // "md5pass" rule was applied when the digest was made).
    enum class Secret { kPassword, kDigest };

    CChallengeLogin(const char* account, const char* secret, Secret kind = Secret::kPassword);
    ~CChallengeLogin();
    CChallengeLogin(const CChallengeLogin&) = delete;
    CChallengeLogin& operator=(const CChallengeLogin&) = delete;

    void SetChallenge(const char* challenge);
    const std::string& GetDigest() const { return m_digest; }
    // The proof into out (capacity bytes); length becomes the padded
    // challenge's length. False for a challenge that does not fit.
    bool GetChallengeResponse(uint8_t* out, size_t capacity, size_t& length) const;
    // Deciphers the login data; the key is its first six bytes. False for
    // data that is not a positive multiple of 8 bytes or over capacity.
    bool GetLoginKey(const uint8_t* data, size_t dataLength, uint8_t* out, size_t capacity, size_t& length);

private:
    std::string m_account;
    std::string m_password;
    std::string m_challenge;
    std::string m_digest;
    uint8_t m_loginKey[kLoginKeyBytes] = {};
};
