#pragma once
// The MD5 digest of a password as the text the login and the second-password
// windows send: 32 upper-case hexadecimal digits.

constexpr int kMd5HexSize = 33;

// MD5 of the text's bytes up to its NUL, as 32 upper-case digits in digest
// order and a NUL. A null text counts as the empty text.
void GetMD5Hex(const char* text, char out[kMd5HexSize]);
