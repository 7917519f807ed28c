/*
 * Turns a line of text into lowercase hexadecimal digits of DES blocks and back. The four bytes at
 * the head of the first block are random and are XORed over the rest, so equal texts need not give
 * equal lines. EncryptLine and DecryptLine share the key schedule in g_lineKey, so LineCipherInit
 * has to run before either. HexToBytes uses no key; it shares with DecryptLine the lenient digit
 * reading of HexByteAt, where a character that is no digit counts as 0.
 */
#include "app/LineCipher.h"

#include "app/Des.h"
#include "app/LG.h"
#include "platform/Random.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>

namespace {

constexpr size_t kMaskSize = 4;
constexpr size_t kBlockSize = 8;

DesKeySchedule g_lineKey;

// Digit values for the strict test; the lenient decoder reads -1 as 0.
constexpr std::array<int8_t, 256> MakeDigitTable()
{
    std::array<int8_t, 256> table{};
    for (auto& v : table)
        v = -1;
    for (int c = '0'; c <= '9'; ++c)
        table[c] = static_cast<int8_t>(c - '0');
    for (int c = 'a'; c <= 'f'; ++c) {
        table[c] = static_cast<int8_t>(c - 'a' + 10);
        table[c - 'a' + 'A'] = static_cast<int8_t>(c - 'a' + 10);
    }
    return table;
}

constexpr std::array<int8_t, 256> kDigitValue = MakeDigitTable();

uint8_t NibbleOrZero(char c)
{
    // The cast keeps characters above 0x7f from becoming a negative index where char is signed.
    const int8_t v = kDigitValue[static_cast<uint8_t>(c)];
    return static_cast<uint8_t>(v < 0 ? 0 : v);
}

// Rounds up, so an odd last digit still counts as a byte: 7 digits give 4 bytes.
size_t HexByteCount(size_t hexLength) { return (hexLength + 1) / 2; }

uint8_t HexByteAt(const char* hex, size_t hexLength, size_t index)
{
    const size_t at = 2 * index;
    // A lone last character has no partner and is taken as its character code, so a final '7'
    // gives 0x37, not 0x07.
    if (at + 1 < hexLength)
        return static_cast<uint8_t>(NibbleOrZero(hex[at]) << 4 | NibbleOrZero(hex[at + 1]));
    return static_cast<uint8_t>(hex[at]);
}

size_t RoundUpToBlock(size_t size) { return (size + kBlockSize - 1) / kBlockSize * kBlockSize; }

// Whether the byte at this offset of the block is masked: every byte of a
// four-byte group that starts after the mask and before the end of the line.
bool IsMasked(size_t offset, size_t maskedEnd) { return offset >= kMaskSize && (offset & ~size_t{3}) < maskedEnd; }

} // namespace

int HexDigitValue(char c) { return kDigitValue[static_cast<uint8_t>(c)]; }

void LineCipherInit(const uint8_t key[8])
{
    DesMakeSchedule(key, g_lineKey);
    platform::SRand(static_cast<uint32_t>(std::time(nullptr)));
}

size_t EncryptLine(char* out, size_t outSize, const char* text, size_t n)
{
    // For n = 5 the mask brings the size to 9, rounded up to 16 bytes; needed is then 33: 32
    // digits and the terminator.
    const size_t blockBytes = RoundUpToBlock(n + kMaskSize);
    const size_t needed = 2 * blockBytes + 1;
    // n counts the text's closing zero, so n == 1 is an empty line, for which text may be null
    // because no byte of it is read.
    if (!out || n == 0 || (!text && n > 1) || outSize < needed) {
        LG("error", "EncryptLine: a line of %zu bytes needs %zu bytes of output, %zu given; not enciphered\n", n,
           needed, outSize);
        if (out && outSize > 0)
            out[0] = '\0';
        return 0;
    }
    uint8_t mask[kMaskSize];
    for (uint8_t& m : mask)
        m = static_cast<uint8_t>(platform::Rand() & 0xff);

    static constexpr char kDigits[] = "0123456789abcdef";
    const size_t maskedEnd = n + kMaskSize;
    char* cursor = out;
    for (size_t offset = 0; offset < blockBytes; offset += kBlockSize) {
        uint8_t block[kBlockSize];
        for (size_t j = 0; j < kBlockSize; ++j) {
            const size_t at = offset + j;
            uint8_t byte = 0;
            // The last of the n bytes is not read from text but stays 0, so the line is terminated
            // whatever text holds there.
            if (at < kMaskSize)
                byte = mask[at];
            else if (at < maskedEnd - 1)
                byte = static_cast<uint8_t>(text[at - kMaskSize]);
            // With n = 5 maskedEnd is 9: offsets 8 to 11 are masked because their group starts at
            // 8, while 12 to 15 stay zero.
            if (IsMasked(at, maskedEnd))
                byte ^= mask[at % kMaskSize];
            block[j] = byte;
        }
        DesCryptBlock(g_lineKey, kDesEncrypt, block, block);
        for (uint8_t byte : block) {
            *cursor++ = kDigits[byte >> 4];
            *cursor++ = kDigits[byte & 0xf];
        }
    }
    *cursor = '\0';
    return needed;
}

size_t DecryptLine(char* out, size_t outSize, const char* hex, size_t hexLength)
{
    if (!out || (!hex && hexLength > 0)) {
        LG("error", "DecryptLine: null buffer; nothing deciphered\n");
        return 0;
    }
    // A well-formed line is whole blocks; the pad taken off here keeps a
    // damaged one from putting out bytes it never had.
    const size_t byteCount = HexByteCount(hexLength);
    const size_t pad = (kBlockSize - byteCount % kBlockSize) % kBlockSize;
    // 24 digits are 12 bytes with a pad of 4, so count is 8; 7 digits are 4 bytes and give 0.
    const size_t count = byteCount > pad ? byteCount - pad : 0;
    const size_t limit = std::min(count, outSize);
    if (limit < count)
        LG("error", "DecryptLine: %zu bytes deciphered, room for %zu; cut\n", count, outSize);

    uint8_t mask[kMaskSize] = {};
    size_t written = 0;
    // Output lags the input by the mask's four bytes, so blocks are needed up to limit +
    // kMaskSize, and later ones are not deciphered.
    for (size_t offset = 0; offset < count && offset < limit + kMaskSize; offset += kBlockSize) {
        uint8_t block[kBlockSize];
        for (size_t j = 0; j < kBlockSize; ++j)
            block[j] = offset + j < byteCount ? HexByteAt(hex, hexLength, offset + j) : 0;
        DesCryptBlock(g_lineKey, kDesDecrypt, block, block);
        // The mask must be taken from the first block before the loop below unmasks that block's
        // second half.
        if (offset == 0)
            std::memcpy(mask, block, kMaskSize);
        for (size_t j = 0; j < kBlockSize; ++j) {
            const size_t at = offset + j;
            if (!IsMasked(at, count) || at - kMaskSize >= limit)
                continue;
            out[at - kMaskSize] = static_cast<char>(block[j] ^ mask[at % kMaskSize]);
            written = at - kMaskSize + 1;
        }
    }
    // The returned count includes the mask's four bytes: 32 digits give 12 bytes of output and 4
    // zeros. The text itself ends at its first zero byte; mask bytes can follow it.
    std::fill(out + written, out + limit, '\0');
    return limit;
}

size_t HexToBytes(uint8_t* out, size_t outSize, const char* hex, size_t hexLength)
{
    if (!out || (!hex && hexLength > 0)) {
        LG("error", "HexToBytes: null buffer; nothing decoded\n");
        return 0;
    }
    const size_t count = HexByteCount(hexLength);
    if (count > outSize)
        LG("error", "HexToBytes: %zu bytes of hexadecimal text, room for %zu; cut\n", count, outSize);
    const size_t limit = std::min(count, outSize);
    for (size_t i = 0; i < limit; ++i)
        out[i] = HexByteAt(hex, hexLength, i);
    return limit;
}
