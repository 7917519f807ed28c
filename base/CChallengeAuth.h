#pragma once
// The checking side of the login challenge: the client proves that it knows
// the key text (the MD5 hexadecimal text of the password) by returning the
// challenge, zero-padded to whole blocks, enciphered with triple DES under
// that text. On success a fresh session key of six bytes, each 1 to 127, is
// drawn from the kernel's random source. The test gate server uses this.
#include <cstddef>
#include <cstdint>
#include <string>

class CChallengeAuth {
public:
    static constexpr size_t kSessionKeySize = 6;
    static constexpr size_t kEncSessionKeySize = 8;

    explicit CChallengeAuth(const char* keyText);
    CChallengeAuth(const CChallengeAuth&) = delete;
    CChallengeAuth& operator=(const CChallengeAuth&) = delete;
    // Wipes the texts and the session key.
    ~CChallengeAuth();

    // Stores user, challenge and key text, and accepts the response when its
    // first bytes equal the enciphered padded challenge (the response may not
    // be shorter). A challenge of more than 199 bytes or a key text of fewer
    // than 8 characters is refused. Each success renews the session key.
    bool Verify(const char* user, const char* challenge, const void* response, size_t responseLength,
                const char* keyText);

    // Six bytes from the kernel's random source, each 1 to 127; false, with the
    // key unchanged, when that source fails.
    bool NewSessionKey();

    // The session key into out, which holds capacity bytes; outLength becomes
    // 6. False when out is too small.
    bool GetSessionKey(uint8_t* out, size_t capacity, size_t& outLength) const;
    // The session key zero-padded to 8 bytes and enciphered under the key text;
    // outLength becomes 8. False when out is too small or the key text short.
    bool GetSessionEncKey(uint8_t* out, size_t capacity, size_t& outLength) const;

private:
    std::string m_user;
    std::string m_key;
    std::string m_challenge;
    uint8_t m_sessionKey[kSessionKeySize] = {};
};
