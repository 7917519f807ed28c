#pragma once
// The password field of the "/login:" argument: hexadecimal digits of a
// DES-enciphered block whose first four bytes mask the rest.
#include <cstddef>
#include <cstdint>
#include <string>

// The longest field the 128-byte password buffer holds.
constexpr size_t kMaxLoginPasswordDigits = 256;

// Decodes the field into out (a zeroed buffer of outSize bytes) and returns
// the count of bytes put out. A field that is empty, shorter than 7 digits,
// not a multiple of 16 digits or longer than kMaxLoginPasswordDigits gives 0
// and an empty out, with a log line.
int DecodeLoginPassword(uint8_t* out, size_t outSize, const char* hex, size_t length, const uint8_t key[8]);

// The decoded password as text (up to its first zero byte).
std::string DecodeLoginPasswordText(const std::string& field, const uint8_t key[8]);
