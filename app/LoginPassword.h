#pragma once
// The password field of the "/login:" argument: hexadecimal digits of a
// DES-enciphered block whose first four bytes mask the rest.
#include <cstddef>
#include <cstdint>
#include <string>

// The shortest field whose byte count after the block padding is not
// negative, and the longest the 128-byte password buffer holds.
constexpr size_t kMinLoginPasswordDigits = 7;
constexpr size_t kMaxLoginPasswordDigits = 256;

// Decodes the field into out (a zeroed buffer of outSize bytes) and returns
// the count of bytes put out. The launcher writes whole 16-digit blocks, but
// any length from kMinLoginPasswordDigits to kMaxLoginPasswordDigits decodes:
// the digits are read two at a time into bytes (a character that is no
// hexadecimal digit counts as 0, an odd last one is a byte of its own value),
// padded with zero bytes to whole blocks, deciphered, and the padding is
// taken off the count again. A shorter or longer field gives 0 and an empty
// out, with a log line.
int DecodeLoginPassword(uint8_t* out, size_t outSize, const char* hex, size_t length, const uint8_t key[8]);

// The decoded password as text: the bytes put out, up to the first zero.
std::string DecodeLoginPasswordText(const std::string& field, const uint8_t key[8]);
