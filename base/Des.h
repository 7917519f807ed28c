#pragma once
// The DES block cipher (FIPS 46) and the buffer functions built on it.
//
// One core serves every user: the global key schedule of DesSetKey and
// DesBlock (the login password field and the message-table lines), the
// single and triple DES of RunDes (the login challenge), and the bit-reversed
// variant behind C3Des. Blocks are big-endian: the first byte holds bits 1 to 8.
#include <cstddef>
#include <cstdint>

// The 16 round keys of one DES key, each as eight 6-bit groups in the order
// the S-boxes take them. The same schedule serves both directions.
struct DesKeySchedule {
    uint8_t round[16][8];
};

enum DesDirection : uint8_t { kDesEncrypt = 0, kDesDecrypt = 1 };

void DesMakeSchedule(const uint8_t key[8], DesKeySchedule& schedule);
// One block through standard DES; in and out may be the same buffer.
void DesCryptBlock(const DesKeySchedule& schedule, DesDirection direction, const uint8_t in[8], uint8_t out[8]);

// The variant that reads every byte of key and block least significant bit
// first, expands each S-box value least significant bit first and leaves the
// halves unswapped after the last round. Only the password helpers use it.
void DesVariantMakeSchedule(const uint8_t key[8], DesKeySchedule& schedule);
void DesVariantCryptBlock(const DesKeySchedule& schedule, DesDirection direction, const uint8_t in[8],
                          uint8_t out[8]);

// The process's one global key schedule. Direction 1 deciphers, any other
// value enciphers. A key set and the blocks run with it must not interleave
// with another user; both users run on the main thread before any other
// thread exists.
void DesSetKey(const uint8_t key[8], int direction);
void DesBlock(const uint8_t in[8], uint8_t out[8]);

enum DesMode : uint8_t { kDesEcb = 0 };

// Single DES (key length 8..15), two-key triple DES (16..23: keys 1, 2, 1) or
// three-key triple DES (24 and more: keys 1, 2, 3) over whole 8-byte blocks in
// ECB mode. Direction 0 enciphers, any other value deciphers. False, with
// nothing written, for null buffers, a length of 0 or not a multiple of 8, a
// key shorter than 8 bytes or a mode other than ECB. in and out may be the same.
[[nodiscard]] bool RunDes(uint8_t direction, uint8_t mode, const void* in, void* out, size_t length,
                          const void* key, uint8_t keyLength);

enum DesPadKind { kPadZero = 0, kPadPkcs5 = 2 };

// Copies data to out and adds 1 to 8 pad bytes up to the next multiple of 8
// (a whole block when length already is one): zeros for kind 0, the count of
// pad bytes for kind 2. capacity holds out's size and receives the padded
// length. False when out is too small (nothing written) or, after the copy,
// for any other kind.
[[nodiscard]] bool RunPad(int kind, const void* data, size_t length, void* out, size_t& capacity);
