#pragma once
// Standard base64 (RFC 4648: "A".."Z", "a".."z", "0".."9", "+", "/", "=" as pad).
#include <cstddef>

constexpr int kBase64Ok = 0;
constexpr int kBase64Invalid = -1;
constexpr int kBase64NoRoom = -2;

// The text length is 4 x ((length + 2) / 3); it goes to *outLength when given.
// kBase64NoRoom, with nothing written, when capacity is smaller. A NUL follows
// the text only when capacity exceeds its length.
int Base64Encode(const void* data, size_t length, char* out, size_t capacity, size_t* outLength = nullptr);

// Decodes length / 4 whole groups of four characters; characters after the
// last whole group are ignored. A leading "+ " is skipped. kBase64Invalid for a
// null output, a text that then starts with a carriage return, or a character
// outside the alphabet ("=" only as third or fourth of a group); kBase64NoRoom
// when a group does not fit in capacity bytes. On an error the groups decoded
// before it stay written. The byte count goes to *outCount when given; no NUL
// is added.
int Base64Decode(const char* text, size_t length, void* out, size_t capacity, size_t* outCount = nullptr);
