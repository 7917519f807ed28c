/*
 * Converts bytes to base64 text and back, one group at a time and with no state between calls. The
 * decoder looks characters up in a reverse table built at compile time from the encoder's
 * alphabet. The encoder checks the room for the whole text before it writes, the decoder before
 * each group, so only the decoder can stop part way.
 */
#include "base/Base64.h"

#include "base/LG.h"

#include <array>
#include <cstdint>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kNotInAlphabet = -1;
// Negative like the other mark, so one sign test refuses both, yet distinct, so that the last two
// places can accept a pad.
constexpr int8_t kPadChar = -2;

constexpr std::array<int8_t, 256> MakeDecodeTable()
{
    std::array<int8_t, 256> table{};
    for (auto& v : table)
        v = kNotInAlphabet;
    for (int i = 0; i < 64; ++i)
        table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    table['='] = kPadChar;
    return table;
}

constexpr std::array<int8_t, 256> kDecode = MakeDecodeTable();

// The bytes of one group of four characters; 0 when the group is not valid.
int DecodeGroup(const char* group, uint8_t bytes[3])
{
    int8_t v[4];
    // The cast keeps characters above 127 from becoming negative indexes where char is signed.
    for (int i = 0; i < 4; ++i)
        v[i] = kDecode[static_cast<uint8_t>(group[i])];
    if (v[0] < 0 || v[1] < 0 || v[2] == kNotInAlphabet || v[3] == kNotInAlphabet)
        return 0;
    // For "TWFu" the values are 19, 22, 5 and 46, which give the bytes 77, 97 and 110, "Man".
    bytes[0] = static_cast<uint8_t>(v[0] << 2 | v[1] >> 4);
    if (v[2] == kPadChar)
        return 1;
    bytes[1] = static_cast<uint8_t>((v[1] & 0xf) << 4 | v[2] >> 2);
    if (v[3] == kPadChar)
        return 2;
    bytes[2] = static_cast<uint8_t>((v[2] & 0x3) << 6 | v[3]);
    return 3;
}

} // namespace

int Base64Encode(const void* data, size_t length, char* out, size_t capacity, size_t* outLength)
{
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 = 2 groups, so 8 characters.
    const size_t textLength = 4 * ((length + 2) / 3);
    // Set before the checks, so a caller refused for lack of room still learns the size needed.
    if (outLength)
        *outLength = textLength;
    if (capacity < textLength)
        return kBase64NoRoom;
    if ((!out && capacity > 0) || (!data && length > 0)) {
        LG("error", "Base64Encode: null buffer; nothing encoded\n");
        return kBase64Invalid;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    char* cursor = out;
    for (size_t i = 0; i < length; i += 3) {
        const size_t left = length - i;
        // Missing bytes count as zero bits: the single byte 77 gives the values 19 and 16, then
        // two pads, "TQ==".
        const uint32_t triple = uint32_t(bytes[i]) << 16 | (left > 1 ? uint32_t(bytes[i + 1]) << 8 : 0) |
                                (left > 2 ? bytes[i + 2] : 0);
        *cursor++ = kAlphabet[triple >> 18 & 0x3f];
        *cursor++ = kAlphabet[triple >> 12 & 0x3f];
        *cursor++ = left > 1 ? kAlphabet[triple >> 6 & 0x3f] : '=';
        *cursor++ = left > 2 ? kAlphabet[triple & 0x3f] : '=';
    }
    if (capacity > textLength)
        *cursor = '\0';
    return kBase64Ok;
}

int Base64Decode(const char* text, size_t length, void* out, size_t capacity, size_t* outCount)
{
    if (outCount)
        *outCount = 0;
    if (!out || (!text && length > 0)) {
        LG("error", "Base64Decode: null buffer; nothing decoded\n");
        return kBase64Invalid;
    }
    if (length >= 2 && text[0] == '+' && text[1] == ' ') {
        text += 2;
        length -= 2;
    }
    if (length > 0 && text[0] == '\r')
        return kBase64Invalid;
    auto* target = static_cast<uint8_t*>(out);
    size_t count = 0;
    int result = kBase64Ok;
    // Ten characters give the groups at 0 and 4; a padded group does not end the loop.
    for (size_t at = 0; at + 4 <= length; at += 4) {
        uint8_t bytes[3];
        const int produced = DecodeGroup(text + at, bytes);
        if (produced == 0) {
            result = kBase64Invalid;
            break;
        }
        // count never passes capacity, so the subtraction cannot wrap.
        if (capacity - count < static_cast<size_t>(produced)) {
            result = kBase64NoRoom;
            break;
        }
        for (int i = 0; i < produced; ++i)
            target[count++] = bytes[i];
    }
    if (outCount)
        *outCount = count;
    return result;
}
