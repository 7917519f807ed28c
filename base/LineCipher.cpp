/*
 * Turns text lines into lines of hexadecimal digits and back, hiding each text under a fresh
 * random mask before DES is applied. EncryptLine and DecryptLine share one key schedule, which
 * LineCipherInit must fill before either is used; DecryptLine only passes it on to
 * DecryptMaskedHex, which works under any schedule. Reading is lenient: bad digits count as 0 and
 * odd or broken lengths are accepted, so a caller that must reject such text has to ask IsHexText
 * first.
 */
#include "base/LineCipher.h"

#include "base/Des.h"
#include "base/LG.h"
#include "platform/Random.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>

namespace {

constexpr size_t kMaskSize = 4;
constexpr size_t kBlockSize = 8;

// Written by LineCipherInit and read without a lock by EncryptLine and DecryptLine, so a change of
// key must not overlap with either.
DesKeySchedule g_lineKey;

// Lenient digit values: a character that is no digit reads as 0.
constexpr std::array<uint8_t, 256> MakeNibbleTable()
{
    std::array<uint8_t, 256> table{};
    for (int c = '0'; c <= '9'; ++c)
        table[c] = static_cast<uint8_t>(c - '0');
    for (int c = 'a'; c <= 'f'; ++c) {
        table[c] = static_cast<uint8_t>(c - 'a' + 10);
        table[c - 'a' + 'A'] = static_cast<uint8_t>(c - 'a' + 10);
    }
    return table;
}

constexpr std::array<uint8_t, 256> kNibble = MakeNibbleTable();

// The cast keeps a character above 0x7F from becoming a negative index where char is signed.
uint8_t NibbleOrZero(char c) { return kNibble[static_cast<uint8_t>(c)]; }

size_t HexByteCount(size_t hexLength) { return (hexLength + 1) / 2; }

// The index must be below HexByteCount(hexLength). For "4a7", index 0 gives 0x4a, while index 1
// finds a lone '7' and gives its character code 0x37, not the digit value 7.
uint8_t HexByteAt(const char* hex, size_t hexLength, size_t index)
{
    const size_t at = 2 * index;
    if (at + 1 < hexLength)
        return static_cast<uint8_t>(NibbleOrZero(hex[at]) << 4 | NibbleOrZero(hex[at + 1]));
    return static_cast<uint8_t>(hex[at]);
}

// The 8 bytes of the enciphered block at this offset; bytes past the text are 0.
void ReadHexBlock(const char* hex, size_t hexLength, size_t offset, size_t byteCount, uint8_t block[kBlockSize])
{
    // With all 16 digits of the block present, no bounds check per byte is needed; only a short
    // last block takes the slower loop below.
    if (2 * (offset + kBlockSize) <= hexLength) {
        const char* pair = hex + 2 * offset;
        for (size_t j = 0; j < kBlockSize; ++j, pair += 2)
            block[j] = static_cast<uint8_t>(NibbleOrZero(pair[0]) << 4 | NibbleOrZero(pair[1]));
        return;
    }
    for (size_t j = 0; j < kBlockSize; ++j)
        block[j] = offset + j < byteCount ? HexByteAt(hex, hexLength, offset + j) : 0;
}

size_t RoundUpToBlock(size_t size) { return (size + kBlockSize - 1) / kBlockSize * kBlockSize; }

// Whether the byte at this offset of the block is masked: every byte of a
// four-byte group that starts after the mask and before the end of the line.
bool IsMasked(size_t offset, size_t maskedEnd) { return offset >= kMaskSize && (offset & ~size_t{3}) < maskedEnd; }

} // namespace

bool IsHexText(const char* text, size_t length)
{
    // Comparisons without a branch, so that the compiler can check many
    // characters at once.
    uint8_t notDigit = 0;
    for (size_t i = 0; i < length; ++i) {
        const auto c = static_cast<uint8_t>(text[i]);
        // Setting bit 0x20 folds 'A'-'F' onto 'a'-'f', and the unsigned subtractions wrap, so one
        // comparison covers both ends of a range. 'G' becomes 'g', 6 past 'a', and is rejected. An
        // empty text passes.
        const auto lower = static_cast<uint8_t>(c | 0x20);
        notDigit |= static_cast<uint8_t>(static_cast<uint8_t>(c - '0') >= 10) &
                    static_cast<uint8_t>(static_cast<uint8_t>(lower - 'a') >= 6);
    }
    return notDigit == 0;
}

void LineCipherInit(const uint8_t key[8])
{
    DesMakeSchedule(key, g_lineKey);
    platform::SRand(static_cast<uint32_t>(std::time(nullptr)));
}

size_t EncryptLine(char* out, size_t outSize, const char* text, size_t n)
{
    // For n = 5 the mask and line take 9 bytes, raised to 16, so 32 digits and a NUL need 33 bytes
    // of output.
    const size_t blockBytes = RoundUpToBlock(n + kMaskSize);
    const size_t needed = 2 * blockBytes + 1;
    // A null text is accepted for n = 1, because that line is only its NUL and no byte of text is
    // read.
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
            // Stays 0 for the line's NUL at maskedEnd - 1 and for the padding, so text[n - 1] is
            // never read and need not be a NUL.
            uint8_t byte = 0;
            if (at < kMaskSize)
                byte = mask[at];
            else if (at < maskedEnd - 1)
                byte = static_cast<uint8_t>(text[at - kMaskSize]);
            // Masking goes by whole groups: with n = 3 the line ends before offset 7, yet byte 7
            // is XORed too, since its group starts at 4.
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
    return DecryptMaskedHex(g_lineKey, out, outSize, hex, hexLength);
}

size_t DecryptMaskedHex(const DesKeySchedule& key, char* out, size_t outSize, const char* hex, size_t hexLength)
{
    if (!out || (!hex && hexLength > 0)) {
        LG("error", "DecryptMaskedHex: null buffer; nothing deciphered\n");
        return 0;
    }
    // A well-formed line is whole blocks; the pad taken off here keeps a
    // damaged one from putting out bytes it never had.
    const size_t byteCount = HexByteCount(hexLength);
    // 16 bytes need no pad and all count; 13 bytes give a pad of 3 and a count of 10; 3 bytes give
    // a pad of 5 and a count of 0, so nothing is put out.
    const size_t pad = (kBlockSize - byteCount % kBlockSize) % kBlockSize;
    const size_t count = byteCount > pad ? byteCount - pad : 0;
    const size_t limit = std::min(count, outSize);
    if (limit < count)
        LG("error", "DecryptMaskedHex: %zu bytes deciphered, room for %zu; cut\n", count, outSize);

    uint8_t mask[kMaskSize] = {};
    size_t written = 0;
    // Output lags the block bytes by the four mask bytes, so a cut output still needs the blocks
    // that start before limit + 4.
    for (size_t offset = 0; offset < count && offset < limit + kMaskSize; offset += kBlockSize) {
        uint8_t block[kBlockSize];
        ReadHexBlock(hex, hexLength, offset, byteCount, block);
        DesCryptBlock(key, kDesDecrypt, block, block);
        // The mask has to be taken from the first block before any byte is unmasked, as every
        // later block uses it too.
        if (offset == 0)
            std::memcpy(mask, block, kMaskSize);
        // Inside the line every byte of the block is masked and has room.
        if (offset >= kBlockSize && offset + kBlockSize <= count && offset + kMaskSize <= limit) {
            for (size_t j = 0; j < kBlockSize; ++j)
                out[offset - kMaskSize + j] = static_cast<char>(block[j] ^ mask[j % kMaskSize]);
            written = offset + kMaskSize;
            continue;
        }
        for (size_t j = 0; j < kBlockSize; ++j) {
            const size_t at = offset + j;
            if (!IsMasked(at, count) || at - kMaskSize >= limit)
                continue;
            out[at - kMaskSize] = static_cast<char>(block[j] ^ mask[at % kMaskSize]);
            written = at - kMaskSize + 1;
        }
    }
    // The mask bytes produce no output, so a whole line of 16 bytes writes only 12; the other 4
    // are cleared because the returned count includes them.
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
