#pragma once
// Password helpers beside the DES functions: a triple-DES object on the
// bit-reversed DES variant (base/Des.h), the base64 password encoding built on
// it, and a key-driven byte scrambler. No running game uses them; the
// password encoding takes its key text from the configuration
// ("password_key").
#include "base/Des.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Single (key of 8 bytes or fewer) or two-key triple DES (9 bytes or more:
// key 1 = bytes 1-8, key 2 = bytes 9-16; later bytes are ignored) on the
// bit-reversed variant. A last partial block is completed with zero bytes, so
// the output always holds the length rounded up to a multiple of 8.
class C3Des {
public:
    C3Des() = default;
    C3Des(const C3Des&) = delete;
    C3Des& operator=(const C3Des&) = delete;
    ~C3Des();

    // False for null buffers or a length of 0. With two keys each block runs
    // key 1 in the requested direction, key 2 in the other, key 1 again.
    bool Run(void* out, const void* in, size_t length, const void* key, size_t keyLength, bool encrypt);
    // The length rounded up to a multiple of 8; 0 when Run fails.
    size_t Encrypt(void* out, const void* in, size_t length, const void* key, size_t keyLength);
    // Also puts a NUL at out[length], so out needs one byte beyond the rounded
    // length when length is a multiple of 8. False when Run fails.
    bool Decrypt(void* out, const void* in, size_t length, const void* key, size_t keyLength);

private:
    static constexpr size_t kKeyBufferSize = 16;

    void _SetKey(const void* key, size_t keyLength);

    DesKeySchedule m_key1{};
    DesKeySchedule m_key2{};
    bool m_bTwoKeys = false;
    uint8_t m_keyBuffer[kKeyBufferSize] = {};
};

// C3Des::Run on one process-wide object; not for use from several threads.
bool DesVariantRun(void* out, const void* in, size_t length, const void* key, size_t keyLength, bool encrypt);

// The text enciphered with C3Des under the password key, as base64. Texts of
// up to kMaxPasswordText bytes; a longer one gives false and an empty output.
constexpr size_t kMaxPasswordText = 760;
bool EncodePassword(const char* text, size_t length, std::string& out);

// The reverse of EncodePassword, up to the first NUL. False, with an empty
// output, for text that is not base64 or decodes to more than 1023 bytes.
bool DecodePassword(const char* base64, size_t length, std::string& out);

// For byte i, with k = key[i mod keyLength] (an unsigned byte) and
// r = k mod keyLength + 1: encoding XORs with k and then rotates left by r
// bits, decoding rotates right by r and then XORs; no rotation when r is 8 or
// more. False for a null buffer or an empty key.
bool ByteScramble(uint8_t* buffer, size_t count, const uint8_t* key, size_t keyLength, bool encode);
