#pragma once
// The cipher of the enciphered message table: one text line becomes one line
// of lowercase hexadecimal digits. The block is four random mask bytes, the
// line with its NUL XORed four bytes at a time with the mask, zeros up to a
// multiple of 8 bytes, all enciphered with DES in ECB mode under the working
// key.
#include "base/Des.h"

#include <cstddef>
#include <cstdint>

// Prepares the working key and seeds the game's random generator with the time.
void LineCipherInit(const uint8_t key[8]);

// Enciphers the first n - 1 bytes of text and a NUL (n counts the NUL) into
// out as 2P hexadecimal digits and a NUL, P being n + 4 raised to a multiple
// of 8. Returns 2P + 1, or 0 with out left empty when outSize is smaller.
size_t EncryptLine(char* out, size_t outSize, const char* text, size_t n);

// The reverse of EncryptLine for any text: puts out the deciphered bytes
// (the line and its NUL first, zeros after) and returns their count, cut to
// outSize. A damaged line gives garbage bytes, never a read or write out of
// bounds; the caller must not expect a NUL among them.
size_t DecryptLine(char* out, size_t outSize, const char* hex, size_t hexLength);

// DecryptLine under another key: the same block form also carries the
// password field of the login command line.
size_t DecryptMaskedHex(const DesKeySchedule& key, char* out, size_t outSize, const char* hex, size_t hexLength);

// Whether every character is a hexadecimal digit ("0"-"9", "a"-"f", "A"-"F").
bool IsHexText(const char* text, size_t length);

// Two characters per byte, high digit first; a character that is no
// hexadecimal digit counts as 0, and an odd last character becomes a byte of
// its own value. Returns the bytes written, at most outSize.
size_t HexToBytes(uint8_t* out, size_t outSize, const char* hex, size_t hexLength);
